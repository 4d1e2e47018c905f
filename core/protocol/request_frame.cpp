#include "core/protocol/request_frame.h"

#include "core/json/json.h"
#include "core/wire/flat_payload.h"

namespace zelto::protocol {

std::string request_id_text(std::uint32_t id) { return std::to_string(id); }

std::string compact_json(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Written as text: it is built under the connector's lock. Its keys stand in
// ascending byte order, as an object's compact text has them.
std::string build_header(std::string_view oprn, std::string_view request_id,
                         std::string_view intf) {
  std::string header;
  header.reserve(oprn.size() + request_id.size() + intf.size() + 40);
  header += '{';
  if (!intf.empty()) {
    header += "\"_intf\":";
    json::append_quoted(header, intf);
    header += ',';
  }
  header += "\"_oprn\":";
  json::append_quoted(header, oprn);
  header += ",\"_requestID\":";
  json::append_quoted(header, request_id);
  header += '}';
  return header;
}

std::string compose_frame(std::string_view header_text, const nlohmann::json& payload) {
  std::string frame(header_text);
  frame += compact_json(payload);
  return frame;
}

namespace {
constexpr const char* kMaskedKeys[] = {"auin", "auth", "auau"};

// A json::Value that is not an object contains no key.
template <class Payload>
bool has_masked_member(const Payload& payload) {
  for (const char* key : kMaskedKeys) {
    if (payload.contains(key)) return true;
  }
  return false;
}
}  // namespace

std::string printable_frame(std::string_view header_text, const nlohmann::json& payload) {
  if (!has_masked_member(payload)) return compose_frame(header_text, payload);
  nlohmann::json shown = payload;
  for (const char* key : kMaskedKeys) {
    auto it = shown.find(key);
    if (it != shown.end()) *it = kSecretMask;
  }
  return compose_frame(header_text, shown);
}

std::string printable_frame(std::string_view header_text, const nlohmann::json& payload,
                            std::string_view composed) {
  if (!has_masked_member(payload)) return std::string(composed);
  return printable_frame(header_text, payload);
}

std::string printable_frame(std::string_view header_text, const wire::FlatPayload& payload,
                            std::string_view composed) {
  if (!has_masked_member(payload)) return std::string(composed);
  return printable_frame(header_text, payload.to_json());
}

}  // namespace zelto::protocol
