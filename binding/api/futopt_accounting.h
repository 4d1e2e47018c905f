#pragma once
// `FutoptAccounting`: the futures/options account queries, reached through
// `CoreSDK.futopt_accounting`.
#include "binding/api/sdk_handle.h"

namespace zelto::binding {

struct FutoptAccounting {
  SdkHandle sdk;
};

extern py::ClassCell futopt_accounting_class;

}  // namespace zelto::binding
