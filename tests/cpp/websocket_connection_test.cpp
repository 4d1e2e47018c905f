/*
 * Checks WebSocket connections against a broker process that the tests steer with commands, and
 * first the conversion of ill-formed UTF-8 that binary messages go through. A successful connect
 * starts a read loop and a heartbeat, which both hold senders of the channel whose receiver the
 * test keeps. Text, missed pongs and shutdowns arrive there, and the channel reads as disconnected
 * only when both have ended. Tests therefore look at the message first and at the end of the
 * channel second. Broker behaviour such as a redirect or a prepared reply must be set up before
 * the step that meets it.
 */
#include "core/net/websocket_connection.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/log/setup.h"
#include "core/base/lossy_utf8.h"
#include "tests/cpp/fake_broker_process.h"
#include "tests/cpp/program_log.h"

namespace zelto::net {
namespace {

using namespace std::chrono_literals;
using Kind = TransportMessage::Kind;

constexpr std::string_view kFffd = "\xEF\xBF\xBD";

std::string with_fffd(std::string_view pattern) {  // '?' stands for U+FFFD
  std::string out;
  for (char c : pattern) {
    if (c == '?') {
      out.append(kFffd);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

TEST(LossyUtf8, ReplacesEachMaximalIllFormedSubpart) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"plain ascii", "plain ascii"},
      {"\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80", "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80"},
      // The Unicode standard's example of the recommended practice: truncated
      // sequences give one replacement each, stray continuation bytes one each.
      {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", with_fffd("a???b?c??d")},
      {"\xC0\xAF", with_fffd("??")},              // overlong lead bytes are never valid
      {"\xE0\x80\xAF", with_fffd("???")},          // overlong three-byte form
      {"\xED\xA0\x80", with_fffd("???")},          // a surrogate
      {"\xF4\x90\x80\x80", with_fffd("????")},     // past U+10FFFF
      {"\xF5\xFF", with_fffd("??")},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"end\xE6\x96", with_fffd("end?")},          // cut at the end of the message
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base::lossy_utf8(c.bytes), c.text) << c.bytes;
  }
}

TEST(WebSocketConnect, UnusableUrlsFailWithoutStartingAnything) {
  // One row each for text that is no URL, a wrong scheme, an empty host, a port above 65535, and a
  // well-formed address where no server is expected to listen.
  const std::string urls[] = {"not a url", "http://localhost/TASP/XCPXWS", "wss:///TASP/XCPXWS",
                              "ws://localhost:99999/", "ws://127.0.0.1:1/TASP/XCPXWS"};
  for (const auto& url : urls) {
    auto [tx, rx] = base::make_channel<TransportMessage>();
    auto conn = WebSocketConnection::connect(url, std::nullopt, std::move(tx));
    ASSERT_FALSE(conn) << url;
    EXPECT_FALSE(conn.error().display().empty()) << url;
    std::optional<TransportMessage> msg;
    // Disconnected, unlike an empty channel, proves that the failed connect let go of the sender
    // it was given, so no thread is left holding it.
    EXPECT_EQ(rx.try_recv(msg), base::RecvStatus::Disconnected) << url;
  }
}

// Against the fake broker over real TLS; its CA is trusted through SSL_CERT_FILE.
class WebSocketConnectionTest : public testing::FakeBrokerTest {
 protected:
  WebSocketConnectionTest() : FakeBrokerTest("bare") {}
  // The variable belongs to the whole process, so it is cleared here to keep later tests from
  // using this broker's CA file.
  void TearDown() override {
    FakeBrokerTest::TearDown();
    unsetenv("SSL_CERT_FILE");
  }

  // The host and path can vary while the port stays the broker's, which lets tests reach one
  // server under several names or through redirect paths.
  std::string url_for(const std::string& host, const std::string& path = "/TASP/XCPXWS") const {
    return "wss://" + host + ":" + std::to_string(broker_->port()) + path;
  }

