// The connector, the incoming-message handler, the SDK core's event listener
// and the remote calls, against the fake broker run as a subprocess.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/session/signing_identity.h"
#include "core/session/incoming_handler.h"
#include "core/session/push_converter.h"
#include "core/session/sdk_core.h"
#include "core/log/log.h"
#include "core/log/setup.h"
#include "core/wire/stock_filled.h"
#include "core/wire/stock_order_result.h"
#include "core/session/remote_call.h"
#include "core/base/thread_census.h"
#include "tests/cpp/fake_broker_process.h"
#include "tests/cpp/program_log.h"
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
// The limit for one await_reply. It has to outlast the longest delay a test asks of the broker
// (0.5 s), so running into it means a reply was lost, not late.
constexpr session::WaitLimits kTestWait{std::chrono::seconds(10)};

// A converter that builds the event of the report's kind with no record, so
// the tests see the kind and the text the handler made.
session::PushConverter kind_only_converter() {
  // The body is taken by value and ignored, and each event gets a null record. That lets tests
  // push bodies with only the two or three fields that decide kind and text, which a converter
  // reading a full record would reject.
  return [](session::PushKind kind, std::optional<std::string> text,
            json) -> base::Result<SdkEvent> {
    switch (kind) {
      case session::PushKind::StockOrder: return SdkEvent::order(std::move(text), nullptr);
      case session::PushKind::StockOrderChange:
        return SdkEvent::order_changed(std::move(text), nullptr);
      case session::PushKind::StockFill: return SdkEvent::filled(std::move(text), nullptr);
      case session::PushKind::FutOptOrder:
        return SdkEvent::futopt_order(std::move(text), nullptr);
      case session::PushKind::FutOptOrderChange:
        return SdkEvent::futopt_order_changed(std::move(text), nullptr);
      case session::PushKind::FutOptFill:
        return SdkEvent::futopt_filled(std::move(text), nullptr);
    }
    // Every case above returns, so this is reached only by a kind the switch does not list. It
    // gives an error instead of running off the end of the lambda.
    return base::unexpected(base::Error::message("unknown kind"));
  };
}

// As kind_only_converter, once `released` is ready: the incoming-message
// thread is held up at its first report until then.
session::PushConverter held_converter(std::shared_future<void> released) {
  // The shared_future is captured by copy, so each copy of the converter waits on the same state.
  // Once the test calls set_value that state stays ready: the held report goes on and later
  // reports pass without waiting.
  return [released, inner = kind_only_converter()](session::PushKind kind,
                                                   std::optional<std::string> text, json body) {
    released.wait();
    return inner(kind, std::move(text), std::move(body));
  };
}

// The text the tests compare, whichever alternative the event holds: a status event gives its
// display text, a report gives its optional text. nullopt therefore means a report that carried no
// text, which is different from an empty string.
std::optional<std::string> event_text(const SdkEvent& e) {
  return std::visit(
      [](const auto& v) -> std::optional<std::string> {
        // The test has to be if constexpr: EventKind is read through display() and the reports
        // through a text member, so each branch compiles only for its own types.
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, EventKind>) {
          return v.display();
        } else {
          return v.text;
        }
      },
      e.value());
}

// Fixture for one broker process and the cores that connect to it. A test creates its core as a
// local while the receiver is a member, so the core is destroyed first and the receiver outlives
// whatever the core still sends.
class Connector : public testing::FakeBrokerTest {
 protected:
  explicit Connector(std::string scenario = "bare") : FakeBrokerTest(std::move(scenario)) {}

  // Connects a core to the broker and takes its "100" event, so the first event a test reads is
  // one it caused itself. Returns null when creation fails, which callers must assert on. A wrong
  // first status is recorded as a failure but still returns the core, because the fatal ASSERT
  // macros cannot be used in a function that returns a value.
  std::unique_ptr<SdkCore> make_core(session::PushConverter converter = kind_only_converter(),
                                     std::chrono::milliseconds listener_pause = 5ms) {
    session::SdkCoreOptions options;
    options.converter = std::move(converter);
    options.settle_pause = 50ms;
    options.listener_pause = listener_pause;
    auto core = testing::create_core(broker_->url(), std::move(options), events_);
    if (!core) return nullptr;
    EXPECT_EQ(next_status(), (std::pair<std::string, std::string>{"100", "connected"}));
    return core;
  }

  // An empty result means that nothing came within `wait`. Tests that expect silence pass 200 or
  // 300 ms, because they spend the whole wait each time they pass.
  std::optional<SdkEvent> next_event(std::chrono::milliseconds wait = 10s) {
    return testing::next_event(events_, wait);
  }

  // The next event, which must be a status event: its code and display texts.
  std::pair<std::string, std::string> next_status(std::chrono::milliseconds wait = 10s) {
    // Both failure cases return a marker as the code, so a comparison fails with a readable value
    // instead of std::get throwing. An event of another kind has been taken from the queue by then
    // and is not put back.
    auto e = next_event(wait);
    if (!e) return {"<none>", ""};
    if (e->kind() != SdkEventKind::StatusEvent) return {"<not a status event>", ""};
    const auto& kind = std::get<EventKind>(e->value());
    return {kind.code_text(), kind.display()};
  }

  // Every request frame recorded so far, waiting until `count` have come.
  std::vector<json> frames(std::size_t count) {
    // The count is a total since the broker started, not a number of new frames: asking for 4
    // twice returns the same four. A test that starts a fresh broker counts from zero again.
    return cmd({{"cmd", "frames"}, {"count", count}, {"timeout", 10}})["frames"]
        .get<std::vector<json>>();
  }

  session::SdkEventReceiver events_;
};

// With the default scenario: the certificate files and their personal id.
class ConnectorWithCerts : public Connector {
 protected:
  ConnectorWithCerts() : Connector("default") {}
};

