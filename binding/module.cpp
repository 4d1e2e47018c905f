// The module entry: `PyInit__zelto_kiv` creates the module and registers its
// classes in a fixed order, then `version()`. Import starts no thread, opens
// nothing and writes no log.
#include <exception>

#include "binding/api/classes.h"
#include "binding/py/module_builder.h"
#include "binding/py/python.h"
#include "binding/py/ref.h"
#include "binding/api/varnu_realtime.h"

namespace zelto::binding {
namespace {

PyObject* version(PyObject*, PyObject*) { return PyUnicode_FromString(ZELTO_VERSION_TEXT); }

PyMethodDef version_def = {"version", &version, METH_NOARGS, "version()\n--\n\n"};

PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT,
    "_zelto_kiv",
    "The name of this module's initialisation function, PyInit__zelto_kiv, must match\n"
    "the library name set in the build configuration (_zelto_kiv);\n"
    "otherwise Python cannot import the module.",
    0,  // no per-module state: a second initialisation runs PyInit again and is refused
    nullptr, nullptr, nullptr, nullptr, nullptr};

bool initialised = false;

PyObject* init() {
  if (initialised) {
    PyErr_SetString(PyExc_ImportError,
                    "the _zelto_kiv module can be initialised only once per process");
    return nullptr;
  }
  py::Ref module = py::Ref::steal(PyModule_Create(&module_def));
  if (!module) return nullptr;
  for (py::ClassCell* cell : registered_classes()) {
    if (py::add_class(module.get(), *cell) != 0) return nullptr;
  }
  if (py::add_function(module.get(), &version_def) != 0) return nullptr;
  initialised = true;
  return module.release();
}

}  // namespace
}  // namespace zelto::binding

extern "C" __attribute__((visibility("default"))) PyObject* PyInit__zelto_kiv() {
  try {
    return zelto::binding::init();
  } catch (const std::exception& e) {
    PyErr_SetString(PyExc_SystemError, e.what());
  } catch (...) {
    PyErr_SetString(PyExc_SystemError, "internal failure while initialising _zelto_kiv");
  }
  return nullptr;
}