  struct Open {
    // Null when the connect failed, so tests assert on it before they use it.
    std::shared_ptr<WebSocketConnection> conn;
    TransportReceiver rx;
  };

  Open open(const std::string& url, HeartbeatTiming timing = {}) {
    auto [tx, rx] = base::make_channel<TransportMessage>();
    auto conn = WebSocketConnection::connect(url, std::nullopt, std::move(tx), timing);
    EXPECT_TRUE(conn) << (conn ? "" : conn.error().display());
    // The failure is already recorded by the EXPECT above; the receiver is still returned so that
    // the caller can stop at its own assertion.
    if (!conn) return {nullptr, std::move(rx)};
    return {std::move(*conn), std::move(rx)};
  }

};

std::optional<TransportMessage> next(TransportReceiver& rx, std::chrono::milliseconds wait = 10s) {
  std::optional<TransportMessage> msg;
  // The status is dropped, so an empty result means either a timeout or a closed channel. Tests
  // that must tell these apart call recv_for themselves.
  rx.recv_for(wait, msg);
  return msg;
}

// Both the read loop and the heartbeat have let go of their senders (messages
// still queued are passed over).
bool ended(TransportReceiver& rx, std::chrono::milliseconds wait = 10s) {
  std::optional<TransportMessage> msg;
  base::RecvStatus status;
  // The wait applies to each receive and not to the whole loop, so a stream of messages can make
  // this last longer than the given time.
  while ((status = rx.recv_for(wait, msg)) == base::RecvStatus::Item) {
  }
  // A timeout gives false: something still holds a sender.
  return status == base::RecvStatus::Disconnected;
}

// Our own close, then the end of both the read loop and the heartbeat.
void finish(WebSocketConnection& conn, TransportReceiver& rx) {
  // The shutdown has to come first, because an open connection keeps its senders and the check
  // would run into its time limit.
  conn.shutdown();
  EXPECT_TRUE(ended(rx));
}

void expect_text(TransportReceiver& rx, const std::string& text) {
  auto msg = next(rx);
  // A failed assertion leaves only this helper; the calling test goes on.
  ASSERT_TRUE(msg) << "no message";
  EXPECT_EQ(msg->kind, Kind::Text);
  // Size and content are compared separately, and the content as a plain bool, so a mismatch in a
  // message of several megabytes does not print both texts.
  EXPECT_EQ(msg->text.size(), text.size());
  EXPECT_TRUE(msg->text == text);
}

TEST_F(WebSocketConnectionTest, SendsWholeFramesAndReadsTextMessagesOfAnySize) {
  auto [conn, rx] = open(broker_->url());
  ASSERT_TRUE(conn);
  const std::string reply = R"({"_requestID":"7","echo":"中文"})";
  // The broker picks this reply by operation name, so it must be in place before the frame is
  // sent.
  ASSERT_FALSE(cmd({{"cmd", "reply"}, {"oprn", "EchoCheck"}, {"raw", reply}}).contains("error"));

  const std::string frame =
      R"({"_intf":"ICPXBF","_oprn":"EchoCheck","_requestID":"7"}{"note":"中文 \"quoted\""})";
  ASSERT_TRUE(conn->send_text(frame));
  expect_text(rx, reply);
  const auto frames = cmd({{"cmd", "frames"}});
  ASSERT_TRUE(frames.contains("frames") && !frames["frames"].empty()) << frames.dump();
  // The frame is two JSON objects side by side, not one document, so it is compared as raw text:
  // nothing may be split, re-encoded or reformatted on the way.
  EXPECT_EQ(frames["frames"].back()["raw"], frame);

  const std::string pushed = "{\"_c\":\"push\",\"text\":\"順序 1\"}";
  ASSERT_FALSE(cmd({{"cmd", "push"}, {"text", pushed}}).contains("error"));
  expect_text(rx, pushed);

  // A large message arrives whole.
  std::string big(5 * 1024 * 1024, 'x');
  // The markers overwrite characters and leave the size at 5 MiB. With them, a message that lost
  // or swapped its ends fails even if its length is right.
  big.replace(0, 6, "begin:");
  big.replace(big.size() - 4, 4, ":end");
  ASSERT_FALSE(cmd({{"cmd", "push"}, {"text", big}}).contains("error"));
  expect_text(rx, big);
  finish(*conn, rx);
}

