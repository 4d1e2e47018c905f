#pragma once
// The condition-order queries: by status, by history status and dates, by
// identifier, by day-trade identifier and by time-slice batch number. Each
// builds its inner request (compact JSON text, keys in byte order, every
// value a string), sends it unsigned as "GetXBFTXOrd" on "LTWQAMRIL" and
// waits with no lock held, writes "<operation text><elapsed>" under "client"
// (also when the call failed), and reads the reply's "RESPONSE" (see
// read_condition_query_reply). The three look-ups by key keep only the
// records of the calling account.
//
// `market` absent means a stock query; a futures/options market selects "F"
// or "O" and, for the night markets, "lino" "31" / "32".
#include <optional>
#include <string>
#include <vector>

#include "core/base/errors.h"
#include "core/session/sdk_core.h"
#include "core/wire/account.h"
#include "core/wire/condition_enums.h"
#include "core/wire/condition_records.h"

namespace zelto::trade::conditional {

using ConditionDetails = std::vector<wire::ConditionDetail>;

// Account type ("stock", or "futopt" with a market), then the session, are
// checked first; nothing is sent when they fail. No status means Type1.
base::Result<ConditionDetails> query_condition_order(
    session::SdkCore& core, const wire::Account& account,
    std::optional<wire::FutOptConditionMarketType> market,
    std::optional<wire::ConditionStatus> condition_status);

// As query_condition_order, then the start and the end date, each "%Y%m%d"
// or "%Y/%m/%d" (else "日期格式錯誤"), sent as "%Y/%m/%d"; the two are not
// compared. No history status means Type1.
base::Result<ConditionDetails> query_condition_history_all(
    session::SdkCore& core, const wire::Account& account, const std::string& start_date,
    const std::string& end_date, std::optional<wire::FutOptConditionMarketType> market,
    std::optional<wire::HistoryStatus> history_status);

// No account-type or session check. "domn" follows the account's type.
base::Result<ConditionDetails> get_condition_order_by_id(
    session::SdkCore& core, const wire::Account& account, const std::string& guid,
    std::optional<wire::FutOptConditionMarketType> market);

// No account-type or session check; always a stock request.
base::Result<ConditionDetails> get_condition_daytrade_by_id(session::SdkCore& core,
                                                            const wire::Account& account,
                                                            const std::string& guid);

// No account-type or session check. "domn" follows `market`.
base::Result<ConditionDetails> query_time_slice_order(
    session::SdkCore& core, const wire::Account& account, const std::string& batch_no,
    std::optional<wire::FutOptConditionMarketType> market);

// A date as "%Y/%m/%d" from "%Y%m%d" or "%Y/%m/%d"; DateFormatError otherwise.
base::Result<std::string> condition_query_date(const std::string& text);

}  // namespace zelto::trade::conditional
