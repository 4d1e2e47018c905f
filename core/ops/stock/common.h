#pragma once
// What every stock operation does first: the account must be a stock account
// ("帳號類別錯誤" otherwise), then a session must be open ("Not Login Error").
// And the stock common part of its requests: the SDK core's stock defaults
// with the clerk of the last login.
#include <type_traits>
#include <utility>

#include "core/connector/errors.h"
#include "core/connector/sdk_core.h"
#include "core/models/auth/account.h"
#include "core/wire/payload.h"

namespace zelto::ops {

inline connector::Result<void> check_stock_session(connector::SdkCore& core,
                                                   const models::auth::Account& account) {
  using connector::SdkError;
  if (account.account_type != "stock") {
    return connector::unexpected(SdkError(SdkError::Kind::AccountTypeError));
  }
  if (!core.session_alive().load()) {
    return connector::unexpected(SdkError(SdkError::Kind::NotLoginError));
  }
  return {};
}

inline wire::StockCommon stock_common(connector::SdkCore& core) { return core.stock_common(); }

// Writes the request (account, `common`, the record's keys, "_json") and hands
// the payload to `call` with the connector's lock held; a record that cannot
// be written fails here and nothing is sent.
template <class Record, class Call>
std::invoke_result_t<Call&, connector::WsConnector&, wire::Payload> send_request(
    connector::SdkCore& core, const models::auth::Account& account, wire::StockCommon common,
    Record record, Call call) {
  auto payload =
      wire::write_payload(wire::make_command(account, std::move(common), std::move(record)));
  if (!payload) return connector::unexpected(std::move(payload).error());
  auto lock = core.lock_connector();
  return call(*lock, std::move(*payload));
}

}  // namespace zelto::ops