// The server cannot make the client hold more than 64 MiB for one message: a
// longer one ends the connection like any protocol error, the limit itself arrives.
TEST_F(WebSocketConnectionTest, MessagesAboveTheLimitEndTheConnection) {
  constexpr std::size_t kLimit = 64 * 1024 * 1024;
  auto [conn, rx] = open(broker_->url());
  ASSERT_TRUE(conn);
  // Exactly 67108864 bytes, the largest message that must still arrive; one more byte is added
  // below for the refused case.
  std::string text(kLimit, 'x');
  ASSERT_FALSE(cmd({{"cmd", "push"}, {"text", text}}).contains("error"));
  auto msg = next(rx, 30s);
  ASSERT_TRUE(msg);
  EXPECT_EQ(msg->kind, Kind::Text);
  EXPECT_EQ(msg->text.size(), kLimit);

  text.push_back('x');
  // The answer is not checked, since the client may drop the connection while the broker is still
  // sending.
  cmd({{"cmd", "push"}, {"text", text}});
  msg = next(rx, 30s);
  ASSERT_TRUE(msg);
  // The oversized message is not delivered, not even in part: the next item is already the
  // Shutdown.
  EXPECT_EQ(msg->kind, Kind::Shutdown);
  EXPECT_TRUE(ended(rx));
  EXPECT_FALSE(conn->send_text("{}"));
}

TEST_F(WebSocketConnectionTest, AUrlWithANulIsRefusedNotCut) {
  auto [tx, rx] = base::make_channel<TransportMessage>();
  // The length of 5 covers the NUL and four letters. Read as a C string, this URL would end at the
  // NUL and be the broker's valid address, so a cut would show up as a successful connect.
  auto conn = WebSocketConnection::connect(broker_->url() + std::string("\0junk", 5),
                                           std::nullopt, std::move(tx));
  ASSERT_FALSE(conn);
  EXPECT_EQ(conn.error().display(), "URL error: the URL holds a NUL character");
  // The broker saw no connection, so the refusal happens before any network traffic reaches it.
  EXPECT_EQ(cmd({{"cmd", "connections"}})["count"], 0);
}

TEST_F(WebSocketConnectionTest, BinaryMessagesArriveAsLossyText) {
  auto [conn, rx] = open(broker_->url());
  ASSERT_TRUE(conn);
  // "a" F1 80 80 E1 80 C2 "b" 80 "c" 80 BF "d", base64
  ASSERT_FALSE(cmd({{"cmd", "push"}, {"binary", "YfGAgOGAwmKAY4C/ZA=="}}).contains("error"));
  // These are the bytes of the mixed row in the conversion test above, so the connection must give
  // the same text, and it arrives with the kind Text.
  expect_text(rx, with_fffd("a???b?c??d"));
  ASSERT_FALSE(cmd({{"cmd", "push"}, {"binary", "eyJvayI6dHJ1ZX0="}}).contains("error"));
  expect_text(rx, R"({"ok":true})");
  finish(*conn, rx);
}

