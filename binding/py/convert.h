#pragma once
// Conversions between Python objects and native values, one Converter per kind:
// texts, 32/64-bit integers, floats, flags, any object (Ref), optional values,
// the module's enumerations and records (through PyClassOf), and lists of them.
// `from_py` sets a Python error on failure without the argument prefix; the
// argument extraction adds it. `to_py` returns a new reference or null with an
// error set.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "binding/py/args.h"
#include "binding/py/borrow.h"
#include "binding/py/errors.h"
#include "binding/py/python.h"
#include "binding/py/ref.h"
#include "binding/py/type_builder.h"
#include "core/base/type_traits.h"

namespace zelto::py {

// Binds a native type (an enumeration or a record) to its Python class:
//   template <> struct PyClassOf<Account> { static ClassCell& cell(); };
// written at global scope, after the cell's declaration, as
//   ZELTO_PY_CLASS(zelto::wire::Account, zelto::binding::account_class);
template <class T>
struct PyClassOf;

#define ZELTO_PY_CLASS(T, CELL)                                \
  template <>                                                  \
  struct zelto::py::PyClassOf<T> {                             \
    static ::zelto::py::ClassCell& cell() { return CELL; }     \
  }

template <class T>
concept BoundClass = requires { PyClassOf<T>::cell(); };

// The record held by an object of an enumeration class: its variant number.
struct EnumValue {
  std::int32_t number;
};

template <class T, class = void>
struct Converter;

template <>
struct Converter<std::string> {
  static bool from_py(PyObject* obj, std::string& out);
  static PyObject* to_py(const std::string& v) { return text_object(v); }
};

template <>
struct Converter<std::int32_t> {
  static bool from_py(PyObject* obj, std::int32_t& out);
  static PyObject* to_py(std::int32_t v) { return PyLong_FromLong(v); }
};

template <>
struct Converter<std::int64_t> {
  static bool from_py(PyObject* obj, std::int64_t& out);
  static PyObject* to_py(std::int64_t v) { return PyLong_FromLongLong(v); }
};

template <>
struct Converter<double> {
  static bool from_py(PyObject* obj, double& out);
  static PyObject* to_py(double v) { return PyFloat_FromDouble(v); }
};

template <>
struct Converter<bool> {
  static bool from_py(PyObject* obj, bool& out);
  static PyObject* to_py(bool v) { return PyBool_FromLong(v ? 1 : 0); }
};

// Any object, kept with one more reference; no test is made.
template <>
struct Converter<Ref> {
  static bool from_py(PyObject* obj, Ref& out) {
    out = Ref::borrow(obj);
    return true;
  }
  static PyObject* to_py(const Ref& v) {
    PyObject* o = v ? v.get() : Py_None;
    Py_INCREF(o);
    return o;
  }
};

template <class T>
struct Converter<std::optional<T>> {
  static bool from_py(PyObject* obj, std::optional<T>& out) {
    if (obj == nullptr || obj == Py_None) {
      out.reset();
      return true;
    }
    T value{};
    if (!Converter<T>::from_py(obj, value)) return false;
    out = std::move(value);
    return true;
  }
  static PyObject* to_py(const std::optional<T>& v) {
    if (!v) Py_RETURN_NONE;
    return Converter<T>::to_py(*v);
  }
};

// The type test of an own-class argument: the class's type object (made on
// first need) and an instance of it (or of a subtype). False with the
// type-mismatch TypeError, or the internal failure of a type that cannot be made.
bool check_instance(ClassCell& cell, PyObject* obj);

// Enumerations of the module: taken by value, handed out as new objects.
template <class E>
struct Converter<E, std::enable_if_t<std::is_enum_v<E> && BoundClass<E>>> {
  static bool from_py(PyObject* obj, E& out) {
    if (!check_instance(PyClassOf<E>::cell(), obj)) return false;
    ReadBorrow b = ReadBorrow::take(obj);
    if (!b) return false;
    out = static_cast<E>(b.get<EnumValue>().number);
    return true;
  }
  static PyObject* to_py(E v) {
    return wrap(PyClassOf<E>::cell(), EnumValue{static_cast<std::int32_t>(v)});
  }
};

// Records of the module: an argument is a deep copy taken under a read borrow;
// a value handed out is a copy in a new object.
template <class T>
struct Converter<T, std::enable_if_t<!std::is_enum_v<T> && BoundClass<T>>> {
  static bool from_py(PyObject* obj, T& out) {
    if (!check_instance(PyClassOf<T>::cell(), obj)) return false;
    ReadBorrow b = ReadBorrow::take(obj);
    if (!b) return false;
    out = b.get<T>();
    return true;
  }
  static PyObject* to_py(const T& v) { return wrap(PyClassOf<T>::cell(), T(v)); }
};

// The list walk shared by every list argument: a `str` is refused first, then
// anything that is not a sequence; the elements are read through the iteration
// protocol and each is converted by `item` (which sets an error on failure).
// `reserve` gets the sequence's reported length (capped), when it has one.
bool for_each_sequence_item(PyObject* obj, void (*reserve)(void*, std::size_t), void* ctx,
                            bool (*item)(void*, PyObject*));

template <class T>
struct Converter<std::vector<T>> {
  static bool from_py(PyObject* obj, std::vector<T>& out) {
    std::vector<T> result;
    auto reserve = [](void* ctx, std::size_t n) { static_cast<std::vector<T>*>(ctx)->reserve(n); };
    auto item = [](void* ctx, PyObject* element) {
      T value{};
      if (!Converter<T>::from_py(element, value)) return false;
      static_cast<std::vector<T>*>(ctx)->push_back(std::move(value));
      return true;
    };
    if (!for_each_sequence_item(obj, reserve, &result, item)) return false;
    out = std::move(result);
    return true;
  }
  static PyObject* to_py(const std::vector<T>& v) {
    Ref list = Ref::steal(PyList_New(static_cast<Py_ssize_t>(v.size())));
    if (!list) return nullptr;
    for (std::size_t i = 0; i < v.size(); ++i) {
      PyObject* item = Converter<T>::to_py(v[i]);
      if (item == nullptr) return nullptr;
      PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), item);  // steals item
    }
    return list.release();
  }
};

