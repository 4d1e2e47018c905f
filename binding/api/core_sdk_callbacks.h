#pragma once
// The callbacks of one CoreSDK: its seven slots, the callback thread reading
// its SDK event channel, and the seven setter methods.
//
//   struct CoreSdk { ...; SdkCallbacks callbacks; };
//   auto cb = start_sdk_callbacks(std::move(receiver));      // construction
//   d.methods += callback_setters<CoreSdk, &CoreSdk::callbacks>();
//   record.callbacks.release();                               // release, lock held
#include <optional>
#include <vector>

#include "binding/runtime/callback_thread.h"
#include "binding/py/args.h"
#include "binding/py/convert.h"
#include "binding/py/type_builder.h"
#include "core/session/sdk_event.h"

namespace zelto::binding {

struct SdkCallbacks {
  std::shared_ptr<CallbackSlots> slots;
  CallbackThread thread;

  // Interpreter lock held. Stops the thread (it wakes at once) and lets go of
  // this reference to the slots; the thread lets go of its own as it ends.
  // Must run before the object is destroyed without the interpreter lock.
  void release() {
    thread.stop();
    slots.reset();
  }
};

// Interpreter lock held. Seven empty slots and the callback thread on the
// SDK event channel; nullopt with a Python error set when it cannot start.
std::optional<SdkCallbacks> start_sdk_callbacks(session::SdkEventReceiver events);

// The slots' names in error reports: their setters' ("set_on_filled").
SlotNames sdk_slot_names();

namespace detail {
struct SetterSpec {
  const char* name;
  py::Signature signature;
};
extern const SetterSpec kSetters[session::kCallbackSlots];

template <class Owner, SdkCallbacks Owner::*Member, std::size_t Slot>
PyObject* set_callback(PyObject* self, PyObject* args, PyObject* kwargs) {
  return py::guarded([&]() -> PyObject* {
    py::Ref callback;
    if (!py::extract_arguments(kSetters[Slot].signature, args, kwargs, callback)) return nullptr;
    py::ReadBorrow b = py::borrow_self<Owner>(self);
    if (!b) return nullptr;
    const SdkCallbacks& cb = b.get<Owner>().*Member;
    if (cb.slots) cb.slots->set(Slot, callback.get());
    Py_RETURN_NONE;
  });
}

template <class Owner, SdkCallbacks Owner::*Member, std::size_t... Slots>
std::vector<py::MethodDescription> setters(std::index_sequence<Slots...>) {
  return {py::method(kSetters[Slots].name, &set_callback<Owner, Member, Slots>,
                     kSetters[Slots].signature)...};
}
}  // namespace detail

// The seven setters (`set_on_order` ... `set_on_event`), in slot order: one
// argument `callback`; None empties the slot, anything else is stored as it
// is; they return None and have no docstring.
template <class Owner, SdkCallbacks Owner::*Member>
std::vector<py::MethodDescription> callback_setters() {
  return detail::setters<Owner, Member>(std::make_index_sequence<session::kCallbackSlots>());
}

}  // namespace zelto::binding
