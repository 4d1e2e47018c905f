#pragma once
// The process-wide view of the connection layer's threads: every thread it
// starts (a connection's I/O thread, its incoming-message thread, an event
// listener) holds a ThreadTicket for its whole run, and every live
// connection and event listener is registered as something that can be
// stopped. stop_all_connections() is what an exit hook calls so that no
// thread of ours still runs (or logs) while the process tears down.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace zelto::connector {

// Counts one running thread from construction to destruction. Create it
// before starting the thread and move it in, so the thread is counted from
// the start; the thread drops it as its very last step.
class ThreadTicket {
 public:
  ThreadTicket();
  ~ThreadTicket();
  ThreadTicket(ThreadTicket&& other) noexcept : counted_(other.counted_) {
    other.counted_ = false;
  }
  ThreadTicket(const ThreadTicket&) = delete;
  ThreadTicket& operator=(const ThreadTicket&) = delete;
  ThreadTicket& operator=(ThreadTicket&&) = delete;

 private:
  bool counted_ = true;
};

// Registers `stop` for as long as `owner` lives; stop_all_connections calls
// it (with no lock of ours held) while the owner is alive. `stop` must
// itself hold the owner only weakly. Something registered while
// stop_all_connections runs is stopped at once.
void register_stoppable(std::weak_ptr<const void> owner, std::function<void()> stop);

// Stops every registered connection (closing handshake, its calls end with
// ConnectionClosed) and event listener, then waits at most `limit` until no
// connection-layer thread runs. True when none runs. Takes no SDK lock, so it
// may run while other threads are inside calls. Safe from any thread but the
// connection layer's own.
bool stop_all_connections(std::chrono::milliseconds limit = std::chrono::seconds(10));

// Waits at most `limit` until no connection-layer thread runs; true when none does.
bool wait_for_connection_threads(std::chrono::milliseconds limit);

// How many connection-layer threads run now.
std::size_t running_connection_threads();

}  // namespace zelto::connector
