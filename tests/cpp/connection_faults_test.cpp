// The connection layer when connections end at awkward moments: during
// registration and sending, during waits, during logout, while a new
// connection opens, and when the process stops every connection at exit.
// Every waiter must end, no event may be lost or repeated, nothing may hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/session/sdk_core.h"
#include "core/session/login.h"
#include "core/session/remote_call.h"
#include "core/base/thread_census.h"
#include "tests/cpp/fake_broker_process.h"
#include "tests/cpp/sdk_core_fixture.h"

namespace zelto {
namespace {

using namespace std::chrono_literals;
using session::EventKind;
using session::SdkCore;
using session::SdkEvent;
using session::SdkEventKind;
using nlohmann::json;
using testing::kClosedText;
constexpr session::WaitLimits kLongWait{std::chrono::seconds(30)};

// Order reports become events with their text only (no record is read).
session::PushConverter text_only_converter() {
  return [](session::PushKind, std::optional<std::string> text,
            json) -> base::Result<SdkEvent> {
    return SdkEvent::order(std::move(text), nullptr);
  };
}

class ConnectionFaults : public testing::FakeBrokerTest {
 protected:
  ConnectionFaults() : FakeBrokerTest("bare") {}

  // A core whose events go to `events`; the "connected" event is taken.
  std::unique_ptr<SdkCore> make_core(session::SdkEventReceiver& events,
                                     net::HeartbeatTiming heartbeat = {}) {
    session::SdkCoreOptions options;
    options.converter = text_only_converter();
    options.settle_pause = 20ms;
    options.heartbeat = heartbeat;
    auto core = testing::create_core(broker_->url(), std::move(options), events);
    if (!core) return nullptr;
    EXPECT_EQ(next_code(events), "100");
    return core;
  }
  std::unique_ptr<SdkCore> make_core() { return make_core(events_); }

  static std::optional<SdkEvent> next_event(session::SdkEventReceiver& events,
                                            std::chrono::milliseconds wait = 20s) {
    return testing::next_event(events, wait);
  }
  // The code of the next status event; "<none>" or "<record>" otherwise.
  static std::string next_code(session::SdkEventReceiver& events,
                               std::chrono::milliseconds wait = 20s) {
    auto e = next_event(events, wait);
    if (!e) return "<none>";
    if (e->kind() != SdkEventKind::StatusEvent) return "<record>";
    return std::get<EventKind>(e->value()).code_text();
  }
  std::string next_code(std::chrono::milliseconds wait = 20s) { return next_code(events_, wait); }

  // A place-order call sent on `core`; the connector's lock is let go once it is sent.
  static auto send_order(SdkCore& core) {
    auto lock = core.lock_connector();
    return session::send_method_call(*lock, protocol::operations::send_place_order, json::object());
  }

  void frames(std::size_t count) {
    cmd({{"cmd", "frames"}, {"count", count}, {"timeout", 20}});
  }

