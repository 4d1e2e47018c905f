#pragma once
// Logging set-up: three daily files under "./log", chosen by target.
//
//   program.log.YYYYMMDD  every target except "notify"; each line is the Base64
//                         text of "[date-time LEVEL target] message"
//   client.log.YYYYMMDD   target "client";  "[date-time LEVEL] message"
//   notify.log.YYYYMMDD   target "notify";  "[date-time LEVEL] message"
//
// The date in a file name is the local date of the record; each output
// switches to a new file at the first record after local midnight. Every line
// is written with one write() and reaches the operating system before the
// logging call returns. Set-up succeeds once per process; later attempts are
// refused and the first configuration keeps writing.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "core/base/errors.h"

namespace zelto::log {

// Sets up logging under "./log" (created with its parents; the directory
// itself 0700 and the files 0600, for they hold personal ids, accounts and
// orders). `verbosity` chooses the level: 0 Info, 1 or 2 Debug (what CoreSDK
// passes), 3 and more Trace. Errors: the I/O error of creating the directory
// (nothing installed; the first such error of the process is also written to
// standard error as a warning), or a refusal because logging is already set up.
base::Result<void> setup_logging(std::uint64_t verbosity);

// ---- for tests and the set-up's own use ----------------------------------

// A moment and the local UTC offset in effect at that moment.
struct LocalTime {
  std::chrono::system_clock::time_point utc;
  std::int32_t offset_seconds = 0;  // east of UTC positive (UTC+8 is 28800)
};
using Clock = std::function<LocalTime()>;

// The machine's clock and time zone (localtime_r).
LocalTime system_local_time();

// "2024-05-01 09:30:15.123456700 +08:00": the fraction is left out when zero,
// else written with 3, 6 or 9 digits (whole milliseconds, whole microseconds,
// otherwise nanoseconds); the offset has ":SS" only when it has seconds.
std::string format_date_time(const LocalTime& t);
// The local date as "%Y%m%d".
std::string format_file_date(const LocalTime& t);

// setup_logging with the directory and the clock given.
base::Result<void> setup_logging_with(const std::filesystem::path& dir, Clock clock,
                                           std::uint64_t verbosity);

// Test only: forgets the installed configuration (closing its files) so the
// next set-up is accepted. Nothing may log concurrently.
void reset_logging_for_tests();

}  // namespace zelto::log
