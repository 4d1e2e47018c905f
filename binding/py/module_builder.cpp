/*
 * Registers classes and functions on a module, both through add_to_module, which lists the name in
 * `__all__` before setting the attribute.
 */
#include "binding/py/module_builder.h"

#include <string>

namespace zelto::py {

int add_to_module(PyObject* module, const char* name, PyObject* value) {
  Ref all = Ref::steal(PyObject_GetAttrString(module, "__all__"));
  if (!all) {
    // Only a missing `__all__` is replaced by a new list; other lookup errors go to the caller.
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) return -1;
    PyErr_Clear();
    all = Ref::steal(PyList_New(0));
    if (!all || PyObject_SetAttrString(module, "__all__", all.get()) != 0) return -1;
  }
  Ref text = Ref::steal(PyUnicode_FromString(name));
  if (!text || PyList_Append(all.get(), text.get()) != 0) return -1;
  return PyObject_SetAttrString(module, name, value);
}

int add_class(PyObject* module, ClassCell& cell) {
  // Borrowed from the cell; the module attribute takes its own reference.
  PyObject* tp = cell.get();
  if (tp == nullptr) return -1;
  return add_to_module(module, cell.name(), tp);
}

int add_function(PyObject* module, PyMethodDef* def) {
  Ref fn = Ref::steal(PyCFunction_NewEx(def, nullptr, nullptr));
  if (!fn) return -1;
  return add_to_module(module, def->ml_name, fn.get());
}

}  // namespace zelto::py
