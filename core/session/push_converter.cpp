/*
 * Turns the body of a pushed report into an SDK event, and separately builds the error text that
 * goes with it. Both jobs are written once as templates and run on either JSON backend: error_text
 * picks an error_members overload by body type, while convert takes a reader policy, FromValue or
 * FromFast, that deserializes the record. The text has to be built before the body is given to
 * convert_push, because that path moves the body into the record reader. Nothing here keeps state
 * between calls.
 */
#include "core/session/push_converter.h"

#include <iterator>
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
// The members a report's error text is made of, each a string or left out.
struct ErrorMembers {
  // Views into the body's own strings, so they hold only while the body is alive and unmoved;
  // error_text copies what it needs into a std::string before returning.
  std::optional<std::string_view> ttck, txen, tten, txec, ttec;
};

std::optional<std::string_view> string_member(const nlohmann::json& body, const char* key) {
  auto it = body.find(key);
  if (it == body.end() || !it->is_string()) return std::nullopt;
  return std::string_view(*it->get_ptr<const std::string*>());
}

// A body that is not an object, such as an array or null, yields no members and therefore no error
// text.
ErrorMembers error_members(const nlohmann::json& body) {
  if (!body.is_object()) return {};
  return {string_member(body, "ttck"), string_member(body, "txen"), string_member(body, "tten"),
          string_member(body, "txec"), string_member(body, "ttec")};
}

// One walk over the members; of a repeated key the last one counts, as in a
// json::Value.
ErrorMembers error_members(const json::FastValue& body) {
  // The order must match the fields of ErrorMembers, since the results are passed on by position
  // in the return below.
  static constexpr std::string_view kKeys[] = {"ttck", "txen", "tten", "txec", "ttec"};
  json::FastValue found[std::size(kKeys)];
  const std::uint64_t present = body.find_members(kKeys, std::size(kKeys), found);
  std::optional<std::string_view> text[std::size(kKeys)];
  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    std::string_view s;
    // Bit i of the mask stands for kKeys[i]: with only "tten" and "ttec" in the body the mask is 4
    // + 16 = 20. A member that is present but not a string stays left out, as in string_member.
    if ((present >> i & 1) != 0 && found[i].get_string(s)) text[i] = s;
  }
  return {text[0], text[1], text[2], text[3], text[4]};
}

template <class Body>
std::optional<std::string> error_text(const Body& body) {
  const ErrorMembers m = error_members(body);
  // Tested first, so this notice replaces any code and message the report also carries.
  if (m.ttck && *m.ttck == "9090") return std::string("交易所穩定價格機制啟動，剩餘口數已取消");
  // Presence decides, not content: an empty "txen" still wins over a filled "tten" and gives "[]".
  // Code and message fall back independently, so "txen" = "A1" with only "ttec" = "x" gives
  // "[A1]x".
  auto code = m.txen ? m.txen : m.tten;
  if (!code) return std::nullopt;
  auto message = m.txec ? m.txec : m.ttec;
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
    // Consumes the body, which is why it is taken by non-const reference; convert reads at most
    // one record per call.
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
    // The empty message is only a failure marker, which convert_push_fast turns into an empty
    // optional.
    if (!record) return unexpected(base::Error::message({}));
    return std::make_shared<const Record>(std::move(*record));
  }
};

// The order and order-change kinds share a record type and differ only in the event built from it.
// The text moves into the event only after the record has read.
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
  // Reached only when kind holds a value outside the six enumerators.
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
  // target gives null unless the stored callable is exactly this function pointer type, so a
  // lambda that merely forwards to convert_push counts as a custom converter.
  return fn != nullptr && *fn == static_cast<Fn>(&convert_push);
}

std::optional<SdkEvent> convert_push_fast(PushKind kind, std::optional<std::string> text,
                                          const json::FastValue& body) {
  auto event = convert<FromFast>(kind, std::move(text), body);
  // The text was taken by value and is gone here, so a caller that goes on to convert_push needs
  // its own copy.
  if (!event) return std::nullopt;
  return std::move(*event);
}

}  // namespace zelto::session
