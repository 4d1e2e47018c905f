#include "binding/api/trail.h"

#include "binding/py/fields.h"

namespace zelto::binding {
namespace {

using wire::FutOptTrailOrder;
using wire::SplitDescription;
using wire::TrailOrder;

// `__new__`: the arguments, matched against `Sig`, are converted in parameter
// order straight into the members named for them; the first refused one
// ends the call and nothing is made.
template <class R, const py::Signature& Sig, auto... Members>
PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  return py::guarded([&]() -> PyObject* {
    R record{};
    if (!py::extract_arguments(Sig, args, kwargs, (record.*Members)...)) return nullptr;
    return py::wrap_into(type, std::move(record));
  });
}

// The class of R: its field list's attributes, the constructor and the
// record's pretty form as `__repr__` / `__str__`.
template <class R, const py::Signature& Sig, auto... Members>
py::ClassDescription describe() {
  py::ClassDescription d = py::fields_class<R>();
  d.constructor = &Sig;
  d.slots = {{Py_tp_new, reinterpret_cast<void*>(&construct<R, Sig, Members...>)}};
  py::add_pretty_form<R>(d);
  return d;
}

const py::Signature trail_order_new{"TrailOrder.__new__()",
                                    {"symbol", "price", "direction", "percentage", "buy_sell",
                                     "quantity", "price_type", "diff", "time_in_force",
                                     "order_type"},
                                    10};

const py::Signature futopt_trail_order_new{"FutOptTrailOrder.__new__()",
                                           {"symbol", "price", "direction", "tick_num",
                                            "buy_sell", "lot", "price_type", "diff",
                                            "time_in_force", "order_type"},
                                           10};

const py::Signature split_description_new{
    "SplitDescription.__new__()",
    {"method", "interval", "single_quantity", "start_time", "total_quantity", "end_time"},
    4};

}  // namespace

py::ClassCell trail_order_class(
    &describe<TrailOrder, trail_order_new, &TrailOrder::symbol, &TrailOrder::price,
              &TrailOrder::direction, &TrailOrder::percentage, &TrailOrder::buy_sell,
              &TrailOrder::quantity, &TrailOrder::price_type, &TrailOrder::diff,
              &TrailOrder::time_in_force, &TrailOrder::order_type>);

py::ClassCell futopt_trail_order_class(
    &describe<FutOptTrailOrder, futopt_trail_order_new, &FutOptTrailOrder::symbol,
              &FutOptTrailOrder::price, &FutOptTrailOrder::direction, &FutOptTrailOrder::tick_num,
              &FutOptTrailOrder::buy_sell, &FutOptTrailOrder::lot, &FutOptTrailOrder::price_type,
              &FutOptTrailOrder::diff, &FutOptTrailOrder::time_in_force,
              &FutOptTrailOrder::order_type>);

py::ClassCell split_description_class(
    &describe<SplitDescription, split_description_new, &SplitDescription::method,
              &SplitDescription::interval, &SplitDescription::single_quantity,
              &SplitDescription::start_time, &SplitDescription::total_quantity,
              &SplitDescription::end_time>);

}  // namespace zelto::binding
