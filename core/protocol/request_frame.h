#pragma once
// The request of one remote call and its frame: a header object ("_intf",
// "_oprn", "_requestID") immediately followed by the payload object, both
// compact JSON with members in ascending key order.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zelto::wire {
class FlatPayload;
}

namespace zelto::protocol {

template <class T>
struct MethodCall {
  std::string request_id;  // decimal call id, see request_id_text
  T payload;
  std::string oprn;  // operation code, e.g. "SetXBFTXOrd"
  std::string intf;  // interface code, e.g. "ICPXBF"; empty: no "_intf" member
  bool sign = false;  // the payload gets "_sigs", "_sigf", "_sign" when an identity is loaded
};

// The call id text: decimal, no sign or leading zeros ("0" .. "4294967295").
std::string request_id_text(std::uint32_t id);

// Compact JSON as every frame writes it (invalid UTF-8 becomes U+FFFD).
std::string compact_json(const nlohmann::json& value);

std::string build_header(std::string_view oprn, std::string_view request_id,
                         std::string_view intf);
template <class T>
std::string build_header(const MethodCall<T>& call) {
  return build_header(call.oprn, call.request_id, call.intf);
}

// Header text immediately followed by the payload object, nothing between.
std::string compose_frame(std::string_view header_text, const nlohmann::json& payload);

// The frame as log lines may show it: the values of "auin" (a login password),
// "auth" (the login signature) and "auau" (the token-exchange text) are masked.
std::string printable_frame(std::string_view header_text, const nlohmann::json& payload);
// The same, given the frame already composed from them: a payload without
// secrets is shown as that frame, with no second serialisation.
std::string printable_frame(std::string_view header_text, const nlohmann::json& payload,
                            std::string_view composed);
// The same for a payload written as text (core/wire/flat_payload.h).
std::string printable_frame(std::string_view header_text, const wire::FlatPayload& payload,
                            std::string_view composed);
inline constexpr const char* kSecretMask = "***";

}  // namespace zelto::protocol
