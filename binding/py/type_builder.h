#pragma once
// Declarative class descriptions and the lazily built type object of each class.
// A class is described once (name, doc, signature, slots, members); its type object
// is made on first need with PyType_FromSpec under the name "builtins.<Name>" and
// kept for the life of the process.
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "binding/py/python.h"
#include "binding/py/ref.h"

namespace zelto::py {

// Instance layout of a class holding a native record T: the object header, the
// record and the borrow state used by attribute setters.
template <class T>
struct Instance {
  PyObject_HEAD
  T value;
  int borrow;  // 0 free, >0 shared borrows, -1 mutably borrowed
};

template <class T>
T& record_of(PyObject* self) {
  return reinterpret_cast<Instance<T>*>(self)->value;
}

template <class T>
void release_instance(PyObject* self) {
  PyTypeObject* tp = Py_TYPE(self);
  reinterpret_cast<Instance<T>*>(self)->value.~T();
  auto free_fn = reinterpret_cast<freefunc>(PyType_GetSlot(tp, Py_tp_free));
  free_fn(self);
  Py_DECREF(reinterpret_cast<PyObject*>(tp));  // heap types: instances own their type
}

struct ClassDescription {
  const char* name;                        // Python name, e.g. "Order"
  const char* doc = "";                    // docstring; empty installs none
  const char* text_signature = nullptr;    // constructor signature, e.g. "(url=None)"
  bool subclassable = false;
  int basicsize = 0;                       // sizeof(Instance<T>)
  destructor release = nullptr;            // release_instance<T>
  std::vector<PyType_Slot> slots;          // tp_new, tp_repr, tp_methods, tp_getset ...
  // Class attributes (an enumeration's variants), made after the type exists.
  // Each entry gives a name and makes a new reference, or null with an error set.
  std::vector<std::pair<const char*, PyObject* (*)(PyObject* type)>> attributes;
};

// One type object per class and process. `get` builds it on first use; a
// request from inside the build (an attribute factory) gets the type at once.
class ClassCell {
 public:
  explicit ClassCell(ClassDescription (*describe)()) : describe_(describe) {}
  // A borrowed reference to the type object, or null with a Python error set.
  PyObject* get();
  PyTypeObject* type() { return reinterpret_cast<PyTypeObject*>(get()); }
  const char* name();

 private:
  PyObject* build();
  ClassDescription (*describe_)();
  PyObject* type_ = nullptr;
  PyObject* building_ = nullptr;
  std::string doc_text_;
  std::string full_name_;
  std::string name_;
};

// The refusing constructor of a class without one.
PyObject* no_constructor(PyTypeObject*, PyObject*, PyObject*);

// Puts a moved record into a new instance of the class; null with an error set
// when the type cannot be made or allocated (the record is then released).
template <class T>
PyObject* wrap_into(PyTypeObject* tp, T&& value) {
  auto alloc = reinterpret_cast<allocfunc>(PyType_GetSlot(tp, Py_tp_alloc));
  PyObject* obj = alloc != nullptr ? alloc(tp, 0) : PyType_GenericAlloc(tp, 0);
  if (obj == nullptr) {
    if (PyErr_Occurred() == nullptr) {
      PyErr_SetString(PyExc_SystemError, "attempted to fetch exception but none was set");
    }
    return nullptr;
  }
  auto* inst = reinterpret_cast<Instance<std::decay_t<T>>*>(obj);
  new (&inst->value) std::decay_t<T>(std::forward<T>(value));
  inst->borrow = 0;
  return obj;
}

template <class T>
PyObject* wrap(ClassCell& cell, T&& value) {
  PyObject* tp = cell.get();
  if (tp == nullptr) return nullptr;
  return wrap_into(reinterpret_cast<PyTypeObject*>(tp), std::forward<T>(value));
}

}  // namespace zelto::py
