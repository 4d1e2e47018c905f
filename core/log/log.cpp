#include "core/log/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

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

std::string_view level_name(Level level) {
  switch (level) {
    case Level::Error: return "ERROR";
    case Level::Warn: return "WARN";
    case Level::Info: return "INFO";
    case Level::Debug: return "DEBUG";
    case Level::Trace: return "TRACE";
  }
  return "TRACE";
}

// One record on its way to the files: its level, the moment it was logged and
// its target followed by its message in one text.
struct Record {
  Level level;
  LocalTime time;
  std::size_t target_size;
  std::string text;
  std::function<std::string()> later{};  // the message, when made by the writer
  // Or the message's end made by the writer from the text after input_at.
  MakeFromText make_from = nullptr;
  std::size_t input_at = 0;

  std::string_view target() const { return std::string_view(text).substr(0, target_size); }
  std::string_view message() const { return std::string_view(text).substr(target_size); }
};

// format_date_time's text, its date and time of day made once a second: the
// writer stamps every line.
class StampCache {
 public:
  void append(const LocalTime& t, std::string& out) {
    const auto utc = time_point_cast<nanoseconds>(t.utc);
    const auto second = floor<seconds>(utc);
    if (second != second_ || t.offset_seconds != offset_) {
      const std::string whole = format_date_time(LocalTime{second, t.offset_seconds});
      const std::size_t zone = whole.rfind(' ');  // " +08:00" follows the time of day
      head_ = whole.substr(0, zone);
      zone_ = whole.substr(zone);
      second_ = second;
      offset_ = t.offset_seconds;
    }
    out += head_;
    const long long nanos = (utc - second).count();
    if (nanos != 0) {
      char digits[16];
      if (nanos % 1'000'000 == 0) {
        out.append(digits, fmt::format_to(digits, ".{:03}", nanos / 1'000'000));
      } else if (nanos % 1'000 == 0) {
        out.append(digits, fmt::format_to(digits, ".{:06}", nanos / 1'000));
      } else {
        out.append(digits, fmt::format_to(digits, ".{:09}", nanos));
      }
    }
    out += zone_;
  }

 private:
  time_point<system_clock, seconds> second_{seconds::min()};
  std::int32_t offset_ = 0;
  std::string head_, zone_;
};

// Which targets an output takes.
enum class Accepts { AllButNotify, Client, Notify };

// One daily file output: filters by target, formats its line and keeps the
// file of the current local date open. Lines are gathered and appended with
// one write() per batch of the writer thread; a line never spans two writes.
// Only the writer thread (or, after it has stopped, one caller at a time)
// uses an output.
class DailyFileSink {
 public:
  DailyFileSink(fs::path dir, std::string prefix, Accepts accepts, bool base64,
                std::shared_ptr<const Clock> clock)
      : dir_(std::move(dir)),
        prefix_(std::move(prefix)),
        accepts_(accepts),
        base64_(base64),
        clock_(std::move(clock)) {}

  ~DailyFileSink() { close_file(); }

  // Opens today's file at installation; a failure is retried with the next record.
  void open_now() { open_for((*clock_)()); }

  // Formats `record` into the pending text (when this output takes its target).
  // `date` is the record's local date as in the file names.
  void append(const Record& record, const std::string& date) {
    const std::string_view target = record.target();
    if (!accepts(target)) return;
    if (fd_ < 0 || date != date_) {
      write_pending();
      if (!open_for(record.time)) return;  // this record is lost for this output
    }
    const std::string_view message = record.message();
    text_.clear();
    text_.push_back('[');
    stamps_.append(record.time, text_);
    text_.push_back(' ');
    text_ += level_name(record.level);
    if (base64_) {
      text_.push_back(' ');
      text_ += target;
    }
    text_ += "] ";
    text_ += message;
    if (base64_) {
      pending_ += base::base64_encode(text_);
    } else {
      pending_ += text_;
    }
    pending_.push_back('\n');
  }

  // Appends the pending lines to the open file.
  void write_pending() {
    if (pending_.empty()) return;
    if (fd_ >= 0 && !write_all(fd_, pending_)) {
      report(fmt::format("cannot write {}: {}", path_.string(), std::strerror(errno)));
      close_file();  // the next record opens the file again
    }
    pending_.clear();
    if (pending_.capacity() > kKeptCapacity) pending_.shrink_to_fit();
  }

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
  static constexpr std::size_t kKeptCapacity = 1 << 20;

  const std::shared_ptr<const Clock> clock_;
  int fd_ = -1;
  std::string date_;
  fs::path path_;
  StampCache stamps_;
  std::string text_;     // one record's line before encoding
  std::string pending_;  // lines not yet written
};

// The installed configuration: the outputs and the thread that writes to
// them. Records are queued in the order they are logged; when the queue is
// full the logging thread waits (nothing is dropped). Formatting, Base64 and
// write() happen on the writer thread, which takes every queued record at
// once and writes each output's lines with one write(). A record that finds
// the writer asleep wakes it, and the writer gathers what follows for up to
// kGatherTime (or kGatherCount records, or until someone flushes) before it
// writes; it sleeps only after kLingerRounds rounds with nothing logged, so a
// busy logger does not wake it at all.
// After stop() (at process exit) each caller writes its own records, so lines
// logged by threads still running at exit reach the files too.
class Writer {
 public:
  // A burst of pushes fills any queue once the writer is the slowest stage
  // (two lines a push): the bound keeps memory flat, the producers then wait.
  static constexpr std::size_t kCapacity = 1 << 12;
  static constexpr std::size_t kGatherCount = 1024;
  static constexpr auto kGatherTime = std::chrono::milliseconds(1);
  // After a batch the writer goes on gathering for this many kGatherTime
  // rounds before it sleeps, so a logger that logs at least that often (an
  // order's lines, a stream of pushes) never pays for waking it.
  static constexpr int kLingerRounds = 20;

  Writer(std::vector<std::unique_ptr<DailyFileSink>> outputs, std::shared_ptr<const Clock> clock)
      : outputs_(std::move(outputs)), clock_(std::move(clock)) {
    thread_ = std::thread([this] { run(); });
  }

  ~Writer() { stop(); }

  // The message is `message` followed by `rest`.
  Record make_record(Level level, std::string_view target, std::string_view message,
                     std::string_view rest = {}) const {
    Record record{level, (*clock_)(), target.size(), {}};
    record.text.reserve(target.size() + message.size() + rest.size());
    record.text.append(target);
    record.text.append(message);
    record.text.append(rest);
    return record;
  }

  void emit(Record record) {
    std::unique_lock lock(mutex_);
    // While the writer stops, records wait for it and are then written here.
    not_full_.wait(lock, [&] { return stopped_ || (!stopping_ && queue_.size() < kCapacity); });
    if (stopped_) {
      write_batch(&record, 1);
      return;
    }
    queue_.push_back(std::move(record));
    ++queued_;
    bool wake = false;
    if (state_ == State::Asleep) {
      state_ = State::Gathering;
      wake = true;
    } else if (state_ == State::Gathering && queue_.size() == kGatherCount) {
      wake = true;
    }
    lock.unlock();
    if (wake) work_.notify_one();
  }

  // Returns once every record queued before the call is written.
  void flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = queued_;
    if (written_ >= target || stopped_) return;
    ++flushing_;
    work_.notify_one();
    drained_.wait(lock, [&] { return written_ >= target || stopped_; });
    --flushing_;
  }

  // Writes what is queued and ends the writer thread; from then on each
  // record is written on its caller's thread.
  void stop() {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      stopping_ = true;
    }
    work_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

 private:
  enum class State { Asleep, Gathering, Writing };

  void run() {
    std::deque<Record> batch;
    std::unique_lock lock(mutex_);
    const auto gathered = [&] {
      return queue_.size() >= kGatherCount || flushing_ > 0 || stopping_;
    };
    int idle_rounds = 0;
    for (;;) {
      if (queue_.empty()) {
        if (stopping_) break;
        if (idle_rounds < kLingerRounds) {
          // Gathering on a timer: a record logged now is written within
          // kGatherTime and its thread does not have to wake this one.
          state_ = State::Gathering;
          work_.wait_for(lock, kGatherTime, gathered);
          if (queue_.empty()) {
            ++idle_rounds;
            continue;
          }
        } else {
          state_ = State::Asleep;
          work_.wait(lock, [&] { return !queue_.empty() || stopping_; });
          if (queue_.empty()) break;
          state_ = State::Gathering;
          work_.wait_for(lock, kGatherTime, gathered);
        }
      } else if (!gathered()) {
        // Lines are waiting, fewer than a batch: gathering on the timer makes
        // each write() carry many of them where a steady stream would
        // otherwise be written a few lines at a time.
        state_ = State::Gathering;
        work_.wait_for(lock, kGatherTime, gathered);
      }
      idle_rounds = 0;
      state_ = State::Writing;
      batch.swap(queue_);
      lock.unlock();
      not_full_.notify_all();
      for (Record& record : batch) write_one(record);
      for (auto& output : outputs_) output->write_pending();
      const std::uint64_t done = batch.size();
      batch.clear();
      lock.lock();
      written_ += done;
      if (flushing_ > 0) drained_.notify_all();
    }
    stopped_ = true;
    drained_.notify_all();
    not_full_.notify_all();
  }

  void write_one(Record& record) {
    if (record.later) {
      try {
        record.text += record.later();
      } catch (...) {
        detail::report_format_failure(record.target());
        return;
      }
      record.later = nullptr;
    } else if (record.make_from != nullptr) {
      try {
        std::string made = record.make_from(std::string_view(record.text).substr(record.input_at));
        record.text.resize(record.input_at);
        record.text += made;
      } catch (...) {
        detail::report_format_failure(record.target());
        return;
      }
      record.make_from = nullptr;
    }
    const auto local_day =
        floor<days>(record.time.utc + seconds(record.time.offset_seconds)).time_since_epoch();
    if (last_date_.empty() || local_day != last_day_) {
      last_day_ = local_day;
      last_date_ = format_file_date(record.time);
    }
    for (auto& output : outputs_) output->append(record, last_date_);
  }

  // After the thread has stopped; the caller holds mutex_.
  void write_batch(Record* records, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) write_one(records[i]);
    for (auto& output : outputs_) output->write_pending();
  }

