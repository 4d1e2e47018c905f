// Every wait of a call ends: a withheld reply at the connector's call timeout,
// a reply whose body does not read at once with the parse error, a silent
// endpoint at the connect timeout, and a wait given an interrupt check when
// the check asks it to. Short limits stand in for the SDK's own values.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "core/base/wait_interrupt.h"
#include "core/session/remote_call.h"
#include "core/session/sdk_core.h"
#include "core/session/waiting_call_registry.h"
#include "tests/cpp/fake_broker_process.h"

namespace zelto {
namespace {

using namespace std::chrono_literals;
using base::TransportError;
using nlohmann::json;
using session::SdkCore;
using session::SdkEvent;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kTimeoutText = "The event waited for never came";
constexpr std::string_view kInterruptedText = "The wait for the reply was interrupted";

std::chrono::milliseconds since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

bool is_transport(const base::Result<session::Raw>& r, TransportError e) {
  return !r && r.error() == base::Error(e);
}

// ---- the wait and its interrupt check ---------------------------------------------

TEST(InterruptibleWait, ACheckRunsEverySliceAndEndsTheWaitWhenItAsks) {
  session::WaitingCallRegistry registry;
  auto rx = registry.register_call("1");
  int checks = 0;
  base::InterruptScope scope([&] { return ++checks == 3; });
  const auto start = Clock::now();
  EXPECT_TRUE(is_transport(session::wait_for_call_reply(session::WaitLimits{10s}, rx),
                           TransportError::Interrupted));
  EXPECT_EQ(checks, 3);
  EXPECT_GE(since(start), 3 * base::kInterruptSlice - 10ms);
  EXPECT_LT(since(start), 3 * base::kInterruptSlice + 400ms);

  // The thread stays interrupted for the scope: the next wait ends at once
  // without running the check again, unless its item is already there.
  auto second = registry.register_call("2");
  const auto again = Clock::now();
  EXPECT_TRUE(is_transport(session::wait_for_call_reply(session::WaitLimits{10s}, second),
                           TransportError::Interrupted));
  EXPECT_LT(since(again), 50ms);
  ASSERT_TRUE(registry.dispatch_response("2", session::Raw{R"({"_requestID":"2"}{"late":1})"}));
  auto queued = session::wait_for_call_reply(session::WaitLimits{10s}, second);
  ASSERT_TRUE(queued);
  EXPECT_EQ(queued->frame, R"({"_requestID":"2"}{"late":1})");
  EXPECT_EQ(checks, 3);
}

TEST(InterruptibleWait, AReplyOrTheLimitEndsAWaitWhoseCheckNeverAsks) {
  session::WaitingCallRegistry registry;
  int checks = 0;
  base::InterruptScope scope([&] {
    ++checks;
    return false;
  });
  auto rx = registry.register_call("1");
  auto waiter = std::async(std::launch::async, [&] {
    // The check belongs to the thread that installed it: this one has none.
    return session::wait_for_call_reply(session::WaitLimits{10s}, rx);
  });
  std::this_thread::sleep_for(250ms);
  ASSERT_TRUE(registry.dispatch_response("1", session::Raw{R"({"_requestID":"1"}{})"}));
  EXPECT_TRUE(waiter.get());
  EXPECT_EQ(checks, 0);

  auto timed = registry.register_call("2");
  const auto start = Clock::now();
  EXPECT_TRUE(is_transport(session::wait_for_call_reply(session::WaitLimits{450ms}, timed),
                           TransportError::Timeout));
  EXPECT_GE(since(start), 450ms);
  EXPECT_LT(since(start), 450ms + 300ms);
  EXPECT_GE(checks, 3);
  EXPECT_LE(checks, 5);
}

// ---- against the fake broker --------------------------------------------------------

class CallBounds : public testing::FakeBrokerTest {
 protected:
  CallBounds() : FakeBrokerTest("bare") {}

