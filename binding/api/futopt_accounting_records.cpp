#include "binding/api/futopt_accounting_records.h"

#include "binding/py/fields.h"

namespace zelto::binding {
namespace {

py::ClassDescription describe_equity() {
  py::ClassDescription d = py::fields_class<wire::Equity>();
  d.slots.push_back(
      {Py_tp_str, reinterpret_cast<void*>(
                      &py::detail::printed_slot<wire::Equity, &wire::equity_json_text>)});
  d.slots.push_back(
      {Py_tp_repr, reinterpret_cast<void*>(
                       &py::detail::printed_slot<wire::Equity, &wire::equity_repr_text>)});
  return d;
}

// The multi-line printed form as both repr and str.
template <class R>
py::ClassDescription describe_printed() {
  py::ClassDescription d = py::fields_class<R>();
  py::add_pretty_form<R>(d);
  return d;
}

}  // namespace

py::ClassCell equity_class(&describe_equity);
py::ClassCell position_class(&describe_printed<wire::Position>);
py::ClassCell hybrid_position_class(&describe_printed<wire::HybridPosition>);
py::ClassCell spread_position_class(&py::fields_class<wire::SpreadPosition>);
py::ClassCell close_record_class(&describe_printed<wire::CloseRecord>);
py::ClassCell estimate_margin_class(&describe_printed<wire::EstimateMargin>);

}  // namespace zelto::binding
