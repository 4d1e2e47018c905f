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
  const auto at = payload_.position(key_);
  if (at != members.size() && members[at].key == key_) {
    members[at].value = std::move(value);
    members[at].is_text = is_text;
  } else {
    members.insert(members.begin() + static_cast<std::ptrdiff_t>(at),
                   Member{std::move(key_), std::move(value), is_text});
  }
  return *this;
}

std::size_t FlatPayload::position(std::string_view key) const {
  auto it = std::lower_bound(members_.begin(), members_.end(), key,
                             [](const Member& m, std::string_view k) { return m.key < k; });
  return static_cast<std::size_t>(it - members_.begin());
}

const std::vector<FlatPayload::Member>& FlatPayload::members() const { return members_; }

bool FlatPayload::contains(std::string_view key) const {
  const auto at = position(key);
  return at != members_.size() && members_[at].key == key;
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
