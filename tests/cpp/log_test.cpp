#include <unistd.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/log/log.h"
#include "core/log/setup.h"
#include "core/base/base64.h"
#include "tests/cpp/program_log.h"

namespace fs = std::filesystem;
using namespace std::chrono;

// Counts how often a value is formatted, to prove dropped records are never formatted.
struct Counted {
  static inline std::atomic<int> formatted{0};
};
template <>
struct fmt::formatter<Counted> : fmt::formatter<std::string_view> {
  auto format(const Counted&, fmt::format_context& ctx) const {
    ++Counted::formatted;
    return fmt::formatter<std::string_view>::format("counted", ctx);
  }
};

namespace zelto {
namespace {

// ---- Base64 ----------------------------------------------------------------

TEST(Base64, EncodesTheStandardAlphabetWithPadding) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},
      {"foo", "Zm9v"},    {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xfb\xff\xbf", 3), "+/+/"},  // the two last alphabet characters
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(base::base64_encode(plain), encoded) << plain;
    EXPECT_EQ(base::base64_decode(encoded), plain) << encoded;
  }
  // Long input: one unbroken line.
  const std::string long_text = base::base64_encode(std::string(100, 'a'));
  EXPECT_EQ(long_text.size(), 136u);
  EXPECT_EQ(long_text.find_first_of("\r\n"), std::string::npos);
}

TEST(Base64, RoundTripsEveryByteValue) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  for (std::size_t len = 0; len <= all.size(); len += 37) {
    const std::string part = all.substr(0, len);
    EXPECT_EQ(base::base64_decode(base::base64_encode(part)), part);
  }
}

TEST(Base64, DecodingRefusesAnythingButCanonicalStandardText) {
  for (std::string_view bad : {"Zg", "Zg=", "Z===", "====", "Zh==", "Zm9=", "Zm9v\n", "Zm 9",
                               "Zm9v-_==", "=Zm9", "Zg==Zg==", "Zm8=Zm9v",
                               // what a lenient decoder would trim or read as zero bits
                               "  Zg", "Zm9v    ", "Zm9v\r\n\r\n", "Zm=v", "Zm9v\x80Zg="}) {
    EXPECT_EQ(base::base64_decode(bad), std::nullopt) << bad;
  }
}

// ---- date-time texts ----------------------------------------------------------

log::LocalTime local(int y, unsigned mo, unsigned d, int h, int mi, int s, long long nanos,
                     std::int32_t offset) {
  const auto midnight = sys_days(year_month_day(year(y), month(mo), day(d)));
  const auto local_tp = midnight + hours(h) + minutes(mi) + seconds(s) + nanoseconds(nanos);
  return {time_point_cast<system_clock::duration>(local_tp - seconds(offset)), offset};
}