// The ids expected are 0 for the waiting call, 1 for the order sent without waiting, 2 for the
// inventories call and 3 for the one after reconnecting. If the two refused calls took ids as
// well, the last would be 5.
TEST_F(Connector, CallIdsCountFromZeroAcrossBothFormsAndConnections) {
  auto core = make_core();
  ASSERT_TRUE(core);
  {
    auto lock = core->lock_connector();
    ASSERT_TRUE(session::method_call(*lock, protocol::operations::call_get_order_results, json::object()).has_value());
    auto pending = session::send_method_call(*lock, protocol::operations::send_place_order, {{"symb", "2330"}});
    ASSERT_TRUE(pending.has_value());
    // await_reply needs only the PendingReply, so the lock is let go first. This is how orders are
    // meant to wait: other calls can use the connector meanwhile.
    lock.unlock();
    ASSERT_TRUE(session::await_reply(*pending, kTestWait).has_value());
  }
  {
    auto lock = core->lock_connector();
    ASSERT_TRUE(session::method_call(*lock, protocol::operations::call_inventories, json::object()).has_value());
    // A stopped connection counts as disconnected at once: the call is refused
    // without taking an id.
    lock->stop();
    EXPECT_FALSE(lock->connected());
    auto refused = session::method_call(*lock, protocol::operations::call_inventories, json::object());
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().display(), kClosedText);
    auto refused_send = session::send_method_call(*lock, protocol::operations::send_cancel_order, json::object());
    ASSERT_FALSE(refused_send.has_value());
    EXPECT_EQ(refused_send.error().display(), kClosedText);
  }
  // A stop with no LogoutAttempt event before it is reported as a plain disconnect, "300" and not
  // "302". It is taken here, before connecting again, so that the next status read is the new
  // connection's "100".
  EXPECT_EQ(next_status().first, "300");
  {
    // Ids keep counting on a new connection.
    auto lock = core->lock_connector();
    ASSERT_TRUE(lock->connect().has_value());
    ASSERT_TRUE(session::method_call(*lock, protocol::operations::call_inventories, json::object()).has_value());
  }
  EXPECT_EQ(next_status().first, "100");
  std::vector<std::string> ids;
  // The frames are read in the order the broker received them, so this checks both the values and
  // that they rise in sending order. The id travels as text, hence the string comparison.
  for (const auto& f : frames(4)) ids.push_back(f["header"]["_requestID"].get<std::string>());
  EXPECT_EQ(ids, (std::vector<std::string>{"0", "1", "2", "3"}));
  // No identity loaded: the signed operation goes out unsigned.
  EXPECT_FALSE(frames(4)[1]["payload"].contains("_sigs"));
}

TEST_F(Connector, RepliesAreRoutedByCallIdWhateverTheirOrder) {
  auto core = make_core();
  ASSERT_TRUE(core);
  // The reply to the first call is held back for half a second, so the second call's reply
  // overtakes it. With replies matched by sending order instead of by id, the first call would
  // receive "fast".
  cmd({{"cmd", "reply"}, {"oprn", "SetXBFTXOrd"}, {"once", true}, {"delay", 0.5},
       {"body", ok_body("SetXBFTXOrd", {{"which", "slow"}})}});
  cmd({{"cmd", "reply"}, {"oprn", "BatXBFTXOrd"}, {"once", true},
       {"body", ok_body("BatXBFTXOrd", {{"which", "fast"}})}});
  auto lock = core->lock_connector();
  auto slow = session::send_method_call(*lock, protocol::operations::send_place_order, json::object());
  auto fast = session::send_method_call(*lock, protocol::operations::send_batch_place_order, json::object());
  lock.unlock();
  ASSERT_TRUE(slow.has_value());
  ASSERT_TRUE(fast.has_value());
  // The later call is awaited first. Its reply has to be delivered while the earlier call is still
  // open, and the earlier reply must then still find its own entry.
  auto fast_reply = session::await_reply(*fast, kTestWait);
  ASSERT_TRUE(fast_reply.has_value()) << fast_reply.error().display();
  EXPECT_EQ((*fast_reply)["which"], "fast");
  auto slow_reply = session::await_reply(*slow, kTestWait);
  ASSERT_TRUE(slow_reply.has_value()) << slow_reply.error().display();
  EXPECT_EQ((*slow_reply)["which"], "slow");
}

// Replies go from the I/O thread straight to their calls, pushes through the
// incoming-message thread: with both interleaved on the connection, every reply
// reaches its own call and the pushes keep their order.
TEST_F(Connector, RepliesInterleavedWithPushesReachTheirCallsAndPushesKeepTheirOrder) {
  auto core = make_core();
  ASSERT_TRUE(core);
  constexpr int kCalls = 30;
  constexpr int kPushesEach = 3;
  auto push = [](int call, int k) {
    // The code names the call and the push within it, so push 1 of call 2 comes out as "[2.1]" and
    // a swap of any two shows at once.
    const json body{{"_oxtp", 0}, {"domn", 1}, {"txen", std::to_string(call) + "." + std::to_string(k)}};
    return json{{"_c", "notify"}, {"_t", "push.XBFTXORD"}, {"U", ""}}.dump() + body.dump();
  };
  for (int i = 0; i < kCalls; ++i) {
    json pushes = json::array();
    for (int k = 0; k < kPushesEach; ++k) pushes.push_back(push(i, k));
    // Thirty one-time replies are queued for the same operation and used up in order, so the reply
    // with n = i belongs to the i-th order sent below.
    cmd({{"cmd", "reply"}, {"oprn", "SetXBFTXOrd"}, {"once", true},
         {"body", ok_body("SetXBFTXOrd", {{"n", i}})}, {"pushes", pushes}});
  }
  std::vector<session::PendingReply> pending;
  for (int i = 0; i < kCalls; ++i) {
    auto p = session::send_call(*core, protocol::operations::send_place_order, json::object());
    ASSERT_TRUE(p.has_value()) << p.error().display();
    pending.push_back(std::move(*p));
  }
  for (int i = 0; i < kCalls; ++i) {
    // All replies are awaited before a single event is read. They must come through although
    // nobody is taking the 30 x 3 = 90 reports yet.
    auto reply = session::await_reply(pending[i], kTestWait);
    ASSERT_TRUE(reply.has_value()) << i << ": " << reply.error().display();
    EXPECT_EQ((*reply)["n"], i);
  }
  for (int i = 0; i < kCalls; ++i) {
    for (int k = 0; k < kPushesEach; ++k) {
      auto e = next_event();
      ASSERT_TRUE(e.has_value()) << "push " << i << "." << k << " lost";
      EXPECT_EQ(event_text(*e), "[" + std::to_string(i) + "." + std::to_string(k) + "]");
    }
  }
}

