#include "core/wire/flat_payload.h"

#include <algorithm>

#include "core/json/json.h"

namespace zelto::wire {

FlatPayload::Slot& FlatPayload::Slot::operator=(const nlohmann::json& value) {
  if (value.is_string()) return put(value.get_ref<const std::string&>(), true);
  return put(json::dump(value), false);
}

// Members stay in ascending byte order of their keys as they are written, a
// key written again takes the new value (the last write stands, as it does
// in an object), so the texts need no sort.
FlatPayload::Slot& FlatPayload::Slot::put(std::string value, bool is_text) {
  auto& members = payload_.members_;
  auto it = std::lower_bound(members.begin(), members.end(), key_,
                             [](const Member& m, const std::string& k) { return m.key < k; });
  if (it != members.end() && it->key == key_) {
    it->value = std::move(value);
    it->is_text = is_text;
  } else {
    members.insert(it, Member{std::move(key_), std::move(value), is_text});
  }
  return *this;
}

const std::vector<FlatPayload::Member>& FlatPayload::members() const { return members_; }

bool FlatPayload::contains(std::string_view key) const {
  auto it = std::lower_bound(members_.begin(), members_.end(), key,
                             [](const Member& m, std::string_view k) { return m.key < k; });
  return it != members_.end() && it->key == key;
}

FlatPayload::SigningTexts FlatPayload::signing_texts() const {
  SigningTexts out;
  std::size_t keys = 0;
  std::size_t values = 0;
  for (const Member& m : members_) {
    keys += m.key.size() + 1;
    values += m.value.size() + 1;
  }
  out.keys.reserve(keys);
  out.values.reserve(values);
  bool first = true;
  for (const Member& m : members_) {
    if (!first) {
      out.keys += ',';
      out.values += ',';
    }
    first = false;
    out.keys += m.key;
    out.values += m.value;
  }
  return out;
}

std::string FlatPayload::text() const {
  std::size_t size = 2;
  for (const Member& m : members_) size += m.key.size() + m.value.size() + 6;
  std::string out;
  out.reserve(size);
  out += '{';
  bool first = true;
  for (const Member& m : members_) {
    if (!first) out += ',';
    first = false;
    json::append_quoted(out, m.key);
    out += ':';
    if (m.is_text) {
      json::append_quoted(out, m.value);
    } else {
      out += m.value;
    }
  }
  out += '}';
  return out;
}

nlohmann::json FlatPayload::to_json() const {
  nlohmann::json out = nlohmann::json::object();
  for (const Member& m : members_) {
    out[m.key] = m.is_text ? nlohmann::json(m.value) : json::parse(m.value).value_or(nullptr);
  }
  return out;
}

}  // namespace zelto::wire
