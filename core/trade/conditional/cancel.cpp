#include "core/trade/conditional/cancel.h"

#include <utility>

#include "core/json/json.h"
#include "core/protocol/catalogue.h"
#include "core/trade/conditional/condition_call.h"
#include "core/trade/conditional/condition_checks.h"
#include "core/wire/condition_content.h"
#include "core/wire/condition_records.h"
#include "core/wire/condition_reply.h"

namespace zelto::trade::conditional {

using base::SdkError;

namespace {

// A cancel's outcome: the server's advisory text, which is also the error
// text when its reply code is not "0".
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
  auto person = ready(core, account, account_type_of(market));
  if (!person) return base::unexpected(std::move(person).error());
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
