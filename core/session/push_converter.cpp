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
std::optional<std::string_view> string_member(const nlohmann::json& body, const char* key) {
  if (!body.is_object()) return std::nullopt;
  auto it = body.find(key);
  if (it == body.end() || !it->is_string()) return std::nullopt;
  return std::string_view(*it->get_ptr<const std::string*>());
}

std::optional<std::string_view> string_member(const json::FastValue& body, const char* key) {
  json::FastValue member;
  std::string_view text;
  if (!body.find(key, member) || !member.get_string(text)) return std::nullopt;
  return text;
}

template <class Body>
std::optional<std::string> error_text(const Body& body) {
  const auto ttck = string_member(body, "ttck");
  if (ttck && *ttck == "9090") return std::string("交易所穩定價格機制啟動，剩餘口數已取消");
  auto code = string_member(body, "txen");
  if (!code) code = string_member(body, "tten");
  if (!code) return std::nullopt;
  auto message = string_member(body, "txec");
  if (!message) message = string_member(body, "ttec");
  std::string text = "[";
  text += *code;
  text += "]";
  if (message) text += *message;
  return text;
}
}  // namespace

std::optional<std::string> push_error_text(const nlohmann::json& body) { return error_text(body); }
std::optional<std::string> push_error_text(const json::FastValue& body) { return error_text(body); }

namespace {
// How a record is read from a report's body, on either value backend; a fast
// read that fails gives an error without a text (the caller reads again).
struct FromValue {
  template <class Record>
  static base::Result<std::shared_ptr<const Record>> read(nlohmann::json& body) {
    auto record = Record::deserialize(std::move(body));
    if (!record) {
      return unexpected(base::Error::service(base::ServiceError::Kind::Json, record.error().text));
    }
    return std::make_shared<const Record>(std::move(*record));
  }
};
struct FromFast {
  template <class Record>
  static base::Result<std::shared_ptr<const Record>> read(const json::FastValue& body) {
    auto record = Record::deserialize(body);
    if (!record) return unexpected(base::Error::message({}));
    return std::make_shared<const Record>(std::move(*record));
  }
};

template <class From, class Body>
base::Result<SdkEvent> convert(PushKind kind, std::optional<std::string> text, Body& body) {
  using wire::FilledData;
  using wire::OrderResult;
  switch (kind) {
    case PushKind::StockOrder:
    case PushKind::StockOrderChange: {
      auto record = From::template read<OrderResult>(body);
      if (!record) return unexpected(std::move(record).error());
      return kind == PushKind::StockOrder
                 ? SdkEvent::order(std::move(text), std::move(*record))
                 : SdkEvent::order_changed(std::move(text), std::move(*record));
    }
    case PushKind::StockFill: {
      auto record = From::template read<FilledData>(body);
      if (!record) return unexpected(std::move(record).error());
      return SdkEvent::filled(std::move(text), std::move(*record));
    }
    case PushKind::FutOptOrder:
    case PushKind::FutOptOrderChange: {
      auto record = From::template read<wire::FutOptOrderResult>(body);
      if (!record) return unexpected(std::move(record).error());
      return kind == PushKind::FutOptOrder
                 ? SdkEvent::futopt_order(std::move(text), std::move(*record))
                 : SdkEvent::futopt_order_changed(std::move(text), std::move(*record));
    }
    case PushKind::FutOptFill: {
      auto record = From::template read<wire::FutOptFilledData>(body);
      if (!record) return unexpected(std::move(record).error());
      return SdkEvent::futopt_filled(std::move(text), std::move(*record));
    }
  }
  return unexpected(base::Error::message(std::string("no record reader for a pushed ") +
                                   std::string(push_kind_name(kind)) + " report"));
}
}  // namespace

base::Result<SdkEvent> convert_push(PushKind kind, std::optional<std::string> text,
                              nlohmann::json body) {
  return convert<FromValue>(kind, std::move(text), body);
}

PushConverter default_push_converter() { return convert_push; }

bool is_default_push_converter(const PushConverter& converter) {
  using Fn = base::Result<SdkEvent> (*)(PushKind, std::optional<std::string>, nlohmann::json);
  if (!converter) return true;
  const Fn* fn = converter.target<Fn>();
  return fn != nullptr && *fn == static_cast<Fn>(&convert_push);
}

std::optional<SdkEvent> convert_push_fast(PushKind kind, std::optional<std::string> text,
                                          const json::FastValue& body) {
  auto event = convert<FromFast>(kind, std::move(text), body);
  if (!event) return std::nullopt;
  return std::move(*event);
}

}  // namespace zelto::session
