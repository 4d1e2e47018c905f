#pragma once
// The SDK core as the Python objects share it, reference-counted by `CoreSDK`
// and by every `Stock`, `Futopt`, `Accounting` and `FutoptAccounting` it
// hands out. The core lives until the last of them is released.
//
// A method converts its arguments with the interpreter lock held, then runs
// the core operation through `with_core`, which releases the interpreter lock
// first; the core takes its own lock only to send, so no thread ever waits for
// the core while holding the interpreter lock.
#include <memory>
#include <type_traits>
#include <utility>

#include "binding/py/python.h"
#include "binding/py/type_builder.h"
#include "binding/runtime/callback_thread.h"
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

 private:
  PyThreadState* state_;
};

// Runs f(core) without the interpreter lock; returns what f returns. Called
// with the interpreter lock held.
template <class F>
auto with_core(const SdkHandle& sdk, F&& f) -> std::invoke_result_t<F, session::SdkCore&> {
  GilRelease unlocked;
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
