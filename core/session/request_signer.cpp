#include "core/session/request_signer.h"

#include "core/log/log.h"
#include "core/protocol/request_frame.h"

namespace zelto::session {

std::string value_text(const nlohmann::json& value) {
  if (value.is_string()) return value.get_ref<const std::string&>();
  return protocol::compact_json(value);
}

SigningTexts signing_texts(const nlohmann::json& payload) {
  SigningTexts out;
  bool first = true;
  for (const auto& [key, value] : payload.items()) {  // ascending byte order of keys
    if (!first) {
      out.keys += ',';
      out.values += ',';
    }
    first = false;
    out.keys += key;
    out.values += value_text(value);
  }
  return out;
}

void sign_request(const session::IdentityRef& identity, nlohmann::json& payload) {
  if (!identity) return;
  if (!payload.is_object()) {
    ZLOG_ERROR("sdk_core::zelto::ws_connector", "payload to sign is not an object");
    return;
  }
  const session::IdentityRef held = identity;  // kept while signing even if the slot changes
  SigningTexts texts = signing_texts(payload);
  payload["_sigs"] = held->serial_text();
  payload["_sigf"] = std::move(texts.keys);
  payload["_sign"] = held->sign(texts.values);
}

void sign_request(const session::IdentityRef& identity, wire::FlatPayload& payload) {
  if (!identity) return;
  const session::IdentityRef held = identity;
  auto texts = payload.signing_texts();
  payload["_sigs"] = held->serial_text();
  payload["_sigf"] = std::move(texts.keys);
  payload["_sign"] = held->sign(texts.values);
}

}  // namespace zelto::session
