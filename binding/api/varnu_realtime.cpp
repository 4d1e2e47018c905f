#include "binding/api/varnu_realtime.h"

#include <string>

#include "core/base/deployment.h"

namespace zelto::binding {
namespace {

PyObject* text(const std::string& s) {
  return PyUnicode_FromStringAndSize(s.data(), static_cast<Py_ssize_t>(s.size()));
}
PyObject* rest_url(PyObject*, PyObject*) { return text(base::marketdata_rest_url()); }
PyObject* ws_normal_url(PyObject*, PyObject*) { return text(base::marketdata_ws_normal_url()); }
PyObject* ws_speed_url(PyObject*, PyObject*) { return text(base::marketdata_ws_speed_url()); }

PyMethodDef methods[] = {
    {"realtime_rest_url", &rest_url, METH_NOARGS | METH_STATIC, "realtime_rest_url()\n--\n\n"},
    {"realtime_ws_normal_url", &ws_normal_url, METH_NOARGS | METH_STATIC,
     "realtime_ws_normal_url()\n--\n\n"},
    {"realtime_ws_speed_url", &ws_speed_url, METH_NOARGS | METH_STATIC,
     "realtime_ws_speed_url()\n--\n\n"},
    {nullptr, nullptr, 0, nullptr}};

struct Empty {};

py::ClassDescription describe() {
  py::ClassDescription d;
  d.name = "VarnuRealtime";
  d.basicsize = sizeof(py::Instance<Empty>);
  d.release = &py::release_instance<Empty>;
  d.slots = {{Py_tp_methods, methods}};
  return d;
}

}  // namespace

py::ClassCell varnu_realtime_class(&describe);

}  // namespace zelto::binding
