// The login, logout and product-list operations on an SDK core connected to
// the fake broker (default scenario) run as a subprocess.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/session/sdk_core.h"
#include "core/session/login.h"
#include "core/session/symbol_tables.h"
#include "tests/cpp/fake_broker_process.h"

namespace zelto {
namespace {

using namespace std::chrono_literals;
using session::EventKind;
using session::SdkCore;
using base::SdkError;
using session::SdkEvent;
using session::SdkEventKind;
using nlohmann::json;
using wire::FutOptMarketType;

constexpr const char* kPassword = "pw";

class LoginOps : public testing::FakeBrokerTest {
 protected:
  LoginOps() : FakeBrokerTest("default") {}

  void SetUp() override {
    FakeBrokerTest::SetUp();
    if (HasFatalFailure()) return;
    auto [sender, receiver] = base::make_channel<SdkEvent>();
    events_ = std::move(receiver);
    session::SdkCoreOptions options;
    options.settle_pause = 50ms;
    auto core = SdkCore::create("2.1.1", broker_->url(), std::move(sender), std::move(options));
    ASSERT_TRUE(core.has_value()) << core.error().display();
    core_ = std::move(*core);
    ASSERT_EQ(next_status(), "100");
  }

  std::string cert(const std::string& name) const {
    return broker_->hello()["certs"][name].get<std::string>();
  }
  std::string personal_id() const { return broker_->hello()["personal_id"].get<std::string>(); }

  base::Result<std::vector<wire::Account>> login(const std::string& name = "legacy") {
    return session::login(*core_, personal_id(), kPassword, cert(name), std::nullopt);
  }

  // The code of the next status event ("<none>" when none comes in time).
  std::string next_status(std::chrono::milliseconds wait = 10s) {
    std::optional<SdkEvent> e;
    events_.recv_for(wait, e);
    if (!e) return "<none>";
    if (e->kind() != SdkEventKind::StatusEvent) return "<not a status event>";
    return std::get<EventKind>(e->value()).code_text();
  }

  std::vector<json> frames(const std::string& oprn) {
    return cmd({{"cmd", "frames"}, {"oprn", oprn}})["frames"].get<std::vector<json>>();
  }
  void reply_once(const std::string& oprn, json body) {
    cmd({{"cmd", "reply"}, {"oprn", oprn}, {"once", true}, {"body", std::move(body)}});
  }

  session::SdkEventReceiver events_;
  std::unique_ptr<SdkCore> core_;
};

TEST_F(LoginOps, ProductListsNeedASession) {
  auto list = session::future_option_mapping(*core_, FutOptMarketType::Future);
  ASSERT_FALSE(list.has_value());
  EXPECT_EQ(list.error().display(), "Not Login Error");
  ASSERT_FALSE(session::load_option_mapping(*core_).has_value());
  EXPECT_TRUE(frames("GetNFOMacomExt").empty());
}

TEST_F(LoginOps, SessionClerkAndLoggedInFollowAUsableAccountOnly) {
  // A second reply without a usable account: the person's record is kept, but
  // there is no session, no clerk and no logged-in event.
  reply_once("AthMFAAUTHN", status_body("AthMFAAUTHN", 0, {{"XPSAUTHN", {{"ptid", "FIRST"}}}}));
  reply_once("AthMFAAUTHN", status_body("AthMFAAUTHN", 0,
                                        {{"XPSAUTHN", {{"ptid", "SECOND"}}},
                                         {"XPPPARTYS", {{"XPPPARTYS", json::array()}}}}));
  auto failed = login();
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error(), base::Error(SdkError(SdkError::Kind::NoTradeAccountError)));
  EXPECT_FALSE(core_->session_alive().load());
  ASSERT_TRUE(core_->personal_info().has_value());
  EXPECT_EQ(core_->personal_info()->ptid, "FIRST");  // the first reply's record
  EXPECT_FALSE(core_->stock_common().clerk.has_value());
  EXPECT_EQ(next_status(300ms), "<none>");

