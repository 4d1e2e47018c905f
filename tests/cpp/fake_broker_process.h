#pragma once
// The fake broker (tools/fake_broker) as a subprocess for C++ tests: started
// with the test interpreter (test_python()), it prints one JSON line with its
// port and CA, then answers one JSON line per JSON-line command on its stdin.
// FakeBrokerTest is the fixture of the suites that talk to it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/cpp/test_python.h"

namespace zelto::testing {

class FakeBroker {
 public:
  static constexpr std::chrono::seconds kStartWait{30};

  // Starts the broker with `scenario`; null, with the reason and the broker's
  // stderr in `why`, when it does not start.
  static std::unique_ptr<FakeBroker> start(std::string& why, const std::string& scenario = {}) {
    const std::string tools = std::string(ZELTO_SOURCE_DIR) + "/tools";
    if (!std::filesystem::exists(tools + "/fake_broker")) {
      why = "the fake broker (tools/fake_broker) is not in this checkout";
      return nullptr;
    }
    // stderr goes to an unlinked file: read back when the start fails or a
    // test fails, and never a pipe that could fill up and stall the broker.
    char err_name[] = "/tmp/zelto-broker-err-XXXXXX";
    const int err = mkostemp(err_name, O_CLOEXEC);
    if (err < 0) {
      why = "cannot make a file for the broker's stderr";
      return nullptr;
    }
    unlink(err_name);
    int to_child[2], from_child[2];
    if (pipe2(to_child, O_CLOEXEC) != 0) {
      close(err);
      why = "pipe failed";
      return nullptr;
    }
    if (pipe2(from_child, O_CLOEXEC) != 0) {
      close(to_child[0]);
      close(to_child[1]);
      close(err);
      why = "pipe failed";
      return nullptr;
    }
    std::vector<std::string> args = {test_python(), "-m", "fake_broker"};
    if (!scenario.empty()) {
      args.push_back("--scenario");
      args.push_back(scenario);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string exec_failed = "cannot run " + args[0] + "\n";
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(to_child[0], 0);
      dup2(from_child[1], 1);
      dup2(err, 2);
      setenv("PYTHONPATH", tools.c_str(), 1);
      execv(argv[0], argv.data());
      [[maybe_unused]] const ssize_t told = write(2, exec_failed.data(), exec_failed.size());
      _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    if (pid < 0) {
      close(to_child[1]);
      close(from_child[0]);
      close(err);
      why = "fork failed";
      return nullptr;
    }
    std::unique_ptr<FakeBroker> broker(new FakeBroker(pid, to_child[1], from_child[0], err));
    bool ended = false;
    auto hello = broker->read_json(kStartWait, &ended);
    if (!hello || !hello->contains("port") || !hello->contains("ca")) {
      why = "the fake broker did not start (" + args[0] + " -m fake_broker" +
            (scenario.empty() ? "" : " --scenario " + scenario) + "): ";
      if (!ended) {
        why += hello ? "its first line has no port and CA: " + hello->dump()
                     : "no port line within " + std::to_string(kStartWait.count()) + " s";
        broker->stop(std::chrono::milliseconds(0), SIGKILL);
      } else {
        why += broker->stop(std::chrono::seconds(5), SIGKILL);
      }
      const std::string err_text = broker->stderr_text();
      why += err_text.empty() ? "; its stderr is empty" : "; its stderr:\n" + err_text;
      return nullptr;
    }
    broker->hello_ = *hello;
    return broker;
  }

  ~FakeBroker() {
    close(in_);  // EOF ends the broker
    stop(std::chrono::seconds(1), SIGTERM);
    close(out_);
    close(err_);
  }

  int port() const { return hello_.at("port").get<int>(); }
  std::optional<int> plain_port() const {
    if (!hello_.contains("plain_port")) return std::nullopt;
    return hello_.at("plain_port").get<int>();
  }
  std::string ca() const { return hello_.at("ca").get<std::string>(); }
  std::string url() const { return hello_.at("url").get<std::string>(); }
  const nlohmann::json& hello() const { return hello_; }

  // Sends one command and returns its answer ({"error": ...} when it gave none).
  nlohmann::json command(const nlohmann::json& cmd) {
    if (!write_all(cmd.dump() + "\n")) return {{"error", "broker stdin closed"}};
    auto answer = read_json(std::chrono::seconds(30));
    if (!answer) return {{"error", "no answer from the broker"}};
    return *answer;
  }

  // What the broker wrote to stderr so far (its last 8000 bytes).
  std::string stderr_text() const {
    constexpr off_t kMost = 8000;
    const off_t size = lseek(err_, 0, SEEK_END);
    if (size <= 0) return {};
    const off_t from = size > kMost ? size - kMost : 0;
    std::string text(static_cast<std::size_t>(size - from), '\0');
    const ssize_t n = pread(err_, text.data(), text.size(), from);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return text;
  }

 private:
  FakeBroker(pid_t pid, int in, int out, int err) : pid_(pid), in_(in), out_(out), err_(err) {}

  // Waits up to `grace` for the broker to end, then sends it `sig` and waits
  // on; says how it ended. SIGTERM lets it remove its files first.
  std::string stop(std::chrono::milliseconds grace, int sig) {
    if (reaped_) return "it has ended";
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + grace;
    pid_t got;
    while ((got = waitpid(pid_, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::string how;
    if (got == 0) {
      kill(pid_, sig);
      got = waitpid(pid_, &status, 0);
      how = "it did not end and was stopped";
    } else if (got == pid_ && WIFEXITED(status)) {
      how = "it exited with status " + std::to_string(WEXITSTATUS(status));
    } else if (got == pid_ && WIFSIGNALED(status)) {
      how = "it was ended by signal " + std::to_string(WTERMSIG(status));
    } else {
      how = "it could not be waited for";
    }
    reaped_ = true;
    return how;
  }

  // Writes all of `text` to the broker's stdin. A broker that has gone gives
  // EPIPE; its SIGPIPE is held back for the write and taken, so it does not
  // end the test process.
  bool write_all(const std::string& text) {
    sigset_t pipe_only, before;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_only, &before);
    std::size_t done = 0;
    bool broken = false;
    while (done < text.size()) {
      const ssize_t n = write(in_, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        broken = errno == EPIPE;
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    if (broken) {
      const timespec none{0, 0};
      sigtimedwait(&pipe_only, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return done == text.size();
  }

  // The next JSON object line; nullopt at the timeout or at the end of the
  // output (then `ended` is set).
  std::optional<nlohmann::json> read_json(std::chrono::milliseconds timeout,
                                          bool* ended = nullptr) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      const auto nl = pending_.find('\n');
      if (nl != std::string::npos) {
        std::string line = pending_.substr(0, nl);
        pending_.erase(0, nl + 1);
        auto value = nlohmann::json::parse(line, nullptr, false);
        if (value.is_discarded() || !value.is_object()) continue;  // not a protocol line
        return value;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd p{out_, POLLIN, 0};
      const int ready = poll(&p, 1, static_cast<int>(left.count()));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return std::nullopt;
      char buf[65536];
      const ssize_t n = read(out_, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (ended) *ended = true;
        return std::nullopt;
      }
      pending_.append(buf, static_cast<std::size_t>(n));
    }
  }

  pid_t pid_;
  int in_;
  int out_;
  int err_;
  bool reaped_ = false;
  std::string pending_;
  nlohmann::json hello_;
};

// A test with the fake broker of one scenario running, started before the test
// body. A broker that does not start fails the test there, with the reason and
// the broker's stderr, so the body never runs without one.
class FakeBrokerTest : public ::testing::Test {
 protected:
  explicit FakeBrokerTest(std::string scenario) : scenario_(std::move(scenario)) {}

  void SetUp() override { ASSERT_TRUE(start_broker()); }

  // A failed test shows what the broker wrote to stderr.
  void TearDown() override {
    if (HasFailure() && broker_) {
      const std::string text = broker_->stderr_text();
      if (!text.empty()) std::cerr << "fake broker stderr:\n" << text << "\n";
    }
  }

  // Starts a fresh broker in place of the one before; its CA becomes the one
  // trusted through SSL_CERT_FILE.
  [[nodiscard]] ::testing::AssertionResult start_broker() {
    broker_.reset();
    std::string why;
    broker_ = FakeBroker::start(why, scenario_);
    if (!broker_) return ::testing::AssertionFailure() << why;
    setenv("SSL_CERT_FILE", broker_->ca().c_str(), 1);
    return ::testing::AssertionSuccess();
  }

  // Sends a command the broker must answer without an error.
  nlohmann::json cmd(const nlohmann::json& c) {
    auto answer = broker_->command(c);
    EXPECT_FALSE(answer.contains("error")) << c.dump() << " -> " << answer.dump();
    return answer;
  }

  // A reply body with the status `code` (0: success, else refused).
  static nlohmann::json status_body(const std::string& oprn, int code,
                                    nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json body = {
        {"TASystem", {{"oprn", oprn}}},
        {"TAStatus",
         {{"date", "20240501"}, {"time", "093015000"}, {"code", code}, {"count", 0},
          {"cause", code == 0 ? nlohmann::json(nullptr) : nlohmann::json("refused")},
          {"erro", code == 0 ? "0" : "1"}}}};
    body.update(extra);
    return body;
  }
  static nlohmann::json ok_body(const std::string& oprn,
                                nlohmann::json extra = nlohmann::json::object()) {
    return status_body(oprn, 0, std::move(extra));
  }

  std::string scenario_;
  std::unique_ptr<FakeBroker> broker_;
};

}  // namespace zelto::testing
