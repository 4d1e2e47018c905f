/*
 * Pins the contract of the channel that passes items between threads: order, blocking, wake-up and
 * shutdown. A channel ends from either side, when the last Sender goes or when the receiver
 * closes, is destroyed or is closed through a ReceiverCloser. The tests put the blocking call on a
 * second thread, check with a 50 ms wait that it really blocks, then perform the one action that
 * should release it. Those on ownership use the use_count of a shared_ptr to see when queued items
 * are destroyed.
 */
#include "core/base/channel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace zelto::base {
namespace {

using namespace std::chrono_literals;

TEST(Channel, ItemsArriveInOrderAndThenDisconnected) {
  auto [tx, rx] = make_channel<int>();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(tx.send(i));
  tx.reset();
  // Items queued before the last sender went are still delivered.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rx.recv(), i);
  EXPECT_EQ(rx.recv(), std::nullopt);
  std::optional<int> out;
  EXPECT_EQ(rx.try_recv(out), RecvStatus::Disconnected);
  // The hour is a limit that must not be waited out: a drained channel without senders answers at
  // once.
  EXPECT_EQ(rx.recv_for(1h, out), RecvStatus::Disconnected);
}

TEST(Channel, BlockedReceiverWakesOnSend) {
  auto [tx, rx] = make_channel<std::string>();
  // The init-capture gives the lambda a real reference, since C++17 does not let a lambda capture
  // a structured binding directly.
  auto got = std::async(std::launch::async, [&rx = rx] { return rx.recv(); });
  // The receiver blocks without limit; only the send can end its wait.
  EXPECT_EQ(got.wait_for(50ms), std::future_status::timeout);
  ASSERT_TRUE(tx.send("frame"));
  EXPECT_EQ(got.get(), "frame");
}

TEST(Channel, BlockedReceiverWakesWhenTheLastSenderGoes) {
  auto [tx, rx] = make_channel<int>();
  Sender<int> second = tx;  // copies count as senders
  auto got = std::async(std::launch::async, [&rx = rx] {
    std::optional<int> out;
    return rx.recv_for(1h, out);
  });
  tx.reset();
  EXPECT_EQ(got.wait_for(50ms), std::future_status::timeout);  // one sender left
  second.reset();
  EXPECT_EQ(got.get(), RecvStatus::Disconnected);
}

TEST(Channel, SendersMovedOrAssignedKeepTheCountRight) {
  auto [tx, rx] = make_channel<int>();
  // The move hands over tx's place in the count, so there is still one sender. The copy makes two
  // and overwriting moved brings it back to one. Were the emptied tx still counted, the last
  // recv() below would block forever.
  Sender<int> moved = std::move(tx);
  Sender<int> copy;
  copy = moved;
  moved = Sender<int>();  // drops one
  std::optional<int> out;
  EXPECT_EQ(rx.try_recv(out), RecvStatus::Timeout);  // still connected
  ASSERT_TRUE(copy.send(7));
  copy.reset();
  EXPECT_EQ(rx.recv(), 7);
  EXPECT_EQ(rx.recv(), std::nullopt);
}

TEST(Channel, SendFailsOnceTheReceiverIsGone) {
  auto [tx, rx] = make_channel<int>();
  ASSERT_TRUE(tx.send(1));
  rx.close();
  EXPECT_FALSE(tx.send(2));
  EXPECT_FALSE(tx.try_send(3));
  EXPECT_FALSE(Sender<int>().send(4));  // an empty sender never delivers
}

TEST(Channel, DroppingTheReceiverDestroysQueuedItems) {
  auto [tx, rx] = make_channel<std::shared_ptr<int>>();
  auto item = std::make_shared<int>(1);
  ASSERT_TRUE(tx.send(item));
  // One reference is the test's own and the other sits in the queue; a count of 1 later proves
  // that the queued copy was destroyed.
  EXPECT_EQ(item.use_count(), 2);
  { auto gone = std::move(rx); }
  EXPECT_EQ(item.use_count(), 1);
}

TEST(Channel, CloserEndsAWaitingReceiveFromAnotherThread) {
  auto [tx, rx] = make_channel<std::shared_ptr<int>>();
  // Taken before the other thread starts, so closing needs no access to rx while recv() is using
  // it.
  ReceiverCloser<std::shared_ptr<int>> closer = rx.closer();
  auto got = std::async(std::launch::async, [&rx = rx] { return rx.recv(); });
  EXPECT_EQ(got.wait_for(50ms), std::future_status::timeout);
  closer.close();  // a sender is still alive: only the closer can end this wait
  EXPECT_EQ(got.get(), std::nullopt);
  // Later sends fail, queued items are dropped, and every later receive fails too.
  auto item = std::make_shared<int>(1);
  EXPECT_FALSE(tx.send(item));
  // A refused send must not keep its copy of the item.
  EXPECT_EQ(item.use_count(), 1);
  std::optional<std::shared_ptr<int>> out;
  EXPECT_EQ(rx.try_recv(out), RecvStatus::Disconnected);
  EXPECT_EQ(rx.recv_for(1h, out), RecvStatus::Disconnected);
  ReceiverCloser<int>().close();  // an empty closer does nothing
}

TEST(Channel, CloserDropsQueuedItems) {
  auto [tx, rx] = make_channel<std::shared_ptr<int>>();
  auto item = std::make_shared<int>(1);
  ASSERT_TRUE(tx.send(item));
  rx.closer().close();
  EXPECT_EQ(item.use_count(), 1);
  // The item was sent before the close, yet recv() finds nothing: closing from the receiving side
  // discards the queue, whereas losing the last sender leaves it to be read.
  EXPECT_EQ(rx.recv(), std::nullopt);
}

TEST(Channel, RecvForTimesOutWhenNothingComes) {
  auto [tx, rx] = make_channel<int>();
  std::optional<int> out;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(rx.recv_for(30ms, out), RecvStatus::Timeout);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
  // A timeout leaves the output empty.
  EXPECT_FALSE(out.has_value());
  // A zero or very long limit is taken as it is: an item already there comes at once.
  EXPECT_EQ(rx.recv_for(0ns, out), RecvStatus::Timeout);
  ASSERT_TRUE(tx.send(5));
  EXPECT_EQ(rx.recv_for(0ns, out), RecvStatus::Item);
  EXPECT_EQ(out, 5);
  ASSERT_TRUE(tx.send(6));
  // The item is queued first, so the call returns without having to wait out the huge limit.
  EXPECT_EQ(rx.recv_for(std::chrono::nanoseconds::max(), out), RecvStatus::Item);
  EXPECT_EQ(out, 6);
}

TEST(Channel, BoundedSendBlocksWhileFull) {
  // The argument is the capacity: two items fit, and a third has to wait for a receive.
  auto [tx, rx] = make_channel<int>(2);
  ASSERT_TRUE(tx.send(1));
  ASSERT_TRUE(tx.send(2));
  EXPECT_FALSE(tx.try_send(3));  // full: try_send refuses instead of waiting
  auto blocked = std::async(std::launch::async, [&tx = tx] { return tx.send(3); });
  EXPECT_EQ(blocked.wait_for(50ms), std::future_status::timeout);
  // Items leave in the order sent, so 3, whose send was waiting, comes out after 2.
  EXPECT_EQ(rx.recv(), 1);  // frees one place
  EXPECT_TRUE(blocked.get());
  EXPECT_EQ(rx.recv(), 2);
  EXPECT_EQ(rx.recv(), 3);
}

TEST(Channel, BoundedSenderBlockedWhileFullFailsWhenTheReceiverGoes) {
  auto [tx, rx] = make_channel<int>(1);
  ASSERT_TRUE(tx.send(1));
  auto blocked = std::async(std::launch::async, [&tx = tx] { return tx.send(2); });
  EXPECT_EQ(blocked.wait_for(50ms), std::future_status::timeout);
  // Closing must wake the sender too; its item has nowhere to go, so send() returns false instead
  // of blocking on.
  rx.close();
  EXPECT_FALSE(blocked.get());
}

TEST(Channel, ManySendersLoseNothing) {
  auto [tx, rx] = make_channel<int>(8);
  constexpr int kThreads = 4, kEach = 2000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Each thread owns a copy of the sender, which goes when the thread is done, so the channel
    // stays connected until the last one has finished.
    threads.emplace_back([t, s = tx] {
      // Gives each item a value of its own from 0 to 7999: thread 2 sends its item 5 as 4005.
      for (int i = 0; i < kEach; ++i) ASSERT_TRUE(s.send(t * kEach + i));
    });
  }
  // Without this the test's own sender would keep the channel connected and the receive loop below
  // would never end.
  tx.reset();
  std::vector<int> seen(kThreads * kEach, 0);
  while (auto v = rx.recv()) ++seen[*v];
  // Joining has to follow the receive loop: with room for 8 items, the senders would block on a
  // full queue and never finish.
  for (auto& th : threads) th.join();
  // A count of 0 means a lost item and 2 a duplicate.
  for (int n : seen) ASSERT_EQ(n, 1);
}

}  // namespace
}  // namespace zelto::base