  const std::vector<std::unique_ptr<DailyFileSink>> outputs_;
  const std::shared_ptr<const Clock> clock_;
  std::mutex mutex_;
  std::condition_variable work_;      // the writer waits for records
  std::condition_variable not_full_;  // producers wait for room (or for the stop)
  std::condition_variable drained_;   // flush() waits for the writer
  std::deque<Record> queue_;
  std::uint64_t queued_ = 0;
  std::uint64_t written_ = 0;
  int flushing_ = 0;
  State state_ = State::Writing;
  bool stopping_ = false;
  bool stopped_ = false;
  days last_day_{};  // the local day whose file date last_date_ is
  std::string last_date_;
  std::thread thread_;
};

// The lines of this thread kept back by its open holds.
struct HeldLines {
  int depth = 0;
  std::vector<Record> lines;
};
thread_local HeldLines t_held;

// A record joins this thread's held lines while a hold is open, else the
// writer's queue.
void hand_over(Writer& writer, Record record) {
  if (t_held.depth > 0) {
    t_held.lines.push_back(std::move(record));
  } else {
    writer.emit(std::move(record));
  }
}

std::mutex g_install_mutex;
// A log directory that cannot be made is reported once.
std::atomic<bool> g_directory_warned{false};
// Set once and kept for the life of the process (threads may log until exit).
std::atomic<Writer*> g_installed{nullptr};

