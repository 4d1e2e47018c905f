#pragma once
// The checks every condition-order call makes before it builds anything, in
// the order the calls make them: the account's type, then the session (and,
// for a request that names the user, the login record), then the dates of
// validity.
#include <optional>
#include <string>
#include <string_view>

#include "core/base/errors.h"
#include "core/session/sdk_core.h"
#include "core/trade/common/account_gate.h"
#include "core/wire/account.h"
#include "core/wire/condition_enums.h"
#include "core/wire/personal_info.h"

namespace zelto::trade::conditional {

using Market = std::optional<wire::FutOptConditionMarketType>;

// "futopt" for a call given a futures/options market, "stock" otherwise.
std::string_view account_type_of(const Market& market);

// The login record the requests are built from: NotLoginError without a live
// session, or with one that has none.
base::Result<wire::PersonalInfo> logged_in(session::SdkCore& core);

// The account type, then the login record.
base::Result<wire::PersonalInfo> ready(session::SdkCore& core, const wire::Account& account,
                                       std::string_view account_type);

// The account type for the market, then the session (queries).
base::Result<void> check_ready(session::SdkCore& core, const wire::Account& account,
                               const Market& market);

// A request's dates of validity as sent: the start date as written with
// slashes, and an end date from today to `days` days ahead (`name` is the
// kind of order the refusal names).
struct ValidityDates {
  std::string start;
  std::string end;
};
base::Result<ValidityDates> validity(const std::string& start_date, const std::string& end_date,
                                     int days, std::string_view name);

// The validity of condition, stop, day-trade and trail orders: 90 days.
base::Result<ValidityDates> condition_validity(const std::string& start_date,
                                               const std::string& end_date);

}  // namespace zelto::trade::conditional
