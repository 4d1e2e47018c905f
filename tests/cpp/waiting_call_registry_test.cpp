/*
 * Checks how replies, errors and closings travel from the registry to a waiting call. Registering
 * an id stores a sender in the registry and gives the test the receiver; a dispatch or deliver
 * sends one item and removes the entry, while a cancel sends a notice and keeps it. A wait takes
 * one item, and reports a timeout if the sender still lives or a closed connection once it is
 * destroyed. Most tests run this on one thread, since items queue until they are waited for. The
 * last test compares the log lines exactly.
 */
#include "core/session/waiting_call_registry.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>

#include "core/log/setup.h"
#include "tests/cpp/program_log.h"

namespace zelto::session {
namespace {

using namespace std::chrono_literals;
using base::TransportError;
using nlohmann::json;

// Long enough that a wait using it ends through a reply, an error or a closing, and not through
// its limit.
constexpr WaitLimits kLong{1h};

// A reply frame of the call `id`.
Raw reply(const std::string& id) { return Raw{R"({"_requestID":")" + id + R"("}{"n":)" + id + "}"}; }

// The error is read only when there is no value, and its pointer is tested before it is followed,
// so a success or another kind of error gives false.
bool is_transport(const base::Result<Raw>& r, TransportError e) {
  return !r && r.error().get<TransportError>() && *r.error().get<TransportError>() == e;
}

TEST(WaitingCallRegistry, RepliesReachTheirOwnCallsInAnyOrder) {
  WaitingCallRegistry registry;
  auto first = registry.register_call("1");
  auto second = registry.register_call("2");
  ASSERT_TRUE(registry.dispatch_response("2", reply("2")));
  ASSERT_TRUE(registry.dispatch_response("1", reply("1")));
  // Both replies are already queued here, so neither wait blocks. The two wait functions take the
  // same arguments and must give the same kind of result.
  auto r1 = wait_for_call_reply(kLong, first);
  auto r2 = await_pending_reply(kLong, second);
  ASSERT_TRUE(r1 && r2);
  EXPECT_EQ(r1->frame, reply("1").frame);
  EXPECT_EQ(r2->frame, reply("2").frame);
  EXPECT_EQ(registry.size(), 0u);  // dispatch removes the entry
}

TEST(WaitingCallRegistry, DeliverHandsTheFrameOverOnlyToARegisteredCall) {
  using Delivery = WaitingCallRegistry::Delivery;
  WaitingCallRegistry registry;
  auto rx = registry.register_call("1");
  // The block below destroys this receiver while entry 2 stays registered, which sets up the
  // ReceiverGone case.
  auto gone = registry.register_call("2");
  { auto dropped = std::move(gone); }

  std::string unknown = reply("3").frame;
  EXPECT_EQ(registry.deliver("3", unknown), Delivery::NoEntry);
  EXPECT_EQ(unknown, reply("3").frame);  // left for the incoming-message thread

  std::string frame = reply("1").frame;
  EXPECT_EQ(registry.deliver("1", frame), Delivery::Delivered);
  auto r = wait_for_call_reply(kLong, rx);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->frame, reply("1").frame);

  std::string late = reply("2").frame;
  // Finding the receiver gone uses up the entry as a delivery does, so the registry is empty
  // afterwards.
  EXPECT_EQ(registry.deliver("2", late), Delivery::ReceiverGone);
  EXPECT_EQ(registry.size(), 0u);
}

TEST(WaitingCallRegistry, BlockedWaitWakesWhenTheReplyIsDispatched) {
  auto registry = std::make_shared<WaitingCallRegistry>();
  auto rx = registry->register_call("9");
  // The lambda holds rx by reference. The future is declared after rx and its destructor waits for
  // the task, so the reference stays valid.
  auto waiter = std::async(std::launch::async, [&rx] { return wait_for_call_reply(kLong, rx); });
  EXPECT_EQ(waiter.wait_for(50ms), std::future_status::timeout);
  ASSERT_TRUE(registry->dispatch_response("9", reply("9")));
  auto r = waiter.get();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->frame, reply("9").frame);
}

TEST(WaitingCallRegistry, ReplyForAnUnknownIdIsDroppedAndChangesNothing) {
  WaitingCallRegistry registry;
  auto rx = registry.register_call("1");
  // An unknown id counts as success, so the result alone does not tell a caller that a waiter was
  // found.
  EXPECT_TRUE(registry.dispatch_response("77", reply("77")));
  EXPECT_TRUE(registry.contains("1"));
  EXPECT_EQ(registry.size(), 1u);
  // Timeout, not ConnectionClosed, shows that the sender of call 1 is still held by the registry.
  EXPECT_TRUE(is_transport(wait_for_call_reply(WaitLimits{0ns}, rx), TransportError::Timeout));
}

