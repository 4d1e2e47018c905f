/*
 * Turns a class description into a Python heap type when its cell is first asked for it.
 * ClassCell::get returns the finished type, or the one under construction, and otherwise runs
 * build, which prepares slots and docstrings, creates the type and then makes and installs the
 * class attributes. type_ is set only at the end, so a failed build is tried again on the next
 * request. The cell's members hold the strings and tables the type may keep pointing to.
 */
#include "binding/py/type_builder.h"

#include <string>

#include "binding/py/args.h"
#include "binding/py/errors.h"

namespace zelto::py {
namespace {

// Replaces the pending error with a RuntimeError carrying it as its cause.
void raise_with_cause(const std::string& text) {
  PyObject *type = nullptr, *value = nullptr, *tb = nullptr;
  PyErr_Fetch(&type, &value, &tb);
  PyErr_NormalizeException(&type, &value, &tb);
  Ref runtime = Ref::steal(PyObject_CallFunction(PyExc_RuntimeError, "s", text.c_str()));
  if (runtime && value != nullptr) {
    // The fetch split the traceback from the exception; it is put back so that the cause still
    // shows where it arose.
    if (tb != nullptr) PyException_SetTraceback(value, tb);
    PyException_SetCause(runtime.get(), value);  // steals value
    // The new error owns the value now; without this the release below would drop it a second
    // time.
    value = nullptr;
  }
  Py_XDECREF(type);
  Py_XDECREF(value);
  Py_XDECREF(tb);
  if (runtime) {
    PyErr_SetObject(PyExc_RuntimeError, runtime.get());
  }
}

}  // namespace

PyObject* no_constructor(PyTypeObject*, PyObject*, PyObject*) {
  PyErr_SetString(PyExc_TypeError, "No constructor defined");
  return nullptr;
}

void set_wrap_failure() {
  if (PyErr_Occurred() != nullptr) PyErr_Print();
  set_internal_failure("called `Result::unwrap()` on an `Err` value");
}

const char* ClassCell::name() {
  // Needs only the description, so the name is available even when the type cannot be built.
  if (name_.empty()) name_ = describe_().name;
  return name_.c_str();
}

PyObject* ClassCell::get() {
  if (type_ != nullptr) return type_;
  if (building_ != nullptr) return building_;
  return build();
}

PyTypeObject* ClassCell::require() {
  PyObject* tp = get();
  if (tp == nullptr) set_type_object_failure(name());
  return reinterpret_cast<PyTypeObject*>(tp);
}

PyObject* ClassCell::build() {
  desc_ = describe_();
  const ClassDescription& d = desc_;
  name_ = d.name;
  full_name_ = std::string("builtins.") + d.name;
  if (doc_text_.empty()) {
    std::string signature = d.text_signature != nullptr ? std::string(d.text_signature)
                            : d.constructor != nullptr ? text_signature(*d.constructor, false)
                                                       : std::string();
    // For "Order" with signature "(url=None)" this gives "Order(url=None)", a "--" line, a blank
    // line and the doc, the form from which CPython takes `__text_signature__`.
    doc_text_ = !signature.empty() ? std::string(d.name) + signature + "\n--\n\n" + d.doc
                                   : std::string(d.doc);
  }

  std::vector<PyType_Slot> slots = d.slots;
  bool has_new = false;
  for (const auto& s : slots) has_new = has_new || s.slot == Py_tp_new;
  // Without this slot the type would inherit object's tp_new, and calling the class would give an
  // instance whose record was never constructed.
  if (!has_new) slots.push_back({Py_tp_new, reinterpret_cast<void*>(&no_constructor)});
  if (d.release != nullptr) slots.push_back({Py_tp_dealloc, reinterpret_cast<void*>(d.release)});
  if (!doc_text_.empty()) {
    slots.push_back({Py_tp_doc, const_cast<char*>(doc_text_.c_str())});
  }
  if (!d.getset.empty()) {
    // The terminating entry goes in before data() is taken, because push_back may move the table.
    desc_.getset.push_back({nullptr, nullptr, nullptr, nullptr, nullptr});
    slots.push_back({Py_tp_getset, desc_.getset.data()});
  }
  // A retry after a failed build reuses the finished table instead of appending entries behind its
  // terminator.
  if (!d.methods.empty() && method_defs_.empty()) {
    for (const MethodDescription& m : d.methods) {
      std::string sig = m.signature != nullptr ? text_signature(*m.signature, true) : "()";
      texts_.push_back(std::string(m.name) + sig + "\n--\n\n" + m.doc);
      method_defs_.push_back({m.name, reinterpret_cast<PyCFunction>(m.fn), m.flags,
                              texts_.back().c_str()});
    }
    method_defs_.push_back({nullptr, nullptr, 0, nullptr});
  }
  if (!method_defs_.empty()) slots.push_back({Py_tp_methods, method_defs_.data()});
  slots.push_back({0, nullptr});

  unsigned int flags = Py_TPFLAGS_DEFAULT;
  if (d.subclassable) flags |= Py_TPFLAGS_BASETYPE;
  PyType_Spec spec{full_name_.c_str(), d.basicsize, 0, flags, slots.data()};
  PyObject* tp = PyType_FromSpec(&spec);
  if (tp == nullptr) {
    raise_with_cause("An error occurred while initializing class " + name_);
    return nullptr;
  }

  // Variants are instances of the type itself: they are made while the cell
  // hands out the type under construction.
  building_ = tp;
  std::vector<std::pair<const char*, Ref>> values;
  for (const auto& [attr_name, make] : d.attributes) {
    Ref v = Ref::steal(make(tp));
    if (!v) {
      // Cleared before the type is released, so get cannot hand out a dangling pointer.
      building_ = nullptr;
      Py_DECREF(tp);
      raise_with_cause("An error occurred while initializing `" + name_ + "." + attr_name + "`");
      return nullptr;
    }
    values.emplace_back(attr_name, std::move(v));
  }
  building_ = nullptr;
  // Attributes are installed only after every factory has succeeded.
  for (auto& [attr_name, v] : values) {
    if (PyObject_SetAttrString(tp, attr_name, v.get()) != 0) {
      Py_DECREF(tp);
      raise_with_cause("An error occurred while initializing `" + name_ + ".__dict__`");
      return nullptr;
    }
  }
  // The cell keeps the creation reference, so the borrowed pointers from get stay valid.
  type_ = tp;
  return type_;
}

}  // namespace zelto::py
