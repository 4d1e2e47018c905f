#pragma once
// A thread may give its long waits a check to run while they wait: such a
// wait wakes every kInterruptSlice, runs the check, and ends when it says so.
// The Python binding gives one to calls on the interpreter's main thread, so
// Ctrl-C reaches a call that waits for its reply; waits on other threads (no
// check installed) block untimed until their value, their end or their limit.
//
// Once a check has asked to stop, the thread counts as interrupted until its
// scope ends: every later wait of the same scope ends at once, and no new
// request is sent.
#include <chrono>
#include <functional>

namespace zelto::base {

inline constexpr std::chrono::milliseconds kInterruptSlice{100};

class InterruptScope {
 public:
  // `check` runs on this thread only; true asks the waits to end.
  explicit InterruptScope(std::function<bool()> check);
  ~InterruptScope();
  InterruptScope(const InterruptScope&) = delete;
  InterruptScope& operator=(const InterruptScope&) = delete;

 private:
  friend bool interrupt_check_installed();
  friend bool interrupt_requested();
  friend bool interrupted();
  std::function<bool()> check_;
  bool interrupted_ = false;
  InterruptScope* outer_;
};

// Whether this thread's waits have a check to run.
bool interrupt_check_installed();

// Runs this thread's check (none installed: false); true once it has asked
// to stop, without running it again.
bool interrupt_requested();

// Whether this thread was already asked to stop (the check is not run).
bool interrupted();

}  // namespace zelto::base
