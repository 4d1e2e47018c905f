/*
 * Checks how a session event turns into text and how SDK events of different kinds are kept apart.
 * The first test runs a table of kinds and compares code_text() and display(). The second builds
 * one event per factory, compares slot() and kind() with the expected number, then reads texts and
 * records back through std::get. The tests share no state.
 */
#include "core/session/events.h"

#include <gtest/gtest.h>

namespace zelto::session {
namespace {

using K = EventKind::Kind;

TEST(EventKind, CodeAndDisplayTextOfEveryKind) {
  struct Case {
    EventKind event;
    const char* code;
    std::string text;
  };
  // LogoutAttempt has no code, so its code text is empty. A message displays its own text
  // unchanged, and an empty message still has code 201.
  const Case cases[] = {
      {{K::LoggedIn}, "200", "logged in"},
      {{K::LoginFailed}, "303", "login failed"},
      {{K::LogoutAttempt}, "", "logout attempt"},
      {{K::Connected}, "100", "connected"},
      {{K::Disconnect}, "300", "disconnect"},
      {{K::ManualDisconnect}, "302", "manual disconnect"},
      {{K::PongMissed}, "301", "pong missed"},
      {{K::Error}, "500", "error"},
      {EventKind::message("系統公告 a,b"), "201", "系統公告 a,b"},
      {EventKind::message(""), "201", ""},
      {EventKind::user_def_warning("ABCDEFGHIJKL"), "400",
       "[委託單資訊] 自訂欄位長度超過10位元，您的文字[ABCDEFGHIJKL]，系統將進行自動截取；"
       "請檢視自訂欄位的長度。"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.event.code_text(), c.code) << static_cast<int>(c.event.kind);
    EXPECT_EQ(c.event.display(), c.text) << static_cast<int>(c.event.kind);
  }
}

struct Order { int id; };
struct Fill { int id; };
struct FutOrder { int id; };
struct FutFill { int id; };
using Event = BasicSdkEvent<Order, Fill, FutOrder, FutFill>;

TEST(SdkEvent, EachKindGoesToItsOwnSlotWithItsTextAndRecord) {
  // Rows stand in slot order, and the checks after the loop index this table by slot number, so a
  // new row must not shift the ones before it.
  const std::pair<Event, std::size_t> cases[] = {
      {Event::order(std::nullopt, Order{1}), 0},
      {Event::order_changed("changed", Order{2}), 1},
      {Event::filled(std::nullopt, Fill{3}), 2},
      {Event::futopt_order("f", FutOrder{4}), 3},
      {Event::futopt_order_changed(std::nullopt, FutOrder{5}), 4},
      {Event::futopt_filled("ff", FutFill{6}), 5},
      {Event::status({K::Connected}), 6},
  };
  for (const auto& [event, slot] : cases) {
    EXPECT_EQ(event.slot(), slot);
    EXPECT_EQ(static_cast<std::size_t>(event.kind()), slot);
  }
  // An order event and an order-changed event hold the same record type but stay apart.
  const auto& changed = std::get<1>(cases[1].first.value());
  EXPECT_EQ(changed.text, "changed");
  EXPECT_EQ(changed.record.id, 2);
  EXPECT_EQ(std::get<0>(cases[0].first.value()).text, std::nullopt);
  const auto& status = std::get<6>(cases[6].first.value());
  EXPECT_EQ(status.code_text(), "100");
  EXPECT_EQ(status.display(), "connected");
}

}  // namespace
}  // namespace zelto::session
