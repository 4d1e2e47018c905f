#include "binding/api/futopt_accounting.h"

#include "binding/api/futopt_accounting_records.h"
#include "binding/api/doc_text.h"
#include "binding/api/handle_class.h"
#include "binding/api/records.h"
#include "binding/api/sdk_method.h"
#include "core/trade/futopt_accounting/futopt_inventory.h"

namespace zelto::binding {
namespace {

const char* const kQueryMarginEquityDoc =
    ZELTO_ACCOUNT_ONLY_DOC("Check account margin equity's amount\n", "futures/options",
                           "A list contains one or more Equity objects");

const char* const kClosePositionRecordDoc =
    "Check account closing position record\n"
    "\n"
    "Args:\n"
    "    account (Account): the futures/options account\n"
    "    start_date (str): first day of the period, e.g. \"20240105\"; sent as given\n"
    "    end_date (str): last day of the period (optional); sent as given\n"
    "\n"
    "Return:\n"
    "    A list contains one or more CloseRecord objects\n";

const char* const kQueryHybridPositionDoc =
    ZELTO_ACCOUNT_ONLY_DOC("Check account position contain spread and single\n",
                           "futures/options",
                           "A list contains one or more Position objects\n"
                           "    (HybridPosition objects; a spread holds its legs in `spreads`)");

const char* const kQuerySinglePositionDoc =
    ZELTO_ACCOUNT_ONLY_DOC("Check account position in single\n", "futures/options",
                           "A list contains one or more Position objects");

py::ClassDescription describe() {
  using namespace trade::futopt_accounting;
  py::ClassDescription d =
      handle_class<FutoptAccounting>("FutoptAccounting", "Futopt account data query\n");
  d.methods = {
      sdk_method<FutoptAccounting, &get_equity, 1>("query_margin_equity", {"account"},
                                                   kQueryMarginEquityDoc),
      sdk_method<FutoptAccounting, &get_inventory, 2>(
          "close_position_record", {"account", "start_date", "end_date"}, kClosePositionRecordDoc),
      sdk_method<FutoptAccounting, &query_hybrid_position, 1>(
          "query_hybrid_position", {"account"}, kQueryHybridPositionDoc),
      sdk_method<FutoptAccounting, &query_single_position, 1>(
          "query_single_position", {"account"}, kQuerySinglePositionDoc),
  };
  return d;
}

}  // namespace

py::ClassCell futopt_accounting_class(&describe);

}  // namespace zelto::binding