TEST_F(Connector, FailedStatusGivesItsCause) {
  auto core = make_core();
  ASSERT_TRUE(core);
  // Starts from a good reply and changes only the status, so the nonzero code alone has to turn a
  // well-formed reply into an error. The cause must come back unchanged as the error's whole text,
  // with no prefix.
  json failed = ok_body("GetXBFTXOrd");
  failed["TAStatus"]["code"] = 1;
  failed["TAStatus"]["cause"] = "查無資料";
  cmd({{"cmd", "reply"}, {"oprn", "GetXBFTXOrd"}, {"once", true}, {"body", failed}});
  auto lock = core->lock_connector();
  auto reply = session::method_call(*lock, protocol::operations::call_order_history, json::object());
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error().display(), "查無資料");
}

TEST_F(Connector, ReplyNobodyWaitsForIsDroppedAndTheConnectionGoesOn) {
  auto core = make_core();
  ASSERT_TRUE(core);
  // A reply for an id that was never used.
  cmd({{"cmd", "push"},
       {"text", R"({"_requestID":"999","Z":0,"_code":0})" + ok_body("X").dump()}});
  // A reply that comes after its waiter gave up.
  cmd({{"cmd", "reply"}, {"oprn", "SetXBFTXOrd"}, {"once", true}, {"delay", 0.3},
       {"body", ok_body("SetXBFTXOrd")}});
  {
    // The PendingReply lives only in this block. Leaving it abandons the call before the delayed
    // reply is sent, so that reply finds no waiter.
    auto lock = core->lock_connector();
    auto abandoned = session::send_method_call(*lock, protocol::operations::send_place_order, json::object());
    ASSERT_TRUE(abandoned.has_value());
  }  // the PendingReply is released here
  // Waits until the broker has the request, since its 0.3 s delay runs from there. The 600 ms
  // sleep that follows is twice that, so the late reply has arrived before the connection is
  // checked.
  frames(1);
  std::this_thread::sleep_for(600ms);
  auto lock = core->lock_connector();
  EXPECT_TRUE(lock->connected());
  auto reply = session::method_call(*lock, protocol::operations::call_get_order_results, json::object());
  EXPECT_TRUE(reply.has_value()) << reply.error().display();
  // Had either stray reply ended the connection, a "300" would be queued here.
  EXPECT_FALSE(next_event(200ms).has_value()) << "no disconnect";
}

TEST_F(Connector, TextHtmlReplyFailsItsCall) {
  auto core = make_core();
  ASSERT_TRUE(core);
  // The raw text is sent as it stands except for ${requestID}, which the broker fills with the
  // call's own id. Without a matching id the reply would be dropped as one nobody waits for, and
  // the call would not fail this way.
  cmd({{"cmd", "reply"},
       {"oprn", "GetXBFTXOrd"},
       {"once", true},
       {"raw", R"({"_requestID":"${requestID}","Z":0,"_code":500,"Content-Type":"text/html"})"
               "<html>oops</html>"}});
  auto lock = core->lock_connector();
  auto reply = session::method_call(*lock, protocol::operations::call_get_order_results, json::object());
  ASSERT_FALSE(reply.has_value());
  // get returns a null pointer when the error is of another type, so the pointer is checked before
  // its kind is read.
  const auto* sdk = reply.error().get<base::SdkError>();
  ASSERT_NE(sdk, nullptr) << reply.error().display();
  EXPECT_EQ(sdk->kind, base::SdkError::Kind::ResponseProtocalError);
  // The bad reply costs only its own call. The connection stays open, and as the canned reply was
  // for one use the same operation succeeds next time.
  EXPECT_TRUE(lock->connected());
  EXPECT_TRUE(session::method_call(*lock, protocol::operations::call_get_order_results, json::object()).has_value());
}

TEST_F(Connector, ServerEndDuringWaitsClosesEveryCallThenReportsTheDisconnect) {
  for (const char* how : {"close", "reset"}) {
    SCOPED_TRACE(how);
    auto core = make_core();
    ASSERT_TRUE(core);
    cmd({{"cmd", "reply"}, {"oprn", "SetXBFTXOrd"}, {"none", true}});
    cmd({{"cmd", "reply"}, {"oprn", "GetXBFTXOrd"}, {"none", true}});
    std::vector<session::PendingReply> pending;
    {
      // The lock is held only while the two orders are sent. The task below takes it for itself
      // and keeps it for its whole wait, so it could not send while this block still held it.
      auto lock = core->lock_connector();
      for (int i = 0; i < 2; ++i) {
        auto p = session::send_method_call(*lock, protocol::operations::send_place_order, json::object());
        ASSERT_TRUE(p.has_value());
        pending.push_back(std::move(*p));
      }
    }
    auto waiting = std::async(std::launch::async, [&] {
      auto lock = core->lock_connector();
      return session::method_call(*lock, protocol::operations::call_get_order_results, json::object());
    });
    // Three frames are two orders and one query. Waiting for all of them makes sure the connection
    // ends while every call is waiting, not before one was sent.
    frames(3);
    // Set by hand because no login runs here. It gives the listener a flag to clear, which is
    // checked after the disconnect arrives.
    core->session_alive().store(true);
    cmd({{"cmd", how}});
    for (auto& p : pending) {
      auto r = session::await_reply(p, kTestWait);
      ASSERT_FALSE(r.has_value());
      EXPECT_EQ(r.error().display(), kClosedText);
    }
    // Checked before get(), which would block without any message if the call never ended.
    ASSERT_EQ(waiting.wait_for(10s), std::future_status::ready);
    auto r = waiting.get();
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().display(), kClosedText);
    // The event is taken before the flag is read: by the time the disconnect is reported, the
    // session must already count as over.
    EXPECT_EQ(next_status(), (std::pair<std::string, std::string>{"300", "disconnect"}));
    EXPECT_FALSE(core->session_alive().load());
    EXPECT_FALSE(core->lock_connector()->connected());
    // The old core goes before its broker is replaced, so nothing of the first round is still
    // connected when the second begins.
    core.reset();
    ASSERT_TRUE(start_broker());  // a fresh broker for the next round
  }
}

