#include "core/log/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include <spdlog/details/log_msg.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>

#include "core/log/setup.h"
#include "core/base/base64.h"

namespace zelto::log {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Writes all of `text` to `fd`, resuming after interruptions and short
// writes; false (errno set, EIO for a write of nothing) when it fails.
bool write_all(int fd, std::string_view text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Failures of the logging itself go to standard error, one write per report.
void report(std::string_view text) noexcept {
  try {
    std::string line = "zelto log: ";
    line.append(text);
    line.push_back('\n');
    (void)write_all(STDERR_FILENO, line);
  } catch (...) {
  }
}

spdlog::level::level_enum to_spdlog(Level level) {
  switch (level) {
    case Level::Error: return spdlog::level::err;
    case Level::Warn: return spdlog::level::warn;
    case Level::Info: return spdlog::level::info;
    case Level::Debug: return spdlog::level::debug;
    case Level::Trace: return spdlog::level::trace;
  }
  return spdlog::level::trace;
}

std::string_view spdlog_level_name(spdlog::level::level_enum level) {
  switch (level) {
    case spdlog::level::err:
    case spdlog::level::critical: return "ERROR";
    case spdlog::level::warn: return "WARN";
    case spdlog::level::info: return "INFO";
    case spdlog::level::debug: return "DEBUG";
    default: return "TRACE";
  }
}

// Which targets an output takes.
enum class Accepts { AllButNotify, Client, Notify };

// One daily file output: filters by target, formats its line, keeps the file
// of the current local date open and appends each line with one write().
// base_sink's mutex serialises the writes of one output.
class DailyFileSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  DailyFileSink(fs::path dir, std::string prefix, Accepts accepts, bool base64,
                std::shared_ptr<const Clock> clock)
      : dir_(std::move(dir)),
        prefix_(std::move(prefix)),
        accepts_(accepts),
        base64_(base64),
        clock_(std::move(clock)) {}

  ~DailyFileSink() override { close_file(); }

  // Opens today's file at installation; a failure is retried with the next record.
  void open_now() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_for((*clock_)());
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    const std::string_view target(msg.logger_name.data(), msg.logger_name.size());
    if (!accepts(target)) return;
    const LocalTime now = (*clock_)();
    const std::string_view message(msg.payload.data(), msg.payload.size());
    const std::string_view level = spdlog_level_name(msg.level);
    std::string text;
    text.reserve(48 + target.size() + message.size());
    text.push_back('[');
    text += format_date_time(now);
    text.push_back(' ');
    text += level;
    if (base64_) {
      text.push_back(' ');
      text += target;
    }
    text += "] ";
    text += message;
    std::string line = base64_ ? base::base64_encode(text) : std::move(text);
    line.push_back('\n');

    if (!open_for(now)) return;  // this record is lost for this output
    if (!write_all(fd_, line)) {
      report(fmt::format("cannot write {}: {}", path_.string(), std::strerror(errno)));
      close_file();  // the next record opens the file again
    }
  }

  void flush_() override {}  // every line is written through at once

 private:
  bool accepts(std::string_view target) const {
    switch (accepts_) {
      case Accepts::AllButNotify: return target != targets::kNotify;
      case Accepts::Client: return target == targets::kClient;
      case Accepts::Notify: return target == targets::kNotify;
    }
    return false;
  }

  // Makes sure the file of `now`'s local date is open.
  bool open_for(const LocalTime& now) {
    std::string date = format_file_date(now);
    if (fd_ >= 0 && date == date_) return true;
    close_file();
    path_ = dir_ / (prefix_ + date);
    // Owner only: the files hold personal ids, accounts and orders.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
      report(fmt::format("cannot open {}: {}", path_.string(), std::strerror(errno)));
      return false;
    }
    fd_ = fd;
    date_ = std::move(date);
    return true;
  }

  void close_file() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    date_.clear();
  }

  const fs::path dir_;
  const std::string prefix_;
  const Accepts accepts_;
  const bool base64_;
  const std::shared_ptr<const Clock> clock_;
  int fd_ = -1;
  std::string date_;
  fs::path path_;
};

// The installed configuration: a logger that is never registered with spdlog
// (its default logger writes to stdout and is never used). Records carry their
// target as the message's logger name, which the outputs filter on.
class TargetLogger final : public spdlog::logger {
 public:
  explicit TargetLogger(std::vector<spdlog::sink_ptr> sinks)
      : spdlog::logger("zelto", sinks.begin(), sinks.end()) {
    set_level(spdlog::level::trace);  // the facade's own level check comes first
    flush_on(spdlog::level::off);
    set_error_handler([](const std::string& text) { report(text); });
  }

  void emit(Level level, std::string_view target, std::string_view message) {
    spdlog::details::log_msg msg(spdlog::source_loc{},
                                 spdlog::string_view_t(target.data(), target.size()),
                                 to_spdlog(level),
                                 spdlog::string_view_t(message.data(), message.size()));
    sink_it_(msg);
  }
};

std::mutex g_install_mutex;
// A log directory that cannot be made is reported once.
std::atomic<bool> g_directory_warned{false};
// Set once and kept for the life of the process (threads may log until exit).
std::atomic<TargetLogger*> g_installed{nullptr};

