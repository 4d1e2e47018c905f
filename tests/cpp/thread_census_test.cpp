/*
 * Checks the count of live core threads around a detached thread that is held on a promise, so the
 * count can be read before it starts, while it runs and after it ends.
 */
#include "core/base/thread_census.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace zelto::base {
namespace {

using namespace std::chrono_literals;

TEST(ThreadCensus, AThreadCountsFromItsMarkUntilItsCallableIsGone) {
  ASSERT_TRUE(wait_for_core_threads(5s));
  std::promise<void> go;
  ThreadMark mark;
  EXPECT_EQ(live_core_threads(), 1u);  // counted before the thread exists
  std::thread([m = std::move(mark), f = go.get_future()]() mutable { f.wait(); }).detach();
  EXPECT_EQ(live_core_threads(), 1u);  // the moved-from mark counts nothing
  // The thread is still blocked on its future, so this wait must run out.
  EXPECT_FALSE(wait_for_core_threads(30ms));
  go.set_value();
  EXPECT_TRUE(wait_for_core_threads(5s));
  EXPECT_EQ(live_core_threads(), 0u);
}

}  // namespace
}  // namespace zelto::base