TEST_F(Connector, PushesBecomeSdkEventsOfTheirKindWithTheirText) {
  auto core = make_core();
  ASSERT_TRUE(core);
  // A report is two JSON texts back to back, header then body, with no separator. The service name
  // follows "push." in the topic.
  auto notify = [](const std::string& service, json body) {
    return json{{"_c", "notify"}, {"_t", "push." + service}, {"U", ""}}.dump() + body.dump();
  };
  struct Case {
    std::string service;
    json body;
    SdkEventKind kind;
    std::optional<std::string> text;
  };
  // "domn" picks stock (1) or futures and options (2), and for XBFTXORD "_oxtp" tells a new order
  // (0, 10) from a change (15, 30). The text is "[code]message" with either part of the message
  // allowed to be absent: "E1" and "bad" give "[E1]bad", "T2" alone gives "[T2]", and a message
  // without a code gives no text. The "ttck" value 9090 gives a fixed sentence on an order change
  // but no text on a fill.
  const std::vector<Case> cases = {
      {"XBFTXORD", {{"_oxtp", 0}, {"domn", 1}, {"txen", "E1"}, {"txec", "bad"}},
       SdkEventKind::OrderEvent, "[E1]bad"},
      {"XBFTXORD", {{"_oxtp", 15}, {"domn", 1}, {"tten", "T2"}},
       SdkEventKind::OrderChangedEvent, "[T2]"},
      {"XBFTXFIL", {{"domn", 1}, {"txec", "no code"}}, SdkEventKind::FilledEvent, std::nullopt},
      {"XBFTXORD", {{"_oxtp", 10}, {"domn", 2}, {"txen", 5}, {"tten", "T3"}, {"ttec", "m"}},
       SdkEventKind::FutOptOrderEvent, "[T3]m"},
      {"XBFTXORD", {{"_oxtp", 30}, {"domn", 2}, {"ttck", "9090"}},
       SdkEventKind::FutOptOrderChangedEvent, "交易所穩定價格機制啟動，剩餘口數已取消"},
      {"XBFTXFIL", {{"domn", 2}, {"ttck", 9090}}, SdkEventKind::FutOptFilledEvent, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body.dump());
    cmd({{"cmd", "push"}, {"text", notify(c.service, c.body)}});
    auto e = next_event();
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->kind(), c.kind);
    EXPECT_EQ(event_text(*e), c.text);
  }
  // Frames that are not reports, and frames that cannot be read, give no event
  // and leave the connection running.
  for (const std::string& text :
       {std::string("not json"), std::string(R"({"_c":"x"})"),
        json{{"_c", "system"}, {"_t", "system.NOTICE"}, {"Z", 0}, {"_code", 0},
             {"_mesg", ""}, {"_time", "1"}}.dump() + "{}",
        notify("XBFTXORD", {{"domn", 1}}), notify("OTHER", json::object())}) {
    // All five are sent before anything is checked, so the one wait below covers them together.
    // They are plain text, an unknown header, a system notice, an order report without "_oxtp" and
    // a report of an unknown service.
    cmd({{"cmd", "push"}, {"text", text}});
  }
  EXPECT_FALSE(next_event(300ms).has_value());
  // Silence alone would also fit a dead connection, so a call has to get its reply after the bad
  // frames.
  auto lock = core->lock_connector();
  EXPECT_TRUE(session::method_call(*lock, protocol::operations::call_get_order_results, json::object()).has_value());
}

// Frames that come faster than they are handled: at most kTransportCapacity of
// them are held, the I/O thread waits for room and reads nothing more (a ping
// sent behind the backlog gets no pong meanwhile), and once the handling
// catches up every report arrives, in order.
TEST_F(Connector, FramesBeyondTheTransportBoundWaitInTheSocketAndArriveInOrder) {
  std::promise<void> release;
  auto core = make_core(held_converter(release.get_future().share()));
  ASSERT_TRUE(core);
  // Three times the bound, so that even with one report in the converter and the queue full, most
  // of the backlog is still unread in the socket.
  const std::size_t count = 3 * session::kTransportCapacity;
  json pushes = json::array();
  for (std::size_t i = 0; i < count; ++i) {
    pushes.push_back(
        json{{"_c", "notify"}, {"_t", "push.XBFTXORD"}, {"U", ""}}.dump() +
        json{{"_oxtp", 0}, {"domn", 1}, {"txen", "E" + std::to_string(i)}, {"txec", "x"}}.dump());
  }
  cmd({{"cmd", "reply"}, {"oprn", "GetXBFTXOrd"}, {"once", true}, {"body", ok_body("GetXBFTXOrd")},
       {"pushes", pushes}});
  {
    auto lock = core->lock_connector();
    // This call succeeds although the converter is held: the reply does not pass through the
    // incoming-message thread. It also has to arrive ahead of the pushes, because the I/O thread
    // stops reading once the queue is full.
    ASSERT_TRUE(session::method_call(*lock, protocol::operations::call_get_order_results,
                                     json::object())
                    .has_value());
  }
  // Zero pongs is the proof that reading has stopped: an I/O thread that went on reading would
  // have met the ping and answered it.
  EXPECT_EQ(cmd({{"cmd", "ping"}})["pongs"], 0);
  release.set_value();
  // The first report must be "[E0]x" and each next one higher by one, so a lost, repeated or
  // reordered frame fails at its own position.
  for (std::size_t i = 0; i < count; ++i) {
    auto e = next_event();
    ASSERT_TRUE(e.has_value()) << "report " << i;
    ASSERT_EQ(event_text(*e), "[E" + std::to_string(i) + "]x");
  }
  // A ping of its own payload: the first one's pong may still be on its way.
  EXPECT_EQ(cmd({{"cmd", "ping"}, {"payload", "YWZ0ZXI="}})["pongs"], 1);
}

// A stop while the handling is behind the bound ends the connection and every
// thread once the handling goes on.
TEST_F(Connector, StopWhileFramesWaitForRoomEndsEveryThread) {
  std::promise<void> release;
  auto core = make_core(held_converter(release.get_future().share()));
  ASSERT_TRUE(core);
  // The same report is used throughout, as this test looks at how the threads end and not at which
  // reports arrive.
  const std::string report = json{{"_c", "notify"}, {"_t", "push.XBFTXORD"}, {"U", ""}}.dump() +
                             json{{"_oxtp", 0}, {"domn", 1}, {"txen", "E"}}.dump();
  cmd({{"cmd", "reply"}, {"oprn", "GetXBFTXOrd"}, {"once", true}, {"body", ok_body("GetXBFTXOrd")},
       {"pushes", json(std::vector<std::string>(3 * session::kTransportCapacity, report))}});
  {
    auto lock = core->lock_connector();
    ASSERT_TRUE(session::method_call(*lock, protocol::operations::call_get_order_results,
                                     json::object())
                    .has_value());
  }
  std::this_thread::sleep_for(300ms);  // the I/O thread now waits for room
  // Stopping runs on another thread because it may have to wait until handling goes on, and only
  // this thread can release it. Called directly, the two could wait for each other.
  auto stopping = std::async(std::launch::async, [&] { core->lock_connector()->stop(); });
  std::this_thread::sleep_for(100ms);
  release.set_value();
  ASSERT_EQ(stopping.wait_for(10s), std::future_status::ready);
  // stop ends the connection but leaves the core able to connect again, so its event listener is
  // still running. The exit shutdown ends that too, which the count of zero below needs.
  core->shutdown_for_exit();
  EXPECT_TRUE(base::wait_for_core_threads(10s));
  EXPECT_EQ(base::live_core_threads(), 0u);
}

