#pragma once
// What the suites that run an SdkCore against the fake broker share: the
// closed-connection text, making a core whose events a test reads, and
// taking its next event.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/base/channel.h"
#include "core/session/sdk_core.h"

namespace zelto::testing {

inline constexpr std::string_view kClosedText =
    "Unable to make method calls because underlying connection is closed";

// A core on `url` whose events go to `events`; null, with a test failure,
// when it cannot be made.
inline std::unique_ptr<session::SdkCore> create_core(const std::string& url,
                                                     session::SdkCoreOptions options,
                                                     session::SdkEventReceiver& events) {
  auto [sender, receiver] = base::make_channel<session::SdkEvent>();
  events = std::move(receiver);
  auto core = session::SdkCore::create("2.1.1", url, std::move(sender), std::move(options));
  EXPECT_TRUE(core.has_value()) << (core ? "" : core.error().display());
  if (!core) return nullptr;
  return std::move(*core);
}

// The next event within `wait`, or none.
inline std::optional<session::SdkEvent> next_event(session::SdkEventReceiver& events,
                                                   std::chrono::milliseconds wait) {
  std::optional<session::SdkEvent> e;
  events.recv_for(wait, e);
  return e;
}

}  // namespace zelto::testing