TEST_F(WebSocketConnectionTest, VerifiesTheCertificateChainAndTheHostName) {
  struct Case {
    std::string host;
    // When false, the CA file is replaced by /dev/null, which holds no certificates, so the
    // broker's chain cannot be verified.
    bool trusted_ca;
    const char* failure;  // nullptr: connects
  };
  const Case cases[] = {
      {"localhost", true, nullptr},
      {"127.0.0.1", true, nullptr},  // the certificate carries the address too
      // 127.1 is inet_aton's short form of 127.0.0.1: the same server under a
      // name its certificate does not carry.
      {"127.1", true, "hostname mismatch"},
      {"localhost", false, "certificate verify failed"},
  };
  for (const auto& c : cases) {
    if (!c.trusted_ca) setenv("SSL_CERT_FILE", "/dev/null", 1);
    auto [tx, rx] = base::make_channel<TransportMessage>();
    auto conn = WebSocketConnection::connect(url_for(c.host), std::nullopt, std::move(tx));
    // Restored right after the connect and before the assertions, so neither a failed row nor the
    // next one runs with the empty file.
    setenv("SSL_CERT_FILE", broker_->ca().c_str(), 1);
    if (!c.failure) {
      ASSERT_TRUE(conn) << c.host << ": " << conn.error().display();
      (*conn)->shutdown();
      EXPECT_TRUE(ended(rx)) << c.host;
      continue;
    }
    ASSERT_FALSE(conn) << c.host;
    // Only a part of the message is compared, enough to tell a wrong name from an untrusted chain.
    EXPECT_NE(conn.error().display().find(c.failure), std::string::npos)
        << c.host << ": " << conn.error().display();
    std::optional<TransportMessage> msg;
    EXPECT_EQ(rx.try_recv(msg), base::RecvStatus::Disconnected);
  }
}

TEST_F(WebSocketConnectionTest, FollowsUpTo254RedirectsAndRefusesOneMore) {
  // /r0 -> /r1 -> ... -> /r254 -> the endpoint: from /r1 that is 254 redirects.
  for (int i = 0; i <= 254; ++i) {
    // Each path leads to the next, /r0 to /r1 and so on, and only /r254 leads to the endpoint.
    // Starting at /r0 instead of /r1 therefore adds exactly one redirect.
    const std::string to =
        i == 254 ? broker_->url() : url_for("localhost", "/r" + std::to_string(i + 1));
    ASSERT_FALSE(cmd({{"cmd", "redirect"}, {"path", "/r" + std::to_string(i)}, {"to", to}})
                     .contains("error"));
  }
  {
    auto [conn, rx] = open(url_for("localhost", "/r1"));
    ASSERT_TRUE(conn);
    ASSERT_FALSE(cmd({{"cmd", "push"}, {"text", "after redirects"}}).contains("error"));
    expect_text(rx, "after redirects");
    conn->shutdown();
    EXPECT_TRUE(ended(rx));
  }
  auto [tx, rx] = base::make_channel<TransportMessage>();
  auto conn =
      WebSocketConnection::connect(url_for("localhost", "/r0"), std::nullopt, std::move(tx));
  ASSERT_FALSE(conn);
  // The error must name the status of the redirect that was no longer followed.
  EXPECT_NE(conn.error().display().find("302"), std::string::npos) << conn.error().display();
}

TEST_F(WebSocketConnectionTest, PlainWsWorksButARedirectFromWssToWsIsRefused) {
  const auto plain = broker_->plain_port();
  // The port is optional, so it is checked before it is dereferenced below.
  ASSERT_TRUE(plain);
  const std::string plain_url = "ws://localhost:" + std::to_string(*plain) + "/TASP/XCPXWS";
  {
    auto [conn, rx] = open(plain_url);
    ASSERT_TRUE(conn);
    ASSERT_FALSE(cmd({{"cmd", "push"}, {"text", "over plain ws"}}).contains("error"));
    expect_text(rx, "over plain ws");
    conn->shutdown();
    EXPECT_TRUE(ended(rx));
  }
  // The target is the address that has just worked, so the failure below comes from the change of
  // scheme and not from an unreachable server.
  ASSERT_FALSE(cmd({{"cmd", "redirect"}, {"path", "/down"}, {"to", plain_url}}).contains("error"));
  auto [tx, rx] = base::make_channel<TransportMessage>();
  auto conn =
      WebSocketConnection::connect(url_for("localhost", "/down"), std::nullopt, std::move(tx));
  ASSERT_FALSE(conn);
  EXPECT_NE(conn.error().display().find("wss to ws"), std::string::npos) << conn.error().display();
  std::optional<TransportMessage> msg;
  EXPECT_EQ(rx.try_recv(msg), base::RecvStatus::Disconnected);
}

