#pragma once
// Channels between threads: a mutex + condition-variable queue with counted
// senders and one receiver. A receive wakes the moment an item arrives or the
// last sender goes away; a send fails once the receiver is gone. Capacity 0
// means unbounded; a bounded channel blocks its senders while full (and,
// once full, until half of it is free again).
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>

namespace zelto::base {

namespace detail {
template <class T>
struct ChannelState {
  explicit ChannelState(std::size_t cap) : capacity(cap) {}
  std::mutex mutex;
  std::condition_variable readable;
  std::condition_variable writable;
  std::deque<T> items;
  std::size_t capacity;  // 0: unbounded
  std::size_t senders = 1;
  bool receiver_alive = true;

  // Marks the receiving side gone and takes the queued items out; the caller
  // drops them after the lock is released, so an item's destructor may use
  // channels itself.
  std::deque<T> close_receiving() {
    std::deque<T> dropped;
    std::lock_guard lock(mutex);
    receiver_alive = false;
    dropped.swap(items);
    return dropped;
  }
};
}  // namespace detail

enum class RecvStatus { Item, Timeout, Disconnected };

template <class T>
class Sender {
 public:
  Sender() = default;
  explicit Sender(std::shared_ptr<detail::ChannelState<T>> s) : state_(std::move(s)) {}
  Sender(const Sender& o) : state_(o.state_) {
    if (state_) {
      std::lock_guard lock(state_->mutex);
      ++state_->senders;
    }
  }
  Sender(Sender&& o) noexcept = default;
  Sender& operator=(Sender o) noexcept {
    std::swap(state_, o.state_);
    return *this;
  }
  ~Sender() { reset(); }

  // Drops this sender; the receiver sees Disconnected once no sender is left.
  void reset() {
    if (!state_) return;
    {
      std::lock_guard lock(state_->mutex);
      --state_->senders;
    }
    state_->readable.notify_all();
    state_.reset();
  }

  // False when the receiver is gone (the item is dropped) or this sender is empty.
  bool send(T item) const {
    if (!state_) return false;
    std::unique_lock lock(state_->mutex);
    if (state_->capacity != 0) {
      state_->writable.wait(lock, [&] {
        return !state_->receiver_alive || state_->items.size() < state_->capacity;
      });
    }
    if (!state_->receiver_alive) return false;
    state_->items.push_back(std::move(item));
    lock.unlock();
    state_->readable.notify_one();
    return true;
  }

  // Like send, but fails at once instead of blocking on a full channel.
  bool try_send(T item) const {
    if (!state_) return false;
    std::unique_lock lock(state_->mutex);
    if (!state_->receiver_alive) return false;
    if (state_->capacity != 0 && state_->items.size() >= state_->capacity) return false;
    state_->items.push_back(std::move(item));
    lock.unlock();
    state_->readable.notify_one();
    return true;
  }

  explicit operator bool() const { return static_cast<bool>(state_); }

 private:
  std::shared_ptr<detail::ChannelState<T>> state_;
};

template <class T>
class Receiver;

// Closes a channel's receiving side from any thread while the Receiver stays
// with the thread that receives: a receive waiting there returns Disconnected
// at once, and so does every later one; sends fail from then on and queued
// items are dropped (outside the lock).
template <class T>
class ReceiverCloser {
 public:
  ReceiverCloser() = default;
  void close() const {
    if (!state_) return;
    const std::deque<T> dropped = state_->close_receiving();
    state_->readable.notify_all();
    state_->writable.notify_all();
  }

 private:
  friend class Receiver<T>;
  explicit ReceiverCloser(std::shared_ptr<detail::ChannelState<T>> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::ChannelState<T>> state_;
};

template <class T>
class Receiver {
 public:
  Receiver() = default;
  explicit Receiver(std::shared_ptr<detail::ChannelState<T>> s) : state_(std::move(s)) {}
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  Receiver(Receiver&&) noexcept = default;
  Receiver& operator=(Receiver&& o) noexcept {
    close();
    state_ = std::move(o.state_);
    return *this;
  }
  ~Receiver() { close(); }

  // Blocks until an item arrives; nullopt once every sender is gone and the queue is empty.
  std::optional<T> recv() {
    std::optional<T> out;
    wait_until(std::nullopt, out);
    return out;
  }

  // Waits at most `timeout` (a very long timeout saturates instead of overflowing).
  RecvStatus recv_for(std::chrono::nanoseconds timeout, std::optional<T>& out) {
    using Clock = std::chrono::steady_clock;
    const auto now = Clock::now();
    if (timeout <= std::chrono::nanoseconds::zero()) return wait_until(now, out);
    const auto room = Clock::time_point::max() - now;
    if (timeout >= room) return wait_until(std::nullopt, out);
    return wait_until(now + std::chrono::duration_cast<Clock::duration>(timeout), out);
  }

  // Takes an item if one is queued; never waits.
  RecvStatus try_recv(std::optional<T>& out) { return wait_until(NoWait{}, out); }

  // A handle that closes this receiving side from another thread (see
  // ReceiverCloser); empty for an empty receiver.
  ReceiverCloser<T> closer() const { return ReceiverCloser<T>(state_); }

  // Refuses further sends; items still queued are dropped (outside the lock,
  // so an item's destructor may use channels itself).
  void close() {
    if (!state_) return;
    const std::deque<T> dropped = state_->close_receiving();
    state_->writable.notify_all();
    state_.reset();
  }

  explicit operator bool() const { return static_cast<bool>(state_); }

 private:
  struct NoWait {};
  using Deadline =
      std::variant<std::nullopt_t, NoWait, std::chrono::steady_clock::time_point>;

  // nullopt: wait without limit; NoWait: look once; a time point: wait until then.
  RecvStatus wait_until(Deadline deadline, std::optional<T>& out) {
    out.reset();
    if (!state_) return RecvStatus::Disconnected;
    std::unique_lock lock(state_->mutex);
    auto ready = [&] {
      return !state_->items.empty() || state_->senders == 0 || !state_->receiver_alive;
    };
    if (std::holds_alternative<std::nullopt_t>(deadline)) {
      state_->readable.wait(lock, ready);
    } else if (std::holds_alternative<NoWait>(deadline)) {
      if (!ready()) return RecvStatus::Timeout;
    } else if (!state_->readable.wait_until(
                   lock, std::get<std::chrono::steady_clock::time_point>(deadline), ready)) {
      return RecvStatus::Timeout;
    }
    if (state_->items.empty() || !state_->receiver_alive) return RecvStatus::Disconnected;
    out.emplace(std::move(state_->items.front()));
    state_->items.pop_front();
    // A sender blocked on a full channel is woken once half of it is free,
    // not for every item taken, so a fast sender wakes once per half-channel.
    const bool room = state_->items.size() <= state_->capacity / 2;
    lock.unlock();
    if (room) state_->writable.notify_one();
    return RecvStatus::Item;
  }

  std::shared_ptr<detail::ChannelState<T>> state_;
};

// capacity 0: unbounded.
template <class T>
std::pair<Sender<T>, Receiver<T>> make_channel(std::size_t capacity = 0) {
  auto state = std::make_shared<detail::ChannelState<T>>(capacity);
  return {Sender<T>(state), Receiver<T>(state)};
}

}  // namespace zelto::base
