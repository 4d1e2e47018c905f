#pragma once
// Enumeration classes built from one table each: the class name and its variant
// names in variant order. An object holds its variant number; the class gets one
// shared object per variant as class attributes, `__repr__` ("Class.Variant",
// also what str() gives), `__int__` and `==` / `!=` against objects of the class
// and against integers (int, bool or __index__); no hash, no ordering, no
// constructor, no subclassing.
#include <cstdint>
#include <vector>

#include "binding/py/convert.h"
#include "binding/py/type_builder.h"

namespace zelto::py {

struct EnumTable {
  const char* name;
  std::vector<const char*> variants;
};

// The bare variant name of a number (as printed inside records), "?" when out of range.
const char* variant_name(const EnumTable& table, std::int32_t number);

// The shared slot behaviour; the table is found through the template argument.
PyObject* enum_repr(const EnumTable& table, PyObject* self);
PyObject* enum_int(PyObject* self);
PyObject* enum_richcompare(PyObject* self, PyObject* other, int op);

template <const EnumTable& Table>
PyObject* enum_repr_of(PyObject* self) {
  return enum_repr(Table, self);
}

template <const EnumTable& Table>
ClassDescription describe_enum() {
  ClassDescription d;
  d.name = Table.name;
  d.basicsize = sizeof(Instance<EnumValue>);
  d.release = &release_instance<EnumValue>;
  d.slots = {{Py_tp_repr, reinterpret_cast<void*>(&enum_repr_of<Table>)},
             {Py_nb_int, reinterpret_cast<void*>(&enum_int)},
             {Py_tp_richcompare, reinterpret_cast<void*>(&enum_richcompare)}};
  for (std::size_t i = 0; i < Table.variants.size(); ++i) {
    auto number = static_cast<std::int32_t>(i);
    d.attributes.emplace_back(Table.variants[i], [number](PyObject* type) {
      return wrap_into(reinterpret_cast<PyTypeObject*>(type), EnumValue{number});
    });
  }
  return d;
}

}  // namespace zelto::py