TEST_F(ConnectorWithCerts, StockOrderAndFillPushesCarryTheirRecords) {
  // The real conversion, with a failure reported together with the body that caused it. The body
  // is passed without a move so that it can still be printed, and the result is returned either
  // way so that the handler treats it as usual.
  auto core = make_core([](session::PushKind k, std::optional<std::string> t, json b) {
    auto r = session::convert_push(k, std::move(t), b);
    if (!r) ADD_FAILURE() << r.error().display() << " " << b.dump();
    return r;
  });
  ASSERT_TRUE(core);
  {
    auto lock = core->lock_connector();
    // The reports that follow describe this order: symbol 2330 and branch 6460 come back in the
    // order record, and the 1000 in "txsh" as the filled quantity.
    auto pending = session::send_method_call(
        *lock, protocol::operations::send_place_order, {{"comp", "6460"}, {"sett", "9801234"}, {"domn", "1"}, {"symb", "2330"},
                {"txpr", "580"}, {"txsh", "1000"}, {"txpt", "1"}, {"txtr", "1"}, {"losh", "0"},
                {"_json", 1}});
    lock.unlock();
    ASSERT_TRUE(pending.has_value());
    ASSERT_TRUE(session::await_reply(*pending, kTestWait).has_value());
  }
  auto order = next_event();
  ASSERT_TRUE(order.has_value());
  ASSERT_EQ(order->kind(), SdkEventKind::OrderEvent);
  // The index is the place of the order report in the event's variant, and 2 below is that of the
  // fill; both depend on the order of the alternatives. The kind is asserted first because
  // std::get throws on a mismatch.
  const auto& o = std::get<0>(order->value());
  ASSERT_NE(o.record, nullptr);
  EXPECT_EQ(o.record->stock_no, "2330");
  EXPECT_EQ(o.record->branch_no, "6460");
  EXPECT_EQ(o.text, std::nullopt);
  auto fill = next_event();
  ASSERT_TRUE(fill.has_value());
  ASSERT_EQ(fill->kind(), SdkEventKind::FilledEvent);
  const auto& f = std::get<2>(fill->value());
  ASSERT_NE(f.record, nullptr);
  EXPECT_EQ(f.record->stock_no, "2330");
  EXPECT_EQ(f.record->filled_qty, 1000);
}

TEST_F(Connector, UnreadablePushRecordIsDroppedAndTheHandlerGoesOn) {
  auto core = make_core(session::default_push_converter());
  ASSERT_TRUE(core);
  // Two kinds of unreadable body: an array where an object is expected, then an object that has
  // "domn" but none of the fill's other fields. Both follow a valid header, so they get as far as
  // the converter.
  cmd({{"cmd", "push"},
       {"text", R"({"_c":"notify","_t":"push.XBFTXFIL","U":""})" + std::string("[1,2]")}});
  cmd({{"cmd", "push"},
       {"text", R"({"_c":"notify","_t":"push.XBFTXFIL","U":""})" + std::string(R"({"domn":2})")}});
  EXPECT_FALSE(next_event(300ms).has_value());
  auto lock = core->lock_connector();
  EXPECT_TRUE(session::method_call(*lock, protocol::operations::call_get_order_results, json::object()).has_value());
}

// The listener remembers the last login event and uses it to name the next disconnect: after
// LoggedIn it is "300", after LogoutAttempt "302", after LoginFailed "303". The steps below build
// on each other, so their order matters.
TEST_F(Connector, EventListenerReportsByLoginState) {
  auto core = make_core();
  ASSERT_TRUE(core);

  // Forwarded as they come.
  core->send_event(EventKind{EventKind::Kind::LoggedIn});
  EXPECT_EQ(next_status(), (std::pair<std::string, std::string>{"200", "logged in"}));
  core->send_event(EventKind::message("hello"));
  EXPECT_EQ(next_status(), (std::pair<std::string, std::string>{"201", "hello"}));

  // Logout: the attempt itself is not reported; the disconnect is a manual one.
  core->session_alive().store(true);
  // Sent before the stop so that it is queued ahead of the disconnect. The other way round, the
  // disconnect would be handled while the session still counted as logged in and would come out as
  // "300".
  core->send_event(EventKind{EventKind::Kind::LogoutAttempt});
  core->lock_connector()->stop();
  EXPECT_EQ(next_status(), (std::pair<std::string, std::string>{"302", "manual disconnect"}));
  EXPECT_FALSE(core->session_alive().load());

  // A failed login on a new connection: reported only when the connection ends.
  ASSERT_TRUE(core->lock_connector()->connect().has_value());
  EXPECT_EQ(next_status().first, "100");
  core->send_event(EventKind{EventKind::Kind::LoginFailed});
  EXPECT_FALSE(next_event(200ms).has_value());
  cmd({{"cmd", "close"}});
  EXPECT_EQ(next_status(), (std::pair<std::string, std::string>{"303", "login failed"}));

  // A successful login again: a lost connection is a plain disconnect.
  ASSERT_TRUE(core->lock_connector()->connect().has_value());
  EXPECT_EQ(next_status().first, "100");
  // Replaces the failed login remembered from the previous connection. Without this event the
  // reset below would not be a plain disconnect.
  core->send_event(EventKind{EventKind::Kind::LoggedIn});
  EXPECT_EQ(next_status().first, "200");
  cmd({{"cmd", "reset"}});
  EXPECT_EQ(next_status(), (std::pair<std::string, std::string>{"300", "disconnect"}));
}