  std::unique_ptr<SdkCore> make_core(std::chrono::nanoseconds call_timeout,
                                     std::string url = {}) {
    auto created = create(call_timeout, url.empty() ? broker_->url() : url, 10s);
    EXPECT_TRUE(created.has_value()) << (created ? "" : created.error().display());
    return created ? std::move(*created) : nullptr;
  }

  base::Result<std::unique_ptr<SdkCore>> create(std::chrono::nanoseconds call_timeout,
                                                const std::string& url,
                                                std::chrono::milliseconds connect_timeout) {
    auto [sender, receiver] = base::make_channel<SdkEvent>();
    events_ = std::move(receiver);
    session::SdkCoreOptions options;
    options.settle_pause = 20ms;
    options.call_timeout = call_timeout;
    options.connect_timeout = connect_timeout;
    return SdkCore::create("2.1.1", url, std::move(sender), std::move(options));
  }

  // The status codes of the events so far, waiting `quiet` for each next one.
  std::vector<std::string> codes(std::chrono::milliseconds quiet = 300ms) {
    std::vector<std::string> out;
    std::optional<SdkEvent> e;
    while (events_.recv_for(quiet, e) == base::RecvStatus::Item) {
      if (e->kind() == session::SdkEventKind::StatusEvent) {
        out.push_back(std::get<session::EventKind>(e->value()).code_text());
      }
    }
    return out;
  }

