#pragma once
// Signs the payload of an order-changing request: adds "_sigs" (certificate
// serial), "_sigf" (the payload's keys joined by ",") and "_sign" (Base64
// RSA-SHA1 signature of its values joined by ","), in key order.
#include <string>

#include <nlohmann/json.hpp>

#include "core/session/signing_identity.h"
#include "core/wire/flat_payload.h"

namespace zelto::session {

// The text one member's value contributes: a string's characters as they are,
// any other value as its compact JSON text.
std::string value_text(const nlohmann::json& value);

struct SigningTexts {
  std::string keys;
  std::string values;
};
// The keys text and values text of a payload object, members in key order.
SigningTexts signing_texts(const nlohmann::json& payload);
// The same texts from a payload written as text (its members hold each value's
// text already).
SigningTexts signing_texts(const wire::FlatPayload& payload);

// Adds the three members to `payload`, replacing any of the same keys. No
// identity (none loaded) or a payload that is not an object: left unchanged.
void sign_request(const session::IdentityRef& identity, nlohmann::json& payload);
// The same for a payload written as text: the texts come from its members.
void sign_request(const session::IdentityRef& identity, wire::FlatPayload& payload);

}  // namespace zelto::session
