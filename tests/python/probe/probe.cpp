// A test-only extension module over the binding layer. It builds the objects and
// calls the conversions that `_zelto_kiv` reaches only through its methods, so
// pytest can check them directly: result and account objects, scalar kinds,
// own-class and list arguments, self borrows, attribute setters and the
// attributes made from a field list.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "binding/api/records.h"
#include "binding/api/enums.h"
#include "binding/api/futopt_order.h"
#include "binding/api/order.h"
#include "binding/py/convert.h"
#include "binding/py/fields.h"
#include "binding/py/module_builder.h"
#include "core/wire/enums.h"
#include "core/wire/order_printed.h"

namespace zelto::probe {
namespace {

using binding::Account;
using binding::BSAction;
using binding::CustomReturnType;
using binding::Order;

// A record with setters, as the modifiable result classes have.
struct Record {
  std::string label;
  std::int32_t count = 0;
  std::optional<BSAction> side;
  std::optional<std::vector<Order>> orders;
};

py::ClassDescription describe_record();
py::ClassCell record_class(&describe_record);

// A record with a field list: a writable and a read-only attribute, a
// writable one left out of the printed form, a printed-only entry, and a
// Python repr in another order; its class adds a computed attribute by hand.
struct Listed {
  std::string label;
  std::optional<std::int32_t> count;
  std::string hidden;

  static std::string_view tag(const Listed&) { return "t"; }
  static constexpr auto fields =
      base::field_list("Listed", base::rw("label", &Listed::label, "名稱"),
                       base::ro("count", &Listed::count, ""),
                       base::rw("hidden", &Listed::hidden).unprinted(),
                       base::shown("tag", &Listed::tag))
          .bare_optionals();
  static constexpr auto repr_fields = fields.pick("count", "label", "tag");
};

py::ClassDescription describe_listed();
py::ClassCell listed_class(&describe_listed);

}  // namespace
}  // namespace zelto::probe

ZELTO_PY_CLASS(zelto::probe::Record, zelto::probe::record_class);
ZELTO_PY_CLASS(zelto::probe::Listed, zelto::probe::listed_class);

namespace zelto::probe {
namespace {

py::ClassDescription describe_record() {
  py::ClassDescription d;
  d.name = "Record";
  d.basicsize = sizeof(py::Instance<Record>);
  d.release = &py::release_instance<Record>;
  d.getset = {py::writable_field<&Record::label>("label"),
              py::writable_field<&Record::count>("count"),
              py::writable_field<&Record::side>("side"),
              py::writable_field<&Record::orders>("orders")};
  return d;
}

// Probe.take(account, orders, unblock=None): a method frame over self, an
// own-class argument, a list argument and an optional flag.
const py::Signature take_sig{"Probe.take()", {"account", "orders", "unblock"}, 2};

struct Probe {};
py::ClassDescription describe_probe();
py::ClassCell probe_class(&describe_probe);

}  // namespace
}  // namespace zelto::probe

ZELTO_PY_CLASS(zelto::probe::Probe, zelto::probe::probe_class);

