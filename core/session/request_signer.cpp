/*
 * Turns a request payload into two parallel comma-joined texts, keys and values, and signs the
 * values text. Both payload kinds share the joining and signing steps and differ only in how their
 * members are read. The texts are built before any signature member is added, so they cover the
 * payload as it stood at the call.
 */
#include "core/session/request_signer.h"

#include "core/log/log.h"
#include "core/protocol/request_frame.h"

namespace zelto::session {

std::string value_text(const nlohmann::json& value) {
  if (value.is_string()) return value.get_ref<const std::string&>();
  return protocol::compact_json(value);
}

namespace {
// Members joined by ",", in the order given (an empty key still takes its place).
void append_member(SigningTexts& texts, bool& first, std::string_view key,
                   std::string_view value) {
  // The flag, not a test for empty text, places the comma: members "" = "x" and "b" = 5 give keys
  // ",b" and values "x,5".
  if (!first) {
    texts.keys += ',';
    texts.values += ',';
  }
  first = false;
  texts.keys += key;
  texts.values += value;
}

template <class Payload>
void add_signature(const session::IdentityRef& identity, Payload& payload, SigningTexts texts) {
  const session::IdentityRef held = identity;  // kept while signing even if the slot changes
  payload["_sigs"] = held->serial_text();
  payload["_sigf"] = std::move(texts.keys);
  payload["_sign"] = held->sign(texts.values);
}
}  // namespace

SigningTexts signing_texts(const nlohmann::json& payload) {
  SigningTexts out;
  bool first = true;
  for (const auto& [key, value] : payload.items()) {  // ascending byte order of keys
    append_member(out, first, key, value_text(value));
  }
  return out;
}

SigningTexts signing_texts(const wire::FlatPayload& payload) {
  std::size_t keys = 0;
  std::size_t values = 0;
  for (const auto& m : payload.members()) {
    // Counts a comma for each member, one more than is written, so the appends below never outgrow
    // the reserve.
    keys += m.key.size() + 1;
    values += m.value.size() + 1;
  }
  SigningTexts out;
  out.keys.reserve(keys);
  out.values.reserve(values);
  bool first = true;
  for (const auto& m : payload.members()) append_member(out, first, m.key, m.value);
  return out;
}

void sign_request(const session::IdentityRef& identity, nlohmann::json& payload) {
  if (!identity) return;
  // Adding a member by key would throw on an array or scalar and turn a null into an object.
  if (!payload.is_object()) {
    ZLOG_ERROR("sdk_core::zelto::ws_connector", "payload to sign is not an object");
    return;
  }
  add_signature(identity, payload, signing_texts(payload));
}

void sign_request(const session::IdentityRef& identity, wire::FlatPayload& payload) {
  if (!identity) return;
  add_signature(identity, payload, signing_texts(payload));
}

}  // namespace zelto::session
