#pragma once
// The logging facade of the core. Every record has a level, a target text and
// a message. Until logging is set up (core/log/setup.h) every record is dropped.
//
// How to log:
//
//   #include "core/log/log.h"
//   ZLOG_DEBUG("sdk_core::zelto::ws_connector", "connected to {}", url);
//   ZLOG_INFO(zelto::log::targets::kClient, "[place_order]: {}", elapsed);
//   ZLOG_ERROR(kTarget, "undecodable frame: {}", text);
//
// The macros ZLOG_ERROR, ZLOG_WARN, ZLOG_INFO, ZLOG_DEBUG and ZLOG_TRACE take
// the target (anything convertible to std::string_view) and an fmt format
// string (checked at compile time) with its arguments. The level check comes
// first: a record below the installed level costs one relaxed atomic load, and
// its arguments are neither evaluated nor formatted. A message that is already
// a runtime string is logged as ZLOG_INFO(target, "{}", text).
//
// Logging never throws and never writes to standard output. The functions
// below are the same facade without macros (their arguments are evaluated).
#include <atomic>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

namespace zelto::log {

// From most to least severe. The numbers order the levels; 0 means "off".
enum class Level : int { Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

// Targets with a fixed meaning for the log files; other code logs under its own
// module path, e.g. "sdk_core::zelto::ws_connector".
namespace targets {
inline constexpr std::string_view kClient = "client";  // also written to the client file
inline constexpr std::string_view kNotify = "notify";  // written only to the notify file
}  // namespace targets

namespace detail {
// The most verbose level that is written; 0 while nothing is installed.
inline std::atomic<int> max_level{0};
void report_format_failure(std::string_view target) noexcept;

// Holds on this thread's lines, for work that may be done again: while a hold
// is open the thread's lines are kept back with the times they were logged.
// end_hold(mark, true) of the outermost hold writes them, in order; false
// drops those logged since its begin_hold (which returned `mark`).
std::size_t begin_hold() noexcept;
void end_hold(std::size_t mark, bool write) noexcept;
}  // namespace detail

inline bool enabled(Level level) noexcept {
  return static_cast<int>(level) <= detail::max_level.load(std::memory_order_relaxed);
}

// Hands an already formatted message to the installed outputs (after the level
// check). Safe from any thread. The line is written by the log's writer thread,
// in the order of the calls; write() waits only when the writer is far behind.
void write(Level level, std::string_view target, std::string_view message) noexcept;

// The same for a message that `make` gives when the writer thread writes the
// record (the line keeps the time of this call and its place in the order).
// For messages that cost more to make than what they show costs to copy.
void write_later(Level level, std::string_view target,
                 std::function<std::string()> make) noexcept;

// The same for a message the writer makes from a text copied now: `head`
// followed by make(input). No closure is kept, only the text (the notify
// lines re-write each pushed frame's body this way).
using MakeFromText = std::string (*)(std::string_view input);
void write_later(Level level, std::string_view target, std::string_view head,
                 std::string_view input, MakeFromText make) noexcept;

// Returns once every record handed over before the call is in its file (the
// operating system has it). Called where a caller may read the files next:
// at logout, when an SDK core ends, and at process exit.
void flush() noexcept;

template <class... Args>
void log(Level level, std::string_view target, fmt::format_string<Args...> format,
         Args&&... args) noexcept {
  if (!enabled(level)) return;
  try {
    fmt::memory_buffer buf;
    fmt::format_to(std::back_inserter(buf), format, std::forward<Args>(args)...);
    write(level, target, std::string_view(buf.data(), buf.size()));
  } catch (...) {
    detail::report_format_failure(target);
  }
}

// `log` with the formatting done on the writer thread: the arguments are
// copied (or moved) now and formatted there (see write_later).
template <class... Args>
void log_later(Level level, std::string_view target,
               fmt::format_string<const std::decay_t<Args>&...> format, Args&&... args) noexcept {
  if (!enabled(level)) return;
  try {
    auto values = std::make_tuple(std::decay_t<Args>(std::forward<Args>(args))...);
    write_later(level, target, [format, values = std::move(values)] {
      return std::apply([&](const auto&... v) { return fmt::format(format, v...); }, values);
    });
  } catch (...) {
    detail::report_format_failure(target);
  }
}

}  // namespace zelto::log

#define ZLOG_AT(level, target, ...)                                  \
  do {                                                               \
    if (::zelto::log::enabled(level)) {                              \
      ::zelto::log::log(level, target, __VA_ARGS__);                 \
    }                                                                \
  } while (false)

// The same, formatted on the log's writer thread (log_later).
#define ZLOG_INFO_LATER(target, ...)                                      \
  do {                                                                    \
    if (::zelto::log::enabled(::zelto::log::Level::Info)) {               \
      ::zelto::log::log_later(::zelto::log::Level::Info, target, __VA_ARGS__); \
    }                                                                     \
  } while (false)

#define ZLOG_ERROR(target, ...) ZLOG_AT(::zelto::log::Level::Error, target, __VA_ARGS__)
#define ZLOG_WARN(target, ...) ZLOG_AT(::zelto::log::Level::Warn, target, __VA_ARGS__)
#define ZLOG_INFO(target, ...) ZLOG_AT(::zelto::log::Level::Info, target, __VA_ARGS__)
#define ZLOG_DEBUG(target, ...) ZLOG_AT(::zelto::log::Level::Debug, target, __VA_ARGS__)
#define ZLOG_TRACE(target, ...) ZLOG_AT(::zelto::log::Level::Trace, target, __VA_ARGS__)
