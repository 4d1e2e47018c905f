#pragma once
// `Accounting`: the stock account queries, reached through `CoreSDK.accounting`.
#include "binding/api/sdk_handle.h"

namespace zelto::binding {

struct Accounting {
  SdkHandle sdk;
};

extern py::ClassCell accounting_class;

}  // namespace zelto::binding
