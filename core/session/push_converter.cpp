#include "core/session/push_converter.h"

#include <memory>
#include <utility>

#include "core/wire/futopt_filled.h"
#include "core/wire/futopt_order_result.h"
#include "core/wire/stock_filled.h"
#include "core/wire/stock_order_result.h"

namespace zelto::session {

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

namespace {
template <class Record>
base::Result<std::shared_ptr<const Record>> read_record(nlohmann::json body) {
  auto record = Record::deserialize(std::move(body));
  if (!record) return unexpected(base::Error::service(base::ServiceError::Kind::Json, record.error().text));
  return std::make_shared<const Record>(std::move(*record));
}
}  // namespace

base::Result<SdkEvent> convert_push(PushKind kind, std::optional<std::string> text,
                              nlohmann::json body) {
  using wire::FilledData;
  using wire::OrderResult;
  switch (kind) {
    case PushKind::StockOrder:
    case PushKind::StockOrderChange: {
      auto record = read_record<OrderResult>(std::move(body));
      if (!record) return unexpected(std::move(record).error());
      return kind == PushKind::StockOrder
                 ? SdkEvent::order(std::move(text), std::move(*record))
                 : SdkEvent::order_changed(std::move(text), std::move(*record));
    }
    case PushKind::StockFill: {
      auto record = read_record<FilledData>(std::move(body));
      if (!record) return unexpected(std::move(record).error());
      return SdkEvent::filled(std::move(text), std::move(*record));
    }
    case PushKind::FutOptOrder:
    case PushKind::FutOptOrderChange: {
      auto record = read_record<wire::FutOptOrderResult>(std::move(body));
      if (!record) return unexpected(std::move(record).error());
      return kind == PushKind::FutOptOrder
                 ? SdkEvent::futopt_order(std::move(text), std::move(*record))
                 : SdkEvent::futopt_order_changed(std::move(text), std::move(*record));
    }
    case PushKind::FutOptFill: {
      auto record = read_record<wire::FutOptFilledData>(std::move(body));
      if (!record) return unexpected(std::move(record).error());
      return SdkEvent::futopt_filled(std::move(text), std::move(*record));
    }
  }
  return unexpected(base::Error::message(std::string("no record reader for a pushed ") +
                                   std::string(push_kind_name(kind)) + " report"));
}

PushConverter default_push_converter() { return convert_push; }

}  // namespace zelto::session
