#pragma once
// The SDK core as the Python objects share it, reference-counted by `CoreSDK`
// and by every `Stock`, `Futopt`, `Accounting` and `FutoptAccounting` it
// hands out. The core lives until the last of them is released.
//
// A method converts its arguments with the interpreter lock held, then runs
// the core operation through `with_core`, which releases the interpreter lock
// first; the core takes its own lock only to send, so no thread ever waits for
// the core while holding the interpreter lock. On the main thread Ctrl-C ends
// a call that waits for its reply (CallRelease).
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "binding/py/main_thread.h"
#include "binding/py/python.h"
#include "binding/py/type_builder.h"
#include "binding/runtime/callback_thread.h"
#include "core/base/wait_interrupt.h"
#include "core/session/sdk_core.h"

namespace zelto::binding {

struct SharedSdk {
  std::unique_ptr<session::SdkCore> core;
  // Stops the core's connection at interpreter exit (binding/runtime/callback_thread.h).
  ExitAction on_exit;
};
using SdkHandle = std::shared_ptr<SharedSdk>;

// Releases the interpreter lock for the lifetime of the object, for SDK work
// (after the exit hook, a thread may be parked at either end: see
// sdk_work_begins in binding/runtime/callback_thread.h).
class GilRelease {
 public:
  GilRelease() : state_(PyEval_SaveThread()) { sdk_work_begins(); }
  ~GilRelease() {
    sdk_work_ends();
    PyEval_RestoreThread(state_);
  }
  GilRelease(const GilRelease&) = delete;
  GilRelease& operator=(const GilRelease&) = delete;

  // Takes the interpreter lock back for f() and lets it go again.
  template <class F>
  auto relocked(F&& f) {
    PyEval_RestoreThread(state_);
    auto result = std::forward<F>(f)();
    state_ = PyEval_SaveThread();
    return result;
  }

 private:
  PyThreadState* state_;
};

// Releases the interpreter lock for a call into the SDK core. On the
// interpreter's main thread the call's reply waits also wake every
// base::kInterruptSlice to run Python's signal handlers (with the lock taken
// back for that moment): a handler that raises (Ctrl-C: KeyboardInterrupt)
// ends the wait, and its exception stays set for the method to raise. The
// abandoned call's reply, if it comes, is logged and dropped by the core.
// Other threads' waits are not woken.
class CallRelease {
 public:
  CallRelease() : main_thread_(py::on_main_thread()) {
    if (main_thread_) {
      watch_.emplace([this] { return unlocked_.relocked([] { return PyErr_CheckSignals() != 0; }); });
    }
  }
  CallRelease(const CallRelease&) = delete;
  CallRelease& operator=(const CallRelease&) = delete;

 private:
  const bool main_thread_;  // told before the lock is released (members in this order)
  GilRelease unlocked_;
  std::optional<base::InterruptScope> watch_;
};

// Runs f(core) without the interpreter lock (as CallRelease); returns what f
// returns. Called with the interpreter lock held; when a signal handler
// raised meanwhile, the exception is set on return (py::guarded then drops
// any result the method makes).
template <class F>
auto with_core(const SdkHandle& sdk, F&& f) -> std::invoke_result_t<F, session::SdkCore&> {
  CallRelease unlocked;
  return std::forward<F>(f)(*sdk->core);
}

// The release routine of a class whose record holds SDK handles: the object
// is freed, then the record is destroyed without the interpreter lock, since
// dropping the last handle stops the connection and its threads.
template <class T>
void release_outside_gil(PyObject* self) {
  T value = std::move(py::record_of<T>(self));
  py::release_instance<T>(self);
  GilRelease unlocked;
  T gone = std::move(value);
}

}  // namespace zelto::binding
