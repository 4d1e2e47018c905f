#include "binding/api/accounting.h"

#include "binding/api/accounting_records.h"
#include "binding/api/doc_text.h"
#include "binding/api/handle_class.h"
#include "binding/api/records.h"
#include "binding/api/sdk_method.h"
#include "core/trade/accounting/inventory.h"

namespace zelto::binding {
namespace {

// The queries that take only the account share their argument text.
#define ZELTO_ACCOUNT_QUERY_DOC(first_line, returns) \
  ZELTO_ACCOUNT_ONLY_DOC(first_line, "stock", returns)

const char* const kUnrealizedDoc = ZELTO_ACCOUNT_QUERY_DOC(
    "Check your unrealized gain and loss detail\n",
    "A list contains one or more unrealizedData objects");
const char* const kRealizedDoc = ZELTO_ACCOUNT_QUERY_DOC(
    "Check account realized gain and loss detail\n",
    "A list contains one or more Realized objects");
const char* const kRealizedSummaryDoc = ZELTO_ACCOUNT_QUERY_DOC(
    "Check account realized gain and loss summary\n",
    "A list contains one or more realizedSummary objects");
const char* const kMaintenanceDoc = ZELTO_ACCOUNT_QUERY_DOC(
    "Check account\xE2\x80\x99s maintenance data\n",
    "An object contains account maintenance information and inventory maintenance data");
const char* const kInventoriesDoc = ZELTO_ACCOUNT_QUERY_DOC(
    "Check your inventories data and transactions record\n",
    "A list contains one or more inventory objects");
const char* const kBankRemainDoc = ZELTO_ACCOUNT_QUERY_DOC(
    "Query bank remains balance\n", "An object contains bank remains balance  data");
#undef ZELTO_ACCOUNT_QUERY_DOC

const char* const kQuerySettlementDoc =
    "Check account\xE2\x80\x99s settlement amount\n"
    "\n"
    "Args:\n"
    "    account (Account): the stock account\n"
    "    range (str): \"0d\" for today's settlement, \"3d\" for the coming three days\n"
    "\n"
    "Return:\n"
    "    An object contains account settlement data\n";

py::ClassDescription describe() {
  using namespace trade::accounting;
  py::ClassDescription d = handle_class<Accounting>(
      "Accounting",
      "Stock account data query\n\nFunction include : inventories(), realized_gains_and_loses(), "
      "maintenance().....etc");
  d.methods = {
      sdk_method<Accounting, &unrealized_gains_and_loses, 1>("unrealized_gains_and_loses",
                                                             {"account"}, kUnrealizedDoc),
      sdk_method<Accounting, &realized_gains_and_loses, 1>("realized_gains_and_loses",
                                                           {"account"}, kRealizedDoc),
      sdk_method<Accounting, &realized_gains_and_loses_summary, 1>(
          "realized_gains_and_loses_summary", {"account"}, kRealizedSummaryDoc),
      sdk_method<Accounting, &query_settlement, 2>("query_settlement", {"account", "range"},
                                                   kQuerySettlementDoc),
      sdk_method<Accounting, &maintenance, 1>("maintenance", {"account"}, kMaintenanceDoc),
      sdk_method<Accounting, &inventories, 1>("inventories", {"account"}, kInventoriesDoc),
      sdk_method<Accounting, &bank_remain, 1>("bank_remain", {"account"}, kBankRemainDoc),
  };
  return d;
}

}  // namespace

py::ClassCell accounting_class(&describe);

}  // namespace zelto::binding