TEST_F(WebSocketConnectionTest, ServerCloseAndResetEndTheReadLoopWithShutdown) {
  // An orderly close and a broken connection must look the same to the receiver: one Shutdown,
  // then the end of the channel.
  for (const char* how : {"close", "reset"}) {
    auto [conn, rx] = open(broker_->url());
    ASSERT_TRUE(conn);
    ASSERT_FALSE(cmd({{"cmd", how}}).contains("error")) << how;
    auto msg = next(rx);
    ASSERT_TRUE(msg) << how;
    EXPECT_EQ(msg->kind, Kind::Shutdown) << how;
    // The heartbeat has to notice the end too; if it kept its sender, this would time out.
    EXPECT_TRUE(ended(rx)) << how;
    EXPECT_FALSE(conn->send_text("{}")) << how;
    conn->shutdown();  // after the end: harmless, returns at once
  }
}

TEST_F(WebSocketConnectionTest, ShutdownEndsTheConnectionPromptly) {
  auto [conn, rx] = open(broker_->url());
  ASSERT_TRUE(conn);
  conn->shutdown();
  auto msg = next(rx, 5s);
  ASSERT_TRUE(msg);
  // Our own shutdown is reported through the channel like one from the server, so a receiver needs
  // no separate path for it.
  EXPECT_EQ(msg->kind, Kind::Shutdown);
  EXPECT_TRUE(ended(rx, 5s));
  const auto sent = conn->send_text("{}");
  ASSERT_FALSE(sent);
  EXPECT_FALSE(sent.error().display().empty());
  // A second shutdown on an ended connection must be harmless.
  conn->shutdown();
}

TEST_F(WebSocketConnectionTest, ReleasingTheConnectionLeavesItsIoRunning) {
  auto [conn, rx] = open(broker_->url());
  ASSERT_TRUE(conn);
  // Giving up the handle is not a close. Whoever wants the connection to end must call shutdown
  // while still holding it; here only the server can end it.
  conn.reset();
  ASSERT_FALSE(cmd({{"cmd", "push"}, {"text", "still here"}}).contains("error"));
  expect_text(rx, "still here");
  ASSERT_FALSE(cmd({{"cmd", "close"}}).contains("error"));
  auto msg = next(rx);
  ASSERT_TRUE(msg);
  EXPECT_EQ(msg->kind, Kind::Shutdown);
  EXPECT_TRUE(ended(rx));
}

