#include "core/wire/reply.h"

#include <string>

namespace zelto::wire {

const json::Value* find_pointer(const json::Value& v, std::string_view pointer) {
  // json_pointer throws on a malformed pointer (and on an array step it cannot
  // read as an index); `contains` answers every other miss without throwing.
  try {
    const json::Value::json_pointer p{std::string(pointer)};
    return v.contains(p) ? &v.at(p) : nullptr;
  } catch (const json::Value::exception&) {
    return nullptr;
  }
}

base::SdkError read_failure(base::SdkError::Kind kind, const json::ReadError& e) {
  return base::SdkError(kind, e.text);
}

}  // namespace zelto::wire
