#pragma once
// Delivery of SDK events to the Python callables a script registers on CoreSDK.
//
// CallbackSlots: the seven optional callables (one per SDK event kind) behind a
// mutex, and the name each slot is reported by (its setter's). The mutex is
// only ever taken with the interpreter lock held and only for a pointer swap
// or a reference increment, so it never waits on anything; a callable is
// always called, and released, outside it.
//
// CallbackThread: one thread per CoreSDK. It blocks on the SDK event channel
// without the interpreter lock; for each event it takes the lock, calls the
// slot's callable with the event's two arguments and releases the lock again.
// A callable that raises (SystemExit and KeyboardInterrupt included; a slot
// holding something not callable, or a callable taking other arguments,
// raises TypeError) costs only that delivery: its exception goes to
// sys.unraisablehook with the callable as the object (stderr shows the
// traceback by default), and one Error line under "zelto_kiv::callback" says
// "callback of <slot name> failed: <exception type>: <text>".
// The thread ends when it is stopped (CoreSDK destruction wakes it at once) or
// when the channel is closed, and releases its references to the callables
// with the interpreter lock held.
//
// The exit hook: registered with the `atexit` module when the first callback
// thread starts. Before the interpreter finalizes it stops every callback
// thread, runs the exit actions (each stops a live connection), joins the
// callback threads and waits (bounded) for the core's threads to end, so no
// thread of ours touches Python, or library state torn down at process exit,
// afterwards. Callback threads asked for after that are not started.
#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "binding/py/errors.h"
#include "binding/py/python.h"
#include "binding/py/ref.h"
#include "core/session/events.h"
#include "core/base/channel.h"

namespace zelto::binding {

inline constexpr std::string_view kCallbackTarget = "zelto_kiv::callback";

// The name of each slot in error reports, in slot order.
using SlotNames = std::array<std::string_view, session::kCallbackSlots>;

class CallbackSlots {
 public:
  explicit CallbackSlots(SlotNames names) : names_(names) {}
  CallbackSlots(const CallbackSlots&) = delete;
  CallbackSlots& operator=(const CallbackSlots&) = delete;
  // Interpreter lock held: releases the stored callables.
  ~CallbackSlots();

  // Interpreter lock held. None empties the slot; any other object is stored
  // as it is (callable or not). The previous object is released after the
  // mutex is let go.
  void set(std::size_t slot, PyObject* callable);
  // Interpreter lock held. A new reference to the slot's object, or empty.
  py::Ref get(std::size_t slot) const;
  std::string_view name(std::size_t slot) const {
    return slot < names_.size() ? names_[slot] : std::string_view("an unknown slot");
  }

 private:
  const SlotNames names_;
  mutable std::mutex mutex_;
  std::array<PyObject*, session::kCallbackSlots> slots_{};
};

// The callback thread's view of its event channel.
class EventSource {
 public:
  virtual ~EventSource() = default;
  // Interpreter lock not held. Waits for the next event; false once the
  // channel is closed (every sender gone) or interrupted.
  virtual bool receive() = 0;
  // Interpreter lock held or not. Takes the next event if one is already
  // queued; never waits.
  virtual bool try_receive() { return false; }
  // The slot of the received event.
  virtual std::size_t slot() const = 0;
  // Interpreter lock held. The two positional arguments for the received event
  // (its record is moved into the new object); false with a Python error set.
  virtual bool arguments(py::Ref& first, py::Ref& second) = 0;
  // Drops what is left of the received event.
  virtual void reset() = 0;
  // Any thread: ends a receive in progress and every later one.
  virtual void interrupt() = 0;
};

// An EventSource over a channel of BasicSdkEvent. `ToPy` turns each record
// type into a new Python object (interpreter lock held; null with an error
// set): PyObject* operator()(R&& record) for every record type of the event.
template <class Event, class ToPy>
class ChannelEventSource final : public EventSource {
 public:
  explicit ChannelEventSource(base::Receiver<Event> rx, ToPy to_py = {})
      : rx_(std::move(rx)), closer_(rx_.closer()), to_py_(std::move(to_py)) {}

  bool receive() override {
    current_ = rx_.recv();
    return current_.has_value();
  }
  bool try_receive() override {
    return rx_.try_recv(current_) == base::RecvStatus::Item;
  }
  std::size_t slot() const override { return current_ ? current_->slot() : 0; }
  bool arguments(py::Ref& first, py::Ref& second) override {
    if (!current_) {
      PyErr_SetString(PyExc_SystemError, "no event to deliver");
      return false;
    }
    return std::visit([&](auto& v) { return make(v, first, second); }, current_->value());
  }
  void reset() override { current_.reset(); }
  void interrupt() override { closer_.close(); }