TEST(LogDateTime, FractionAndOffsetRules) {
  struct Case {
    long long nanos;
    std::int32_t offset;
    std::string text;
  };
  const Case cases[] = {
      {0, 28800, "2024-05-01 09:30:15 +08:00"},
      {123000000, 28800, "2024-05-01 09:30:15.123 +08:00"},
      {5000000, 28800, "2024-05-01 09:30:15.005 +08:00"},
      {123456000, 28800, "2024-05-01 09:30:15.123456 +08:00"},
      {1000, 28800, "2024-05-01 09:30:15.000001 +08:00"},
      {123456700, 28800, "2024-05-01 09:30:15.123456700 +08:00"},
      {1, 28800, "2024-05-01 09:30:15.000000001 +08:00"},
      {0, 0, "2024-05-01 09:30:15 +00:00"},
      {0, -18000, "2024-05-01 09:30:15 -05:00"},
      {0, 19800, "2024-05-01 09:30:15 +05:30"},
      {0, -34200, "2024-05-01 09:30:15 -09:30"},
      {0, 1172, "2024-05-01 09:30:15 +00:19:32"},
      {0, -3723, "2024-05-01 09:30:15 -01:02:03"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(log::format_date_time(local(2024, 5, 1, 9, 30, 15, c.nanos, c.offset)), c.text);
  }
}

TEST(LogDateTime, LocalDateFollowsTheOffset) {
  // 2024-04-30 23:30 UTC is already 1 May at UTC+8, still 30 April at UTC-5.
  const auto utc = sys_days(2024y / April / 30) + 23h + 30min;
  EXPECT_EQ(log::format_file_date({utc, 28800}), "20240501");
  EXPECT_EQ(log::format_date_time({utc, 28800}), "2024-05-01 07:30:00 +08:00");
  EXPECT_EQ(log::format_file_date({utc, -18000}), "20240430");
  EXPECT_EQ(log::format_file_date(local(2024, 12, 31, 23, 59, 59, 999999999, 0)), "20241231");
}

// ---- the installed outputs -------------------------------------------------------

// Both readers first wait until the records logged so far are written.
std::vector<std::string> lines_of(const fs::path& file) {
  log::flush();
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::string content_of(const fs::path& file) {
  log::flush();
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A log directory in a fresh temporary folder and a clock the test sets.
class LogFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    log::reset_logging_for_tests();
    char tmpl[] = "/tmp/zelto_log_test.XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    dir_ = root_ / "log";
    set_now(local(2024, 5, 1, 9, 30, 15, 123456700, 28800));
  }
  void TearDown() override {
    log::reset_logging_for_tests();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  void set_now(log::LocalTime t) {
    std::lock_guard<std::mutex> lock(clock_->mutex);
    clock_->now = t;
  }
  log::Clock clock() const {
    return [state = clock_] {
      std::lock_guard<std::mutex> lock(state->mutex);
      return state->now;
    };
  }
  void install(std::uint64_t verbosity = 2) {
    auto r = log::setup_logging_with(dir_, clock(), verbosity);
    ASSERT_TRUE(r.has_value()) << r.error().display();
  }

  fs::path program(std::string_view date = "20240501") const {
    return dir_ / ("program.log." + std::string(date));
  }
  fs::path client(std::string_view date = "20240501") const {
    return dir_ / ("client.log." + std::string(date));
  }
  fs::path notify(std::string_view date = "20240501") const {
    return dir_ / ("notify.log." + std::string(date));
  }

  // The program file's lines, decoded.
  std::vector<std::string> program_lines(std::string_view date = "20240501") const {
    return testing::decoded_log_lines(program(date));
  }

  struct ClockState {
    std::mutex mutex;
    log::LocalTime now;
  };
  std::shared_ptr<ClockState> clock_ = std::make_shared<ClockState>();
  fs::path root_;
  fs::path dir_;
};

TEST_F(LogFiles, ClientRecordInBothFormats) {
  install();
  ZLOG_INFO("client", "abc");
  EXPECT_EQ(content_of(client()), "[2024-05-01 09:30:15.123456700 +08:00 INFO] abc\n");
  const auto raw = content_of(program());
  EXPECT_EQ(raw, base::base64_encode("[2024-05-01 09:30:15.123456700 +08:00 INFO client] abc") +
                     "\n");
  EXPECT_EQ(program_lines(),
            std::vector<std::string>{"[2024-05-01 09:30:15.123456700 +08:00 INFO client] abc"});
  EXPECT_EQ(content_of(notify()), "");
}

// A line formatted on the writer thread keeps the time it was logged at and
// its place between the others, and shows the values as they were then.
TEST_F(LogFiles, ALineFormattedLaterKeepsItsTimeOrderAndValues) {
  install();
  std::string value = "first";
  ZLOG_INFO("client", "a");
  ZLOG_INFO_LATER("client", "b {} {}", value, 7);
  value = "changed";
  set_now(local(2024, 5, 1, 9, 30, 16, 0, 28800));
  ZLOG_INFO("client", "c");
  EXPECT_EQ(lines_of(client()), (std::vector<std::string>{
                                    "[2024-05-01 09:30:15.123456700 +08:00 INFO] a",
                                    "[2024-05-01 09:30:15.123456700 +08:00 INFO] b first 7",
                                    "[2024-05-01 09:30:16 +08:00 INFO] c",
                                }));
}

// The text form: the head, then what the writer makes of the text given; a
// make that throws loses that line only.
TEST_F(LogFiles, ALineMadeLaterFromATextKeepsItsPlace) {
  install();
  ZLOG_INFO("client", "a");
  log::write_later(log::Level::Info, "client", "head:", "abc",
                   [](std::string_view t) { return std::string(t.rbegin(), t.rend()); });
  log::write_later(log::Level::Info, "client", "lost:", "x",
                   [](std::string_view) -> std::string { throw std::runtime_error("x"); });
  ZLOG_INFO("client", "c");
  EXPECT_EQ(lines_of(client()), (std::vector<std::string>{
                                    "[2024-05-01 09:30:15.123456700 +08:00 INFO] a",
                                    "[2024-05-01 09:30:15.123456700 +08:00 INFO] head:cba",
                                    "[2024-05-01 09:30:15.123456700 +08:00 INFO] c",
                                }));
}

TEST_F(LogFiles, SetUpCreatesTheThreeFilesOfTheDay) {
  install();
  EXPECT_TRUE(fs::is_regular_file(program()));
  EXPECT_TRUE(fs::is_regular_file(client()));
  EXPECT_TRUE(fs::is_regular_file(notify()));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);
}

TEST_F(LogFiles, RecordsAreRoutedByExactTarget) {
  install();
  struct Case {
    std::string target;
    bool in_program, in_client, in_notify;
  };
  const Case cases[] = {
      {"sdk_core::zelto::ws_connector", true, false, false},
      {"client", true, true, false},
      {"notify", false, false, true},
      {"Client", true, false, false},
      {"notify ", true, false, false},
      {"clients", true, false, false},
      {"", true, false, false},
  };
  for (const auto& c : cases) {
    ZLOG_DEBUG(c.target, "to {}", c.target);
  }
  const auto prog = program_lines();
  const auto cli = lines_of(client());
  const auto note = lines_of(notify());
  std::size_t p = 0, cl = 0, n = 0;
  for (const auto& c : cases) {
    const std::string msg = "to " + c.target;
    if (c.in_program) {
      ASSERT_LT(p, prog.size());
      EXPECT_EQ(prog[p++], "[2024-05-01 09:30:15.123456700 +08:00 DEBUG " + c.target + "] " + msg);
    }
    if (c.in_client) {
      ASSERT_LT(cl, cli.size());
      EXPECT_EQ(cli[cl++], "[2024-05-01 09:30:15.123456700 +08:00 DEBUG] " + msg);
    }
    if (c.in_notify) {
      ASSERT_LT(n, note.size());
      EXPECT_EQ(note[n++], "[2024-05-01 09:30:15.123456700 +08:00 DEBUG] " + msg);
    }
  }
  EXPECT_EQ(p, prog.size());
  EXPECT_EQ(cl, cli.size());
  EXPECT_EQ(n, note.size());
}

TEST_F(LogFiles, LevelNamesAndTraceDroppedUnformatted) {
  install(2);
  set_now(local(2024, 5, 1, 9, 30, 15, 0, 28800));
  Counted::formatted = 0;
  int evaluated = 0;
  auto side_effect = [&] { return ++evaluated; };
  ZLOG_TRACE("client", "t {} {}", Counted{}, side_effect());
  log::log(log::Level::Trace, "client", "t {}", Counted{});
  log::write(log::Level::Trace, "client", "t");
  EXPECT_EQ(Counted::formatted, 0);
  EXPECT_EQ(evaluated, 0);
  EXPECT_FALSE(log::enabled(log::Level::Trace));
  EXPECT_TRUE(log::enabled(log::Level::Debug));

  ZLOG_ERROR("client", "e");
  ZLOG_WARN("client", "w");
  ZLOG_INFO("client", "i {}", Counted{});
  ZLOG_DEBUG("client", "d");
  EXPECT_EQ(Counted::formatted, 1);
  EXPECT_EQ(lines_of(client()), (std::vector<std::string>{
                                    "[2024-05-01 09:30:15 +08:00 ERROR] e",
                                    "[2024-05-01 09:30:15 +08:00 WARN] w",
                                    "[2024-05-01 09:30:15 +08:00 INFO] i counted",
                                    "[2024-05-01 09:30:15 +08:00 DEBUG] d",
                                }));
  EXPECT_EQ(program_lines().size(), 4u);
}

TEST_F(LogFiles, RecordsBeforeSetUpGoNowhere) {
  Counted::formatted = 0;
  EXPECT_FALSE(log::enabled(log::Level::Error));
  ZLOG_ERROR("client", "early {}", Counted{});
  log::write(log::Level::Error, "notify", "early");
  EXPECT_EQ(Counted::formatted, 0);
  install();
  EXPECT_EQ(content_of(client()), "");
  EXPECT_EQ(content_of(notify()), "");
  EXPECT_EQ(content_of(program()), "");
}

TEST_F(LogFiles, MultiLineMessageIsOneProgramLine) {
  install();
  ZLOG_INFO("client", "first\nsecond");
  EXPECT_EQ(lines_of(client()), (std::vector<std::string>{
                                    "[2024-05-01 09:30:15.123456700 +08:00 INFO] first",
                                    "second",
                                }));
  EXPECT_EQ(lines_of(program()).size(), 1u);
  EXPECT_EQ(program_lines()[0], "[2024-05-01 09:30:15.123456700 +08:00 INFO client] first\nsecond");
}

TEST_F(LogFiles, EachOutputSwitchesFileAtLocalMidnight) {
  set_now(local(2024, 5, 1, 23, 59, 59, 900000000, 28800));
  install();
  ZLOG_INFO("client", "before");
  ZLOG_INFO("notify", "before");
  set_now(local(2024, 5, 2, 0, 0, 0, 100000000, 28800));
  ZLOG_INFO("client", "after");
  ZLOG_INFO("notify", "after");

  EXPECT_EQ(lines_of(client("20240501")),
            std::vector<std::string>{"[2024-05-01 23:59:59.900 +08:00 INFO] before"});
  EXPECT_EQ(lines_of(client("20240502")),
            std::vector<std::string>{"[2024-05-02 00:00:00.100 +08:00 INFO] after"});
  EXPECT_EQ(lines_of(notify("20240501")),
            std::vector<std::string>{"[2024-05-01 23:59:59.900 +08:00 INFO] before"});
  EXPECT_EQ(lines_of(notify("20240502")),
            std::vector<std::string>{"[2024-05-02 00:00:00.100 +08:00 INFO] after"});
  EXPECT_EQ(program_lines("20240501"),
            std::vector<std::string>{"[2024-05-01 23:59:59.900 +08:00 INFO client] before"});
  EXPECT_EQ(program_lines("20240502"),
            std::vector<std::string>{"[2024-05-02 00:00:00.100 +08:00 INFO client] after"});
}

TEST_F(LogFiles, MidnightIsLocalNotUtc) {
  // 16:00 UTC is midnight at UTC+8: the file changes there, not at 00:00 UTC.
  set_now({sys_days(2024y / May / 1) + 15h + 59min + 59s, 28800});
  install();
  ZLOG_INFO("client", "a");
  set_now({sys_days(2024y / May / 1) + 16h, 28800});
  ZLOG_INFO("client", "b");
  EXPECT_EQ(lines_of(client("20240501")).size(), 1u);
  EXPECT_EQ(lines_of(client("20240502")),
            std::vector<std::string>{"[2024-05-02 00:00:00 +08:00 INFO] b"});
}

TEST_F(LogFiles, ExistingFilesAreAppendedTo) {
  fs::create_directories(dir_);
  std::ofstream(client(), std::ios::binary) << "old line\n";
  install();
  ZLOG_INFO("client", "new");
  EXPECT_EQ(content_of(client()), "old line\n[2024-05-01 09:30:15.123456700 +08:00 INFO] new\n");
}

TEST_F(LogFiles, MissingParentsAreCreated) {
  dir_ = root_ / "a" / "b" / "log";
  install();
  ZLOG_INFO("notify", "n");
  EXPECT_EQ(lines_of(notify()).size(), 1u);
}

TEST_F(LogFiles, LogDirectoryThatIsAFileFailsWithNothingInstalled) {
  std::ofstream(dir_) << "not a directory";
  auto r = log::setup_logging_with(dir_, clock(), 2);
  ASSERT_FALSE(r.has_value());
  ASSERT_NE(r.error().get<base::ServiceError>(), nullptr);
  EXPECT_EQ(r.error().get<base::ServiceError>()->kind, base::ServiceError::Kind::Io);
  EXPECT_FALSE(log::enabled(log::Level::Error));
  ZLOG_ERROR("client", "lost");
  EXPECT_EQ(content_of(dir_), "not a directory");

  // A later set-up that can create its directory is accepted.
  dir_ = root_ / "log2";
  install();
  ZLOG_INFO("client", "kept");
  EXPECT_EQ(lines_of(client()).size(), 1u);
}

// The files hold personal ids, accounts and orders: only their owner reads them.
TEST_F(LogFiles, TheLogDirectoryAndItsFilesAreOwnerOnly) {
  const mode_t old_mask = ::umask(022);
  dir_ = root_ / "parent" / "log";
  install();
  ::umask(old_mask);
  ZLOG_INFO("client", "c");
  EXPECT_EQ(fs::status(dir_).permissions(), fs::perms::owner_all);
  for (const auto& file : {program(), client(), notify()}) {
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write)
        << file;
  }
}