TEST_F(Connector, OldConnectionsEndNeverTouchesTheNewOne) {
  auto core = make_core();
  ASSERT_TRUE(core);
  auto lock = core->lock_connector();
  // Connecting while a connection is open replaces it: the old connection is
  // ended as by stop and reports a manual disconnect, which leaves the new
  // connection's session alone.
  ASSERT_TRUE(lock->connect().has_value());
  // Set once the new connection is open, while the old one's disconnect may still be on its way.
  // That disconnect must not clear it, which is checked after both events have come.
  core->session_alive().store(true);
  std::vector<std::string> codes;
  for (int i = 0; i < 2; ++i) codes.push_back(next_status().first);
  // The old connection's end and the new one's start are reported independently, so either may
  // come first. Only the pair is fixed.
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<std::string>{"100", "302"}));
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(lock->connected());
  EXPECT_TRUE(core->session_alive().load());
  EXPECT_TRUE(session::method_call(*lock, protocol::operations::call_get_order_results, json::object()).has_value());
}

TEST_F(Connector, ConnectionLostBeforeANewOneOpensIsTheSessionsEvenWhenReportedLater) {
  // The listener pauses after each event, so the lost connection's disconnect
  // is still queued when the new connection is made.
  auto core = make_core(kind_only_converter(), 400ms);
  ASSERT_TRUE(core);
  core->session_alive().store(true);
  // Has two effects: the next disconnect becomes "303", and handling it starts the listener's 400
  // ms pause, during which the lost connection's disconnect has to queue.
  core->send_event(EventKind{EventKind::Kind::LoginFailed});
  cmd({{"cmd", "close"}});
  {
    auto lock = core->lock_connector();
    // Polls for up to about two seconds until the loss is noticed. connected() turns false without
    // the listener's help and without the connector's lock, which this thread holds. Connecting
    // any earlier would replace an open connection, which is the case of the test before this one.
    for (int i = 0; i < 2000 && lock->connected(); ++i) std::this_thread::sleep_for(1ms);
    ASSERT_FALSE(lock->connected());
    ASSERT_TRUE(lock->connect().has_value());
  }
  // The lost connection ended the failed login's session: "303" and the
  // session flag cleared; and the new connection's "100".
  std::vector<std::string> codes;
  for (int i = 0; i < 2; ++i) codes.push_back(next_status().first);
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<std::string>{"100", "303"}));
  // The opposite of replacing an open connection, where the flag survives: here the connection was
  // already lost when the new one opened, so its end also ends the session.
  EXPECT_FALSE(core->session_alive().load());
}

TEST_F(Connector, ExitShutdownEndsEveryThreadWhileACallHoldsTheConnectorLock) {
  auto core = make_core();
  ASSERT_TRUE(core);
  cmd({{"cmd", "reply"}, {"oprn", "GetXBFTXOrd"}, {"none", true}});
  auto waiting = std::async(std::launch::async, [&] {
    auto lock = core->lock_connector();  // held for the whole wait
    return session::method_call(*lock, protocol::operations::call_get_order_results, json::object());
  });
  frames(1);
  EXPECT_GE(base::live_core_threads(), 3u);  // I/O, incoming messages, event listener
  // Must not need the connector's lock: the waiting call holds it and lets go only when the
  // connection ends, so taking it here would block both threads.
  core->shutdown_for_exit();
  EXPECT_TRUE(base::wait_for_core_threads(10s));
  EXPECT_EQ(base::live_core_threads(), 0u);
  ASSERT_EQ(waiting.wait_for(10s), std::future_status::ready);
  auto r = waiting.get();
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().display(), kClosedText);
  // Taking the lock here also shows that the ended call released it.
  EXPECT_FALSE(core->lock_connector()->connected());
  // A login after the exit shutdown would connect anew: it is refused before
  // anything is opened, so no thread outlives the exit.
  auto again = core->lock_connector()->connect();
  ASSERT_FALSE(again.has_value());
  EXPECT_EQ(again.error().display(), kClosedText);
  EXPECT_EQ(base::live_core_threads(), 0u);
}

TEST(SdkCoreCreate, BadUrlFailsConstruction) {
  // The receiver is unused but stays in scope, so the channel still has its receiving end while
  // create runs and the URL is the only thing wrong.
  auto [sender, receiver] = base::make_channel<SdkEvent>();
  auto core = SdkCore::create("2.1.1", "not a url", std::move(sender));
  ASSERT_FALSE(core.has_value());
  // rfind with position 0 matches only at the start, so this checks the prefix and leaves the rest
  // of the message free.
  EXPECT_EQ(core.error().display().rfind("ConfigUrl error, ", 0), 0u) << core.error().display();
}

// ---- log lines ---------------------------------------------------------------------

// Logging set up for one test in a folder of its own, removed at the end.
class ScratchLog {
 public:
  // Logging is shared by the whole process, so what an earlier test set up is cleared first.
  // mkdtemp writes the final name into its argument, which is why the template is a local array
  // and not a literal.
  ScratchLog() {
    log::reset_logging_for_tests();
    char tmpl[] = "/tmp/zelto_connector_log.XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) {
      ADD_FAILURE() << "no scratch folder";
      // root_ stays empty on this path, which tells the destructor that there is no folder to
      // remove.
      return;
    }
    root_ = tmpl;
    EXPECT_TRUE(log::setup_logging_with(root_ / "log", log::system_local_time, 3).has_value());
  }
  // Logging is reset before the folder goes, so nothing is still writing into it. Tests declare
  // this object before their core and wait for the core's threads before the scope ends.
  ~ScratchLog() {
    log::reset_logging_for_tests();
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }
  std::vector<std::string> lines() const { return testing::program_log_lines(root_ / "log"); }

 private:
  std::filesystem::path root_;
};

