#include "core/connector/push_converter.h"

#include <utility>

namespace zelto::connector {

std::string_view push_kind_name(PushKind kind) {
  switch (kind) {
    case PushKind::StockOrder: return "stock order";
    case PushKind::StockOrderChange: return "stock order change";
    case PushKind::StockFill: return "stock fill";
    case PushKind::FutOptOrder: return "futures/options order";
    case PushKind::FutOptOrderChange: return "futures/options order change";
    case PushKind::FutOptFill: return "futures/options fill";
  }
  return "push";
}

namespace {
const std::string* string_member(const nlohmann::json& body, const char* key) {
  if (!body.is_object()) return nullptr;
  auto it = body.find(key);
  if (it == body.end() || !it->is_string()) return nullptr;
  return it->get_ptr<const std::string*>();
}
}  // namespace

std::optional<std::string> push_error_text(const nlohmann::json& body) {
  const std::string* ttck = string_member(body, "ttck");
  if (ttck && *ttck == "9090") return std::string("交易所穩定價格機制啟動，剩餘口數已取消");
  const std::string* code = string_member(body, "txen");
  if (!code) code = string_member(body, "tten");
  if (!code) return std::nullopt;
  const std::string* message = string_member(body, "txec");
  if (!message) message = string_member(body, "ttec");
  std::string text = "[" + *code + "]";
  if (message) text += *message;
  return text;
}

PushConverter default_push_converter() {
  // The record readers of OrderResult, FilledData, FutOptOrderResult and
  // FutOptFilledData are called from here once they exist; until then every
  // report is refused with a reading error, which the handler logs and drops.
  return [](PushKind kind, std::optional<std::string>, nlohmann::json) -> Result<SdkEvent> {
    return unexpected(Error::message(std::string("no record reader for a pushed ") +
                                     std::string(push_kind_name(kind)) + " report"));
  };
}

}  // namespace zelto::connector