  session::SdkEventReceiver events_;
};

TEST_F(ConnectionFaults, PushesBeforeTheEndAllArriveInOrderThenOneDisconnect) {
  auto core = make_core();
  ASSERT_TRUE(core);
  constexpr int kPushes = 60;
  for (int i = 0; i < kPushes; ++i) {
    cmd({{"cmd", "push"},
         {"text", json{{"_c", "notify"}, {"_t", "push.XBFTXORD"}, {"U", ""}}.dump() +
                      json{{"_oxtp", 0}, {"domn", 1}, {"txen", std::to_string(i)}}.dump()}});
  }
  cmd({{"cmd", "close"}});
  for (int i = 0; i < kPushes; ++i) {
    auto e = next_event(events_);
    ASSERT_TRUE(e.has_value()) << "push " << i << " lost";
    ASSERT_EQ(e->kind(), SdkEventKind::OrderEvent) << "push " << i;
    EXPECT_EQ(std::get<0>(e->value()).text, "[" + std::to_string(i) + "]");
  }
  EXPECT_EQ(next_code(), "300");
  EXPECT_EQ(next_code(300ms), "<none>") << "nothing after the one disconnect";
}

// Calls registered and sent while the connection ends: whichever side of the
// end a call falls on, it is refused, or its wait ends: with ConnectionClosed
// when its frame was written before the end, with the write's own error when
// the frame was handed over and not written.
TEST_F(ConnectionFaults, CallsRacingTheEndAllFinish) {
  for (const char* how : {"reset", "close", "reset", "close"}) {
    SCOPED_TRACE(how);
    auto core = make_core();
    ASSERT_TRUE(core);
    cmd({{"cmd", "reply"}, {"oprn", "SetXBFTXOrd"}, {"none", true}});
    std::atomic<int> sent{0};
    auto caller = std::async(std::launch::async, [&] {
      std::vector<session::PendingReply> pending;
      std::optional<base::Error> refused;
      // Calls do not wait for their writes: they are paced so that the end
      // comes while they go on.
      const auto until = std::chrono::steady_clock::now() + 30s;
      while (!refused && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(50us);
        auto lock = core->lock_connector();
        auto p = session::send_method_call(*lock, protocol::operations::send_place_order, json::object());
        if (p) {
          pending.push_back(std::move(*p));
          ++sent;
        } else {
          refused = p.error();
        }
      }
      return std::make_pair(std::move(pending), refused);
    });
    frames(20);
    cmd({{"cmd", how}});
    ASSERT_EQ(caller.wait_for(60s), std::future_status::ready) << "the caller hangs";
    auto [pending, refused] = caller.get();
    ASSERT_TRUE(refused.has_value()) << "calls went on after the end";
    // Refused before sending (the connection counts as closed) or by the send itself.
    const std::string why = refused->display();
    EXPECT_TRUE(why == kClosedText || why.rfind("WebSocket error: ", 0) == 0) << why;
    for (auto& p : pending) {
      auto r = session::await_reply(p, kLongWait);
      ASSERT_FALSE(r.has_value());
      const std::string ended = r.error().display();
      EXPECT_TRUE(ended == kClosedText || ended.rfind("WebSocket error: ", 0) == 0) << ended;
    }
    EXPECT_EQ(next_code(), "300");
    EXPECT_EQ(next_code(200ms), "<none>");
    core.reset();
    ASSERT_TRUE(start_broker());  // a fresh broker for the next round
  }
}

// A frame whose write fails: its call ends with the write's own error at once
// (it did not wait for the write, and it does not wait for a reply that cannot
// come), its registry entry is gone, the frames behind it fail the same way,
// and the connection ends; once connected again the next call works.
TEST_F(ConnectionFaults, AFailedWriteAnswersItsOwnCallWithTheWritesError) {
  auto core = make_core();
  ASSERT_TRUE(core);
  cmd({{"cmd", "reply"}, {"oprn", "SetXBFTXOrd"}, {"body", ok_body("SetXBFTXOrd")}});
  auto link = core->lock_connector()->link();
  auto warm = send_order(*core);
  ASSERT_TRUE(warm.has_value());
  ASSERT_TRUE(session::await_reply(*warm, kLongWait).has_value());
  link->ws->fail_text_write_for_tests(1);  // the next frame
  auto failing = send_order(*core);
  auto behind = send_order(*core);
  ASSERT_TRUE(failing.has_value());
  const auto failed = session::await_reply(*failing, kLongWait);
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error().display(), "WebSocket error: Broken pipe");
  // The frame behind it: failed with the same error, or refused once the
  // connection counted as closed.
  const auto later = behind ? session::await_reply(*behind, kLongWait)
                            : base::Result<json>(base::unexpected(behind.error()));
  ASSERT_FALSE(later.has_value());
  EXPECT_TRUE(later.error().display() == "WebSocket error: Broken pipe" ||
              later.error().display() == kClosedText)
      << later.error().display();
  EXPECT_EQ(link->registry.size(), 0u);
  EXPECT_EQ(next_code(), "300");
  // A call after the end is refused before its frame is handed over.
  auto refused = send_order(*core);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().display(), kClosedText);

  ASSERT_TRUE(core->lock_connector()->connect().has_value());
  EXPECT_EQ(next_code(), "100");
  auto again = send_order(*core);
  ASSERT_TRUE(again.has_value());
  EXPECT_TRUE(session::await_reply(*again, kLongWait).has_value());
}

TEST_F(ConnectionFaults, ServerEndDuringAWaitingCallEndsIt) {
  auto core = make_core();
  ASSERT_TRUE(core);
  cmd({{"cmd", "reply"}, {"oprn", "GetXBFTXOrd"}, {"none", true}});
  auto waiting = std::async(std::launch::async, [&] {
    auto lock = core->lock_connector();
    return session::method_call(*lock, protocol::operations::call_get_order_results, json::object());
  });
  frames(1);
  cmd({{"cmd", "reset"}});
  ASSERT_EQ(waiting.wait_for(30s), std::future_status::ready);
  auto r = waiting.get();
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().display(), kClosedText);
  EXPECT_EQ(next_code(), "300");
}

