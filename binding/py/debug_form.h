#pragma once
// The multi-line debug form in which `Order`, `Account` and `FutOptOrder` print:
//   Name {
//       field: value,
//   }
// Texts are quoted and escaped so that a value never spans two lines;
// enumerations print as their bare variant name; optional values print as None
// or as the bare value.
#include <cstdint>
#include <optional>
#include <string>

#include "binding/py/enum_class.h"

namespace zelto::py {

// `s` in double quotes: \" \\ \t \r \n \0 escaped, non-printable and combining
// characters as \u{hex}; everything else (CJK, the single quote) unchanged.
std::string quoted_text(const std::string& s);

class DebugForm {
 public:
  explicit DebugForm(const char* name) : out_(std::string(name) + " {\n") {}
  DebugForm& raw(const char* field, const std::string& value);
  DebugForm& text(const char* field, const std::string& value) {
    return raw(field, quoted_text(value));
  }
  DebugForm& text(const char* field, const std::optional<std::string>& value) {
    return raw(field, value ? quoted_text(*value) : "None");
  }
  DebugForm& integer(const char* field, std::int64_t value) {
    return raw(field, std::to_string(value));
  }
  DebugForm& integer(const char* field, const std::optional<std::int64_t>& value) {
    return raw(field, value ? std::to_string(*value) : "None");
  }
  template <class E>
  DebugForm& variant(const char* field, E value) {
    return raw(field, variant_name(PyClassOf<E>::table(), static_cast<std::int32_t>(value)));
  }
  template <class E>
  DebugForm& variant(const char* field, const std::optional<E>& value) {
    return value ? variant(field, *value) : raw(field, "None");
  }
  std::string finish() { return out_ + "}"; }

 private:
  std::string out_;
};

}  // namespace zelto::py
