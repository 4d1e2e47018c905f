#pragma once
// `Accounting`: the stock account queries, reached through `CoreSDK.accounting`.
// Each runs its core operation without the interpreter lock (see
// sdk_method.h) and hands back a CustomReturnType.
#include "binding/api/sdk_handle.h"
#include "binding/py/convert.h"

namespace zelto::binding {

struct Accounting {
  static constexpr const char* kClassName = "Accounting";
  SdkHandle sdk;
};

extern py::ClassCell accounting_class;

}  // namespace zelto::binding

ZELTO_PY_CLASS(zelto::binding::Accounting, zelto::binding::accounting_class);
