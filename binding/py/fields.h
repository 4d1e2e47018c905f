#pragma once
// The Python side of a record's field list (core/base/fields.h): one
// attribute per ro / rw entry, in list order, with the entry's name and
// docstring; a getter that converts a copy of the member, and for rw entries
// a setter that converts the value first (a refused value names the
// attribute) and then stores it under a write borrow. Printed-only entries
// give no attribute; an attribute computed from the record is written by hand
// and appended to the table.
//
//   py::ClassDescription d = py::fields_class<wire::FilledData>();  // name from the list
//   py::add_pretty_form<wire::FilledData>(d);  // __repr__ / __str__: base::pretty
#include <cstddef>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "binding/py/convert.h"
#include "core/base/fields.h"
#include "core/base/printed.h"

namespace zelto::py {

namespace detail {

template <class R, std::size_t I>
constexpr const auto& list_entry() {
  return std::get<I>(R::fields.entries);
}

template <class R, std::size_t I>
PyObject* get_list_field(PyObject* self, void*) {
  constexpr auto member = list_entry<R, I>().member;
  using F = typename std::remove_cvref_t<decltype(list_entry<R, I>())>::type;
  ReadBorrow b = ReadBorrow::take(self);
  if (!b) return nullptr;
  return Converter<F>::to_py(b.get<R>().*member);
}

template <class R, std::size_t I>
int set_list_field(PyObject* self, PyObject* value, void*) {
  constexpr auto member = list_entry<R, I>().member;
  using F = typename std::remove_cvref_t<decltype(list_entry<R, I>())>::type;
  if (value == nullptr) {
    PyErr_SetString(PyExc_AttributeError, "can't delete attribute");
    return -1;
  }
  F converted{};
  if (!Converter<F>::from_py(value, converted)) {
    add_argument_prefix(list_entry<R, I>().name);
    return -1;
  }
  WriteBorrow b = WriteBorrow::take(self);
  if (!b) return -1;
  b.get<R>().*member = std::move(converted);
  return 0;
}

template <class R, std::size_t I>
void add_list_attribute(std::vector<PyGetSetDef>& out) {
  using E = std::remove_cvref_t<decltype(list_entry<R, I>())>;
  if constexpr (base::detail::is_field<E>::value) {
    constexpr const E& e = list_entry<R, I>();
    if constexpr (e.writable) {
      out.push_back({e.name, &get_list_field<R, I>, &set_list_field<R, I>, e.doc,
                     const_cast<char*>(e.name)});
    } else {
      out.push_back({e.name, &get_list_field<R, I>, nullptr, e.doc, nullptr});
    }
  }
}

template <class R>
std::string pretty_text(const R& r) {
  if constexpr (requires { R::repr_fields; }) {
    return base::pretty(base::in_order<R::repr_fields>(r));
  } else {
    return base::pretty(r);
  }
}

}  // namespace detail

// The attribute table of R, from R::fields.
template <class R>
std::vector<PyGetSetDef> field_getset() {
  std::vector<PyGetSetDef> out;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (detail::add_list_attribute<R, I>(out), ...);
  }(std::make_index_sequence<R::fields.size>{});
  return out;
}

// The description of a class holding an R, named as its field list, with the
// list's attributes.
template <class R>
ClassDescription fields_class() {
  ClassDescription d = record_class<R>(R::fields.name);
  d.getset = field_getset<R>();
  return d;
}

// `__repr__` and `__str__`: the record's pretty form, with the entries of its
// `repr_fields` pick when it has one.
template <class R>
void add_pretty_form(ClassDescription& d) {
  add_printed_form<R, &detail::pretty_text<R>>(d);
}

}  // namespace zelto::py
