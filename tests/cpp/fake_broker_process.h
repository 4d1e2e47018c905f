#pragma once
// The fake broker (tools/fake_broker) as a subprocess for C++ tests: started
// with Debian's python3, it prints one JSON line with its port and CA, then
// answers one JSON line per JSON-line command on its stdin.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zelto::testing {

class FakeBroker {
 public:
  // Starts the broker with `scenario`; null (with `why`) when it is not
  // there or does not start.
  static std::unique_ptr<FakeBroker> start(std::string& why, const std::string& scenario = {}) {
    const std::string tools = std::string(ZELTO_SOURCE_DIR) + "/tools";
    if (!std::filesystem::exists(tools + "/fake_broker")) {
      why = "the fake broker (tools/fake_broker) is not in this checkout";
      return nullptr;
    }
    int to_child[2], from_child[2];
    if (pipe2(to_child, O_CLOEXEC) != 0) return nullptr;
    if (pipe2(from_child, O_CLOEXEC) != 0) {
      close(to_child[0]);
      close(to_child[1]);
      return nullptr;
    }
    std::vector<std::string> args = {ZELTO_PYTHON, "-m", "fake_broker"};
    if (!scenario.empty()) {
      args.push_back("--scenario");
      args.push_back(scenario);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(to_child[0], 0);
      dup2(from_child[1], 1);
      setenv("PYTHONPATH", tools.c_str(), 1);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    if (pid < 0) {
      close(to_child[1]);
      close(from_child[0]);
      why = "fork failed";
      return nullptr;
    }
    std::unique_ptr<FakeBroker> broker(new FakeBroker(pid, to_child[1], from_child[0]));
    auto hello = broker->read_json(std::chrono::seconds(30));
    if (!hello || !hello->contains("port") || !hello->contains("ca")) {
      why = "the fake broker did not announce its port";
      return nullptr;
    }
    broker->hello_ = *hello;
    return broker;
  }

  ~FakeBroker() {
    close(in_);  // EOF ends the broker
    for (int i = 0; i < 50; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        close(out_);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    close(out_);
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
    const std::string line = cmd.dump() + "\n";
    std::size_t done = 0;
    while (done < line.size()) {
      const ssize_t n = write(in_, line.data() + done, line.size() - done);
      if (n <= 0) return {{"error", "broker stdin closed"}};
      done += static_cast<std::size_t>(n);
    }
    auto answer = read_json(std::chrono::seconds(30));
    if (!answer) return {{"error", "no answer from the broker"}};
    return *answer;
  }

 private:
  FakeBroker(pid_t pid, int in, int out) : pid_(pid), in_(in), out_(out) {}

  std::optional<nlohmann::json> read_json(std::chrono::seconds timeout) {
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
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
      char buf[65536];
      const ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) return std::nullopt;
      pending_.append(buf, static_cast<std::size_t>(n));
    }
  }

  pid_t pid_;
  int in_;
  int out_;
  std::string pending_;
  nlohmann::json hello_;
};

}  // namespace zelto::testing