// Nothing would read the connection again once its messages have nobody to go
// to: the read loop ends and the connection closes itself.
TEST_F(WebSocketConnectionTest, WithTheReceiverGoneTheConnectionClosesItself) {
  auto [conn, rx] = open(broker_->url());
  ASSERT_TRUE(conn);
  // The push that follows gives the read loop a message it cannot hand over.
  rx.close();
  ASSERT_FALSE(cmd({{"cmd", "push"}, {"text", "nobody takes this"}}).contains("error"));
  int count = -1;
  // Polls because the close reaches the broker some time later: at most 100 rounds with 50 ms of
  // sleep, about 5 seconds. An answer without a count gives -1 and keeps the loop going.
  for (int i = 0; i < 100 && count != 0; ++i) {
    count = cmd({{"cmd", "connections"}}).value("count", -1);
    if (count != 0) std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(conn->send_text("{}"));
  conn->shutdown();  // harmless
}

TEST_F(WebSocketConnectionTest, AServerPingIsAnswered) {
  auto [conn, rx] = open(broker_->url());
  ASSERT_TRUE(conn);
  // The broker waits for the pong of its own ping (payload "hello").
  const auto answer = cmd({{"cmd", "ping"}, {"payload", "aGVsbG8="}});
  // The default of -1 makes an error answer from the broker fail here as well.
  EXPECT_EQ(answer.value("pongs", -1), 1) << answer.dump();
  finish(*conn, rx);
}

// Fast heartbeat cycles; misses are judged in whole seconds, so a test waits
// until the clock has moved past the last pong.
constexpr HeartbeatTiming kFast{300ms, 200ms, 5s};

TEST_F(WebSocketConnectionTest, WithheldPongsGivePongMissedTwiceThenShutdown) {
  auto [conn, rx] = open(broker_->url(), kFast);
  ASSERT_TRUE(conn);
  // Sent right after the connect, so that the heartbeat's pings go unanswered from the start.
  ASSERT_FALSE(cmd({{"cmd", "withhold_pongs"}, {"on", true}}).contains("error"));
  // The heartbeat reports two misses and gives up with a Shutdown in place of a third report.
  const Kind expected[] = {Kind::PongMissed, Kind::PongMissed, Kind::Shutdown};
  for (Kind kind : expected) {
    auto msg = next(rx);
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->kind, kind);
  }
  // The heartbeat has ended; the read loop goes on until we close.
  std::optional<TransportMessage> msg;
  // Timeout and not Disconnected: the read loop still holds its sender. A Shutdown from the
  // heartbeat thus does not mean that the socket is closed, and the receiver still has to call
  // shutdown.
  EXPECT_EQ(rx.recv_for(1s, msg), base::RecvStatus::Timeout);
  conn->shutdown();
  msg = next(rx);
  ASSERT_TRUE(msg);
  // This second Shutdown comes from the read loop, so one connection can deliver the message
  // twice.
  EXPECT_EQ(msg->kind, Kind::Shutdown);
  EXPECT_TRUE(ended(rx));
}

TEST_F(WebSocketConnectionTest, PongsInTimeKeepTheHeartbeatSilentAndResetAMiss) {
  const HeartbeatTiming timing{300ms, 900ms, 5s};
  auto [conn, rx] = open(broker_->url(), timing);
  ASSERT_TRUE(conn);
  std::optional<TransportMessage> msg;
  // No message may arrive while pongs come in time.
  EXPECT_EQ(rx.recv_for(2500ms, msg), base::RecvStatus::Timeout);
  const auto counts = cmd({{"cmd", "connections"}});
  // Silence would also result from a heartbeat that never ran, so the broker's count must show
  // that pings were sent.
  EXPECT_GE(counts.value("pings", 0), 2) << counts.dump();

  ASSERT_FALSE(cmd({{"cmd", "withhold_pongs"}, {"on", true}}).contains("error"));
  msg = next(rx);
  ASSERT_TRUE(msg);
  EXPECT_EQ(msg->kind, Kind::PongMissed);
  // The next ping is 900 ms away: answered, it clears the miss.
  ASSERT_FALSE(cmd({{"cmd", "withhold_pongs"}, {"on", false}}).contains("error"));
  // Answered pings produce no message of their own, so recovery shows only as silence: no second
  // PongMissed and no Shutdown.
  EXPECT_EQ(rx.recv_for(4s, msg), base::RecvStatus::Timeout);

  // A single later miss is again only a PongMissed.
  ASSERT_FALSE(cmd({{"cmd", "withhold_pongs"}, {"on", true}}).contains("error"));
  msg = next(rx);
  ASSERT_TRUE(msg);
  EXPECT_EQ(msg->kind, Kind::PongMissed);
  ASSERT_FALSE(cmd({{"cmd", "withhold_pongs"}, {"on", false}}).contains("error"));
  EXPECT_EQ(rx.recv_for(2s, msg), base::RecvStatus::Timeout);
  finish(*conn, rx);
}


