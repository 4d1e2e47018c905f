#pragma once
// Pushed order, order-change and fill reports become SDK events here.
//
// The incoming-message handler works out the report's error text itself
// (push_error_text) and hands the body to a PushConverter, which reads the
// record with the record readers of the result records and returns the SDK
// event of the report's kind, or the reading error (the handler logs it at
// Error and drops the report; the connection goes on).
//
// default_push_converter() is the converter the SDK core uses: convert_push,
// which reads stock reports with OrderResult / FilledData::deserialize and
// futures/options reports with FutOptOrderResult / FutOptFilledData::deserialize.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/base/errors.h"
#include "core/json/fast.h"
#include "core/session/sdk_event.h"

namespace zelto::session {

enum class PushKind {
  StockOrder,          // SdkEvent kind 0
  StockOrderChange,    // 1
  StockFill,           // 2
  FutOptOrder,         // 3
  FutOptOrderChange,   // 4
  FutOptFill,          // 5
};

std::string_view push_kind_name(PushKind kind);

// The text a report carries for the callback: "[" + code + "]" + message, the
// code being "txen" (else "tten") and the message "txec" (else "ttec"), each
// only when it is a JSON string; no code gives no text. A "ttck" that is the
// string "9090" gives the exchange's price-stabilisation notice instead.
std::optional<std::string> push_error_text(const nlohmann::json& body);
std::optional<std::string> push_error_text(const json::FastValue& body);

using PushConverter =
    std::function<base::Result<SdkEvent>(PushKind kind, std::optional<std::string> text,
                                   nlohmann::json body)>;

base::Result<SdkEvent> convert_push(PushKind kind, std::optional<std::string> text,
                              nlohmann::json body);
PushConverter default_push_converter();
// True for an empty converter and for default_push_converter()'s.
bool is_default_push_converter(const PushConverter& converter);

// convert_push on the fast value backend (core/json/fast.h): the same event,
// or none when the record does not read there; the report is then converted
// from its json::Value, which gives the reading error.
std::optional<SdkEvent> convert_push_fast(PushKind kind, std::optional<std::string> text,
                                          const json::FastValue& body);

}  // namespace zelto::session
