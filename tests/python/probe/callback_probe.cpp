// The callback machinery of the binding over a channel the test feeds itself:
// `CallbackHarness` owns seven slots, the sending side of an SDK event channel
// whose records are plain texts, and the callback thread that delivers them.
//
//   h = _zelto_probe.callback_harness()
//   h.set(slot, callback)          as the CoreSDK setters do (the slots are
//                                  named as theirs in error reports)
//   h.send(slot, first, second)    slots 0-5: (None or text, record text);
//                                  slot 6: (event kind number, event text)
//   h.close()                      drops the sending side (the channel closes)
//   h.stop()                       what CoreSDK destruction does
//   _zelto_probe.live_callback_threads()
//   _zelto_probe.exit_action(path)  at exit, appends "stopped\n" to the file
//   _zelto_probe.setup_logging()    the three daily files under ./log, as CoreSDK does
//   _zelto_probe.without_gil(s)     s seconds without the interpreter lock, as SDK calls wait
#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "binding/runtime/callback_thread.h"
#include "binding/api/core_sdk_callbacks.h"
#include "binding/api/sdk_handle.h"
#include "binding/py/convert.h"
#include "binding/py/module_builder.h"
#include "core/session/events.h"
#include "core/log/setup.h"
#include "core/base/channel.h"

namespace zelto::probe {
namespace {

using session::EventKind;
using TextEvent = session::BasicSdkEvent<std::string, std::string, std::string, std::string>;

struct TextToPy {
  PyObject* operator()(std::string&& s) const { return py::text_object(s); }
};

struct Harness {
  std::shared_ptr<binding::CallbackSlots> slots;
  base::Sender<TextEvent> tx;
  binding::CallbackThread thread;
};

py::ClassDescription describe_harness();
py::ClassCell harness_class(&describe_harness);

}  // namespace
}  // namespace zelto::probe

ZELTO_PY_CLASS(zelto::probe::Harness, zelto::probe::harness_class);

namespace zelto::probe {
namespace {

const py::Signature set_sig{"CallbackHarness.set()", {"slot", "callback"}, 2};
PyObject* harness_set(PyObject* self, PyObject* args, PyObject* kwargs) {
  return py::guarded([&]() -> PyObject* {
    py::ReadBorrow me = py::borrow_self<Harness>(self);
    if (!me) return nullptr;
    std::int32_t slot = 0;
    py::Ref callback;
    if (!py::extract_arguments(set_sig, args, kwargs, slot, callback)) return nullptr;
    me.get<Harness>().slots->set(static_cast<std::size_t>(slot), callback.get());
    Py_RETURN_NONE;
  });
}

const py::Signature send_sig{"CallbackHarness.send()", {"slot", "first", "second"}, 3};
PyObject* harness_send(PyObject* self, PyObject* args, PyObject* kwargs) {
  return py::guarded([&]() -> PyObject* {
    py::ReadBorrow me = py::borrow_self<Harness>(self);
    if (!me) return nullptr;
    std::int32_t slot = 0;
    py::Ref first;
    std::string second;
    if (!py::extract_arguments(send_sig, args, kwargs, slot, first, second)) return nullptr;
    std::optional<TextEvent> event;
    if (slot == 6) {
      std::int32_t kind = 0;
      if (!py::Converter<std::int32_t>::from_py(first.get(), kind)) return nullptr;
      event = TextEvent::status(EventKind{static_cast<EventKind::Kind>(kind), second});
    } else {
      std::optional<std::string> text;
      if (!py::Converter<std::optional<std::string>>::from_py(first.get(), text)) return nullptr;
      switch (slot) {
        case 0: event = TextEvent::order(text, second); break;
        case 1: event = TextEvent::order_changed(text, second); break;
        case 2: event = TextEvent::filled(text, second); break;
        case 3: event = TextEvent::futopt_order(text, second); break;
        case 4: event = TextEvent::futopt_order_changed(text, second); break;
        case 5: event = TextEvent::futopt_filled(text, second); break;
        default: PyErr_SetString(PyExc_ValueError, "no such slot"); return nullptr;
      }
    }
    return py::to_py(me.get<Harness>().tx.send(std::move(*event)));
  });
}

PyObject* harness_close(PyObject* self, PyObject*) {
  py::WriteBorrow me = py::WriteBorrow::take(self);
  if (!me) return nullptr;
  me.get<Harness>().tx.reset();
  Py_RETURN_NONE;
}

PyObject* harness_stop(PyObject* self, PyObject*) {
  py::WriteBorrow me = py::WriteBorrow::take(self);
  if (!me) return nullptr;
  me.get<Harness>().thread.stop();
  Py_RETURN_NONE;
}

py::ClassDescription describe_harness() {
  py::ClassDescription d;
  d.name = "CallbackHarness";
  d.basicsize = sizeof(py::Instance<Harness>);
  d.release = &py::release_instance<Harness>;
  d.methods = {py::method("set", &harness_set, set_sig),
               py::method("send", &harness_send, send_sig),
               {"close", reinterpret_cast<void*>(&harness_close), METH_NOARGS},
               {"stop", reinterpret_cast<void*>(&harness_stop), METH_NOARGS}};
  return d;
}

PyObject* callback_harness(PyObject*, PyObject*) {
  return py::guarded([&]() -> PyObject* {
    auto [tx, rx] = base::make_channel<TextEvent>();
    auto slots = std::make_shared<binding::CallbackSlots>(binding::sdk_slot_names());
    auto source =
        std::make_unique<binding::ChannelEventSource<TextEvent, TextToPy>>(std::move(rx));
    std::optional<binding::CallbackThread> thread =
        binding::CallbackThread::start(slots, std::move(source));
    if (!thread) return nullptr;
    return py::wrap(harness_class, Harness{std::move(slots), std::move(tx), std::move(*thread)});
  });
}

PyObject* live_callback_threads(PyObject*, PyObject*) {
  return PyLong_FromSize_t(binding::live_callback_threads());
}

// exit_action(path): an exit action that appends "stopped" to the file; it is
// kept for the life of the process.
PyObject* exit_action(PyObject*, PyObject* args) {
  const char* path = nullptr;
  if (!PyArg_ParseTuple(args, "s", &path)) return nullptr;
  static std::vector<binding::ExitAction>* kept = new std::vector<binding::ExitAction>();
  kept->push_back(binding::ExitAction::add([p = std::string(path)] {
    std::ofstream(p, std::ios::app) << "stopped\n";
  }));
  Py_RETURN_NONE;
}

PyObject* setup_logging(PyObject*, PyObject*) {
  return py::to_py(log::setup_logging(1).has_value());
}

PyObject* without_gil(PyObject*, PyObject* args) {
  double seconds = 0;
  if (!PyArg_ParseTuple(args, "d", &seconds)) return nullptr;
  {
    binding::GilRelease unlocked;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  Py_RETURN_NONE;
}

PyMethodDef functions[] = {
    {"without_gil", &without_gil, METH_VARARGS, nullptr},
    {"setup_logging", &setup_logging, METH_NOARGS, nullptr},
    {"callback_harness", &callback_harness, METH_NOARGS, nullptr},
    {"live_callback_threads", &live_callback_threads, METH_NOARGS, nullptr},
    {"exit_action", &exit_action, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr}};

}  // namespace

int add_callback_probe(PyObject* module) {
  if (py::add_class(module, harness_class) != 0) return -1;
  for (PyMethodDef* def = functions; def->ml_name != nullptr; ++def) {
    if (py::add_function(module, def) != 0) return -1;
  }
  return 0;
}

}  // namespace zelto::probe
