#include "core/wire/account.h"

#include <utility>

#include "core/wire/reply.h"

namespace zelto::wire {

using base::SdkError;

const json::RecordReader<PersonalInfo>& PersonalInfo::reader() {
  using json::field;
  static const json::RecordReader<PersonalInfo> r("PersonalInfo", {
      field("ptid", &PersonalInfo::ptid),
      field("auec", &PersonalInfo::auec),
      field("auea", &PersonalInfo::auea),
      field("lmor", &PersonalInfo::lmor),
      field("ausq", &PersonalInfo::ausq).defaulted(),
  });
  return r;
}

const json::RecordReader<AccountInner>& AccountInner::reader() {
  using json::field;
  static const json::RecordReader<AccountInner> r("AccountInner", {
      field("comp", &AccountInner::comp, json::read_number_text),
      field("ptid", &AccountInner::ptid),
      field("domn", &AccountInner::domn),
      field("mode", &AccountInner::mode),
      field("chmm_21", &AccountInner::chmm_21),
      field("chmm_30", &AccountInner::chmm_30),
      field("chst_25", &AccountInner::chst_25),
      field("name", &AccountInner::name),
  });
  return r;
}

const json::RecordReader<AccountResponse>& AccountResponse::reader() {
  using json::field;
  static const json::RecordReader<AccountResponse> r("AccountResponse", {
      field("XPPPARTYS", &AccountResponse::accounts),
      field("XPSAUTHN", &AccountResponse::personal_info),
  });
  return r;
}

Account Account::from_account_inner(const AccountInner& inner) {
  Account a;
  a.branch_no = inner.comp;
  a.account = inner.ptid;
  a.name = inner.name;
  a.account_type = inner.domn == 1 ? "stock" : inner.domn == 2 ? "futopt" : "";
  return a;
}

json::ReadResult<AccountResponse> read_account_response(json::Value reply) {
  return AccountResponse::reader().read(std::move(reply));
}

base::Expected<std::vector<AccountInner>, SdkError> collect_accounts(
    const AccountResponse& response) {
  if (!response.accounts) return base::unexpected(SdkError(SdkError::Kind::EmptyTargetResponseError));
  const json::Value* list = find_pointer(*response.accounts, "/XPPPARTYS");
  if (list == nullptr) return base::unexpected(SdkError(SdkError::Kind::EmptyTargetResponseError));
  return collect_reply_records<AccountInner>(*list, SdkError::Kind::ResponseParseError);
}

}  // namespace zelto::wire