TEST(WaitingCallRegistry, ReplyForAGoneWaiterFailsOnceThenFindsNoEntry) {
  WaitingCallRegistry registry;
  {
    auto rx = registry.register_call("5");
    EXPECT_TRUE(is_transport(wait_for_call_reply(WaitLimits{1ms}, rx), TransportError::Timeout));
    EXPECT_TRUE(registry.contains("5"));  // a timed-out wait leaves the entry
  }
  // The receiver went with the block above. The send fails, yet the entry is removed, so the same
  // dispatch below takes the path of an unknown id and succeeds.
  auto r = registry.dispatch_response("5", reply("5"));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().display(), "sending on a closed channel");
  EXPECT_FALSE(registry.contains("5"));
  EXPECT_TRUE(registry.dispatch_response("5", reply("5")));
}

TEST(WaitingCallRegistry, AnErrorInPlaceOfTheReplyFollowsTheReplysRules) {
  WaitingCallRegistry registry;
  const base::Error failed(
      base::SdkError(base::SdkError::Kind::ResponseProtocalError, "6"));
  auto rx = registry.register_call("6");
  ASSERT_TRUE(registry.dispatch_error("6", failed));
  auto r = wait_for_call_reply(kLong, rx);
  ASSERT_FALSE(r);
  // The waiter gets the dispatched error itself, not a transport error wrapped around it.
  EXPECT_EQ(r.error(), failed);
  EXPECT_FALSE(registry.contains("6"));
  EXPECT_TRUE(registry.dispatch_error("6", failed));  // no entry: dropped
  { auto gone = registry.register_call("8"); }
  auto closed = registry.dispatch_error("8", failed);
  ASSERT_FALSE(closed);
  EXPECT_EQ(closed.error().display(), "sending on a closed channel");
  EXPECT_EQ(registry.size(), 0u);
}

TEST(WaitingCallRegistry, DuplicateIdReplacesTheEntryAndEndsTheFirstWaitAtOnce) {
  WaitingCallRegistry registry;
  auto first = registry.register_call("3");
  // Storing the second sender under the same id destroys the first one, so the size stays 1.
  auto second = registry.register_call("3");
  EXPECT_EQ(registry.size(), 1u);
  // The first channel lost its sender: nothing can come, so the wait ends now
  // with ConnectionClosed instead of running into its limit.
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(is_transport(wait_for_call_reply(kLong, first), TransportError::ConnectionClosed));
  // The bound lies far below the one-hour limit, so it tells a prompt end from a wait that ran its
  // course.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  ASSERT_TRUE(registry.dispatch_response("3", reply("3")));
  EXPECT_TRUE(wait_for_call_reply(kLong, second));
}

TEST(WaitingCallRegistry, WaitEndsWithConnectionClosedWhenTheRegistryGoes) {
  auto registry = std::make_unique<WaitingCallRegistry>();
  auto rx = registry->register_call("4");
  auto waiter = std::async(std::launch::async, [&rx] { return wait_for_call_reply(kLong, rx); });
  EXPECT_EQ(waiter.wait_for(50ms), std::future_status::timeout);
  // Destroying the registry destroys its senders, and that alone must wake the blocked thread; no
  // notice is sent first.
  registry.reset();
  EXPECT_TRUE(is_transport(waiter.get(), TransportError::ConnectionClosed));
}

TEST(WaitingCallRegistry, CancelTellsEveryCallAndKeepsTheEntries) {
  WaitingCallRegistry registry;
  registry.cancel_outstanding_calls();  // empty: nothing happens
  EXPECT_EQ(registry.size(), 0u);
  auto a = registry.register_call("10");
  auto b = registry.register_call("11");
  auto waiter = std::async(std::launch::async, [&a] { return wait_for_call_reply(kLong, a); });
  // It does not matter whether the waiter is blocked yet: the notice is queued in the channel, as
  // the wait on b two lines below relies on.
  registry.cancel_outstanding_calls();
  EXPECT_TRUE(is_transport(waiter.get(), TransportError::ConnectionClosed));
  EXPECT_TRUE(is_transport(wait_for_call_reply(kLong, b), TransportError::ConnectionClosed));
  EXPECT_TRUE(registry.contains("10"));
  EXPECT_TRUE(registry.contains("11"));
  // A later cancel reaches entries whose waiters are gone without harm.
  { auto gone = std::move(a); }
  registry.cancel_outstanding_calls();
  // Each cancel queues one more notice for b. This wait takes the second, so the reply dispatched
  // next is the first item the last wait finds.
  EXPECT_TRUE(is_transport(wait_for_call_reply(kLong, b), TransportError::ConnectionClosed));
  // A reply still arriving for a cancelled call is delivered after the cancel.
  ASSERT_TRUE(registry.dispatch_response("11", reply("11")));
  EXPECT_TRUE(wait_for_call_reply(kLong, b));
}

