// The classes that `_zelto_kiv` hands out only inside results (records, the
// login account, the result object), made from the same class descriptions,
// so the surface test can read their attribute tables without a session.
#include <utility>

#include "binding/api/accounting_records.h"
#include "binding/api/condition_query_records.h"
#include "binding/api/condition_records.h"
#include "binding/api/event_records.h"
#include "binding/api/futopt_accounting_records.h"
#include "binding/api/futopt_records.h"
#include "binding/api/records.h"
#include "binding/api/stock_records.h"
#include "binding/py/ref.h"

namespace zelto::probe {
namespace {

using namespace binding;

// Keyed by the class's own name; the settlement's account, whose Python name
// is "Account" like the login account's, as "BranchAccount".
const std::pair<const char*, py::ClassCell*> kResultClasses[] = {
    {"Account", &account_class},
    {"CustomReturnType", &custom_return_type_class},
    {"OrderResult", &order_result_class},
    {"OrderDetail", &order_detail_class},
    {"FilledData", &filled_data_class},
    {"BatchResult", &batch_result_class},
    {"ModifyPrice", &modify_price_class},
    {"ModifyQuantity", &modify_quantity_class},
    {"FutOptOrderResult", &futopt_order_result_class},
    {"FutOptOrderDetail", &futopt_order_detail_class},
    {"FutOptFilledData", &futopt_filled_data_class},
    {"FutOptModifyPrice", &futopt_modify_price_class},
    {"FutOptModifyLot", &futopt_modify_lot_class},
    {"Inventory", &inventory_class},
    {"InventoryOdd", &inventory_odd_class},
    {"UnrealizedData", &unrealized_data_class},
    {"Realized", &realized_class},
    {"RealizedSummary", &realized_summary_class},
    {"SettlementData", &settlement_data_class},
    {"Settlement", &settlement_class},
    {"BranchAccount", &branch_account_class},
    {"MaintenanceData", &maintenance_data_class},
    {"MaintenanceSummary", &maintenance_summary_class},
    {"MaintenanceDetail", &maintenance_detail_class},
    {"BankRemain", &bank_remain_class},
    {"MarginShortQuota", &margin_short_quota_class},
    {"DayTradeStockInfo", &day_trade_stock_info_class},
    {"EstimateMargin", &estimate_margin_class},
    {"Equity", &equity_class},
    {"CloseRecord", &close_record_class},
    {"HybridPosition", &hybrid_position_class},
    {"SpreadPosition", &spread_position_class},
    {"Position", &position_class},
    {"ConditionOrderResult", &condition_order_result_class},
    {"ConditionDetail", &condition_detail_class},
    {"ParentChildRecord", &parent_child_record_class},
    {"Recover", &recover_class},
};

// result_classes(): {name: type} of the classes above.
PyObject* result_classes(PyObject*, PyObject*) {
  py::Ref out = py::Ref::steal(PyDict_New());
  if (!out) return nullptr;
  for (const auto& [name, cell] : kResultClasses) {
    PyObject* tp = cell->get();
    if (tp == nullptr || PyDict_SetItemString(out.get(), name, tp) != 0) return nullptr;
  }
  return out.release();
}

PyMethodDef result_classes_def = {"result_classes", &result_classes, METH_NOARGS, nullptr};

}  // namespace

int add_surface_probe(PyObject* module) {
  py::Ref fn = py::Ref::steal(PyCFunction_NewEx(&result_classes_def, nullptr, nullptr));
  if (!fn) return -1;
  return PyModule_AddObjectRef(module, "result_classes", fn.get());
}

}  // namespace zelto::probe