 private:
  template <class R>
  bool make(session::RecordEvent<R>& e, py::Ref& first, py::Ref& second) {
    if (e.text) {
      first = py::Ref::steal(py::text_object(*e.text));
      if (!first) return false;
    } else {
      first = py::Ref::borrow(Py_None);
    }
    second = py::Ref::steal(to_py_(std::move(e.record)));
    return static_cast<bool>(second);
  }
  bool make(session::EventKind& e, py::Ref& first, py::Ref& second) {
    first = py::Ref::steal(py::text_object(e.code_text()));
    if (!first) return false;
    second = py::Ref::steal(py::text_object(e.display()));
    return static_cast<bool>(second);
  }

  base::Receiver<Event> rx_;
  base::ReceiverCloser<Event> closer_;
  ToPy to_py_;
  std::optional<Event> current_;
};

// The handle CoreSDK keeps: stopping it (or destroying it) sets the thread's
// stop flag and wakes it at once; nothing waits for the thread here. An empty
// handle (no thread was started) does nothing.
class CallbackThread {
 public:
  struct Worker;

  CallbackThread() = default;
  CallbackThread(CallbackThread&&) noexcept = default;
  CallbackThread& operator=(CallbackThread&& o) noexcept {
    stop();
    worker_ = std::move(o.worker_);
    return *this;
  }
  ~CallbackThread() { stop(); }

  // Interpreter lock held. Starts the thread that delivers the source's events
  // to the slots, and registers the exit hook on first use. Once the exit hook
  // has run no thread is started and the handle is empty. Fails (Python error
  // set) only when the exit hook cannot be registered or the thread cannot be
  // started.
  static std::optional<CallbackThread> start(std::shared_ptr<CallbackSlots> slots,
                                             std::unique_ptr<EventSource> source);

  void stop() noexcept;
  bool started() const { return static_cast<bool>(worker_); }

 private:
  explicit CallbackThread(std::shared_ptr<Worker> w) : worker_(std::move(w)) {}
  std::shared_ptr<Worker> worker_;
};

// An action of the exit hook, run without the interpreter lock after the
// callback threads were told to stop and before they are joined; it must not
// touch Python. The action is removed when the registration is destroyed.
class ExitAction {
 public:
  ExitAction() = default;
  ExitAction(ExitAction&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
  ExitAction& operator=(ExitAction&& o) noexcept {
    reset();
    id_ = std::exchange(o.id_, 0);
    return *this;
  }
  ~ExitAction() { reset(); }
  void reset() noexcept;
  // False for an empty registration (none was made, or it was reset).
  explicit operator bool() const { return id_ != 0; }

  // Any thread. After the exit hook has run the action is not kept (there is
  // nothing left to stop it for) and the registration is empty.
  static ExitAction add(std::function<void()> action);

 private:
  explicit ExitAction(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

// Interpreter lock held. The exit hook itself (also what the `atexit`
// registration calls): stops and joins every callback thread and runs the exit
// actions; callback threads asked for later are not started.
void run_exit_hook();

// A stretch of SDK work without the interpreter lock (GilRelease): called
// right after the lock is released and right before it is taken back.
//
// Once the exit hook has run, the interpreter finalizes (or is about to) and
// the process then tears down library state, so no thread may still be at
// work in the SDK, and a thread other than the finalizing one that takes the
// lock back is ended by the interpreter with a forced unwind, which cannot
// pass our frames (the process would abort). So, after the exit hook, a
// Python thread (other than the one that ran the hook, and other than a
// callback thread, which the hook joins) that begins such work, or ends it,
// is parked for good instead: it holds no lock of ours and the process ends
// around it. The exit hook waits (bounded) for the work that began before it
// to end; with the connections stopped, it ends at once.
void sdk_work_begins() noexcept;
void sdk_work_ends() noexcept;
// Whether this thread is parked as its SDK work ends (the exit has begun and
// it is neither the exit's thread nor a callback thread).
bool sdk_work_parks() noexcept;

// The number of callback threads that have not ended yet (for tests).
std::size_t live_callback_threads();

}  // namespace zelto::binding