TEST(WaitingCallRegistry, DeregisterRemovesOnlyItsOwnEntry) {
  WaitingCallRegistry registry;
  auto a = registry.register_call("1");
  auto b = registry.register_call("2");
  registry.deregister_call("99");
  EXPECT_EQ(registry.size(), 2u);
  registry.deregister_call("1");
  EXPECT_FALSE(registry.contains("1"));
  EXPECT_TRUE(registry.contains("2"));
  // Removing the entry destroys its sender, so a call still waiting is told of a closed connection
  // and not left to time out.
  EXPECT_TRUE(is_transport(wait_for_call_reply(kLong, a), TransportError::ConnectionClosed));
}

TEST(WaitingCallRegistry, WaitLimits) {
  WaitingCallRegistry registry;
  auto rx = registry.register_call("1");
  auto start = std::chrono::steady_clock::now();
  // The timeout leaves entry 1 registered, which the dispatch to the same id below needs.
  EXPECT_TRUE(is_transport(wait_for_call_reply(WaitLimits{20ms}, rx), TransportError::Timeout));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 20ms);
  // A zero limit still returns an item that is already there.
  ASSERT_TRUE(registry.dispatch_response("1", reply("1")));
  EXPECT_TRUE(wait_for_call_reply(WaitLimits{0ns}, rx));
  // A limit too long to add to the clock is accepted as it is.
  auto again = registry.register_call("2");
  ASSERT_TRUE(registry.dispatch_response("2", reply("2")));
  EXPECT_TRUE(wait_for_call_reply(WaitLimits{std::chrono::seconds(100'000'000)}, again));
  // The SDK's call timeout is finite: a withheld reply fails its call.
  EXPECT_EQ(kCallTimeout, std::chrono::seconds(60));
}

TEST(WaitingCallRegistryLog, LinesOfRegisterUnknownReplyAndCancel) {
  log::reset_logging_for_tests();
  // mkdtemp writes the final name over the X characters, so this must be a writable array.
  char tmpl[] = "/tmp/zelto_registry_log.XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::filesystem::path root = tmpl;
  // 473352 hours are 19723 whole days, so this is midnight UTC, and the offset of 28800 seconds
  // adds 8 hours. The fixed date also settles the log file's name read below.
  const log::LocalTime now{std::chrono::system_clock::time_point(std::chrono::hours(473352)),
                           28800};  // 2024-01-01 08:00 +08:00
  ASSERT_TRUE(log::setup_logging_with(root / "log", [now] { return now; }, 3));
  {
    // The registry lives in its own block so that it is gone before logging is reset and the file
    // is read.
    WaitingCallRegistry registry;
    auto rx = registry.register_call("12");
    EXPECT_TRUE(registry.dispatch_response("77", Raw{R"({"_oprn":"x","_requestID":"77"}{"a":1})"}));
    { auto gone = std::move(rx); }
    registry.cancel_outstanding_calls();
  }
  log::reset_logging_for_tests();
  std::vector<std::string> lines;
  for (const auto& decoded : testing::decoded_log_lines(root / "log" / "program.log.20240101")) {
    // "[2024-01-01 08:00:00 +08:00 LEVEL target] message": keep from the level on.
    const auto cut = decoded.find("+08:00 ");
    ASSERT_NE(cut, std::string::npos) << decoded;
    // The searched text is 7 characters long with its space, so the kept part starts at the level.
    lines.push_back(decoded.substr(cut + 7));
  }
  std::filesystem::remove_all(root);
  const std::string t = "sdk_core::transport::waiting_call_registry] ";
  // The whole list is compared, so an added, missing or moved line fails. The cancel logs its
  // attempt for call 12 first and the failed send after it, because that receiver is already gone.
  const std::vector<std::string> expected = {
      "TRACE " + t + "registered \"12\"",
      "TRACE " + t + "Resolving call: Raw({\"a\":1})",
      "TRACE " + t + "response callid: \"77\"",
      "WARN " + t + "duplicate requestID, 77 Raw({\"a\":1})",
      "TRACE " + t + "Cancelling outstanding method calls",
      "TRACE " + t + "Telling waiting method call \"12\" that the connection closed",
      "TRACE " + t +
          "Couldn't send ConnectionClosed to waiting method call: \"12\" because SendError "
          "{ .. }",
  };
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace zelto::session
