#pragma once
// The stock account records handed to Python: inventories (Inventory with
// its InventoryOdd), gains and losses (UnrealizedData, Realized,
// RealizedSummary), settlements (SettlementData, its Account and its
// Settlement days), margin maintenance (MaintenanceData, MaintenanceSummary,
// MaintenanceDetail), the bank balance (BankRemain) and the symbol queries of
// Stock (MarginShortQuota, DayTradeStockInfo). Every attribute is read-only;
// none of the classes has a constructor or is added to the module. Each class
// is its record's field list (core/wire), as binding/py/fields.h does.
#include "binding/api/enums.h"
#include "binding/py/convert.h"
#include "core/wire/stock_bank_remain.h"
#include "core/wire/stock_inventory.h"
#include "core/wire/stock_maintenance.h"
#include "core/wire/stock_margin_loan_quota.h"
#include "core/wire/stock_realized.h"
#include "core/wire/stock_settlement.h"
#include "core/wire/stock_unrealized.h"

namespace zelto::binding {

extern py::ClassCell inventory_class;
extern py::ClassCell inventory_odd_class;
extern py::ClassCell unrealized_data_class;
extern py::ClassCell realized_class;
extern py::ClassCell realized_summary_class;
extern py::ClassCell settlement_data_class;
extern py::ClassCell branch_account_class;
extern py::ClassCell settlement_class;
extern py::ClassCell maintenance_data_class;
extern py::ClassCell maintenance_summary_class;
extern py::ClassCell maintenance_detail_class;
extern py::ClassCell bank_remain_class;
extern py::ClassCell margin_short_quota_class;
extern py::ClassCell day_trade_stock_info_class;

}  // namespace zelto::binding

ZELTO_PY_CLASS(zelto::wire::Inventory, zelto::binding::inventory_class);
ZELTO_PY_CLASS(zelto::wire::InventoryOdd, zelto::binding::inventory_odd_class);
ZELTO_PY_CLASS(zelto::wire::UnrealizedData, zelto::binding::unrealized_data_class);
ZELTO_PY_CLASS(zelto::wire::Realized, zelto::binding::realized_class);
ZELTO_PY_CLASS(zelto::wire::RealizedSummary, zelto::binding::realized_summary_class);
ZELTO_PY_CLASS(zelto::wire::SettlementData, zelto::binding::settlement_data_class);
ZELTO_PY_CLASS(zelto::wire::BranchAccount, zelto::binding::branch_account_class);
ZELTO_PY_CLASS(zelto::wire::Settlement, zelto::binding::settlement_class);
ZELTO_PY_CLASS(zelto::wire::MaintenanceData, zelto::binding::maintenance_data_class);
ZELTO_PY_CLASS(zelto::wire::MaintenanceSummary, zelto::binding::maintenance_summary_class);
ZELTO_PY_CLASS(zelto::wire::MaintenanceDetail, zelto::binding::maintenance_detail_class);
ZELTO_PY_CLASS(zelto::wire::BankRemain, zelto::binding::bank_remain_class);
ZELTO_PY_CLASS(zelto::wire::MarginShortQuota, zelto::binding::margin_short_quota_class);
ZELTO_PY_CLASS(zelto::wire::DayTradeStockInfo, zelto::binding::day_trade_stock_info_class);