// Log lines of a connection made through a redirect, that reads a message and a
// server ping, is closed by the server, and of a second one we shut down.
TEST_F(WebSocketConnectionTest, LogLinesOfConnectReadCloseAndShutdown) {
  log::reset_logging_for_tests();
  char tmpl[] = "/tmp/zelto_ws_log.XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::filesystem::path root = tmpl;
  // The same fixed clock as in the registry's log test; it settles the date in the log file's
  // name.
  const log::LocalTime now{std::chrono::system_clock::time_point(std::chrono::hours(473352)),
                           28800};  // 2024-01-01 08:00 +08:00
  ASSERT_TRUE(log::setup_logging_with(root / "log", [now] { return now; }, 3));
  // The log must name this URL, the one passed to connect, and not the address the redirect led
  // to.
  const std::string old_url = url_for("localhost", "/old");
  ASSERT_FALSE(
      cmd({{"cmd", "redirect"}, {"path", "/old"}, {"to", broker_->url()}}).contains("error"));
  {
    auto [conn, rx] = open(old_url);
    ASSERT_TRUE(conn);
    ASSERT_FALSE(cmd({{"cmd", "push"}, {"text", "hi \"you\""}}).contains("error"));
    expect_text(rx, "hi \"you\"");
    // The payload appears in the log as decimal byte values, [104, 105] in the list below.
    EXPECT_EQ(cmd({{"cmd", "ping"}, {"payload", "aGk="}}).value("pongs", -1), 1);
    ASSERT_FALSE(cmd({{"cmd", "close"}}).contains("error"));
    // Waiting for both senders to go before the second connection opens is what keeps the lines of
    // the two apart.
    EXPECT_TRUE(ended(rx));
  }
  {
    auto [conn, rx] = open(broker_->url());
    ASSERT_TRUE(conn);
    finish(*conn, rx);
  }
  log::reset_logging_for_tests();
  std::vector<std::string> lines;
  for (const auto& decoded : testing::decoded_log_lines(root / "log" / "program.log.20240101")) {
    const auto cut = decoded.find("+08:00 ");
    ASSERT_NE(cut, std::string::npos) << decoded;
    const std::string rest = decoded.substr(cut + 7);
    // Other parts of the program write to the same file, so only lines with this target are kept.
    if (rest.find("sdk_core::transport::websocket_connection] ") != std::string::npos) {
      lines.push_back(rest);
    }
  }
  std::filesystem::remove_all(root);
  const std::string t = "sdk_core::transport::websocket_connection] ";
  // Lines of one thread keep their order; the two connections' lines do not mix.
  const std::vector<std::string> first = {
      "INFO " + t + "Successfully connected to WebSocket: " + old_url,
      "TRACE " + t + "Starting msg dispatching loop",
      "TRACE " + t + "received message = Text(\"hi \\\"you\\\"\")",
      "TRACE " + t + "received ping = [104, 105]",
      "TRACE " + t + "done ping",
      "TRACE " + t + "received close = Some(code: 1000, reason: \"\")",
      "INFO " + t + "Sending shutdown message to message handling loop",
      "TRACE " + t + "Quit loop msg dispatching loop",
      "INFO " + t + "dropping websocket connection",
      "INFO " + t + "Successfully connected to WebSocket: " + broker_->url(),
      "TRACE " + t + "Shutting down WebSocket connection for SDK None",
      "INFO " + t + "====stop ping pong schedule====",
      "INFO " + t + "Sending shutdown message to message handling loop",
      "INFO " + t + "dropping websocket connection",
  };
  // The expected lines must occur in this order, but others may lie between them. The search
  // resumes after each match, so a text listed twice, such as the dropping line, needs two
  // separate log lines.
  auto pos = lines.begin();
  for (const auto& want : first) {
    auto found = std::find(pos, lines.end(), want);
    ASSERT_NE(found, lines.end()) << "missing in order: " << want;
    pos = found + 1;
  }
  // Looked for on its own because the pong's place among the other lines depends on the
  // heartbeat's timing. The empty list shows that the ping it answers carried no payload.
  const std::string pong = "TRACE " + t + "received pong = []";
  EXPECT_NE(std::find(lines.begin(), lines.end(), pong), lines.end());
}

}  // namespace
}  // namespace zelto::net