TEST_F(LogFiles, ADirectoryThatCannotBeMadeWarnsOnceOnStandardError) {
  std::ofstream(dir_) << "not a directory";
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(log::setup_logging_with(dir_, clock(), 2).has_value());
  EXPECT_FALSE(log::setup_logging_with(dir_ / "below", clock(), 2).has_value());
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "zelto log: cannot create the log directory " + dir_.string() +
                     ": Not a directory; no log files are written\n");
}

TEST_F(LogFiles, SecondSetUpIsRefusedAndTheFirstKeepsWriting) {
  install();
  const fs::path first = dir_;
  const fs::path second = root_ / "other" / "log";
  auto r = log::setup_logging_with(second, clock(), 2);
  ASSERT_FALSE(r.has_value());
  EXPECT_FALSE(r.error().display().empty());
  EXPECT_TRUE(fs::is_directory(second));  // the directory is still made
  EXPECT_TRUE(fs::is_empty(second));
  ZLOG_INFO("client", "still here");
  EXPECT_EQ(lines_of(first / "client.log.20240501"),
            std::vector<std::string>{"[2024-05-01 09:30:15.123456700 +08:00 INFO] still here"});
}

TEST_F(LogFiles, UnopenableFileLosesTheRecordReportsItAndRetries) {
  install();
  // A directory where tomorrow's client file would be: opening it fails.
  fs::create_directories(client("20240502"));
  set_now(local(2024, 5, 2, 8, 0, 0, 0, 28800));
  ::testing::internal::CaptureStderr();
  ZLOG_INFO("client", "lost");
  log::flush();  // the failure is reported by the writer
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("client.log.20240502"), std::string::npos) << err;
  EXPECT_EQ(program_lines("20240502").size(), 1u);  // the other output is unaffected

  fs::remove(client("20240502"));
  ZLOG_INFO("client", "kept");
  EXPECT_EQ(lines_of(client("20240502")),
            std::vector<std::string>{"[2024-05-02 08:00:00 +08:00 INFO] kept"});
  EXPECT_EQ(program_lines("20240502").size(), 2u);
}

