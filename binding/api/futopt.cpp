#include "binding/api/futopt.h"

#include "binding/api/condition_query_methods.h"
#include "binding/api/futopt_accounting_records.h"
#include "binding/api/futopt_order.h"
#include "binding/api/records.h"
#include "binding/api/sdk_method.h"
#include "core/trade/futopt_accounting/estimate_margin.h"

namespace zelto::binding {
namespace {

// ---- query_estimate_margin -----------------------------------------------------------

const char* const kQueryEstimateMarginDoc =
    "Query symbol require margin\n"
    "\n"
    "Args:\n"
    "    account (Account): the futures/options account\n"
    "    order (FutOptOrder): the order whose margin is estimated\n"
    "\n"
    "Return:\n"
    "    An EstimateMargin object: date, currency and estimate_margin\n";

py::ClassDescription describe() {
  py::ClassDescription d;
  d.name = "Futopt";
  d.basicsize = sizeof(py::Instance<Futopt>);
  d.release = &release_outside_gil<Futopt>;
  d.methods = {
      sdk_method<Futopt, &trade::futopt_accounting::query_estimate_margin, 2>(
          "query_estimate_margin", {"account", "order"}, kQueryEstimateMarginDoc),
  };
  for (auto& m : futopt_condition_query_methods()) d.methods.push_back(m);
  return d;
}

}  // namespace

py::ClassCell futopt_class(&describe);

}  // namespace zelto::binding
