#include "core/wire/flat_payload.h"

#include <algorithm>

#include "core/json/json.h"

namespace zelto::wire {

FlatPayload::Slot& FlatPayload::Slot::operator=(const nlohmann::json& value) {
  if (value.is_string()) return put(value.get_ref<const std::string&>(), true);
  return put(json::dump(value), false);
}

FlatPayload::Slot& FlatPayload::Slot::put(std::string value, bool is_text) {
  payload_.members_.push_back(Member{std::move(key_), std::move(value), is_text});
  payload_.settled_ = false;
  return *this;
}

void FlatPayload::settle() {
  if (settled_) return;
  std::stable_sort(members_.begin(), members_.end(),
                   [](const Member& a, const Member& b) { return a.key < b.key; });
  // Of the members written under one key, the last written stands.
  auto out = members_.begin();
  for (auto it = members_.begin(); it != members_.end(); ++it) {
    auto next = std::next(it);
    if (next != members_.end() && next->key == it->key) continue;
    if (out != it) *out = std::move(*it);
    ++out;
  }
  members_.erase(out, members_.end());
  settled_ = true;
}

const std::vector<FlatPayload::Member>& FlatPayload::members() {
  settle();
  return members_;
}

bool FlatPayload::contains(std::string_view key) {
  settle();
  auto it = std::lower_bound(members_.begin(), members_.end(), key,
                             [](const Member& m, std::string_view k) { return m.key < k; });
  return it != members_.end() && it->key == key;
}

FlatPayload::SigningTexts FlatPayload::signing_texts() {
  SigningTexts out;
  bool first = true;
  for (const Member& m : members()) {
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

std::string FlatPayload::text() {
  std::size_t size = 2;
  for (const Member& m : members()) size += m.key.size() + m.value.size() + 6;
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

nlohmann::json FlatPayload::to_json() {
  nlohmann::json out = nlohmann::json::object();
  for (const Member& m : members()) {
    out[m.key] = m.is_text ? nlohmann::json(m.value) : json::parse(m.value).value_or(nullptr);
  }
  return out;
}

}  // namespace zelto::wire