// At process exit the queued lines are written and later lines are written by
// their callers (the writer is never destroyed: threads may log until exit).
void stop_at_exit() {
  if (Writer* writer = g_installed.load(std::memory_order_acquire)) writer->stop();
}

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
  Writer* writer = g_installed.load(std::memory_order_acquire);
  if (writer == nullptr) return;
  try {
    hand_over(*writer, writer->make_record(level, target, message));
  } catch (...) {
    report("a record could not be written");
  }
}

void write_later(Level level, std::string_view target,
                 std::function<std::string()> make) noexcept {
  if (!enabled(level)) return;
  Writer* writer = g_installed.load(std::memory_order_acquire);
  if (writer == nullptr) return;
  try {
    Record record = writer->make_record(level, target, {});
    record.later = std::move(make);
    hand_over(*writer, std::move(record));
  } catch (...) {
    report("a record could not be written");
  }
}

void write_later(Level level, std::string_view target, std::string_view head,
                 std::string_view input, MakeFromText make) noexcept {
  if (!enabled(level)) return;
  Writer* writer = g_installed.load(std::memory_order_acquire);
  if (writer == nullptr) return;
  try {
    Record record = writer->make_record(level, target, head, input);
    record.make_from = make;
    record.input_at = target.size() + head.size();
    hand_over(*writer, std::move(record));
  } catch (...) {
    report("a record could not be written");
  }
}