template <class T>
PyObject* to_py(const T& v) {
  return Converter<T>::to_py(v);
}

// Moves a list of records into a new Python list of new objects.
template <class T>
PyObject* list_to_py(std::vector<T>&& v) {
  Ref list = Ref::steal(PyList_New(static_cast<Py_ssize_t>(v.size())));
  if (!list) return nullptr;
  for (std::size_t i = 0; i < v.size(); ++i) {
    PyObject* item = wrap(PyClassOf<T>::cell(), std::move(v[i]));
    if (item == nullptr) return nullptr;
    PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), item);
  }
  return list.release();
}

namespace detail {
template <class T>
bool extract_one(const Signature& sig, std::size_t i, PyObject* obj, T& out) {
  if (obj == nullptr) return true;  // omitted optional parameter: keeps its default
  if constexpr (base::is_optional<T>::value) {
    if (obj == Py_None) {
      out.reset();
      return true;
    }
  }
  if (Converter<T>::from_py(obj, out)) return true;
  add_argument_prefix(sig.params[i]);
  return false;
}
}  // namespace detail

// Matches the call against the signature, then converts each parameter in
// signature order into `outs` (one per parameter); the first failure ends it.
// An optional parameter (std::optional) that is omitted or None stays empty.
template <class... Ts>
bool extract_arguments(const Signature& sig, PyObject* args, PyObject* kwargs, Ts&... outs) {
  PyObject* slots[sizeof...(Ts) > 0 ? sizeof...(Ts) : 1] = {};
  if (sig.params.size() != sizeof...(Ts)) {
    PyErr_SetString(PyExc_SystemError, "argument list does not match its signature");
    return false;
  }
  if (!match_arguments(sig, args, kwargs, slots)) return false;
  std::size_t i = 0;
  bool ok = true;
  ((ok = ok && detail::extract_one(sig, i, slots[i], outs), ++i), ...);
  return ok;
}

