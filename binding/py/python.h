#pragma once
// The one include of the interpreter's headers: the module is built against the
// limited API (abi3) of CPython 3.10, so a single binary serves 3.10 and later.
#ifndef Py_LIMITED_API
#error "the binding is built on the limited API; Py_LIMITED_API must be defined"
#endif
#define PY_SSIZE_T_CLEAN
#include <Python.h>
