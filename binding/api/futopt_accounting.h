#pragma once
// `FutoptAccounting`: the futures/options account queries, reached through
// `CoreSDK.futopt_accounting`.
//
// Each query runs its core operation without the interpreter lock (see
// sdk_method.h) and returns a `CustomReturnType` whose `data` is a list of
// records (binding/api/futopt_accounting_records.h).
#include "binding/api/sdk_handle.h"
#include "binding/py/convert.h"

namespace zelto::binding {

struct FutoptAccounting {
  static constexpr const char* kClassName = "FutoptAccounting";
  SdkHandle sdk;
};

extern py::ClassCell futopt_accounting_class;

}  // namespace zelto::binding

ZELTO_PY_CLASS(zelto::binding::FutoptAccounting, zelto::binding::futopt_accounting_class);
