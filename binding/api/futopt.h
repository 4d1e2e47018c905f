#pragma once
// `Futopt`: the futures/options trading methods, reached through `CoreSDK.futopt`.
#include "binding/api/sdk_handle.h"

namespace zelto::binding {

struct Futopt {
  SdkHandle sdk;
};

extern py::ClassCell futopt_class;

}  // namespace zelto::binding
