#pragma once
// Enumeration classes built from the vocabulary's table of each enumeration:
// the class name, the variant names in variant order and their display texts.
// An object holds its variant number; the class gets one shared object per
// variant as class attributes, `__repr__` (the display text "Class.Variant",
// also what str() gives), `__int__` and `==` / `!=` against objects of the class
// and against integers (int, bool or __index__); no hash, no ordering, no
// constructor, no subclassing.
#include <cstdint>

#include "binding/py/convert.h"
#include "binding/py/type_builder.h"
#include "core/wire/enum_table.h"

namespace zelto::py {

// The shared slot behaviour; the table is found through the template argument.
PyObject* enum_repr(const wire::EnumInfo& info, PyObject* self);
PyObject* enum_int(PyObject* self);
PyObject* enum_richcompare(PyObject* self, PyObject* other, int op);

template <wire::VocabEnum E>
PyObject* enum_repr_of(PyObject* self) {
  return enum_repr(wire::enum_info<E>(), self);
}

template <wire::VocabEnum E>
ClassDescription describe_enum() {
  const wire::EnumInfo& info = wire::enum_info<E>();
  // The table's names are string literals, so their data is NUL-terminated.
  ClassDescription d = record_class<EnumValue>(info.name.data());
  d.slots = {{Py_tp_repr, reinterpret_cast<void*>(&enum_repr_of<E>)},
             {Py_nb_int, reinterpret_cast<void*>(&enum_int)},
             {Py_tp_richcompare, reinterpret_cast<void*>(&enum_richcompare)}};
  for (std::size_t i = 0; i < info.size(); ++i) {
    auto number = static_cast<std::int32_t>(i);
    d.attributes.emplace_back(info.variants[i].name.data(), [number](PyObject* type) {
      return wrap_into(reinterpret_cast<PyTypeObject*>(type), EnumValue{number});
    });
  }
  return d;
}

// The one type object cell of each enumeration class.
template <wire::VocabEnum E>
inline ClassCell enum_class{&describe_enum<E>};

// Every vocabulary enumeration is bound to its class.
template <wire::VocabEnum E>
struct PyClassOf<E> {
  static ClassCell& cell() { return enum_class<E>; }
};

}  // namespace zelto::py
