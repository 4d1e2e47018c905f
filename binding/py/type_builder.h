#pragma once
// Declarative class descriptions and the lazily built type object of each class.
// A class is described once (name, doc, constructor signature, slots, attribute
// getters, methods, class attributes); its type object is made on first need with
// PyType_FromSpec under the name "builtins.<Name>" and kept for the life of the
// process.
#include <cstdint>
#include <deque>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "binding/py/python.h"
#include "binding/py/ref.h"

namespace zelto::py {

struct Signature;

// Instance layout of a class holding a native record T: the object header, the
// borrow state (kept before the record so borrow code is the same for every
// class) and the record.
struct InstanceHeader {
  PyObject_HEAD
  std::intptr_t borrow;  // 0 free, >0 shared borrows, -1 mutably borrowed
};

template <class T>
struct Instance : InstanceHeader {
  T value;
};

inline InstanceHeader* header_of(PyObject* self) { return reinterpret_cast<InstanceHeader*>(self); }

template <class T>
T& record_of(PyObject* self) {
  return static_cast<Instance<T>*>(header_of(self))->value;
}

template <class T>
void release_instance(PyObject* self) {
  PyTypeObject* tp = Py_TYPE(self);
  record_of<T>(self).~T();
  auto free_fn = reinterpret_cast<freefunc>(PyType_GetSlot(tp, Py_tp_free));
  free_fn(self);
  Py_DECREF(reinterpret_cast<PyObject*>(tp));  // heap types: instances own their type
}

// One method of a class. `fn` is the C function matching `flags`
// (METH_VARARGS | METH_KEYWORDS with a signature, or METH_NOARGS); METH_STATIC
// may be added. The docstring is composed as "<name><signature>\n--\n\n<doc>".
struct MethodDescription {
  const char* name;
  void* fn;
  int flags;
  const Signature* signature = nullptr;  // null: "()" (no parameters)
  const char* doc = "";
};

// A class attribute: name and factory, called with the new type object; the
// factory returns a new reference, or null with an error set.
using AttributeFactory = std::function<PyObject*(PyObject* type)>;

struct ClassDescription {
  const char* name;                        // Python name, e.g. "Order"
  const char* doc = "";                    // docstring; empty installs none
  const char* text_signature = nullptr;    // constructor signature, e.g. "(url=None)"
  const Signature* constructor = nullptr;  // or: signature text made from this
  bool subclassable = false;
  int basicsize = 0;                       // sizeof(Instance<T>)
  destructor release = nullptr;            // release_instance<T>
  std::vector<PyType_Slot> slots;          // tp_new, tp_repr, tp_str, tp_richcompare ...
  std::vector<PyGetSetDef> getset;         // attribute getters (and setters), in order
  std::vector<MethodDescription> methods;  // instance and static methods, in order
  // Class attributes (an enumeration's variants), made after the type exists.
  std::vector<std::pair<const char*, AttributeFactory>> attributes;
};

// One type object per class and process. `get` builds it on first use; a
// request from inside the build (an attribute factory) gets the type at once.
class ClassCell {
 public:
  explicit ClassCell(ClassDescription (*describe)()) : describe_(describe) {}
  ClassCell(const ClassCell&) = delete;
  ClassCell& operator=(const ClassCell&) = delete;
  // A borrowed reference to the type object, or null with a Python error set
  // (the RuntimeError of a failed set-up).
  PyObject* get();
  PyTypeObject* type() { return reinterpret_cast<PyTypeObject*>(get()); }
  // As get(), for a need after import: a failure becomes the internal-failure
  // exception "failed to create type object for <Name>".
  PyTypeObject* require();
  const char* name();

 private:
  PyObject* build();
  ClassDescription (*describe_)();
  PyObject* type_ = nullptr;
  PyObject* building_ = nullptr;
  ClassDescription desc_{};
  std::string doc_text_;
  std::string full_name_;
  std::string name_;
  std::deque<std::string> texts_;  // method docstrings (stable addresses)
  std::vector<PyMethodDef> method_defs_;
};

// The refusing constructor of a class without one.
PyObject* no_constructor(PyTypeObject*, PyObject*, PyObject*);

// Replaces the pending error of a failed allocation by the internal failure.
void set_wrap_failure();

// Puts a moved record into a new instance of the type; null with an error set
// when the instance cannot be allocated (the record is then released).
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
  auto* inst = static_cast<Instance<std::decay_t<T>>*>(header_of(obj));
  new (&inst->value) std::decay_t<T>(std::forward<T>(value));
  inst->borrow = 0;
  return obj;
}

// Wraps a record into a new object of the class: null with an error set when the
// type cannot be made (internal failure) or the object cannot be allocated.
template <class T>
PyObject* wrap(ClassCell& cell, T&& value) {
  PyTypeObject* tp = cell.require();
  if (tp == nullptr) return nullptr;
  PyObject* obj = wrap_into(tp, std::forward<T>(value));
  if (obj == nullptr) set_wrap_failure();
  return obj;
}

}  // namespace zelto::py
