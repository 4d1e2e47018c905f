#pragma once
// `CoreSDK`: the object a script creates first. Construction sets up the log
// files and connects to the trading endpoint (building the SDK core); the
// core then serves `login` / `logout` and the four sub-objects `stock`,
// `accounting`, `futopt` and `futopt_accounting`, each read of which makes a
// new object holding one more reference to the same core.
#include <memory>

#include "binding/runtime/callback_thread.h"
#include "binding/py/convert.h"
#include "binding/api/core_sdk_callbacks.h"
#include "binding/api/sdk_handle.h"

namespace zelto::binding {

struct CoreSdk {
  static constexpr const char* kClassName = "CoreSDK";
  SdkHandle sdk;
  SdkHandle stock;
  SdkHandle accounting;
  SdkHandle futopt;
  SdkHandle futopt_accounting;
  // The slots and the callback thread reading the SDK event channel; released
  // with the interpreter lock held before the rest of the record goes.
  SdkCallbacks callbacks;
};

extern py::ClassCell core_sdk_class;

}  // namespace zelto::binding

ZELTO_PY_CLASS(zelto::binding::CoreSdk, zelto::binding::core_sdk_class);
