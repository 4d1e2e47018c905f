#include "binding/runtime/callback_thread.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/log/log.h"
#include "core/base/thread_census.h"

namespace zelto::binding {

// ---- slots ---------------------------------------------------------------

CallbackSlots::~CallbackSlots() {
  for (PyObject*& o : slots_) Py_CLEAR(o);
}

void CallbackSlots::set(std::size_t slot, PyObject* callable) {
  if (slot >= slots_.size()) return;
  PyObject* next = callable == Py_None ? nullptr : callable;
  Py_XINCREF(next);
  PyObject* previous = nullptr;
  {
    std::lock_guard lock(mutex_);
    previous = std::exchange(slots_[slot], next);
  }
  // Releasing may run arbitrary Python code (a __del__ calling a setter).
  Py_XDECREF(previous);
}

py::Ref CallbackSlots::get(std::size_t slot) const {
  if (slot >= slots_.size()) return {};
  std::lock_guard lock(mutex_);
  return py::Ref::borrow(slots_[slot]);
}

// ---- the thread and its registry -----------------------------------------

struct CallbackThread::Worker {
  std::shared_ptr<CallbackSlots> slots;
  std::unique_ptr<EventSource> source;
  std::atomic<bool> stop{false};
  std::atomic<bool> finished{false};
  std::thread thread;