TEST_F(Connector, SecretsNeverReachTheLog) {
  ScratchLog scratch;
  {
    auto core = make_core();
    ASSERT_TRUE(core);
    // Puts a secret into a reply, so the log of incoming frames is tested as well as that of the
    // requests below.
    cmd({{"cmd", "reply"}, {"oprn", "Ath3rdAUTHN"}, {"once", true},
         {"body", ok_body("Ath3rdAUTHN", {{"XPSAUTHN", {{"auth", "AUTHZ-TEXT-42"}}}})}});
    auto lock = core->lock_connector();
    // The four calls carry their secrets under different names: "auin" for the two passwords,
    // "auth" for the signed login and "auau" for the token exchange. Masking has to cover each of
    // them.
    ASSERT_TRUE(session::method_call(*lock, protocol::operations::call_login_authn, {{"ptid", "A123"}, {"auin", "pw-SECRET-1"}}));
    ASSERT_TRUE(session::method_call(*lock, protocol::operations::call_dma_login, {{"ptid", "A123"}, {"auin", "pw-SECRET-2"}}));
    ASSERT_TRUE(session::method_call(*lock, protocol::operations::call_login_signed_authn, {{"ptid", "A123"}, {"auth", "SIG-SECRET"}}));
    auto token = session::method_call(*lock, protocol::operations::call_exchange_realtime_token, {{"auau", "VARNU-SECRET"}});
    ASSERT_TRUE(token.has_value());
    // Masking belongs to the log alone: the caller still receives the real value.
    EXPECT_EQ((*token)["XPSAUTHN"]["auth"], "AUTHZ-TEXT-42");
    lock->stop();
    lock.unlock();
    EXPECT_EQ(next_status().first, "300");
  }
  // The broker got the real values.
  const auto sent = frames(4);
  EXPECT_EQ(sent[0]["payload"]["auin"], "pw-SECRET-1");
  // The connection's threads log until they end: the outputs go only after them.
  EXPECT_TRUE(base::wait_for_core_threads(30s));
  const auto lines = scratch.lines();
  // Guards against an empty pass. With no log lines at all no secret would be found either, so at
  // least one logged request must show the masked password.
  bool saw_frame = false;
  for (const auto& line : lines) {
    for (const char* secret :
         {"pw-SECRET-1", "pw-SECRET-2", "SIG-SECRET", "VARNU-SECRET", "AUTHZ-TEXT-42"}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    if (line.find("[method call] = ") != std::string::npos &&
        line.find(R"("auin":"***")") != std::string::npos) {
      saw_frame = true;
    }
  }
  EXPECT_TRUE(saw_frame);
}

// A stop (here the exit's) that reaches the event listener before the ending
// connection's incoming-message thread has sent its disconnect: the listener
// waits for that disconnect before it ends, so the end steps never find it gone.
TEST_F(Connector, AStoppedListenerStillTakesTheEndingConnectionsDisconnect) {
  ScratchLog scratch;
  {
    std::promise<void> release;
    auto core = make_core(held_converter(release.get_future().share()));
    ASSERT_TRUE(core);
    // A single report is enough here: the converter holds the incoming-message thread on it, which
    // keeps that thread from reaching its end steps.
    const std::string report = json{{"_c", "notify"}, {"_t", "push.XBFTXORD"}, {"U", ""}}.dump() +
                               json{{"_oxtp", 0}, {"domn", 1}, {"txen", "E"}}.dump();
    cmd({{"cmd", "reply"}, {"oprn", "GetXBFTXOrd"}, {"once", true},
         {"body", ok_body("GetXBFTXOrd")}, {"pushes", json::array({report})}});
    {
      auto lock = core->lock_connector();
      ASSERT_TRUE(session::method_call(*lock, protocol::operations::call_get_order_results,
                                       json::object()));
    }
    std::this_thread::sleep_for(100ms);  // the incoming-message thread is held at the report
    core->shutdown_for_exit();
    std::this_thread::sleep_for(200ms);  // the listener has taken the exit's wake-up
    // Only now can the incoming-message thread finish the report, leave its loop and send the
    // disconnect. A listener that ended at the wake-up would be gone by this point.
    release.set_value();
    EXPECT_TRUE(base::wait_for_core_threads(10s));
  }
  const auto lines = scratch.lines();
  // Both start one past the last line, meaning not found. If the shutdown line is missing the
  // first comparison below fails, and if the stop line is missing the second does, so together
  // they prove that both exist and in which order.
  std::size_t stop_line = lines.size(), shutdown_line = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].find("disconnect event send error"), std::string::npos) << lines[i];
    if (lines[i].find("====stop event listener====") != std::string::npos) stop_line = i;
    if (lines[i].find("Shutting down message handling loop") != std::string::npos) {
      shutdown_line = i;
    }
  }
  EXPECT_LT(shutdown_line, stop_line);
  EXPECT_LT(stop_line, lines.size());
}

// ---- the catalogue -------------------------------------------------------------------

struct CatalogueRow {
  // One expected operation, written out apart from the catalogue itself, so that a changed code,
  // form or signing flag shows up as a difference.
  const char* name;
  const char* oprn;
  const char* intf;  // "" : no "_intf"
  bool sign;
  protocol::Form form;
};

