#pragma once
// The interpreter's main thread: the only one on which Python runs signal
// handlers, so the only one whose waits need to look for Ctrl-C.
#include "binding/py/python.h"

namespace zelto::py {

// Whether the calling thread is the interpreter's main thread. Interpreter
// lock held. False when that cannot be told (the error is cleared).
bool on_main_thread();

}  // namespace zelto::py
