#pragma once
// What every stock operation does first: the account must be a stock account
// ("帳號類別錯誤" otherwise), then a session must be open ("Not Login Error").
// And the stock common part of its requests: the SDK core's stock defaults
// with the clerk of the last login.
#include <type_traits>
#include <utility>

#include "core/base/errors.h"
#include "core/session/sdk_core.h"
#include "core/wire/account.h"
#include "core/wire/payload.h"

namespace zelto::trade {

inline base::Result<void> check_stock_session(session::SdkCore& core,
                                                   const wire::Account& account) {
  using base::SdkError;
  if (account.account_type != "stock") {
    return base::unexpected(SdkError(SdkError::Kind::AccountTypeError));
  }
  if (!core.session_alive().load()) {
    return base::unexpected(SdkError(SdkError::Kind::NotLoginError));
  }
  return {};
}

inline wire::StockCommon stock_common(session::SdkCore& core) { return core.stock_common(); }

// Writes the request (account, `common`, the record's keys, "_json") and hands
// the payload to `call` with the connector's lock held; a record that cannot
// be written fails here and nothing is sent.
template <class Record, class Call>
std::invoke_result_t<Call&, session::WsConnector&, wire::Payload> send_request(
    session::SdkCore& core, const wire::Account& account, wire::StockCommon common,
    Record record, Call call) {
  auto payload =
      wire::write_payload(wire::make_command(account, std::move(common), std::move(record)));
  if (!payload) return base::unexpected(std::move(payload).error());
  auto lock = core.lock_connector();
  return call(*lock, std::move(*payload));
}

}  // namespace zelto::trade
