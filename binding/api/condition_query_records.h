#pragma once
// The records of the condition-order queries handed to Python:
// ConditionDetail (one order, with its lists of ParentChildRecord) and
// ParentChildRecord. Read-only, no constructor, not added to the module;
// scripts get them from the query results. Both print their one-line field
// listing as `__repr__` and `__str__`.
#include "binding/py/convert.h"
#include "core/wire/condition_records.h"

namespace zelto::binding {

extern py::ClassCell condition_detail_class;
extern py::ClassCell parent_child_record_class;

}  // namespace zelto::binding

ZELTO_PY_CLASS(zelto::wire::ConditionDetail, zelto::binding::condition_detail_class);
ZELTO_PY_CLASS(zelto::wire::ParentChildRecord, zelto::binding::parent_child_record_class);