TEST_F(LogFiles, NothingReachesStandardOutput) {
  ::testing::internal::CaptureStdout();
  ZLOG_ERROR("client", "before set-up");
  install();
  ZLOG_ERROR("client", "e");
  ZLOG_INFO("notify", "n");
  ZLOG_DEBUG("sdk_core::zelto::ws_connector", "d");
  auto again = log::setup_logging_with(dir_, clock(), 2);
  EXPECT_FALSE(again.has_value());
  fs::create_directories(notify("20240502"));
  set_now(local(2024, 5, 2, 8, 0, 0, 0, 28800));
  ::testing::internal::CaptureStderr();
  ZLOG_INFO("notify", "fails to open");
  log::flush();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(LogFiles, ConcurrentRecordsStayWholeLines) {
  install();
  constexpr int kThreads = 8;
  constexpr int kPerThread = 200;
  const std::string filler(300, 'x');
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &filler] {
      for (int i = 0; i < kPerThread; ++i) ZLOG_INFO("client", "{}-{} {}", t, i, filler);
    });
  }
  for (auto& th : threads) th.join();
  const std::string prefix = "[2024-05-01 09:30:15.123456700 +08:00 INFO] ";
  std::set<std::string> seen;
  for (const auto& line : lines_of(client())) {
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    ASSERT_EQ(line.substr(line.size() - filler.size()), filler);
    seen.insert(line.substr(prefix.size(), line.size() - prefix.size() - filler.size() - 1));
  }
  EXPECT_EQ(seen.size(), std::size_t{kThreads * kPerThread});
  const auto prog = program_lines();
  EXPECT_EQ(prog.size(), std::size_t{kThreads * kPerThread});
}

