#pragma once
// `ConditionOrderResult`: the `data` of every condition-order placement, one
// read-only attribute `guid` (None when the server gave none); printed in the
// multi-line form. No constructor; not added to the module.
#include "binding/py/convert.h"
#include "core/wire/condition_reply.h"

namespace zelto::binding {

extern py::ClassCell condition_order_result_class;

}  // namespace zelto::binding

ZELTO_PY_CLASS(zelto::wire::ConditionOrderResult, zelto::binding::condition_order_result_class);
