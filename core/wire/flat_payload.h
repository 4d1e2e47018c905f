#pragma once
// A request payload written straight to its text, for the order-changing
// calls: their key writers write into it as they write into a Payload object
// (p[key] = value), it keeps the last value written under each key, and its
// text is that Payload object's compact text byte for byte: keys in ascending
// byte order, strings escaped as json::dump escapes them. The signer reads its
// keys and values texts from the same members (session::signing_texts), so
// nothing is written twice and no object is built.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace zelto::wire {

class FlatPayload {
 public:
  struct Member {
    std::string key;
    std::string value;    // a string's characters, or a value's compact JSON text
    bool is_text = false;  // value is a string's characters
  };

  // The place of one key; assigning to it writes the key's value.
  class Slot {
   public:
    Slot& operator=(std::string text) { return put(std::move(text), true); }
    Slot& operator=(std::string_view text) { return put(std::string(text), true); }
    Slot& operator=(const char* text) { return put(std::string(text), true); }
    template <std::integral I>
      requires(!std::same_as<I, bool> && !std::same_as<I, char>)
    Slot& operator=(I n) {
      return put(std::to_string(n), false);
    }
    Slot& operator=(std::nullptr_t) { return put("null", false); }
    Slot& operator=(const nlohmann::json& value);

   private:
    friend class FlatPayload;
    Slot(FlatPayload& payload, std::string key) : payload_(payload), key_(std::move(key)) {}
    Slot& put(std::string value, bool is_text);

    FlatPayload& payload_;
    std::string key_;
  };

  Slot operator[](std::string key) { return Slot(*this, std::move(key)); }
  Slot operator[](const char* key) { return Slot(*this, std::string(key)); }

  // The members in ascending byte order of their keys, each key once.
  const std::vector<Member>& members() const;
  bool contains(std::string_view key) const;

  // The compact payload text.
  std::string text() const;
  // The same payload as an object (for the rare log line that masks a member,
  // and for tests that hold both writers to one result).
  nlohmann::json to_json() const;

 private:
  // Where `key` stands or would stand among the members.
  std::size_t position(std::string_view key) const;

  std::vector<Member> members_;  // ascending byte order of keys, each key once
};

}  // namespace zelto::wire
