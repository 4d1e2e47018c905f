// The classes that `_zelto_kiv` hands out only inside results (records, the
// login account, the result object), made from the same class descriptions,
// so the surface test can read their attribute tables without a session; and
// objects of those classes and of the request classes holding default-made
// records, so it can try assigning their attributes.
#include <span>

#include "binding/api/accounting_records.h"
#include "binding/api/condition_query_records.h"
#include "binding/api/condition_records.h"
#include "binding/api/conditional.h"
#include "binding/api/event_records.h"
#include "binding/api/futopt_accounting_records.h"
#include "binding/api/futopt_order.h"
#include "binding/api/futopt_records.h"
#include "binding/api/records.h"
#include "binding/api/stock_records.h"
#include "binding/api/trail.h"
#include "binding/py/ref.h"

namespace zelto::probe {
namespace {

using namespace binding;

// An object of T's class holding a default-made record.
template <class T>
PyObject* default_object() {
  return py::wrap(py::PyClassOf<T>::cell(), T{});
}

struct Entry {
  const char* name;
  py::ClassCell* cell;
  PyObject* (*make)();
};

template <class T>
constexpr Entry entry(const char* name) {
  return {name, &py::PyClassOf<T>::cell(), &default_object<T>};
}

// Keyed by the class's own name; the settlement's account, whose Python name
// is "Account" like the login account's, as "BranchAccount".
const Entry kResultClasses[] = {
    entry<Account>("Account"),
    entry<CustomReturnType>("CustomReturnType"),
    entry<wire::OrderResult>("OrderResult"),
    entry<wire::OrderDetail>("OrderDetail"),
    entry<wire::FilledData>("FilledData"),
    entry<wire::BatchResult>("BatchResult"),
    entry<wire::ModifyPrice>("ModifyPrice"),
    entry<wire::ModifyQuantity>("ModifyQuantity"),
    entry<wire::FutOptOrderResult>("FutOptOrderResult"),
    entry<wire::FutOptOrderDetail>("FutOptOrderDetail"),
    entry<wire::FutOptFilledData>("FutOptFilledData"),
    entry<wire::FutOptModifyPrice>("FutOptModifyPrice"),
    entry<wire::FutOptModifyLot>("FutOptModifyLot"),
    entry<wire::Inventory>("Inventory"),
    entry<wire::InventoryOdd>("InventoryOdd"),
    entry<wire::UnrealizedData>("UnrealizedData"),
    entry<wire::Realized>("Realized"),
    entry<wire::RealizedSummary>("RealizedSummary"),
    entry<wire::SettlementData>("SettlementData"),
    entry<wire::Settlement>("Settlement"),
    entry<wire::BranchAccount>("BranchAccount"),
    entry<wire::MaintenanceData>("MaintenanceData"),
    entry<wire::MaintenanceSummary>("MaintenanceSummary"),
    entry<wire::MaintenanceDetail>("MaintenanceDetail"),
    entry<wire::BankRemain>("BankRemain"),
    entry<wire::MarginShortQuota>("MarginShortQuota"),
    entry<wire::DayTradeStockInfo>("DayTradeStockInfo"),
    entry<wire::EstimateMargin>("EstimateMargin"),
    entry<wire::Equity>("Equity"),
    entry<wire::CloseRecord>("CloseRecord"),
    entry<wire::HybridPosition>("HybridPosition"),
    entry<wire::SpreadPosition>("SpreadPosition"),
    entry<wire::Position>("Position"),
    entry<wire::ConditionOrderResult>("ConditionOrderResult"),
    entry<wire::ConditionDetail>("ConditionDetail"),
    entry<wire::ParentChildRecord>("ParentChildRecord"),
    entry<wire::Recover>("Recover"),
};

// The module's request classes that carry attributes (they have constructors
// of their own; default objects are made here only to try their attributes).
const Entry kRequestClasses[] = {
    entry<wire::Condition>("Condition"),
    entry<wire::ConditionOrder>("ConditionOrder"),
    entry<wire::FutOptConditionOrder>("FutOptConditionOrder"),
    entry<wire::ConditionDayTrade>("ConditionDayTrade"),
    entry<wire::TPSLOrder>("TPSLOrder"),
    entry<wire::TPSLWrapper>("TPSLWrapper"),
    entry<wire::FutOptTPSLOrder>("FutOptTPSLOrder"),
    entry<wire::FutOptTPSLWrapper>("FutOptTPSLWrapper"),
    entry<wire::FutOptOrder>("FutOptOrder"),
    entry<wire::TrailOrder>("TrailOrder"),
    entry<wire::FutOptTrailOrder>("FutOptTrailOrder"),
    entry<wire::SplitDescription>("SplitDescription"),
};

// result_classes(): {name: type} of the result classes above.
PyObject* result_classes(PyObject*, PyObject*) {
  py::Ref out = py::Ref::steal(PyDict_New());
  if (!out) return nullptr;
  for (const Entry& e : kResultClasses) {
    PyObject* tp = e.cell->get();
    if (tp == nullptr || PyDict_SetItemString(out.get(), e.name, tp) != 0) return nullptr;
  }
  return out.release();
}

// default_objects(): {name: object holding a default-made record} of every
// class above, results and requests.
PyObject* default_objects(PyObject*, PyObject*) {
  py::Ref out = py::Ref::steal(PyDict_New());
  if (!out) return nullptr;
  for (const auto& table : {std::span<const Entry>(kResultClasses),
                            std::span<const Entry>(kRequestClasses)}) {
    for (const Entry& e : table) {
      py::Ref obj = py::Ref::steal(e.make());
      if (!obj || PyDict_SetItemString(out.get(), e.name, obj.get()) != 0) return nullptr;
    }
  }
  return out.release();
}

PyMethodDef result_classes_def = {"result_classes", &result_classes, METH_NOARGS, nullptr};
PyMethodDef default_objects_def = {"default_objects", &default_objects, METH_NOARGS, nullptr};

}  // namespace

int add_surface_probe(PyObject* module) {
  for (PyMethodDef* def : {&result_classes_def, &default_objects_def}) {
    py::Ref fn = py::Ref::steal(PyCFunction_NewEx(def, nullptr, nullptr));
    if (!fn || PyModule_AddObjectRef(module, def->ml_name, fn.get()) != 0) return -1;
  }
  return 0;
}

}  // namespace zelto::probe