  session::SdkEventReceiver events_;
};

TEST_F(CallBounds, WithheldReplyEndsAtTheCallTimeoutAndItsLateReplyIsDropped) {
  auto core = make_core(400ms);
  ASSERT_TRUE(core);
  // The waiting form: the answer comes after the call has given up.
  cmd({{"cmd", "reply"}, {"oprn", "GetXBFTXOrd"}, {"once", true}, {"delay", 1.0}});
  auto start = Clock::now();
  auto waited = session::call(*core, protocol::operations::call_get_order_results, json::object());
  ASSERT_FALSE(waited.has_value());
  EXPECT_EQ(waited.error().display(), kTimeoutText);
  EXPECT_GE(since(start), 400ms);
  EXPECT_LT(since(start), 2s);

  // The send-only form: no answer at all; its pending reply carries the timeout.
  cmd({{"cmd", "reply"}, {"oprn", "SetXBFTXOrd"}, {"once", true}, {"none", true}});
  auto pending = session::send_call(*core, protocol::operations::send_place_order, json::object());
  ASSERT_TRUE(pending.has_value()) << pending.error().display();
  start = Clock::now();
  auto sent = session::await_reply(*pending);
  ASSERT_FALSE(sent.has_value());
  EXPECT_EQ(sent.error().display(), kTimeoutText);
  EXPECT_GE(since(start), 400ms);
  EXPECT_LT(since(start), 2s);

  // The late reply of the first call arrives meanwhile and is dropped; the
  // connection and the next calls go on.
  std::this_thread::sleep_for(800ms);
  EXPECT_TRUE(core->lock_connector()->connected());
  auto next = session::call(*core, protocol::operations::call_get_order_results, json::object());
  EXPECT_TRUE(next.has_value()) << next.error().display();
  auto next_sent = session::send_call(*core, protocol::operations::send_place_order, json::object());
  ASSERT_TRUE(next_sent.has_value());
  EXPECT_TRUE(session::await_reply(*next_sent).has_value());
  EXPECT_EQ(codes(), (std::vector<std::string>{"100"})) << "no disconnect";
}

// A reply whose header names its call but whose body does not read fails that
// call at once with the parse error and its reason; the next call works.
TEST_F(CallBounds, UnreadableReplyBodyEndsItsCallAtOnceWithTheParseError) {
  auto core = make_core(30s);
  ASSERT_TRUE(core);
  const std::string header = R"({"_requestID":"${requestID}","Z":0,"_code":0})";
  const std::string deep = std::string(10000, '[') + std::string(10000, ']');
  struct Case {
    std::string body;
    std::string reason;  // a part of the reason
  } cases[] = {
      {R"({"TAStatus":{"code":0,"cause":"tru)", "the text ends inside the JSON value"},
      {R"({"TAStatus":{"code":0},"XBFTXORD":[)", "the text ends inside the JSON value"},
      {"", "no JSON value"},
      {"   ", "no JSON value"},
      {R"({"a":Infinity})", "invalid literal"},
      {R"({"a":-Infinity})", "invalid number"},
      {R"({"a":NaN})", "invalid literal"},
      {R"([NaN])", "invalid literal"},
      {R"({"a":"\ud800"})", "surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF"},
      {R"({"a":"x\udc00"})", "surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF"},
      {deep, "JSON nested deeper than 128 levels"},
      {R"({"a":01})", "syntax error"},
      {R"({"a" 1})", "syntax error"},
      {"nope", "invalid literal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body.substr(0, 40));
    cmd({{"cmd", "reply"}, {"oprn", "GetXBFTXOrd"}, {"once", true}, {"raw", header + c.body}});
    const auto start = Clock::now();
    auto reply =
        session::call(*core, protocol::operations::call_get_order_results, json::object());
    EXPECT_LT(since(start), 5s);
    ASSERT_FALSE(reply.has_value());
    const auto* sdk = reply.error().get<base::SdkError>();
    ASSERT_NE(sdk, nullptr) << reply.error().display();
    EXPECT_EQ(sdk->kind, base::SdkError::Kind::ResponseParseError);
    EXPECT_EQ(reply.error().display().rfind("回傳格式解析失敗, 原因 reply body: ", 0), 0u)
        << reply.error().display();
    EXPECT_NE(sdk->err.find(c.reason), std::string::npos) << sdk->err;
    auto next = session::call(*core, protocol::operations::call_get_order_results, json::object());
    EXPECT_TRUE(next.has_value()) << next.error().display();
  }
  // The send-only form ends the same way.
  cmd({{"cmd", "reply"}, {"oprn", "SetXBFTXOrd"}, {"once", true}, {"raw", header + "{\"a\":NaN}"}});
  auto pending = session::send_call(*core, protocol::operations::send_place_order, json::object());
  ASSERT_TRUE(pending.has_value());
  auto sent = session::await_reply(*pending);
  ASSERT_FALSE(sent.has_value());
  EXPECT_EQ(sent.error().get<base::SdkError>()->kind, base::SdkError::Kind::ResponseParseError);
  EXPECT_EQ(codes(), (std::vector<std::string>{"100"})) << "the connection stayed up";
}

// An endpoint that accepts and then says nothing: opening fails after the
// connect timeout, naming the step that got no answer.
TEST_F(CallBounds, SilentEndpointsFailTheConnectAtItsTimeout) {
  const int silent_tcp = cmd({{"cmd", "silent"}, {"tls", false}})["port"].get<int>();
  const int silent_tls = cmd({{"cmd", "silent"}, {"tls", true}})["port"].get<int>();
  struct Case {
    std::string url;
    std::string text;
  } cases[] = {
      {"wss://localhost:" + std::to_string(silent_tcp) + "/TASP/XCPXWS",
       "Connection timed out: no TLS handshake with localhost:" + std::to_string(silent_tcp) +
           " within 300ms"},
      {"wss://localhost:" + std::to_string(silent_tls) + "/TASP/XCPXWS",
       "Connection timed out: no WebSocket upgrade answer from localhost:" +
           std::to_string(silent_tls) + " within 300ms"},
      {"ws://127.0.0.1:" + std::to_string(silent_tcp) + "/TASP/XCPXWS",
       "Connection timed out: no WebSocket upgrade answer from 127.0.0.1:" +
           std::to_string(silent_tcp) + " within 300ms"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const auto start = Clock::now();
    auto core = create(30s, c.url, 300ms);
    EXPECT_GE(since(start), 300ms);
    EXPECT_LT(since(start), 3s);
    ASSERT_FALSE(core.has_value());
    EXPECT_EQ(core.error().display(), c.text);
  }
  // The budget is per opening, not per process: the broker itself still opens.
  EXPECT_TRUE(create(30s, broker_->url(), 300ms).has_value());
}

}  // namespace
}  // namespace zelto