  void request_stop() noexcept {
    stop.store(true);
    source->interrupt();
  }
};

namespace {

using Worker = CallbackThread::Worker;

// How long the exit waits for the core's threads after stopping connections:
// longer than a connection's wait for the server's answer to its close.
constexpr std::chrono::seconds kCoreThreadsExitLimit{8};

struct Registry {
  std::mutex mutex;
  std::vector<std::shared_ptr<Worker>> workers;  // started and not joined yet
  std::map<std::uint64_t, std::function<void()>> actions;
  std::uint64_t next_action = 1;
  bool hook_registered = false;
  bool exited = false;  // the exit hook has run
};

// Set once by the exit hook (after exit_thread), read at both ends of every
// stretch of SDK work without the interpreter lock.
std::atomic<bool> exit_started{false};
std::thread::id exit_thread;
thread_local bool on_callback_thread = false;

// The stretches of SDK work in progress. Never destroyed: parked threads and
// late work may reach it while static objects are torn down.
struct Work {
  std::mutex mutex;
  std::condition_variable ended;
  std::atomic<std::size_t> in_progress{0};
};
Work& work() {
  static Work* w = new Work();
  return *w;
}

bool parks_at_exit() {
  return exit_started.load() && !on_callback_thread && exit_thread != std::this_thread::get_id();
}

[[noreturn]] void park() {
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

// Never destroyed: threads and late deallocations may still reach it while
// static objects are torn down at process exit.
Registry& registry() {
  static Registry* r = new Registry();
  return *r;
}

// Joins the workers whose thread has ended (they no longer touch Python, so
// the join returns at once). Called with the registry mutex held.
void reap_finished(Registry& r) {
  std::erase_if(r.workers, [](const std::shared_ptr<Worker>& w) {
    if (!w->finished.load()) return false;
    if (w->thread.joinable()) w->thread.join();
    return true;
  });
}

// "<type>: <text>" of an exception, as a traceback's last line names it: the
// type's qualified name, after its module unless that is builtins or
// __main__; ": <text>" left out when the text is empty.
std::string exception_text(PyObject* value) {
  std::string text = py::type_qualname(value);
  py::Ref module = py::Ref::steal(
      PyObject_GetAttrString(reinterpret_cast<PyObject*>(Py_TYPE(value)), "__module__"));
  if (module && PyUnicode_Check(module.get()) &&
      PyUnicode_CompareWithASCIIString(module.get(), "builtins") != 0 &&
      PyUnicode_CompareWithASCIIString(module.get(), "__main__") != 0) {
    if (const char* m = PyUnicode_AsUTF8AndSize(module.get(), nullptr)) {
      text = std::string(m) + "." + text;
    }
  }
  PyErr_Clear();
  py::Ref str = py::Ref::steal(PyObject_Str(value));
  const char* s = str ? PyUnicode_AsUTF8AndSize(str.get(), nullptr) : nullptr;
  if (s == nullptr) {
    PyErr_Clear();
    s = "<exception str() failed>";
  }
  if (*s != '\0') text = text + ": " + s;
  return text;
}

// The pending exception of the callable `fn` in `slot`: logged under the
// callback target, then handed to sys.unraisablehook, which clears it.
void report_failure(const Worker& w, std::size_t slot, PyObject* fn) {
  PyObject *type = nullptr, *value = nullptr, *tb = nullptr;
  PyErr_Fetch(&type, &value, &tb);
  PyErr_NormalizeException(&type, &value, &tb);
  const std::string text = value != nullptr ? exception_text(value) : "unknown error";
  ZLOG_ERROR(kCallbackTarget, "callback of {} failed: {}", w.slots->name(slot), text);
  PyErr_Restore(type, value, tb);
  PyErr_WriteUnraisable(fn);
}

// One delivery, interpreter lock held.
void deliver(Worker& w) {
  const std::size_t slot = w.source->slot();
  py::Ref fn = w.slots->get(slot);
  if (!fn) return;  // no callable: the event is dropped
  py::Ref first, second;
  if (!w.source->arguments(first, second)) {
    // The event could not be turned into Python objects (out of memory): say
    // so where Python reports such failures and go on with the next event.
    PyErr_WriteUnraisable(fn.get());
    return;
  }
  py::Ref args = py::Ref::steal(PyTuple_Pack(2, first.get(), second.get()));
  if (!args) {
    PyErr_WriteUnraisable(fn.get());
    return;
  }
  first = {};
  second = {};
  // A stop requested since the event was taken off the channel (the owner was
  // released while this thread waited for the interpreter lock, or while the
  // arguments were made) drops the event: nothing is delivered once the owner
  // is gone.
  if (w.stop.load()) return;
  py::Ref result = py::Ref::steal(PyObject_Call(fn.get(), args.get(), nullptr));
  // A failing callable costs only this delivery, but it is reported.
  if (!result) report_failure(w, slot, fn.get());
}

constexpr int kEventsPerLockHold = 64;

void run(std::shared_ptr<Worker> w) {
  pthread_setname_np(pthread_self(), "zelto_callback");
  on_callback_thread = true;
  PyGILState_STATE gil = PyGILState_Ensure();
  PyThreadState* ts = PyEval_SaveThread();
  bool closed = false;
  while (!w->stop.load()) {
    if (!w->source->receive()) {
      closed = !w->stop.load();
      break;
    }
    // Events already queued are delivered under the same hold of the
    // interpreter lock (a few at most, so other threads still get their turn).
    PyEval_RestoreThread(ts);
    deliver(*w);
    w->source->reset();
    for (int more = 1; more < kEventsPerLockHold && !w->stop.load() && w->source->try_receive();
         ++more) {
      deliver(*w);
      w->source->reset();
    }
    ts = PyEval_SaveThread();
  }
  // A closed channel ends the loop: every sender is gone, so no event can come.
  if (closed) ZLOG_INFO(kCallbackTarget, "error: RecvError");
  ZLOG_INFO(kCallbackTarget, "====stop callback loop====");
  PyEval_RestoreThread(ts);
  w->slots.reset();  // the last holder releases the callables here
  PyGILState_Release(gil);
  w->finished.store(true);
}

PyObject* exit_hook(PyObject*, PyObject*) {
  run_exit_hook();
  Py_RETURN_NONE;
}

PyMethodDef exit_hook_def = {"_zelto_kiv_exit", &exit_hook, METH_NOARGS,
                             "Stops the callback threads and connections of _zelto_kiv."};

// Interpreter lock held. Registers the exit hook with `atexit` once.
bool register_exit_hook(Registry& r) {
  {
    std::lock_guard lock(r.mutex);
    if (r.hook_registered) return true;
  }
  py::Ref atexit = py::Ref::steal(PyImport_ImportModule("atexit"));
  if (!atexit) return false;
  py::Ref fn = py::Ref::steal(PyCFunction_New(&exit_hook_def, nullptr));
  if (!fn) return false;
  py::Ref done = py::Ref::steal(PyObject_CallMethod(atexit.get(), "register", "O", fn.get()));
  if (!done) return false;
  std::lock_guard lock(r.mutex);
  r.hook_registered = true;
  return true;
}

}  // namespace

std::optional<CallbackThread> CallbackThread::start(std::shared_ptr<CallbackSlots> slots,
                                                    std::unique_ptr<EventSource> source) {
  Registry& r = registry();
  if (!register_exit_hook(r)) return std::nullopt;
  auto w = std::make_shared<Worker>();
  w->slots = std::move(slots);
  w->source = std::move(source);
  std::lock_guard lock(r.mutex);
  reap_finished(r);
  if (r.exited) {
    // The worker never ran: its slot reference goes with the handle here, and
    // the caller holds the interpreter lock.
    return CallbackThread();
  }
  try {
    w->thread = std::thread(run, w);
  } catch (const std::system_error& e) {
    PyErr_Format(PyExc_RuntimeError, "cannot start the callback thread: %s", e.what());
    return std::nullopt;
  }
  r.workers.push_back(w);
  return CallbackThread(std::move(w));
}

void CallbackThread::stop() noexcept {
  if (!worker_) return;
  worker_->request_stop();
  worker_.reset();
}

void ExitAction::reset() noexcept {
  if (id_ == 0) return;
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.actions.erase(std::exchange(id_, 0));
}

ExitAction ExitAction::add(std::function<void()> action) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  if (r.exited) return ExitAction();
  const std::uint64_t id = r.next_action++;
  r.actions.emplace(id, std::move(action));
  return ExitAction(id);
}

void run_exit_hook() {
  Registry& r = registry();
  std::vector<std::shared_ptr<Worker>> workers;
  std::vector<std::function<void()>> actions;
  {
    std::lock_guard lock(r.mutex);
    r.exited = true;
    if (!exit_started.load()) {
      exit_thread = std::this_thread::get_id();
      exit_started.store(true);
    }
    workers.swap(r.workers);
    for (auto& [id, action] : r.actions) actions.push_back(std::move(action));
    r.actions.clear();
  }
  for (auto& w : workers) w->request_stop();
  const auto self = std::this_thread::get_id();
  Py_BEGIN_ALLOW_THREADS
  for (auto& action : actions) action();
  for (auto& w : workers) {
    if (!w->thread.joinable()) continue;
    if (w->thread.get_id() == self) {
      w->thread.detach();  // the hook was run from a callback: it ends on return
    } else {
      w->thread.join();
    }
  }
  // SDK work that began before the hook ends at once now that the
  // connections are stopped (its thread is then parked); the stopped
  // connections' threads end once their closing handshakes are done (bounded
  // by the connections' close wait).
  const auto deadline = std::chrono::steady_clock::now() + kCoreThreadsExitLimit;
  {
    Work& wk = work();
    std::unique_lock lock(wk.mutex);
    (void)wk.ended.wait_until(lock, deadline, [&] { return wk.in_progress.load() == 0; });
  }
  (void)base::wait_for_core_threads(std::chrono::duration_cast<std::chrono::milliseconds>(
      std::max(deadline - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration{})));
  Py_END_ALLOW_THREADS
  // Actions and workers hold no Python objects: dropping them here is safe.
}

void sdk_work_begins() noexcept {
  Work& w = work();
  // Counted first, checked second: the exit hook sets its flag first and
  // reads the count second, so either this thread parks or the hook waits.
  w.in_progress.fetch_add(1);
  if (parks_at_exit()) {
    sdk_work_ends();  // parks
  }
}

void sdk_work_ends() noexcept {
  Work& w = work();
  {
    std::lock_guard lock(w.mutex);
    w.in_progress.fetch_sub(1);
  }
  w.ended.notify_all();
  if (parks_at_exit()) park();
}

bool sdk_work_parks() noexcept { return parks_at_exit(); }

std::size_t live_callback_threads() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  std::size_t n = 0;
  for (auto& w : r.workers) n += w->finished.load() ? 0 : 1;
  return n;
}

}  // namespace zelto::binding
