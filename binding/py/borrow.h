#pragma once
// Borrows of an instance's record. The borrow state is changed only with the
// interpreter lock held, so it needs no atomics. A read borrow fails while a
// setter holds the object; a write borrow fails while anything holds it.
#include <utility>

#include "binding/py/python.h"
#include "binding/py/type_builder.h"

namespace zelto::py {

class ReadBorrow {
 public:
  ReadBorrow() = default;
  // Null object with RuntimeError "Already mutably borrowed" set on failure.
  static ReadBorrow take(PyObject* obj) {
    InstanceHeader* h = header_of(obj);
    if (h->borrow < 0) {
      PyErr_SetString(PyExc_RuntimeError, "Already mutably borrowed");
      return ReadBorrow();
    }
    ++h->borrow;
    return ReadBorrow(obj);
  }
  ReadBorrow(ReadBorrow&& o) noexcept : obj_(std::exchange(o.obj_, nullptr)) {}
  ReadBorrow& operator=(ReadBorrow&& o) noexcept {
    std::swap(obj_, o.obj_);
    return *this;
  }
  ~ReadBorrow() {
    if (obj_ != nullptr) --header_of(obj_)->borrow;
  }
  explicit operator bool() const { return obj_ != nullptr; }
  PyObject* object() const { return obj_; }
  template <class T>
  const T& get() const {
    return record_of<T>(obj_);
  }

 private:
  explicit ReadBorrow(PyObject* o) : obj_(o) {}
  PyObject* obj_ = nullptr;
};

class WriteBorrow {
 public:
  WriteBorrow() = default;
  // Null object with RuntimeError "Already borrowed" set on failure.
  static WriteBorrow take(PyObject* obj) {
    InstanceHeader* h = header_of(obj);
    if (h->borrow != 0) {
      PyErr_SetString(PyExc_RuntimeError, "Already borrowed");
      return WriteBorrow();
    }
    h->borrow = -1;
    return WriteBorrow(obj);
  }
  WriteBorrow(WriteBorrow&& o) noexcept : obj_(std::exchange(o.obj_, nullptr)) {}
  WriteBorrow& operator=(WriteBorrow&& o) noexcept {
    std::swap(obj_, o.obj_);
    return *this;
  }
  ~WriteBorrow() {
    if (obj_ != nullptr) header_of(obj_)->borrow = 0;
  }
  explicit operator bool() const { return obj_ != nullptr; }
  template <class T>
  T& get() const {
    return record_of<T>(obj_);
  }

 private:
  explicit WriteBorrow(PyObject* o) : obj_(o) {}
  PyObject* obj_ = nullptr;
};

}  // namespace zelto::py
