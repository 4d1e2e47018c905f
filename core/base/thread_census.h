#pragma once
// A count of the core's detached threads (read loops, incoming-message
// threads, event listeners), so the exit of the process can wait for them to
// end before static objects and library state are torn down.
//
//   base::ThreadMark mark;  // in the starting thread, before std::thread
//   std::thread([mark = std::move(mark), ...] { ... }).detach();
//
// The thread counts from the mark's construction until the mark is destroyed
// with the thread's callable, when the thread's body has returned.
#include <chrono>
#include <cstddef>

namespace zelto::base {

class ThreadMark {
 public:
  ThreadMark();
  ThreadMark(ThreadMark&& other) noexcept : active_(other.active_) { other.active_ = false; }
  ThreadMark(const ThreadMark&) = delete;
  ThreadMark& operator=(const ThreadMark&) = delete;
  ThreadMark& operator=(ThreadMark&&) = delete;
  ~ThreadMark();

 private:
  bool active_ = true;
};

// The number of marked threads that have not ended.
std::size_t live_core_threads();

// Waits until no marked thread is left, at most `limit`; true when none is left.
bool wait_for_core_threads(std::chrono::milliseconds limit);

}  // namespace zelto::base
