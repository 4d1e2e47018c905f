#include "core/trade/conditional/condition_checks.h"

#include <utility>

#include "core/trade/conditional/condition_request.h"

namespace zelto::trade::conditional {

using base::SdkError;

std::string_view account_type_of(const Market& market) { return market ? "futopt" : "stock"; }

base::Result<wire::PersonalInfo> logged_in(session::SdkCore& core) {
  auto info = core.personal_info();
  if (!core.session_alive().load() || !info) {
    return base::unexpected(SdkError(SdkError::Kind::NotLoginError));
  }
  return std::move(*info);
}

base::Result<wire::PersonalInfo> ready(session::SdkCore& core, const wire::Account& account,
                                       std::string_view account_type) {
  if (auto typed = check_account_type(account, account_type); !typed) {
    return base::unexpected(std::move(typed).error());
  }
  return logged_in(core);
}

base::Result<void> check_ready(session::SdkCore& core, const wire::Account& account,
                               const Market& market) {
  return check_account_session(core, account, account_type_of(market));
}

base::Result<ValidityDates> validity(const std::string& start_date, const std::string& end_date,
                                     int days, std::string_view name) {
  auto start = to_slash_date(start_date);
  if (!start) return base::unexpected(std::move(start).error());
  auto end = check_date_within_days(end_date, days, name, local_today());
  if (!end) return base::unexpected(std::move(end).error());
  return ValidityDates{std::move(*start), std::move(*end)};
}

base::Result<ValidityDates> condition_validity(const std::string& start_date,
                                               const std::string& end_date) {
  return validity(start_date, end_date, 90, "Conditional orders");
}

}  // namespace zelto::trade::conditional
