// Login request records, accounts and the condition-order request helpers.
#include <gtest/gtest.h>

#include <vector>

#include "core/wire/account.h"
#include "core/wire/contract_order.h"
#include "core/wire/login_request.h"

namespace zelto {
namespace {

using wire::AuthenticatePhase1;
using wire::AuthenticatePhase2;

TEST(LoginRequest, FirstRequestCarriesTheClientTag) {
  const auto r = AuthenticatePhase1::make("A123456789", "pw", "2.1.1");
  EXPECT_EQ(r.version, "Varnu_Py_API,2.1.1");
  EXPECT_EQ(r.personal_id, "A123456789");
  EXPECT_EQ(r.password, "pw");
  EXPECT_EQ(r.domn, 0);
  EXPECT_EQ(r.mode, 0);
  EXPECT_EQ(r.auca, 0);
  EXPECT_EQ(r.auno, 0);
  EXPECT_EQ(r.clerk, "32800");
  EXPECT_EQ(r.is_json, 1);
  EXPECT_EQ(AuthenticatePhase1::make("", "", "").version, "Varnu_Py_API,");
}

TEST(LoginRequest, SecondRequestCarriesTheSignature) {
  const auto r = AuthenticatePhase2::make("A123456789", "plain", "sig", "1234");
  EXPECT_EQ(r.auca, 100);
  EXPECT_EQ(r.domn, 0);
  EXPECT_EQ(r.mode, 0);
  EXPECT_EQ(r.auno, 0);
  EXPECT_EQ(r.plaintext, "plain");
  EXPECT_EQ(r.signature, "sig");
  EXPECT_EQ(r.serial, "1234");
  EXPECT_EQ(r.clerk, "32800");
  EXPECT_EQ(r.is_json, 1);
}

TEST(Account, FromLoginReplyEntry) {
  wire::AccountInner inner{"6460", "26", "name", 1, 0, std::nullopt, std::nullopt,
                                   std::nullopt};
  EXPECT_EQ(wire::Account::from_account_inner(inner),
            (wire::Account{"6460", "26", "stock", "name"}));
  inner.domn = 2;
  EXPECT_EQ(wire::Account::from_account_inner(inner).account_type, "futopt");
  inner.domn = 3;
  EXPECT_EQ(wire::Account::from_account_inner(inner).account_type, "");

  nlohmann::json payload = nlohmann::json::object();
  wire::Account{"6460", "26", "stock", "name"}.serialize_flat(payload);
  EXPECT_EQ(payload.dump(), R"({"comp":"6460","sett":"26"})");
}

TEST(ContractHelpers, AllSameSymbolComparesBytes) {
  using wire::Condition;
  auto with = [](std::vector<std::string> symbols) {
    std::vector<Condition> v;
    for (auto& s : symbols) {
      Condition c;
      c.symbol = s;
      v.push_back(c);
    }
    return wire::all_same_symbol(v);
  };
  EXPECT_TRUE(with({}));
  EXPECT_TRUE(with({"2330"}));
  EXPECT_TRUE(with({"2330", "2330", "2330"}));
  EXPECT_FALSE(with({"2330", "2330", "2331"}));
  EXPECT_FALSE(with({"txf", "TXF"}));
  EXPECT_FALSE(with({"2330", "2330 "}));
}

TEST(ContractHelpers, StopOrderEdits) {
  using namespace wire;
  ConditionSubscription req;
  req.si1.notify = "0";
  req.orderLevel = "1";
  set_stop_order_text_a(req, "C");
  set_stop_order_text_b(req, "2");
  EXPECT_EQ(req.si1.notify, "C");
  EXPECT_EQ(req.orderLevel, "2");

  OrderContent copy = clone_stop_order_base(req);
  EXPECT_EQ(copy, req.si1);
  req.si1.notify = "X";
  EXPECT_EQ(copy.notify, "C");

  EXPECT_FALSE(req.si2 && req.sc2);
  set_stop_order_content(req, copy, "a;b");
  ASSERT_TRUE(req.si2 && req.sc2);
  EXPECT_EQ(req.si2->notify, "C");
  EXPECT_EQ(*req.sc2, "a;b");
  OrderContent other;
  other.notify = "Z";
  set_stop_order_content(req, other, "c");
  EXPECT_EQ(req.si2->notify, "Z");
  EXPECT_EQ(*req.sc2, "c");
}

}  // namespace
}  // namespace zelto
