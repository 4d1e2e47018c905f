#pragma once
// Borrows of an instance's record. The borrow state is changed only with the
// interpreter lock held, so it needs no atomics. A read borrow fails while a
// setter holds the object; a write borrow fails while anything holds it.
#include <utility>

#include "binding/py/python.h"
#include "binding/py/type_builder.h"

namespace zelto::py {

namespace detail {

// A held borrow of `Mode`: Mode::acquire(header) tries to take it (false with
// the RuntimeError set), Mode::release(header) gives it back.
template <class Mode>
class Borrow {
 public:
  Borrow() = default;
  // Null object with the mode's RuntimeError set on failure.
  static Borrow take(PyObject* obj) {
    if (!Mode::acquire(*header_of(obj))) return Borrow();
    return Borrow(obj);
  }
  Borrow(Borrow&& o) noexcept : obj_(std::exchange(o.obj_, nullptr)) {}
  Borrow& operator=(Borrow&& o) noexcept {
    std::swap(obj_, o.obj_);
    return *this;
  }
  ~Borrow() {
    if (obj_ != nullptr) Mode::release(*header_of(obj_));
  }
  explicit operator bool() const { return obj_ != nullptr; }
  PyObject* object() const { return obj_; }
  template <class T>
  typename Mode::template Ref<T> get() const {
    return record_of<T>(obj_);
  }

 private:
  explicit Borrow(PyObject* o) : obj_(o) {}
  PyObject* obj_ = nullptr;
};

struct Shared {
  template <class T>
  using Ref = const T&;
  static bool acquire(InstanceHeader& h) {
    if (h.borrow < 0) {
      PyErr_SetString(PyExc_RuntimeError, "Already mutably borrowed");
      return false;
    }
    ++h.borrow;
    return true;
  }
  static void release(InstanceHeader& h) { --h.borrow; }
};

struct Exclusive {
  template <class T>
  using Ref = T&;
  static bool acquire(InstanceHeader& h) {
    if (h.borrow != 0) {
      PyErr_SetString(PyExc_RuntimeError, "Already borrowed");
      return false;
    }
    h.borrow = -1;
    return true;
  }
  static void release(InstanceHeader& h) { h.borrow = 0; }
};

}  // namespace detail

using ReadBorrow = detail::Borrow<detail::Shared>;
using WriteBorrow = detail::Borrow<detail::Exclusive>;

}  // namespace zelto::py
