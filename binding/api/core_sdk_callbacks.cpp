#include "binding/api/core_sdk_callbacks.h"

#include <memory>
#include <utility>

#include "core/session/sdk_event.h"
#include "core/wire/futopt_filled.h"
#include "core/wire/futopt_order_result.h"
#include "core/wire/stock_filled.h"
#include "core/wire/stock_order_result.h"
// A pushed record type is delivered once its class header binds it (py::PyClassOf).
#include "binding/api/futopt_records.h"
#include "binding/api/stock_records.h"

namespace zelto::binding {

namespace detail {
const SetterSpec kSetters[session::kCallbackSlots] = {
    {"set_on_order", {"CoreSDK.set_on_order()", {"callback"}, 1}},
    {"set_on_order_changed", {"CoreSDK.set_on_order_changed()", {"callback"}, 1}},
    {"set_on_filled", {"CoreSDK.set_on_filled()", {"callback"}, 1}},
    {"set_on_futopt_order", {"CoreSDK.set_on_futopt_order()", {"callback"}, 1}},
    {"set_on_order_futopt_changed", {"CoreSDK.set_on_order_futopt_changed()", {"callback"}, 1}},
    {"set_on_futopt_filled", {"CoreSDK.set_on_futopt_filled()", {"callback"}, 1}},
    {"set_on_event", {"CoreSDK.set_on_event()", {"callback"}, 1}},
};
}  // namespace detail

namespace {

// Each delivery gets a new Python object holding a copy of the pushed record.
// A record type without a Python class yet cannot be delivered.
struct RecordToPy {
  template <class R>
  PyObject* operator()(std::shared_ptr<const R>&& record) const {
    if constexpr (py::BoundClass<R>) {
      if (!record) {
        PyErr_SetString(PyExc_SystemError, "pushed report without its record");
        return nullptr;
      }
      return py::wrap(py::PyClassOf<R>::cell(), R(*record));
    } else {
      PyErr_SetString(PyExc_SystemError, "pushed report of a kind not handed to Python yet");
      return nullptr;
    }
  }
};

using SdkEventSource = ChannelEventSource<session::SdkEvent, RecordToPy>;

}  // namespace

SlotNames sdk_slot_names() {
  SlotNames names;
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = detail::kSetters[i].name;
  return names;
}

std::optional<SdkCallbacks> start_sdk_callbacks(session::SdkEventReceiver events) {
  auto slots = std::make_shared<CallbackSlots>(sdk_slot_names());
  auto thread =
      CallbackThread::start(slots, std::make_unique<SdkEventSource>(std::move(events)));
  if (!thread) return std::nullopt;
  return SdkCallbacks{std::move(slots), std::move(*thread)};
}

}  // namespace zelto::binding