// Makes `dir`, its parents as the process's defaults give them and the log
// directory itself owner-only (0700; the files hold personal ids, accounts and
// orders). An existing directory is used as it is; a file in its place is
// an error.
void make_log_directory(const fs::path& dir, std::error_code& ec) {
  fs::path leaf = dir.lexically_normal();
  if (!leaf.has_filename()) leaf = leaf.parent_path();  // "a/b/" names "a/b"
  if (leaf.has_parent_path()) {
    fs::create_directories(leaf.parent_path(), ec);
    if (ec) return;
  }
  if (::mkdir(leaf.c_str(), 0700) != 0 && errno != EEXIST) {
    ec = std::error_code(errno, std::generic_category());
    return;
  }
  if (!fs::is_directory(leaf, ec) && !ec) ec = std::make_error_code(std::errc::not_a_directory);
}

int level_for(std::uint64_t verbosity) {
  if (verbosity == 0) return static_cast<int>(Level::Info);
  if (verbosity <= 2) return static_cast<int>(Level::Debug);
  return static_cast<int>(Level::Trace);
}

}  // namespace

void detail::report_format_failure(std::string_view target) noexcept {
  try {
    report(fmt::format("a record for target {} could not be formatted", target));
  } catch (...) {
  }
}

void write(Level level, std::string_view target, std::string_view message) noexcept {
  if (!enabled(level)) return;
  TargetLogger* logger = g_installed.load(std::memory_order_acquire);
  if (logger == nullptr) return;
  try {
    logger->emit(level, target, message);
  } catch (...) {
    report("a record could not be written");
  }
}

LocalTime system_local_time() {
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  if (::localtime_r(&t, &tm) == nullptr) return {now, 0};
  return {now, static_cast<std::int32_t>(tm.tm_gmtoff)};
}

std::string format_date_time(const LocalTime& t) {
  const auto local = time_point_cast<nanoseconds>(t.utc) + seconds(t.offset_seconds);
  const auto day = floor<days>(local);
  const year_month_day ymd{day};
  const nanoseconds since_midnight = local - day;
  const hh_mm_ss<nanoseconds> hms{since_midnight};
  const long long nanos = hms.subseconds().count();

  fmt::memory_buffer out;
  fmt::format_to(std::back_inserter(out), "{:04}-{:02}-{:02} {:02}:{:02}:{:02}",
                 static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                 static_cast<unsigned>(ymd.day()), hms.hours().count(), hms.minutes().count(),
                 hms.seconds().count());
  if (nanos != 0) {
    if (nanos % 1'000'000 == 0) {
      fmt::format_to(std::back_inserter(out), ".{:03}", nanos / 1'000'000);
    } else if (nanos % 1'000 == 0) {
      fmt::format_to(std::back_inserter(out), ".{:06}", nanos / 1'000);
    } else {
      fmt::format_to(std::back_inserter(out), ".{:09}", nanos);
    }
  }
  const std::int32_t off = t.offset_seconds;
  const std::int64_t mag = off < 0 ? -static_cast<std::int64_t>(off) : off;
  fmt::format_to(std::back_inserter(out), " {}{:02}:{:02}", off < 0 ? '-' : '+', mag / 3600,
                 mag % 3600 / 60);
  if (mag % 60 != 0) fmt::format_to(std::back_inserter(out), ":{:02}", mag % 60);
  return fmt::to_string(out);
}

std::string format_file_date(const LocalTime& t) {
  const auto local = time_point_cast<nanoseconds>(t.utc) + seconds(t.offset_seconds);
  const year_month_day ymd{floor<days>(local)};
  return fmt::format("{:04}{:02}{:02}", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
}

base::Result<void> setup_logging_with(const fs::path& dir, Clock clock,
                                           std::uint64_t verbosity) {
  using base::Error;
  using base::ServiceError;
  std::error_code ec;
  make_log_directory(dir, ec);
  if (ec) {
    std::string text =
        fmt::format("cannot create the log directory {}: {}", dir.string(), ec.message());
    // Once per process: every CoreSDK tries again, and the SDK goes on without its files.
    if (!g_directory_warned.exchange(true)) report(text + "; no log files are written");
    return base::unexpected(Error::service(ServiceError::Kind::Io, std::move(text)));
  }

  std::lock_guard<std::mutex> lock(g_install_mutex);
  if (g_installed.load(std::memory_order_acquire) != nullptr) {
    return base::unexpected(
        Error::message("logging is already set up; the new configuration is discarded"));
  }
  auto shared_clock = std::make_shared<const Clock>(std::move(clock));
  std::vector<std::shared_ptr<DailyFileSink>> outputs{
      std::make_shared<DailyFileSink>(dir, "program.log.", Accepts::AllButNotify, true, shared_clock),
      std::make_shared<DailyFileSink>(dir, "client.log.", Accepts::Client, false, shared_clock),
      std::make_shared<DailyFileSink>(dir, "notify.log.", Accepts::Notify, false, shared_clock),
  };
  for (auto& output : outputs) output->open_now();
  auto* logger = new TargetLogger(std::vector<spdlog::sink_ptr>(outputs.begin(), outputs.end()));
  g_installed.store(logger, std::memory_order_release);
  detail::max_level.store(level_for(verbosity), std::memory_order_relaxed);
  return {};
}

base::Result<void> setup_logging(std::uint64_t verbosity) {
  return setup_logging_with("./log", system_local_time, verbosity);
}

void reset_logging_for_tests() {
  std::lock_guard<std::mutex> lock(g_install_mutex);
  g_directory_warned.store(false);
  detail::max_level.store(0, std::memory_order_relaxed);
  delete g_installed.exchange(nullptr, std::memory_order_acq_rel);
}

}  // namespace zelto::log