// Waiting operations go through method_call, which returns the reply itself.
constexpr protocol::Form W = protocol::Form::Waiting;
// SendOnly operations go through send_method_call, which returns a PendingReply for await_reply.
constexpr protocol::Form S = protocol::Form::SendOnly;
// Every SendOnly row is signed, and of the Waiting rows only the two that place condition orders.
// Several names share one operation code: GetXBFTXOrd serves order results, order history and,
// with another "_intf", condition queries. A canned reply is chosen by that code and so answers
// all of these names.
const CatalogueRow kExpected[] = {
    {"call_stock_info_query", "RepXBIFSINS", "ICPXBI", false, W},
    {"call_inventories", "WktXBFTXAcc", "ICPXBF", false, W},
    {"call_condition_query", "GetXBFTXOrd", "LTWQAMRIL", false, W},
    {"call_get_order_results", "GetXBFTXOrd", "ICPXBF", false, W},
    {"call_query_single_position", "GetOBBPosit", "TAOBBInvMgmt", false, W},
    {"call_filled_history", "GetXBFTXFIL", "ICPXBF", false, W},
    {"call_future_option_mapping", "GetNFOMacomExt", "TAOBOConMgmt", false, W},
    {"call_futopt_batch_order_lists", "BatXBFTXOrd", "ICPXBF", false, W},
    {"call_get_filled", "GetXBFTXFIL", "ICPXBF", false, W},
    {"call_query_settlement", "RepXBBOPLDR", "ICPXBB", false, W},
    {"call_realized_gains_and_loses", "RepXBBOPLDR", "ICPXBB", false, W},
    {"call_bank_remain", "RepXBBASLDR", "ICPXBB", false, W},
    {"call_maintenance", "MTMXPXFIAST", "XCPRAL", false, W},
    {"call_get_inventory", "GetOBBInvoi", "TAOBBInvMgmt", false, W},
    {"call_unrealized_gains_and_loses", "RepXBBASLDR", "ICPXBB", false, W},
    {"call_login_authn", "AthMFAAUTHN", "", false, W},
    {"call_futopt_batch_order_detail", "BatXBFTXOrd", "ICPXBF", false, W},
    {"call_get_equity", "GetCAFMAFun", "TAOBBInvMgmt", false, W},
    {"call_futopt_get_order_results", "GetXBFTXOrd", "ICPXBF", false, W},
    {"call_condition_order", "AtxXBFTXORD", "LTWQAMRIL", true, W},
    {"call_batch_order_detail", "BatXBFTXOrd", "ICPXBF", false, W},
    {"call_recover_event_data", "XCPRecover", "", false, W},
    {"call_query_estimate_margin", "WktXBFTXAcc", "ICPXBF", false, W},
    {"call_query_hybrid_position", "GetOBBPosit", "TAOBBInvMgmt", false, W},
    {"call_exchange_realtime_token", "Ath3rdAUTHN", "", false, W},
    {"call_dma_login", "AthPWDAUTHN", "", false, W},
    {"call_login_signed_authn", "AthMFAAUTHN", "", false, W},
    {"call_batch_order_lists", "BatXBFTXOrd", "ICPXBF", false, W},
    {"call_order_history", "GetXBFTXOrd", "ICPXBF", false, W},
    {"call_place_condition_order", "AtxXBFTXORD", "LTWQAMRIL", true, W},
    {"send_place_order", "SetXBFTXOrd", "ICPXBF", true, S},
    {"send_cancel_order", "SetXBFTXOrd", "ICPXBF", true, S},
    {"send_modify_price", "SetXBFTXOrd", "ICPXBF", true, S},
    {"send_modify_quantity", "SetXBFTXOrd", "ICPXBF", true, S},
    {"send_place_futopt_order", "SetXBFTXOrd", "ICPXBF", true, S},
    {"send_futopt_cancel_order", "SetXBFTXOrd", "ICPXBF", true, S},
    {"send_futopt_modify_price", "SetXBFTXOrd", "ICPXBF", true, S},
    {"send_batch_place_order", "BatXBFTXOrd", "ICPXBF", true, S},
    {"send_batch_modify_quantity", "BatXBFTXOrd", "ICPXBF", true, S},
    {"send_batch_modify_price", "BatXBFTXOrd", "ICPXBF", true, S},
    {"send_batch_cancel_order", "BatXBFTXOrd", "ICPXBF", true, S},
    {"send_futopt_batch_place_order", "BatXBFTXOrd", "ICPXBF", true, S},
    {"send_futopt_batch_modify_lot", "BatXBFTXOrd", "ICPXBF", true, S},
    {"send_futopt_batch_modify_price", "BatXBFTXOrd", "ICPXBF", true, S},
    {"send_futopt_batch_cancel_order", "BatXBFTXOrd", "ICPXBF", true, S},
};

TEST_F(ConnectorWithCerts, EveryCatalogueCallSendsItsCodesFormAndSignature) {
  // Equal sizes, together with the lookup of each name below, mean that an operation added to the
  // catalogue fails here until it gets a row.
  ASSERT_EQ(protocol::kCatalogueSize, std::size(kExpected));
  const json hello = broker_->hello();
  ASSERT_TRUE(hello.contains("certs")) << hello.dump();
  auto identity = session::load_signing_identity(hello["certs"]["legacy"].get<std::string>(),
                                              hello["cert_password"].get<std::string>(),
                                              hello["personal_id"].get<std::string>());
  ASSERT_TRUE(identity.has_value()) << identity.error().display();
  auto core = make_core();
  ASSERT_TRUE(core);
  // With an identity set, the flag of the operation alone decides whether a frame is signed, so
  // the unsigned rows are a real check too.
  core->lock_connector()->set_signing_identity(*identity);

  std::map<std::string, const protocol::Operation*> by_name;
  for (const auto& op : protocol::kCatalogue) by_name[std::string(op.name)] = &op;

  std::size_t sent = 0;
  for (const auto& row : kExpected) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(by_name.count(row.name), 1u);
    const protocol::Operation& op = *by_name[row.name];
    EXPECT_EQ(op.form, row.form);
    // The fields are chosen for the signature: one value holds a comma, the character that also
    // joins the names in "_sigf", and "_json" is a number, not text.
    const json payload = {{"comp", "6460"}, {"sett", "9801234"}, {"txpr", "12,5"}, {"_json", 1}};
    auto lock = core->lock_connector();
    if (row.form == W) {
      auto reply = session::method_call(*lock, op, payload);
      EXPECT_TRUE(reply.has_value()) << reply.error().display();
    } else {
      auto pending = session::send_method_call(*lock, op, payload);
      // Let go before awaiting, as for any order. In the other branch method_call waits with the
      // lock held, and it is released at the end of the round.
      lock.unlock();
      ASSERT_TRUE(pending.has_value()) << pending.error().display();
      auto reply = session::await_reply(*pending, kTestWait);
      EXPECT_TRUE(reply.has_value()) << reply.error().display();
    }
    // Counts this call, so the last of the first `sent` frames is its own and its id is one less:
    // the third row gives sent = 3 and id "2".
    ++sent;
    const json frame = frames(sent).back();
    const json& header = frame["header"];
    EXPECT_EQ(header["_oprn"], row.oprn);
    EXPECT_EQ(header["_requestID"], std::to_string(sent - 1));
    if (*row.intf) {
      // A missing "_intf" gives a null value here, which fails the comparison without throwing.
      EXPECT_EQ(header.value("_intf", json()), row.intf);
    } else {
      EXPECT_FALSE(header.contains("_intf")) << header.dump();
    }
    const json& p = frame["payload"];
    if (row.sign) {
      // The signed field names in sorted order, which is not the order in which the payload above
      // lists them.
      EXPECT_EQ(p.value("_sigf", ""), "_json,comp,sett,txpr");
      EXPECT_EQ(p.value("_sigs", ""), (*identity)->serial_text());
      ASSERT_TRUE(frame.contains("signature"));
      // The broker's own verdict on the signature, so the signed text is checked by the receiving
      // side and not merely for being present.
      EXPECT_TRUE(frame["signature"]["ok"].get<bool>()) << frame["signature"].dump();
    } else {
      EXPECT_FALSE(p.contains("_sigs") || p.contains("_sigf") || p.contains("_sign")) << p.dump();
    }
    // Header then payload, nothing between.
    const std::string raw = frame["raw"];
    // Matches the closing quote and brace of the header directly followed by the payload's opening
    // brace, so even one space between them fails.
    EXPECT_NE(raw.find("\"}{"), std::string::npos) << raw;
  }
}

}  // namespace
}  // namespace zelto
