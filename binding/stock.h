#pragma once
// `Stock`: the stock trading methods, reached through `CoreSDK.stock`.
#include "binding/sdk_handle.h"

namespace zelto::binding {

struct Stock {
  SdkHandle sdk;
};

extern py::ClassCell stock_class;

}  // namespace zelto::binding