namespace zelto::probe {
namespace {

PyObject* take(PyObject* self, PyObject* args, PyObject* kwargs) {
  return py::guarded([&]() -> PyObject* {
    py::ReadBorrow me = py::borrow_self<Probe>(self);
    if (!me) return nullptr;
    Account account;
    std::vector<Order> orders;
    std::optional<bool> unblock;
    if (!py::extract_arguments(take_sig, args, kwargs, account, orders, unblock)) return nullptr;
    std::vector<std::string> texts;
    for (const Order& o : orders) texts.push_back(o.symbol);
    py::Ref data = py::Ref::steal(Py_BuildValue("(NNO)", py::to_py(account.name),
                                                py::to_py(texts),
                                                unblock.value_or(false) ? Py_True : Py_False));
    if (!data) return nullptr;
    return binding::wrap_result(CustomReturnType::success(std::move(data)));
  });
}

py::ClassDescription describe_probe() {
  py::ClassDescription d;
  d.name = "Probe";
  d.basicsize = sizeof(py::Instance<Probe>);
  d.release = &py::release_instance<Probe>;
  d.methods = {py::method("take", &take, take_sig, "Takes an account and orders")};
  return d;
}

// result(is_success, message=None, data=None)
const py::Signature result_sig{"result()", {"is_success", "message", "data"}, 1};
PyObject* result(PyObject*, PyObject* args, PyObject* kwargs) {
  CustomReturnType r;
  std::optional<py::Ref> data;
  if (!py::extract_arguments(result_sig, args, kwargs, r.is_success, r.message, data)) {
    return nullptr;
  }
  if (data) r.data = *data;
  return binding::wrap_result(std::move(r));
}

// account(name, branch_no, account, account_type)
const py::Signature account_sig{"account()", {"name", "branch_no", "account", "account_type"}, 4};
PyObject* account(PyObject*, PyObject* args, PyObject* kwargs) {
  Account a;
  if (!py::extract_arguments(account_sig, args, kwargs, a.name, a.branch_no, a.account,
                             a.account_type)) {
    return nullptr;
  }
  return py::wrap(binding::account_class, std::move(a));
}

// kinds(text=None, i32=None, i64=None, f64=None, flag=None, side=None): the
// converted values back, None for each omitted one.
const py::Signature kinds_sig{"kinds()", {"text", "i32", "i64", "f64", "flag", "side"}, 0};
PyObject* kinds(PyObject*, PyObject* args, PyObject* kwargs) {
  std::optional<std::string> text;
  std::optional<std::int32_t> i32;
  std::optional<std::int64_t> i64;
  std::optional<double> f64;
  std::optional<bool> flag;
  std::optional<BSAction> side;
  if (!py::extract_arguments(kinds_sig, args, kwargs, text, i32, i64, f64, flag, side)) {
    return nullptr;
  }
  return Py_BuildValue("(NNNNNN)", py::to_py(text), py::to_py(i32), py::to_py(i64),
                       py::to_py(f64), py::to_py(flag), py::to_py(side));
}

// orders(orders): the symbols of a list of `Order` objects.
const py::Signature orders_sig{"orders()", {"orders"}, 1};
PyObject* orders(PyObject*, PyObject* args, PyObject* kwargs) {
  std::vector<Order> list;
  if (!py::extract_arguments(orders_sig, args, kwargs, list)) return nullptr;
  std::vector<std::string> symbols;
  for (const Order& o : list) symbols.push_back(o.symbol);
  return py::to_py(symbols);
}

// vocab_tables(): every vocabulary enumeration as (class name, [(variant, number,
// display text)]), so tests can hold the Python classes against the core tables.
PyObject* vocab_tables(PyObject*, PyObject*) {
  py::Ref list = py::Ref::steal(PyList_New(0));
  if (!list) return nullptr;
  for (const wire::EnumInfo* e : wire::all_enums()) {
    py::Ref variants = py::Ref::steal(PyList_New(0));
    if (!variants) return nullptr;
    for (std::size_t n = 0; n < e->size(); ++n) {
      const wire::VariantInfo& v = e->variants[n];
      py::Ref item = py::Ref::steal(Py_BuildValue("(s#ns#)", v.name.data(),
                                                  static_cast<Py_ssize_t>(v.name.size()),
                                                  static_cast<Py_ssize_t>(n), v.display.data(),
                                                  static_cast<Py_ssize_t>(v.display.size())));
      if (!item || PyList_Append(variants.get(), item.get()) != 0) return nullptr;
    }
    py::Ref entry = py::Ref::steal(Py_BuildValue(
        "(s#O)", e->name.data(), static_cast<Py_ssize_t>(e->name.size()), variants.get()));
    if (!entry || PyList_Append(list.get(), entry.get()) != 0) return nullptr;
  }
  return list.release();
}

// Listed.size: the label's length in bytes.
PyObject* listed_size(PyObject* self, void*) {
  py::ReadBorrow b = py::ReadBorrow::take(self);
  if (!b) return nullptr;
  return PyLong_FromSize_t(b.get<Listed>().label.size());
}

py::ClassDescription describe_listed() {
  py::ClassDescription d = py::fields_class<Listed>();
  py::add_pretty_form<Listed>(d);
  d.getset.push_back({"size", &listed_size, nullptr, nullptr, nullptr});
  return d;
}

// core_order(order): the one-line log form of the core stock order record that
// the `Order` converts into.
const py::Signature core_order_sig{"core_order()", {"order"}, 1};
PyObject* core_order(PyObject*, PyObject* args, PyObject* kwargs) {
  Order o;
  if (!py::extract_arguments(core_order_sig, args, kwargs, o)) return nullptr;
  return py::to_py(base::printed(binding::into_core_order(std::move(o))));
}

// log_forms(futopt_order, account): the one-line log forms of the copied records.
const py::Signature log_forms_sig{"log_forms()", {"futopt_order", "account"}, 2};
PyObject* log_forms(PyObject*, PyObject* args, PyObject* kwargs) {
  binding::FutOptOrder o;
  Account a;
  if (!py::extract_arguments(log_forms_sig, args, kwargs, o, a)) return nullptr;
  return Py_BuildValue("(NN)", py::to_py(base::printed(o)), py::to_py(base::printed(a)));
}

// record(): a fresh Record.
PyObject* record(PyObject*, PyObject*) { return py::wrap(record_class, Record{"first", 1, {}, {}}); }

// listed(): a fresh Listed, and its one-line log form.
PyObject* listed(PyObject*, PyObject*) {
  Listed l{"ab", 3, "h"};
  std::string line = base::printed(l);
  return Py_BuildValue("(NN)", py::wrap(listed_class, std::move(l)), py::to_py(line));
}

// probe(): a Probe instance.
PyObject* probe(PyObject*, PyObject*) { return py::wrap(probe_class, Probe{}); }

// while_write_borrowed(obj, fn): calls fn() while obj is write-borrowed.
PyObject* while_write_borrowed(PyObject*, PyObject* args) {
  PyObject *obj = nullptr, *fn = nullptr;
  if (!PyArg_ParseTuple(args, "OO", &obj, &fn)) return nullptr;
  py::WriteBorrow b = py::WriteBorrow::take(obj);
  if (!b) return nullptr;
  return PyObject_CallObject(fn, nullptr);
}

PyMethodDef functions[] = {
    {"result", reinterpret_cast<PyCFunction>(reinterpret_cast<void*>(&result)),
     METH_VARARGS | METH_KEYWORDS, nullptr},
    {"account", reinterpret_cast<PyCFunction>(reinterpret_cast<void*>(&account)),
     METH_VARARGS | METH_KEYWORDS, nullptr},
    {"kinds", reinterpret_cast<PyCFunction>(reinterpret_cast<void*>(&kinds)),
     METH_VARARGS | METH_KEYWORDS, nullptr},
    {"orders", reinterpret_cast<PyCFunction>(reinterpret_cast<void*>(&orders)),
     METH_VARARGS | METH_KEYWORDS, nullptr},
    {"core_order", reinterpret_cast<PyCFunction>(reinterpret_cast<void*>(&core_order)),
     METH_VARARGS | METH_KEYWORDS, nullptr},
    {"log_forms", reinterpret_cast<PyCFunction>(reinterpret_cast<void*>(&log_forms)),
     METH_VARARGS | METH_KEYWORDS, nullptr},
    {"vocab_tables", &vocab_tables, METH_NOARGS, nullptr},
    {"record", &record, METH_NOARGS, nullptr},
    {"listed", &listed, METH_NOARGS, nullptr},
    {"probe", &probe, METH_NOARGS, nullptr},
    {"while_write_borrowed", &while_write_borrowed, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr}};

PyModuleDef module_def = {PyModuleDef_HEAD_INIT, "_zelto_probe", nullptr, 0, functions,
                          nullptr, nullptr, nullptr, nullptr};

}  // namespace
}  // namespace zelto::probe

namespace zelto::probe {
int add_callback_probe(PyObject* module);
int add_surface_probe(PyObject* module);
}

extern "C" __attribute__((visibility("default"))) PyObject* PyInit__zelto_probe() {
  PyObject* m = PyModule_Create(&zelto::probe::module_def);
  if (m == nullptr) return nullptr;
  // The classes the probe's objects belong to, so tests can name them.
  for (zelto::py::ClassCell* cell :
       {&zelto::binding::order_class, &zelto::binding::bs_action_class,
        &zelto::binding::market_type_class, &zelto::binding::price_type_class,
        &zelto::binding::time_in_force_class, &zelto::binding::order_type_class,
        &zelto::binding::futopt_order_class, &zelto::binding::fut_opt_market_type_class,
        &zelto::binding::fut_opt_price_type_class, &zelto::binding::fut_opt_order_type_class}) {
    if (zelto::py::add_class(m, *cell) != 0) {
      Py_DECREF(m);
      return nullptr;
    }
  }
  if (zelto::probe::add_callback_probe(m) != 0 || zelto::probe::add_surface_probe(m) != 0) {
    Py_DECREF(m);
    return nullptr;
  }
  return m;
}
