/*
 * Looks up condition orders and returns the decoded records. Each public query builds a small JSON
 * object, picks a web method name and a domain, and passes them to run_query, which makes one call
 * and reads its reply. The two listings pass check_ready first, and the history form also converts
 * its dates, so a rejected call sends nothing. The three look-ups by key have no such gate and
 * filter the answer through of_account instead.
 */
#include "core/trade/conditional/queries.h"

#include <string_view>
#include <utility>

#include "core/json/json.h"
#include "core/protocol/catalogue.h"
#include "core/trade/common/query_dates.h"
#include "core/trade/conditional/condition_call.h"
#include "core/trade/conditional/condition_checks.h"
#include "core/wire/payload.h"

namespace zelto::trade::conditional {

using base::SdkError;
using wire::Account;
using wire::FutOptConditionMarketType;

namespace {

// Condition-order requests carry the domain and sub-domain only (no clerk).
wire::StockCommon common_for(bool futopt) {
  // Callers choose the flag differently: the listings and the batch look-up pass whether a market
  // was given, the look-up by guid goes by the account's type, and the day-trade look-up passes
  // false.
  return futopt ? wire::StockCommon::futopt() : wire::StockCommon::stock();
}

// Sends one query, logs "<log_prefix><elapsed>" whatever the outcome, and
// reads the reply.
base::Result<ConditionDetails> run_query(session::SdkCore& core, wire::StockCommon common,
                                         std::string_view webapi, const json::Value& request,
                                         const Market& night_market,
                                         std::string_view log_prefix) {
  // The inner request travels as text, so it is dumped here rather than nested as JSON. The night
  // code comes from the market alone and does not depend on the domain in common.
  wire::ConditionQuery query{std::string(webapi), json::dump(request),
                             wire::condition_night_code(night_market)};
  auto reply = condition_call(core, protocol::operations::call_condition_query,
                              std::move(common), std::move(query), log_prefix);
  if (!reply) return base::unexpected(std::move(reply).error());
  return wire::read_condition_query_reply(std::move(*reply));
}

// A failed query passes through untouched. On success the records are narrowed by account number;
// the branch number is not part of the comparison's input.
base::Result<ConditionDetails> of_account(base::Result<ConditionDetails> found,
                                          const Account& account) {
  if (!found) return found;
  return wire::keep_account(std::move(*found), account.account);
}

}  // namespace

// Relies on normalise_query_date returning year, month and day as eight digits: "20240305" is cut
// at 0, 4 and 6 and becomes "2024/03/05". Both accepted spellings therefore leave in the same
// form.
base::Result<std::string> condition_query_date(const std::string& text) {
  auto digits = normalise_query_date(text);
  if (!digits) {
    return base::unexpected(
        SdkError(base::ContractError{base::ContractError::Kind::DateFormatError}));
  }
  return digits->substr(0, 4) + "/" + digits->substr(4, 2) + "/" + digits->substr(6, 2);
}

base::Result<ConditionDetails> query_condition_order(
    session::SdkCore& core, const Account& account, Market market,
    std::optional<wire::ConditionStatus> condition_status) {
  if (auto checked = check_ready(core, account, market); !checked) {
    return base::unexpected(checked.error());
  }
  const json::Value request = {{"acno", account.account},
                               {"marketType", wire::condition_market_code(market)},
                               {"orderBy", ""},
                               {"orderKindNo", "0"},
                               {"telno", "0"},
                               {"unit", account.branch_no}};
  const auto status = condition_status.value_or(wire::ConditionStatus::Type1);
  // The status goes out as the web method name and not as a key of the JSON, which is why the
  // request above does not mention it.
  return run_query(core, common_for(market.has_value()), wire::wire_code(status), request, market,
                   "[query_condition_order]: ");
}

base::Result<ConditionDetails> query_condition_history_all(
    session::SdkCore& core, const Account& account, const std::string& start_date,
    const std::string& end_date, Market market, std::optional<wire::HistoryStatus> history_status) {
  if (auto checked = check_ready(core, account, market); !checked) {
    return base::unexpected(checked.error());
  }
  // Each date must have converted before the request is built, because the request dereferences
  // both results without another test.
  auto start = condition_query_date(start_date);
  if (!start) return base::unexpected(std::move(start).error());
  auto end = condition_query_date(end_date);
  if (!end) return base::unexpected(std::move(end).error());
  const json::Value request = {{"acno", account.account},
                               {"endDate", *end},
                               {"marketType", wire::condition_market_code(market)},
                               {"orderBy", ""},
                               {"stDate", *start},
                               {"telno", "0"},
                               {"unit", account.branch_no}};
  const auto status = history_status.value_or(wire::HistoryStatus::Type1);
  return run_query(core, common_for(market.has_value()), wire::wire_code(status), request, market,
                   "[query_condition_history_all]: ");
}

base::Result<ConditionDetails> get_condition_order_by_id(session::SdkCore& core,
                                                         const Account& account,
                                                         const std::string& guid, Market market) {
  // The identifiers of a day-trade pair are the text "null", not JSON null.
  const json::Value request = {{"dtfguid", "null"}, {"dtguid", "null"}, {"guid", guid}};
  // Domain and night code have different sources here: a futopt account queried without a market
  // still goes out under the futures/options domain, with the night code of an absent market.
  return of_account(run_query(core, common_for(account.account_type == "futopt"), "QByGuid",
                              request, market, "[query by guid]: "),
                    account);
}

base::Result<ConditionDetails> get_condition_daytrade_by_id(session::SdkCore& core,
                                                            const Account& account,
                                                            const std::string& guid) {
  const json::Value request = {{"guid", guid}};
  return of_account(run_query(core, common_for(false), "QByGuidDT", request, std::nullopt,
                              "[query_condition_order]: "),
                    account);
}

base::Result<ConditionDetails> query_time_slice_order(session::SdkCore& core,
                                                      const Account& account,
                                                      const std::string& batch_no, Market market) {
  const json::Value request = {{"batchNo", batch_no}};
  // The request names the batch but no account, so the filter applied afterwards is what confines
  // the result to the caller's records.
  return of_account(run_query(core, common_for(market.has_value()), "QByBatchNo", request, market,
                              "[query_time_slice_order]: "),
                    account);
}

}  // namespace zelto::trade::conditional
