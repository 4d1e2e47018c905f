#include "core/models/auth/account.h"

namespace zelto::models::auth {

Account Account::from_account_inner(const AccountInner& inner) {
  Account a;
  a.branch_no = inner.comp;
  a.account = inner.ptid;
  a.name = inner.name;
  a.account_type = inner.domn == 1 ? "stock" : inner.domn == 2 ? "futopt" : "";
  return a;
}

void Account::serialize_flat(nlohmann::json& payload) const {
  payload["comp"] = branch_no;
  payload["sett"] = account;
}

}  // namespace zelto::models::auth