// Self of a method or slot: the type test (TypeError without prefix) and a read
// borrow held by the returned object.
template <class T>
ReadBorrow borrow_self(PyObject* self) {
  if (!check_instance(PyClassOf<T>::cell(), self)) return ReadBorrow();
  return ReadBorrow::take(self);
}

// Runs a method body; a C++ exception escaping it becomes the internal failure.
// A result made while an exception is set (a signal handler raised while the
// body waited) is dropped and the exception raised.
template <class F>
PyObject* guarded(F&& body) noexcept {
  try {
    PyObject* result = body();
    if (result != nullptr && PyErr_Occurred()) {
      Py_DECREF(result);
      return nullptr;
    }
    return result;
  } catch (const std::exception& e) {
    set_internal_failure(e.what());
  } catch (...) {
    set_internal_failure("internal failure");
  }
  return nullptr;
}

namespace detail {
template <class M>
struct member_traits;
template <class C, class F>
struct member_traits<F C::*> {
  using record = C;
  using field = F;
};

template <auto Member>
PyObject* get_field(PyObject* self, void*) {
  using Traits = member_traits<decltype(Member)>;
  ReadBorrow b = ReadBorrow::take(self);
  if (!b) return nullptr;
  return Converter<typename Traits::field>::to_py(b.get<typename Traits::record>().*Member);
}

template <auto Member>
int set_field(PyObject* self, PyObject* value, void* closure) {
  using Traits = member_traits<decltype(Member)>;
  if (value == nullptr) {
    PyErr_SetString(PyExc_AttributeError, "can't delete attribute");
    return -1;
  }
  typename Traits::field converted{};
  if (!Converter<typename Traits::field>::from_py(value, converted)) {
    add_argument_prefix(static_cast<const char*>(closure));
    return -1;
  }
  WriteBorrow b = WriteBorrow::take(self);
  if (!b) return -1;
  b.get<typename Traits::record>().*Member = std::move(converted);
  return 0;
}
}  // namespace detail

// One read-only attribute per record field: `field<&Account::name>("name")`.
template <auto Member>
PyGetSetDef field(const char* name, const char* doc = nullptr) {
  return {name, &detail::get_field<Member>, nullptr, doc, nullptr};
}

// A field with a getter and a setter (the attribute name labels a refused value).
template <auto Member>
PyGetSetDef writable_field(const char* name, const char* doc = nullptr) {
  return {name, &detail::get_field<Member>, &detail::set_field<Member>, doc,
          const_cast<char*>(name)};
}

// The description of a class whose objects hold a T: name, size and release.
template <class T>
ClassDescription record_class(const char* name) {
  ClassDescription d;
  d.name = name;
  d.basicsize = sizeof(Instance<T>);
  d.release = &release_instance<T>;
  return d;
}

namespace detail {
template <class T, std::string (*Text)(const T&)>
PyObject* printed_slot(PyObject* self) {
  ReadBorrow b = ReadBorrow::take(self);
  if (!b) return nullptr;
  return text_object(Text(b.get<T>()));
}
}  // namespace detail

// `__repr__` and `__str__` as one routine: the text `Text` gives for the record.
template <class T, std::string (*Text)(const T&)>
void add_printed_form(ClassDescription& d) {
  d.slots.push_back({Py_tp_repr, reinterpret_cast<void*>(&detail::printed_slot<T, Text>)});
  d.slots.push_back({Py_tp_str, reinterpret_cast<void*>(&detail::printed_slot<T, Text>)});
}

// A method taking a positional tuple and a keyword dictionary.
inline MethodDescription method(const char* name, PyCFunctionWithKeywords fn,
                                const Signature& sig, const char* doc = "") {
  return {name, reinterpret_cast<void*>(fn), METH_VARARGS | METH_KEYWORDS, &sig, doc};
}

}  // namespace zelto::py
