/*
 * Tells whether the caller is on Python's main thread by comparing its thread ident with the one
 * the threading module reports.
 */
#include "binding/py/main_thread.h"

#include "binding/py/ref.h"

namespace zelto::py {

namespace {
// Read once, under the interpreter lock; 0 while unknown.
unsigned long main_thread_ident = 0;

unsigned long read_main_thread_ident() {
  Ref threading = Ref::steal(PyImport_ImportModule("threading"));
  Ref main = threading ? Ref::steal(PyObject_CallMethod(threading.get(), "main_thread", nullptr))
                       : Ref();
  Ref ident = main ? Ref::steal(PyObject_GetAttrString(main.get(), "ident")) : Ref();
  unsigned long value = ident ? PyLong_AsUnsignedLong(ident.get()) : 0;
  if (PyErr_Occurred()) {
    PyErr_Clear();
    value = 0;
  }
  // All ones is also the error return of PyLong_AsUnsignedLong, so it counts as unknown.
  return value == static_cast<unsigned long>(-1) ? 0 : value;
}
}  // namespace

bool on_main_thread() {
  // A failed lookup leaves 0, so the next call looks again.
  if (main_thread_ident == 0) main_thread_ident = read_main_thread_ident();
  return main_thread_ident != 0 && PyThread_get_thread_ident() == main_thread_ident;
}

}  // namespace zelto::py
