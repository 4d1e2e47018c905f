#include "binding/api/core_sdk.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "binding/api/accounting.h"
#include "binding/api/event_records.h"
#include "binding/api/records.h"
#include "binding/api/futopt.h"
#include "binding/api/futopt_accounting.h"
#include "binding/api/sdk_method.h"
#include "binding/py/convert.h"
#include "binding/py/errors.h"
#include "binding/api/stock.h"
#include "core/log/setup.h"
#include "core/session/dma_login.h"
#include "core/session/login.h"
#include "core/session/token_exchange.h"
#include "core/trade/common/event_recovery.h"
#include "core/base/channel.h"
#include "core/base/deployment.h"

namespace zelto::binding {
namespace {

const py::Signature new_sig("CoreSDK.__new__()", {"url"}, 0);
const py::Signature logout_sig("CoreSDK.logout()", {}, 0);
const py::Signature recover_sig("CoreSDK.recover_event_data()", {}, 0);
const py::Signature token_sig("CoreSDK.exchange_realtime_token()", {}, 0);

const char* const kLoginDoc =
    "Login Zelto Kiv with Your Account\n"
    "\n"
    "Args:\n"
    "    personal_id( string ) : Your zelto account ID.\n"
    "    password ( string ) : Your zelto account password\n"
    "    cert_path ( string ) : Your certification path where you store\n"
    "    cert_pass ( string ) : Your certification password\n"
    "\n"
    "Return:\n"
    "    A object  having account information ( if it  have multiple account, it will return "
    "multiple account)\n"
    "\n"
    "For example:\n"
    "    Result {\n"
    "      is_success: True,\n"
    "      message: None,\n"
    "      data: [Account {\n"
    "        name: \"Alice\",\n"
    "        branch_no: \"1234\",\n"
    "        account: \"1234567\",\n"
    "        account_type: \"stock\",\n"
    "    }, Account {\n"
    "        name: \"Alice\",\n"
    "        branch_no: \"5678\",\n"
    "        account: \"7654321\",\n"
    "        account_type: \"futopt\",\n"
    "    }]\n"
    "    }\n";

PyObject* core_sdk_new(PyTypeObject* tp, PyObject* args, PyObject* kwargs) {
  return py::guarded([&]() -> PyObject* {
    std::optional<std::string> url;
    if (!py::extract_arguments(new_sig, args, kwargs, url)) return nullptr;
    (void)log::setup_logging(2);  // a CoreSDK works without its log files too

    auto [sender, receiver] = base::make_channel<session::SdkEvent>();
    std::string endpoint = url ? std::move(*url) : base::default_trading_url();
    auto shared = std::make_shared<SharedSdk>();
    auto created = [&]() -> base::Result<void> {
      GilRelease unlocked;  // the TLS and WebSocket handshakes
      auto core = session::SdkCore::create(ZELTO_VERSION_TEXT, std::move(endpoint),
                                             std::move(sender));
      if (!core) return base::unexpected(std::move(core).error());
      shared->core = std::move(*core);
      // At interpreter exit the connection is stopped, whoever still holds the
      // core. Registered before this stretch ends: either the exit runs the
      // action, or it had begun already and a thread that is parked now (and
      // so never lets go of the core) ends the connection itself.
      shared->on_exit = ExitAction::add([weak = std::weak_ptr<SharedSdk>(shared)] {
        if (auto live = weak.lock()) live->core->shutdown_for_exit();
      });
      if (!shared->on_exit && sdk_work_parks()) shared->core->shutdown_for_exit();
      return {};
    }();
    if (!created) {
      const std::string text = created.error().display();
      PyErr_SetString(PyExc_ValueError, text.c_str());
      return nullptr;
    }
    auto callbacks = start_sdk_callbacks(std::move(receiver));
    if (!callbacks) {
      GilRelease unlocked;  // the core goes with its last handle
      shared.reset();
      return nullptr;
    }
    CoreSdk value{shared, shared, shared, shared, shared, std::move(*callbacks)};
    shared.reset();
    PyObject* obj = py::wrap_into(tp, std::move(value));
    if (obj == nullptr) {
      value.callbacks.release();
      GilRelease unlocked;  // the core goes with its last handle
      value = CoreSdk{};
    }
    return obj;
  });
}

// The callback thread is stopped (and the slots let go) with the interpreter
// lock held; the core handles go without it.
void core_sdk_release(PyObject* self) {
  py::record_of<CoreSdk>(self).callbacks.release();
  release_outside_gil<CoreSdk>(self);
}

template <class Sub, SdkHandle CoreSdk::*Field, py::ClassCell* Cell>
PyObject* sub_object(PyObject* self, void*) {
  py::ReadBorrow b = py::ReadBorrow::take(self);
  if (!b) return nullptr;
  return py::wrap(*Cell, Sub{b.get<CoreSdk>().*Field});
}

PyObject* logout(PyObject* self, PyObject*) {
  return py::guarded([&]() -> PyObject* {
    py::ReadBorrow b = py::borrow_self<CoreSdk>(self);
    if (!b) return nullptr;
    const SdkHandle sdk = b.get<CoreSdk>().sdk;
    const bool done = with_core(sdk, [](session::SdkCore& core) { return session::logout(core); });
    return PyBool_FromLong(done ? 1 : 0);
  });
}

// The token as a str; a failure raises ValueError with the error's text.
PyObject* exchange_realtime_token(PyObject* self, PyObject*) {
  return py::guarded([&]() -> PyObject* {
    auto sdk = handle_of<CoreSdk>(self);
    if (!sdk) return nullptr;
    auto token = with_core(*sdk, [](session::SdkCore& core) {
      return session::exchange_realtime_token(core);
    });
    if (!token) {
      PyErr_SetString(PyExc_ValueError, token.error().display().c_str());
      return nullptr;
    }
    return PyUnicode_FromStringAndSize(token->data(), static_cast<Py_ssize_t>(token->size()));
  });
}

// The recovery list as the result's data, or the error's text as its message.
PyObject* recover_event_data(PyObject* self, PyObject*) {
  return py::guarded([&]() -> PyObject* {
    auto sdk = handle_of<CoreSdk>(self);
    if (!sdk) return nullptr;
    auto recovered = with_core(*sdk, [](session::SdkCore& core) {
      return trade::recover_event_data(core);
    });
    return result_of(std::move(recovered));
  });
}

py::ClassDescription describe() {
  py::ClassDescription d;
  d.name = "CoreSDK";
  d.constructor = &new_sig;
  d.subclassable = true;
  d.basicsize = sizeof(py::Instance<CoreSdk>);
  d.release = &core_sdk_release;
  d.slots = {{Py_tp_new, reinterpret_cast<void*>(&core_sdk_new)}};
  d.getset = {
      {"stock", &sub_object<Stock, &CoreSdk::stock, &stock_class>, nullptr, "", nullptr},
      {"accounting", &sub_object<Accounting, &CoreSdk::accounting, &accounting_class>, nullptr, "",
       nullptr},
      {"futopt", &sub_object<Futopt, &CoreSdk::futopt, &futopt_class>, nullptr,
       "Future / Option trading function\nFunction include : place_order() ,  modify_price(), "
       "cancel_order() \xE2\x80\xA6"
       "etc",
       nullptr},
      {"futopt_accounting",
       &sub_object<FutoptAccounting, &CoreSdk::futopt_accounting, &futopt_accounting_class>,
       nullptr,
       "Future / Option account data query\nFunction include : query_hybrid_position(), "
       "query_single_position(), close_record(), query_margin_equity()",
       nullptr},
  };
  d.methods = {
      sdk_method<CoreSdk, &session::dma_login, 2>("dma_login", {"personal_id", "pass"}, ""),
      {"logout", reinterpret_cast<void*>(&logout), METH_NOARGS, &logout_sig, ""},
      sdk_method<CoreSdk, &session::login, 3>(
          "login", {"personal_id", "pass", "cert_path", "cert_pass"}, kLoginDoc),
      {"exchange_realtime_token", reinterpret_cast<void*>(&exchange_realtime_token),
       METH_NOARGS, &token_sig, ""},
      {"recover_event_data", reinterpret_cast<void*>(&recover_event_data), METH_NOARGS,
       &recover_sig, ""},
  };
  for (const py::MethodDescription& m : callback_setters<CoreSdk, &CoreSdk::callbacks>()) {
    d.methods.push_back(m);
  }
  return d;
}

}  // namespace

py::ClassCell core_sdk_class(&describe);

}  // namespace zelto::binding