// The order calls wait without the lock: logout meanwhile ends the wait, the
// disconnect is a manual one, and logging out again changes nothing.
TEST_F(ConnectionFaults, LogoutDuringAnOrderWaitEndsItAndLoginConnectsAgain) {
  auto core = make_core();
  ASSERT_TRUE(core);
  cmd({{"cmd", "reply"}, {"oprn", "SetXBFTXOrd"}, {"none", true}});
  auto pending = send_order(*core);
  ASSERT_TRUE(pending.has_value());
  auto waiting = std::async(std::launch::async, [&] { return session::await_reply(*pending, kLongWait); });
  frames(1);
  core->session_alive().store(true);
  EXPECT_TRUE(session::logout(*core));
  ASSERT_EQ(waiting.wait_for(30s), std::future_status::ready);
  auto r = waiting.get();
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().display(), kClosedText);
  EXPECT_EQ(next_code(), "302");
  EXPECT_FALSE(core->session_alive().load());
  EXPECT_TRUE(session::logout(*core));
  EXPECT_EQ(next_code(300ms), "<none>");
  auto lock = core->lock_connector();
  ASSERT_TRUE(lock->connect().has_value());
  EXPECT_EQ(next_code(), "100");
  cmd({{"cmd", "reply"}, {"oprn", "SetXBFTXOrd"}, {"body", ok_body("SetXBFTXOrd")}});
  auto again = session::send_method_call(*lock, protocol::operations::send_place_order, json::object());
  lock.unlock();
  ASSERT_TRUE(again.has_value());
  EXPECT_TRUE(session::await_reply(*again, kLongWait).has_value());
}

// A new connection opened while the old one is still ending: the old end
// reports one disconnect and leaves the new connection and its calls alone.
TEST_F(ConnectionFaults, ConnectingWhileTheOldConnectionEndsLeavesTheNewOneAlone) {
  auto core = make_core();
  ASSERT_TRUE(core);
  for (const char* how : {"close", "reset"}) {
    SCOPED_TRACE(how);
    cmd({{"cmd", how}});
    auto lock = core->lock_connector();
    ASSERT_TRUE(lock->connect().has_value());
    std::vector<std::string> codes{next_code(), next_code()};
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes[0], "100");
    EXPECT_TRUE(codes[1] == "300" || codes[1] == "302") << codes[1];
    EXPECT_TRUE(lock->connected());
    auto reply = session::method_call(*lock, protocol::operations::call_get_order_results, json::object());
    EXPECT_TRUE(reply.has_value()) << reply.error().display();
  }
  EXPECT_EQ(next_code(200ms), "<none>");
}

TEST_F(ConnectionFaults, WithheldPongsEndTheConnectionAndItsCalls) {
  net::HeartbeatTiming fast;
  fast.pong_wait = 1100ms;
  fast.rest = 100ms;
  auto core = make_core(events_, fast);
  ASSERT_TRUE(core);
  cmd({{"cmd", "reply"}, {"oprn", "SetXBFTXOrd"}, {"none", true}});
  auto pending = send_order(*core);
  ASSERT_TRUE(pending.has_value());
  cmd({{"cmd", "withhold_pongs"}, {"on", true}});
  EXPECT_EQ(next_code(), "301");
  EXPECT_EQ(next_code(), "301");
  EXPECT_EQ(next_code(), "300");
  auto r = session::await_reply(*pending, kLongWait);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().display(), kClosedText);
  EXPECT_FALSE(core->lock_connector()->connected());
}

// What the exit hook calls: every connection and listener of the process
// ends, with calls still waiting (one holding the core's lock), and no
// connection-layer thread is left running.
TEST_F(ConnectionFaults, StopAllEndsEveryConnectionItsCallsAndItsThreads) {
  session::SdkEventReceiver second_events;
  auto first = make_core();
  auto second = make_core(second_events);
  ASSERT_TRUE(first && second);
  cmd({{"cmd", "reply"}, {"oprn", "SetXBFTXOrd"}, {"none", true}});
  cmd({{"cmd", "reply"}, {"oprn", "GetXBFTXOrd"}, {"none", true}});
  auto pending = send_order(*second);
  ASSERT_TRUE(pending.has_value());
  auto waiting = std::async(std::launch::async, [&] {
    auto lock = first->lock_connector();
    return session::method_call(*lock, protocol::operations::call_get_order_results, json::object());
  });
  frames(2);
  EXPECT_GT(base::live_core_threads(), 0u);

  first->shutdown_for_exit();
  second->shutdown_for_exit();
  EXPECT_TRUE(base::wait_for_core_threads(30s));
  EXPECT_EQ(base::live_core_threads(), 0u);
  ASSERT_EQ(waiting.wait_for(30s), std::future_status::ready);
  auto r = waiting.get();
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().display(), kClosedText);
  auto p = session::await_reply(*pending, kLongWait);
  ASSERT_FALSE(p.has_value());
  EXPECT_EQ(p.error().display(), kClosedText);
  {
    auto lock = first->lock_connector();
    EXPECT_FALSE(lock->connected());
    auto refused = session::method_call(*lock, protocol::operations::call_get_order_results, json::object());
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().display(), kClosedText);
  }
  // The cores still go as usual afterwards, and a new core works.
  first.reset();
  second.reset();
  cmd({{"cmd", "reply"}, {"oprn", "GetXBFTXOrd"}, {"body", ok_body("GetXBFTXOrd")}});
  auto third = make_core();
  ASSERT_TRUE(third);
  auto lock = third->lock_connector();
  EXPECT_TRUE(session::method_call(*lock, protocol::operations::call_get_order_results, json::object()).has_value());
}

}  // namespace
}  // namespace zelto
