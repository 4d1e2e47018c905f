#pragma once
// `Futopt`: the futures/options trading methods, reached through `CoreSDK.futopt`.
#include "binding/api/sdk_handle.h"
#include "binding/py/convert.h"

namespace zelto::binding {

struct Futopt {
  static constexpr const char* kClassName = "Futopt";
  SdkHandle sdk;
};

extern py::ClassCell futopt_class;

}  // namespace zelto::binding

ZELTO_PY_CLASS(zelto::binding::Futopt, zelto::binding::futopt_class);
