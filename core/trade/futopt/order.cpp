#include "core/trade/futopt/order.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "core/base/number_text.h"
#include "core/base/printed.h"
#include "core/json/fast.h"
#include "core/log/log.h"
#include "core/trade/common/call_runner.h"
#include "core/trade/futopt/account_check.h"
#include "core/wire/futopt_info.h"
#include "core/wire/futopt_modify.h"
#include "core/wire/order_change.h"
#include "core/wire/order_printed.h"

namespace zelto::trade::futopt {

using base::SdkError;
using base::SymbolError;
using session::EventKind;
using wire::Account;
using wire::FutOptMarketType;
using wire::FutOptOrderResult;

namespace {

base::Result<FutOptOrderResult> finish(base::Result<session::PendingReply> pending,
                                       std::string_view log_prefix,
                                       std::chrono::steady_clock::time_point start) {
  return finish_call(
      std::move(pending), log_prefix, start,
      [](const json::FastValue& reply) { return wire::read_futopt_order_result(reply); },
      [](const nlohmann::json& reply) { return wire::read_futopt_order_result(reply); });
}

base::Unexpected<base::Error> symbol_name_error() {
  return base::unexpected(base::Error(SymbolError{SymbolError::Kind::SymbolNameError}));
}

// The strike text of one option leg; none for a strike scale of 0, whose
// quotient would be infinite.
std::optional<std::string> strike_text(std::int32_t strike, std::int32_t scale) {
  if (scale == 0) return std::nullopt;
  const float value = static_cast<float>(strike) / static_cast<float>(scale) * 10.0f;
  return base::number_text(value);  // shortest for single precision ("18000", "1234.5")
}

std::string_view strip_fi_prefix(std::string_view symbol) {
  if (symbol.size() >= 2 && symbol.substr(0, 2) == "FI") symbol.remove_prefix(2);
  return symbol;
}

// Saturating conversion toward zero; not-a-number gives 0.
std::int64_t saturating_i64(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (v < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}

// "YYYYMM" read as the first day of that month; its year and month.
std::optional<std::pair<int, int>> read_expiry(const std::string& expiry_date) {
  const std::string text = expiry_date + "01";
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::tm tm{};
  const char* end = strptime(text.c_str(), "%Y%m%d", &tm);
  if (end == nullptr || *end != '\0') return std::nullopt;
  return std::pair{tm.tm_year + 1900, tm.tm_mon + 1};
}

// The year at UTC+8.
int taipei_year(std::chrono::system_clock::time_point now) {
  const std::time_t t = std::chrono::system_clock::to_time_t(now) + 8 * 3600;
  std::tm tm{};
  gmtime_r(&t, &tm);
  return tm.tm_year + 1900;
}

}  // namespace

base::Result<void> map_order_symbols(const wire::FutOptSymbolTables& tables,
                                     wire::FutOptOrderRequest& order) {
  switch (order.market_type) {
    case FutOptMarketType::Future:
    case FutOptMarketType::FutureNight: {
      auto first = tables.future_symbol_by_code(order.symbol);
      if (!first) return symbol_name_error();
      order.symbol = std::move(*first);
      if (order.symbol2) {
        auto second = tables.future_symbol_by_code(*order.symbol2);
        if (!second) return symbol_name_error();
        order.symbol2 = std::move(*second);
      }
      return {};
    }
    case FutOptMarketType::Option:
    case FutOptMarketType::OptionNight: {
      auto first = tables.option_strike_scale_by_symbol(order.symbol);
      if (!first) return symbol_name_error();
      order.strike_price = strike_text(order.strike, *first);
      if (order.symbol2) {
        auto second = tables.option_strike_scale_by_symbol(*order.symbol2);
        if (!second) return symbol_name_error();
        order.strike_price2 = strike_text(order.strike2, *second);
      }
      return {};
    }
    case FutOptMarketType::UnSupported:
    case FutOptMarketType::UnDefined:
      return {};
  }
  return {};
}

base::Result<void> map_order_symbols(const session::SdkCore& core,
                                     wire::FutOptOrderRequest& order) {
  return core.read_futopt_symbols(
      [&](const wire::FutOptSymbolTables& t) { return map_order_symbols(t, order); });
}

base::Result<FutOptOrderResult> place_order(session::SdkCore& core, const Account& account,
                                            wire::FutOptOrder order, bool unblock) {
  const auto start = std::chrono::steady_clock::now();
  if (auto ready = check_futopt_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  ZLOG_INFO_LATER(log::targets::kClient, "[place_futopt_order] account={},order={}, is_async={}",
                  base::printed_later(account), base::printed_later(order), unblock);
  if (auto checked = wire::check_futopt_order(order); !checked) {
    return base::unexpected(std::move(checked).error());
  }
  if (auto full = wire::truncate_futopt_user_def(order)) {
    if (!core.send_event(EventKind::user_def_warning(std::move(*full)))) {
      ZLOG_ERROR(kFutOptOrderTarget, "send event error");
    }
  }
  auto wire_order = wire::to_wire_order(std::move(order));
  if (!wire_order) return base::unexpected(std::move(wire_order).error());
  if (auto mapped = map_order_symbols(core, *wire_order); !mapped) {
    return base::unexpected(std::move(mapped).error());
  }
  return finish(send(core, protocol::operations::send_place_futopt_order, account,
                     wire::order_common(core.futopt_common(), unblock), std::move(*wire_order)),
                "[place_futopt_order]: ", start);
}

base::Result<FutOptOrderResult> cancel_order(session::SdkCore& core, const Account& account,
                                             const FutOptOrderResult& order, bool unblock) {
  const auto start = std::chrono::steady_clock::now();
  ZLOG_INFO_LATER(log::targets::kClient, "[cancel_order] order={}, is_async={}",
                  base::printed_later(order), unblock);
  if (auto ready = check_futopt_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  auto cancel = wire::futopt_cancel_from_order(order);
  if (!cancel) return base::unexpected(std::move(cancel).error());
  return finish(send(core, protocol::operations::send_futopt_cancel_order, account,
                     wire::order_common(core.futopt_common(), unblock), std::move(*cancel)),
                "[cancel_futopt_order]: ", start);
}

base::Result<FutOptOrderResult> modify_price(session::SdkCore& core, const Account& account,
                                             const wire::FutOptModifyPrice& change,
                                             bool unblock) {
  const auto start = std::chrono::steady_clock::now();
  ZLOG_INFO_LATER(log::targets::kClient, "[modify_price] order={},is_async={}",
                  base::printed_later(change), unblock);
  if (auto ready = check_futopt_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  if (auto checked = wire::validate_futopt_modify_price(change); !checked) {
    return base::unexpected(std::move(checked).error());
  }
  return finish(send(core, protocol::operations::send_futopt_modify_price, account,
                     wire::order_common(core.futopt_common(), unblock, wire::Oxtp::ModifyPrice),
                     change),
                "[modify_futopt_price]: ", start);
}

base::Result<FutOptOrderResult> modify_lot(session::SdkCore& core, const Account& account,
                                           const wire::FutOptModifyLot& change, bool unblock) {
  const auto start = std::chrono::steady_clock::now();
  ZLOG_INFO_LATER(log::targets::kClient, "[modify_lot] order={}, is_async={}",
                  base::printed_later(change), unblock);
  if (auto ready = check_futopt_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  if (auto checked = wire::validate_futopt_modify_lot(change); !checked) {
    return base::unexpected(std::move(checked).error());
  }
  return finish(
      send(core, protocol::operations::send_modify_quantity, account,
           wire::order_common(core.futopt_common(), unblock, wire::Oxtp::ModifyQuantity), change),
      "[modify_futopt_lot]: ", start);
}

base::Result<std::string> convert_symbol(const wire::FutOptSymbolTables& tables,
                                         const std::string& stock_symbol,
                                         const std::string& expiry_date,
                                         std::optional<double> strike_price,
                                         std::optional<wire::CallPut> call_put,
                                         std::chrono::system_clock::time_point now) {
  const auto expiry = read_expiry(expiry_date);
  if (!expiry) return base::unexpected(base::Error(SymbolError{SymbolError::Kind::ExpiryDateFormatError}));
  const auto [year, month] = *expiry;
  const int this_year = taipei_year(now);
  if (year != this_year && year != this_year + 1) {
    return base::unexpected(base::Error(SymbolError{SymbolError::Kind::ExpiryDateError}));
  }
  const char year_digit = static_cast<char>('0' + year % 10);
  if (strike_price && call_put) {
    auto entry = tables.option_code_by_symbol(stock_symbol);
    if (!entry) return symbol_name_error();
    const std::string code =
        entry->code.empty() ? std::string(strip_fi_prefix(stock_symbol)) : entry->code;
    const char first_month = *call_put == wire::CallPut::Put ? 'M' : 'A';
    const std::int64_t strike =
        saturating_i64(static_cast<double>(entry->strike_scale) * *strike_price);
    return fmt::format("{}{:05}{}{}", code, strike, static_cast<char>(first_month + month - 1),
                       year_digit);
  }
  auto entry = tables.future_code_by_symbol(stock_symbol);
  if (!entry) return symbol_name_error();
  const std::string code = entry->empty() ? std::string(strip_fi_prefix(stock_symbol)) : *entry;
  return fmt::format("{}{}{}", code, static_cast<char>('A' + month - 1), year_digit);
}

base::Result<std::string> convert_symbol(const session::SdkCore& core,
                                         const std::string& stock_symbol,
                                         const std::string& expiry_date,
                                         std::optional<double> strike_price,
                                         std::optional<wire::CallPut> call_put,
                                         std::chrono::system_clock::time_point now) {
  return core.read_futopt_symbols([&](const wire::FutOptSymbolTables& t) {
    return convert_symbol(t, stock_symbol, expiry_date, strike_price, call_put, now);
  });
}

}  // namespace zelto::trade::futopt
