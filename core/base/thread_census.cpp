#include "core/base/thread_census.h"

#include <condition_variable>
#include <mutex>

namespace zelto::base {

namespace {
struct Census {
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t live = 0;
};

// Never destroyed: marked threads may end while static objects are torn down.
Census& census() {
  static Census* c = new Census();
  return *c;
}
}  // namespace

ThreadMark::ThreadMark() {
  Census& c = census();
  std::lock_guard lock(c.mutex);
  ++c.live;
}

ThreadMark::~ThreadMark() {
  if (!active_) return;
  Census& c = census();
  {
    std::lock_guard lock(c.mutex);
    --c.live;
  }
  c.changed.notify_all();
}

std::size_t live_core_threads() {
  Census& c = census();
  std::lock_guard lock(c.mutex);
  return c.live;
}

bool wait_for_core_threads(std::chrono::milliseconds limit) {
  Census& c = census();
  std::unique_lock lock(c.mutex);
  return c.changed.wait_for(lock, limit, [&] { return c.live == 0; });
}

}  // namespace zelto::base