std::size_t detail::begin_hold() noexcept {
  ++t_held.depth;
  return t_held.lines.size();
}

void detail::end_hold(std::size_t mark, bool write) noexcept {
  --t_held.depth;
  if (!write) {
    auto& lines = t_held.lines;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(std::min(mark, lines.size())),
                lines.end());
  }
  if (t_held.depth > 0 || t_held.lines.empty()) return;
  std::vector<Record> lines = std::move(t_held.lines);
  t_held.lines.clear();
  Writer* writer = g_installed.load(std::memory_order_acquire);
  if (writer == nullptr) return;
  try {
    for (Record& record : lines) writer->emit(std::move(record));
  } catch (...) {
    report("a record could not be written");
  }
}

LocalTime system_local_time() {
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  // localtime_r takes a process-wide lock: each thread looks the offset of a
  // second up once (an offset changes only between seconds).
  thread_local std::time_t last_second = -1;
  thread_local std::int32_t last_offset = 0;
  if (t != last_second) {
    std::tm tm{};
    if (::localtime_r(&t, &tm) == nullptr) return {now, 0};
    last_offset = static_cast<std::int32_t>(tm.tm_gmtoff);
    last_second = t;
  }
  return {now, last_offset};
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
  std::vector<std::unique_ptr<DailyFileSink>> outputs;
  outputs.push_back(
      std::make_unique<DailyFileSink>(dir, "program.log.", Accepts::AllButNotify, true, shared_clock));
  outputs.push_back(
      std::make_unique<DailyFileSink>(dir, "client.log.", Accepts::Client, false, shared_clock));
  outputs.push_back(
      std::make_unique<DailyFileSink>(dir, "notify.log.", Accepts::Notify, false, shared_clock));
  for (auto& output : outputs) output->open_now();
  auto* writer = new Writer(std::move(outputs), shared_clock);
  g_installed.store(writer, std::memory_order_release);
  static const bool exit_hook = std::atexit(stop_at_exit) == 0;
  (void)exit_hook;
  detail::max_level.store(level_for(verbosity), std::memory_order_relaxed);
  return {};
}

base::Result<void> setup_logging(std::uint64_t verbosity) {
  return setup_logging_with("./log", system_local_time, verbosity);
}

void flush() noexcept {
  if (Writer* writer = g_installed.load(std::memory_order_acquire)) writer->flush();
}

void reset_logging_for_tests() {
  std::lock_guard<std::mutex> lock(g_install_mutex);
  g_directory_warned.store(false);
  detail::max_level.store(0, std::memory_order_relaxed);
  delete g_installed.exchange(nullptr, std::memory_order_acq_rel);
}

}  // namespace zelto::log
