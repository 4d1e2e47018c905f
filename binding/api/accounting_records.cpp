#include "binding/api/accounting_records.h"

#include "binding/py/fields.h"

namespace zelto::binding {
namespace {

// A class made from the record's field list whose repr and str are the
// record's multi-line printed form.
template <class R>
py::ClassDescription printed_record_class() {
  py::ClassDescription d = py::fields_class<R>();
  py::add_pretty_form<R>(d);
  return d;
}

// The settlement's account prints as "AccountRes" inside its container, while
// its Python class is named "Account" (a class of its own, not the login
// account's).
py::ClassDescription describe_branch_account() {
  py::ClassDescription d = py::fields_class<wire::BranchAccount>();
  d.name = "Account";
  return d;
}

}  // namespace

py::ClassCell inventory_class(&printed_record_class<wire::Inventory>);
py::ClassCell inventory_odd_class(&py::fields_class<wire::InventoryOdd>);
py::ClassCell unrealized_data_class(&printed_record_class<wire::UnrealizedData>);
py::ClassCell realized_class(&printed_record_class<wire::Realized>);
py::ClassCell realized_summary_class(&printed_record_class<wire::RealizedSummary>);
py::ClassCell settlement_data_class(&printed_record_class<wire::SettlementData>);
py::ClassCell branch_account_class(&describe_branch_account);
py::ClassCell settlement_class(&py::fields_class<wire::Settlement>);
py::ClassCell maintenance_data_class(&printed_record_class<wire::MaintenanceData>);
py::ClassCell maintenance_summary_class(&py::fields_class<wire::MaintenanceSummary>);
py::ClassCell maintenance_detail_class(&py::fields_class<wire::MaintenanceDetail>);
py::ClassCell bank_remain_class(&printed_record_class<wire::BankRemain>);
py::ClassCell margin_short_quota_class(&printed_record_class<wire::MarginShortQuota>);
py::ClassCell day_trade_stock_info_class(&printed_record_class<wire::DayTradeStockInfo>);

}  // namespace zelto::binding
