#include "core/trade/conditional/cancel.h"

#include <chrono>
#include <utility>

#include "core/base/duration_text.h"
#include "core/json/json.h"
#include "core/log/log.h"
#include "core/protocol/catalogue.h"
#include "core/session/remote_call.h"
#include "core/trade/conditional/condition_call.h"
#include "core/wire/condition_content.h"
#include "core/wire/condition_records.h"
#include "core/wire/condition_reply.h"
#include "core/wire/payload.h"

namespace zelto::trade::conditional {

using base::SdkError;

namespace {

// The payload of a condition-order call: web method, request text, night code.
base::Result<std::string> read_cancel_reply(json::Value reply) {
  json::Value body;  // null
  if (reply.is_object()) {
    auto it = reply.find("RESPONSE");
    if (it != reply.end()) body = std::move(*it);
  }
  auto result = json::read<wire::CancelResult>(std::move(body));
  if (!result) return base::unexpected(SdkError(SdkError::Kind::OtherError, result.error().text));
  if (result->reply.replyCode != "0") {
    return base::unexpected(SdkError(SdkError::Kind::OtherError, result->reply.advisory));
  }
  return std::move(result->reply.advisory);
}

}  // namespace

base::Result<std::string> cancel_condition_order(
    session::SdkCore& core, const wire::Account& account, const std::string& guid,
    std::optional<wire::FutOptConditionMarketType> market) {
  if (account.account_type != (market ? "futopt" : "stock")) {
    return base::unexpected(SdkError(SdkError::Kind::AccountTypeError));
  }
  auto person = core.personal_info();
  if (!core.session_alive().load() || !person) {
    return base::unexpected(SdkError(SdkError::Kind::NotLoginError));
  }
  const json::Value request = {{"cancelCH", "32802"}, {"cancelUser", person->ptid}, {"guid", guid}};
  wire::ConditionSet cancel{"CancelSubScribe", json::dump(request),
                            wire::condition_night_code(market)};
  auto common = market ? wire::StockCommon::futopt() : wire::StockCommon::stock();
  auto reply = condition_call(core, protocol::operations::call_condition_order,
                              std::move(common), std::move(cancel), "[cancel_condition_order]: ");
  if (!reply) return base::unexpected(std::move(reply).error());
  return read_cancel_reply(std::move(*reply));
}

}  // namespace zelto::trade::conditional