  auto accounts = login();
  ASSERT_TRUE(accounts.has_value()) << accounts.error().display();
  EXPECT_EQ(accounts->size(), 2u);
  EXPECT_TRUE(core_->session_alive().load());
  EXPECT_EQ(core_->stock_common().clerk, "32800");
  EXPECT_EQ(core_->futopt_common().clerk, "32800");
  EXPECT_EQ(next_status(), "200");
  ASSERT_TRUE(core_->signing_identity());
  EXPECT_EQ(core_->signing_identity(), core_->lock_connector()->signing_identity());
}

TEST_F(LoginOps, LoginFillsTheProductTables) {
  ASSERT_TRUE(login().has_value());
  core_->read_futopt_symbols([](const wire::FutOptSymbolTables& t) {
    EXPECT_EQ(t.future_code_by_symbol("FITX"), "TXF");
    EXPECT_EQ(t.future_symbol_by_code("MXF"), "FIMTX");
    EXPECT_EQ(t.option_code_by_symbol("TXO"), (wire::OptionCode{"TXO", 10}));
    EXPECT_EQ(t.option_strike_scale_by_symbol("TXO"), 10);
  });
  std::vector<std::string> markets;
  for (const auto& f : frames("GetNFOMacomExt")) markets.push_back(f["payload"]["lino"]);
  EXPECT_EQ(markets, (std::vector<std::string>{"2", "32", "1", "31"}));
}

TEST_F(LoginOps, AFailedNightListLeavesTheTablesUntouchedAndTheLoginStands) {
  const auto listed = status_body(
      "GetNFOMacomExt", 0,
      {{"NFOMACOMS", {{"NFOMACOMS", {{{"txsy", "TXF"}, {"symb", "FITX"}, {"type", 1}}}}}}});
  const auto future_code = [&] {
    return core_->read_futopt_symbols(
        [](const wire::FutOptSymbolTables& t) { return t.future_code_by_symbol("FITX"); });
  };
  reply_once("GetNFOMacomExt", listed);  // options, day
  reply_once("GetNFOMacomExt", listed);  // options, night
  reply_once("GetNFOMacomExt", listed);  // futures, day
  reply_once("GetNFOMacomExt", status_body("GetNFOMacomExt", 1));  // futures, night
  ASSERT_TRUE(login().has_value());
  EXPECT_EQ(future_code(), std::nullopt);

  reply_once("GetNFOMacomExt", listed);
  reply_once("GetNFOMacomExt", status_body("GetNFOMacomExt", 1));
  auto loaded = session::load_future_mapping(*core_);
  ASSERT_FALSE(loaded.has_value());
  EXPECT_EQ(loaded.error().display(), "refused");
  EXPECT_EQ(future_code(), std::nullopt);
}

TEST_F(LoginOps, LogoutEndsTheSessionAndLoginConnectsAgain) {
  ASSERT_TRUE(login().has_value());
  ASSERT_EQ(next_status(), "200");
  EXPECT_TRUE(session::logout(*core_));
  EXPECT_FALSE(core_->session_alive().load());
  EXPECT_FALSE(core_->personal_info().has_value());
  EXPECT_FALSE(core_->lock_connector()->connected());
  EXPECT_EQ(next_status(), "302");  // manual disconnect
  EXPECT_TRUE(core_->signing_identity());  // the certificate stays

  ASSERT_TRUE(login().has_value());
  EXPECT_EQ(next_status(), "100");
  EXPECT_EQ(next_status(), "200");
  EXPECT_TRUE(core_->session_alive().load());
  EXPECT_TRUE(session::logout(*core_));
  EXPECT_TRUE(session::logout(*core_));
  EXPECT_EQ(next_status(), "302");
}

TEST_F(LoginOps, OnlyAFailedSecondRequestMakesTheDisconnectALoginFailure) {
  reply_once("AthMFAAUTHN", status_body("AthMFAAUTHN", 1));
  auto first = login();
  ASSERT_FALSE(first.has_value());
  EXPECT_EQ(first.error().display(), "Login Error, refused");
  cmd({{"cmd", "close"}});
  EXPECT_EQ(next_status(), "300");

  reply_once("AthMFAAUTHN", status_body("AthMFAAUTHN", 0,
                                        {{"XPSAUTHN", {{"ptid", personal_id()}}}}));
  reply_once("AthMFAAUTHN", status_body("AthMFAAUTHN", 1));
  auto second = login();
  ASSERT_FALSE(second.has_value());
  EXPECT_EQ(second.error().display(), "Login Error, refused");
  EXPECT_EQ(next_status(), "100");  // the login connected again
  cmd({{"cmd", "close"}});
  EXPECT_EQ(next_status(), "303");
}

TEST_F(LoginOps, ExpiredCertificateFailsAfterTheFirstRequest) {
  auto r = login("expired");
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().display(), "Cert Expired");
  EXPECT_EQ(frames("AthMFAAUTHN").size(), 1u);
  EXPECT_FALSE(core_->session_alive().load());
}

}  // namespace
}  // namespace zelto