// More records than the writer's queue holds, from several threads at once: the
// producers wait for room, nothing is dropped, and each thread's lines keep
// their order.
TEST_F(LogFiles, AFullQueueLosesNothingAndKeepsEachThreadsOrder) {
  install();
  constexpr int kThreads = 4;
  constexpr int kPerThread = 40'000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kPerThread; ++i) ZLOG_INFO("notify", "{} {}", t, i);
    });
  }
  for (auto& th : threads) th.join();
  const std::string prefix = "[2024-05-01 09:30:15.123456700 +08:00 INFO] ";
  std::vector<int> next(kThreads, 0);
  std::size_t count = 0;
  for (const auto& line : lines_of(notify())) {
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    std::istringstream fields(line.substr(prefix.size()));
    int t = -1, i = -1;
    fields >> t >> i;
    ASSERT_TRUE(t >= 0 && t < kThreads) << line;
    ASSERT_EQ(i, next[t]) << line;
    ++next[t];
    ++count;
  }
  EXPECT_EQ(count, std::size_t{kThreads * kPerThread});
}

// The real entry point: "./log" in the current directory, today's local date.
TEST_F(LogFiles, SetupLoggingWritesUnderTheCurrentDirectory) {
  const fs::path cwd = fs::current_path();
  fs::current_path(root_);
  auto r = log::setup_logging(2);
  ZLOG_INFO("client", "real clock");
  fs::current_path(cwd);
  ASSERT_TRUE(r.has_value()) << r.error().display();

  const std::string today = log::format_file_date(log::system_local_time());
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(root_ / "log")) names.insert(e.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"program.log." + today, "client.log." + today,
                                          "notify.log." + today}));
  const auto line = lines_of(root_ / "log" / ("client.log." + today));
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(line[0].substr(line[0].size() - 17), " INFO] real clock");
}

}  // namespace
}  // namespace zelto
