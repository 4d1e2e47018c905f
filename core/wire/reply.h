#pragma once
// Shared steps of the reply converters: finding a body by JSON pointer and
// collecting a reply list into records, with the SDK error that wraps a read
// failure.
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/errors.h"
#include "core/json/json.h"
#include "core/json/record.h"
#include "core/base/expected.h"

namespace zelto::wire {

template <class T>
using ReplyResult = base::Expected<T, base::SdkError>;

// The value a JSON pointer ("/a/0/b") names inside `v`, or null when there is
// none (a missing key, an index out of range, a scalar on the way, or a
// malformed pointer). Never throws.
const json::Value* find_pointer(const json::Value& v, std::string_view pointer);

// The SDK error of a read failure: ResponseParseError or OtherError carrying
// the read error's text.
base::SdkError read_failure(base::SdkError::Kind kind, const json::ReadError& e);

// One reply list: each value of `array` (an array; anything else fails with
// the read error expecting "a sequence") is read as T in array or object
// form, from a copy, in order; the first failure discards everything and is
// returned wrapped in `kind`. `keep` passes values over unread; `convert`
// turns each record into the list's element.
template <class T, class Out = T>
ReplyResult<std::vector<Out>> collect_reply_records(
    const json::Value& array, base::SdkError::Kind kind,
    const std::function<bool(const json::Value&)>& keep = {},
    const std::function<Out(T&&)>& convert = {}) {
  if (!array.is_array()) {
    return base::unexpected(read_failure(kind, json::invalid_type(array, "a sequence")));
  }
  std::vector<Out> out;
  out.reserve(array.size());
  for (const auto& element : array) {
    if (keep && !keep(element)) continue;
    auto r = json::read<T>(element);
    if (!r) return base::unexpected(read_failure(kind, r.error()));
    if constexpr (std::is_same_v<T, Out>) {
      out.push_back(convert ? convert(std::move(*r)) : std::move(*r));
    } else {
      out.push_back(convert(std::move(*r)));
    }
  }
  return out;
}

}  // namespace zelto::wire
