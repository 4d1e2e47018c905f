#pragma once
// The event-recovery record handed to Python: Recover (read-only, printed in
// the multi-line form). It has no constructor and is not added to the module;
// scripts get it from CoreSDK.recover_event_data.
#include "binding/py/convert.h"
#include "core/wire/recover.h"

namespace zelto::binding {

extern py::ClassCell recover_class;

}  // namespace zelto::binding

ZELTO_PY_CLASS(zelto::wire::Recover, zelto::binding::recover_class);
