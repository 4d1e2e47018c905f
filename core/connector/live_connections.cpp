#include "core/connector/live_connections.h"

#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace zelto::connector {

namespace {

struct Stoppable {
  std::weak_ptr<const void> owner;
  std::function<void()> stop;
};

struct LiveState {
  std::mutex mutex;
  std::condition_variable idle;
  std::size_t threads = 0;
  std::size_t stopping = 0;  // stop_all_connections calls under way
  std::vector<Stoppable> stoppables;
};

// Never destroyed: threads may still drop their tickets during static destruction.
LiveState& state() {
  static LiveState* s = new LiveState();
  return *s;
}

void prune(std::vector<Stoppable>& list) {
  std::erase_if(list, [](const Stoppable& s) { return s.owner.expired(); });
}

}  // namespace

ThreadTicket::ThreadTicket() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  ++s.threads;
}

ThreadTicket::~ThreadTicket() {
  if (!counted_) return;
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (--s.threads == 0) s.idle.notify_all();
}

void register_stoppable(std::weak_ptr<const void> owner, std::function<void()> stop) {
  auto& s = state();
  bool now = false;
  {
    std::lock_guard lock(s.mutex);
    prune(s.stoppables);
    now = s.stopping != 0;
    s.stoppables.push_back({std::move(owner), now ? std::function<void()>() : stop});
  }
  if (now && stop) stop();
}

bool stop_all_connections(std::chrono::milliseconds limit) {
  auto& s = state();
  std::vector<std::function<void()>> stops;
  {
    std::lock_guard lock(s.mutex);
    ++s.stopping;
    prune(s.stoppables);
    for (auto& entry : s.stoppables) {
      if (entry.stop) stops.push_back(std::move(entry.stop));
    }
    s.stoppables.clear();
  }
  for (auto& stop : stops) stop();
  const bool ended = wait_for_connection_threads(limit);
  std::lock_guard lock(s.mutex);
  --s.stopping;
  return ended;
}

bool wait_for_connection_threads(std::chrono::milliseconds limit) {
  auto& s = state();
  std::unique_lock lock(s.mutex);
  return s.idle.wait_for(lock, limit, [&] { return s.threads == 0; });
}

std::size_t running_connection_threads() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.threads;
}

}  // namespace zelto::connector
