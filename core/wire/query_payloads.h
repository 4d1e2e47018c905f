#pragma once
// The records of the queries, the event recovery and the symbol-mapping load,
// their builders and their payload keys. Dates are "%Y%m%d" texts.
//
// Today's local date is the date in the machine's time zone; today's exchange
// date is the date at UTC+8. Builders that need "now" take it as an argument
// (the current instant by default), so the date rules can be tested.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/wire/futopt_order.h"
#include "core/wire/trading_enums.h"
#include "core/wire/key_table.h"
#include "core/wire/payload.h"

namespace zelto::wire {

// The exchange's offset from UTC, in seconds.
inline constexpr std::int64_t kExchangeUtcOffsetSeconds = 28800;

// Today's exchange date for the futures/options order results: the date at
// UTC+8, or the day before when the market type is a night market and the time
// of day at UTC+8 is before 05:00:00.
std::string exchange_date_text(std::optional<wire::FutOptMarketType> market_type,
                               Clock::time_point now);

// Stock order results ("GetXBFTXOrd"): "date", then "date1", "txse", "symb",
// "_verb", "lino" when set, "_zero" (integer).
struct OrderResultRequest {
  std::string date;
  std::optional<std::string> date1;
  std::optional<std::string> txse;
  std::optional<std::string> symbol;
  std::optional<std::string> verb;
  std::optional<wire::MarketType> market_type;
  std::int32_t zero = 0;

  // Today's local date; "_verb" "1" for the detail form.
  static OrderResultRequest today(bool detail, Clock::time_point now = Clock::now());
  bool operator==(const OrderResultRequest&) const = default;
  static constexpr auto keys = key_table(key("date", &OrderResultRequest::date),
                                         key("date1", &OrderResultRequest::date1),
                                         key("txse", &OrderResultRequest::txse),
                                         key("symb", &OrderResultRequest::symbol),
                                         key("_verb", &OrderResultRequest::verb),
                                         key("lino", &OrderResultRequest::market_type),
                                         key("_zero", &OrderResultRequest::zero));
};

// Stock order history: "date", "date1" when set, "_verb" 1 and "_zero" 0 (integers).
struct OrderHistoryRequest {
  std::string date;
  std::optional<std::string> date1;
  std::int32_t verb = 1;
  std::int32_t zero = 0;

  static OrderHistoryRequest make(std::string start, std::optional<std::string> end);
  bool operator==(const OrderHistoryRequest&) const = default;
  static constexpr auto keys = key_table(key("date", &OrderHistoryRequest::date),
                                         key("date1", &OrderHistoryRequest::date1),
                                         key("_verb", &OrderHistoryRequest::verb),
                                         key("_zero", &OrderHistoryRequest::zero));
};

// Stock fills ("GetXBFTXFIL"): "date", "date1" when set, "_zero".
struct DealtHistoryRequest {
  std::string date;
  std::optional<std::string> date1;
  std::int32_t zero = 0;

  // The start date, or today's local date when none is given.
  static DealtHistoryRequest make(std::optional<std::string> start,
                                  std::optional<std::string> end,
                                  Clock::time_point now = Clock::now());
  bool operator==(const DealtHistoryRequest&) const = default;
  static constexpr auto keys = key_table(key("date", &DealtHistoryRequest::date),
                                         key("date1", &DealtHistoryRequest::date1),
                                         key("_zero", &DealtHistoryRequest::zero));
};

// Futures/options fills: "lino", "date", "date1" when set, "_zero". Prints as
// DealtHistoryRequest.
struct FutOptDealtHistoryRequest {
  wire::FutOptMarketType market_type = wire::FutOptMarketType::Future;
  std::string date;
  std::optional<std::string> date1;
  std::int32_t zero = 0;
  bool operator==(const FutOptDealtHistoryRequest&) const = default;
  static constexpr auto keys = key_table(key("lino", &FutOptDealtHistoryRequest::market_type),
                                         key("date", &FutOptDealtHistoryRequest::date),
                                         key("date1", &FutOptDealtHistoryRequest::date1),
                                         key("_zero", &FutOptDealtHistoryRequest::zero));
};

// Futures/options order results and history: "date", "date1", "txse", "symb",
// "_verb" (text) when set; "lino" the market type's code (text) when given,
// else the array [1,2,31,32]; "_zero".
struct FutOptOrderResultRequest {
  std::optional<std::string> date;
  std::optional<std::string> date1;
  std::optional<std::string> txse;
  std::optional<std::string> symbol;
  std::optional<std::string> verb;
  std::optional<wire::FutOptMarketType> market_type;
  std::optional<std::vector<std::int32_t>> market_type2;
  std::int32_t zero = 0;

  // Today's exchange date (night rule included); "_verb" "1" for the detail form.
  static FutOptOrderResultRequest results(std::optional<wire::FutOptMarketType> market_type,
                                          bool detail, Clock::time_point now = Clock::now());
  // The start and end dates, "_verb" "1".
  static FutOptOrderResultRequest history(std::string start, std::optional<std::string> end,
                                          std::optional<wire::FutOptMarketType> market_type);
  bool operator==(const FutOptOrderResultRequest&) const = default;
  static constexpr auto keys = key_table(key("date", &FutOptOrderResultRequest::date),
                                         key("date1", &FutOptOrderResultRequest::date1),
                                         key("txse", &FutOptOrderResultRequest::txse),
                                         key("symb", &FutOptOrderResultRequest::symbol),
                                         key("_verb", &FutOptOrderResultRequest::verb),
                                         key("lino", &FutOptOrderResultRequest::market_type),
                                         key("lino", &FutOptOrderResultRequest::market_type2),
                                         key("_zero", &FutOptOrderResultRequest::zero));
};

// The market codes a futures/options order query asks for when no market
// type is given.
std::vector<std::int32_t> all_futopt_market_codes();

// Batch lists ("_oxtp" "120", "date") and details ("_oxtp" "100", "date", "txse").
struct BatchOrderListRequest {
  wire::Oxtp oxtp = wire::Oxtp::BatchOrderList;
  std::string date;

  static BatchOrderListRequest today(Clock::time_point now = Clock::now());
  bool operator==(const BatchOrderListRequest&) const = default;
  static constexpr auto keys = key_table(key("_oxtp", &BatchOrderListRequest::oxtp),
                                         key("date", &BatchOrderListRequest::date));
};
struct BatchOrderDetailRequest {
  wire::Oxtp oxtp = wire::Oxtp::BatchOrderDetail;
  std::string date;
  std::string batch_seq_no;

  static BatchOrderDetailRequest make(std::string date, std::string batch_seq_no);
  bool operator==(const BatchOrderDetailRequest&) const = default;
  static constexpr auto keys = key_table(key("_oxtp", &BatchOrderDetailRequest::oxtp),
                                         key("date", &BatchOrderDetailRequest::date),
                                         key("txse", &BatchOrderDetailRequest::batch_seq_no));
};

// Margin quota and day-trade information: "lino" "0", "symb", "_mref" "2".
struct MarginLoanQuota {
  std::string lino = "0";
  std::string symb;
  std::string mref = "2";

  static MarginLoanQuota make(std::string symbol);
  bool operator==(const MarginLoanQuota&) const = default;
  static constexpr auto keys = key_table(key("lino", &MarginLoanQuota::lino),
                                         key("symb", &MarginLoanQuota::symb),
                                         key("_mref", &MarginLoanQuota::mref));
};

// The stock accounting queries; every field a text, always written.
struct InventoryQuery {  // prints as Inventory
  std::string lino = "0";
  std::string sess = "0";
  std::string txcp = "IK1SBB";
  bool operator==(const InventoryQuery&) const = default;
  static constexpr auto keys = key_table(key("lino", &InventoryQuery::lino),
                                         key("sess", &InventoryQuery::sess),
                                         key("txcp", &InventoryQuery::txcp));
};
struct BankRemainQuery {  // prints as BankRemain
  std::string asac = "0";
  std::string txcp = "-";
  bool operator==(const BankRemainQuery&) const = default;
  static constexpr auto keys = key_table(key("asac", &BankRemainQuery::asac),
                                         key("txcp", &BankRemainQuery::txcp));
};
struct UnrealizedProfit {
  std::string oxtp = "301";  // "_oxtp", a plain text
  std::string asac = "0";
  bool operator==(const UnrealizedProfit&) const = default;
  static constexpr auto keys = key_table(key("_oxtp", &UnrealizedProfit::oxtp),
                                         key("asac", &UnrealizedProfit::asac));
};
// "_oxtp", "asac", "peri", the start date under "agld", the end date under "date".
struct RealizedProfit {
  std::string oxtp = "301";
  std::string asac = "0";
  std::string peri = "9";
  std::string date;   // the start date
  std::string date1;  // the end date
  bool operator==(const RealizedProfit&) const = default;
  static constexpr auto keys = key_table(key("_oxtp", &RealizedProfit::oxtp),
                                         key("asac", &RealizedProfit::asac),
                                         key("peri", &RealizedProfit::peri),
                                         key("agld", &RealizedProfit::date),
                                         key("date", &RealizedProfit::date1));
};
// The end date, or today's local date when none is given.
RealizedProfit new_realized_profit_request(std::string start, std::optional<std::string> end,
                                           Clock::time_point now = Clock::now());

struct QuerySettlementsRequest {
  std::string oxtp = "300";
  std::string asac = "0";
  std::string peri;

  static QuerySettlementsRequest make(std::string peri);
  bool operator==(const QuerySettlementsRequest&) const = default;
  static constexpr auto keys = key_table(key("_oxtp", &QuerySettlementsRequest::oxtp),
                                         key("asac", &QuerySettlementsRequest::asac),
                                         key("peri", &QuerySettlementsRequest::peri));
};
// The settlement period of a range text: "3d" gives "5", every other text "0".
std::string settlement_period(std::string_view range);

struct MaintenanceNew {
  std::string mode = "0";
  std::string txcp = "1001";
  std::string asac = "0";
  std::string ptid;  // the account number

  static MaintenanceNew make(std::string ptid);
  bool operator==(const MaintenanceNew&) const = default;
  static constexpr auto keys = key_table(key("mode", &MaintenanceNew::mode),
                                         key("txcp", &MaintenanceNew::txcp),
                                         key("asac", &MaintenanceNew::asac),
                                         key("ptid", &MaintenanceNew::ptid));
};

// Event recovery: no keys of its own; sent without account, with the stock
// common part.
struct RecoverEvent {
  bool operator==(const RecoverEvent&) const = default;
  static constexpr auto keys = key_table();
};

// Futures/options estimated margin ("_oxtp" "600").
struct EstimateMarginRequest {
  wire::Oxtp oxtp = wire::Oxtp::EstimateMargin;
  wire::FutOptMarketType market_type = wire::FutOptMarketType::Future;  // "lino"
  wire::BSAction buy_sell = wire::BSAction::Buy;                         // "losh"
  std::string symbol;                                                     // "symb"
  std::string market = "TAIMEX";                                          // "mark"
  std::string expired_date;                                               // "exdt"
  std::optional<std::int64_t> lot;                     // "txsh", null when absent
  std::optional<wire::CallPut> call_put;              // "capu"
  std::optional<std::string> exercise_price;           // "stpr"
  std::optional<std::string> second_symbol;            // "sesy"
  std::optional<wire::CallPut> second_call_put;       // "secp"
  std::optional<std::string> second_exercise_price;    // "sesp"
  std::optional<std::string> second_expired_date;      // "seed"
  std::optional<wire::BSAction> second_buy_sell;      // "sels"

  // Copies a converted order (its strike texts already filled), with the
  // night market types mapped to their day ones.
  static EstimateMarginRequest from_order(const wire::FutOptOrderRequest& order);
  bool operator==(const EstimateMarginRequest&) const = default;
  static constexpr auto keys = key_table(key("_oxtp", &EstimateMarginRequest::oxtp),
                                         key("lino", &EstimateMarginRequest::market_type),
                                         key("losh", &EstimateMarginRequest::buy_sell),
                                         key("symb", &EstimateMarginRequest::symbol),
                                         key("mark", &EstimateMarginRequest::market),
                                         key("exdt", &EstimateMarginRequest::expired_date),
                                         key_or_null("txsh", &EstimateMarginRequest::lot),
                                         key("capu", &EstimateMarginRequest::call_put),
                                         key("stpr", &EstimateMarginRequest::exercise_price),
                                         key("sesy", &EstimateMarginRequest::second_symbol),
                                         key("secp", &EstimateMarginRequest::second_call_put),
                                         key("sesp", &EstimateMarginRequest::second_exercise_price),
                                         key("seed", &EstimateMarginRequest::second_expired_date),
                                         key("sels", &EstimateMarginRequest::second_buy_sell));
};

// Futures/options accounting.
struct EquityRequest {
  std::string qcategory = "200";
  std::string bkma = "0";
  std::string qlookup = "1";
  bool operator==(const EquityRequest&) const = default;
  static constexpr auto keys = key_table(key("qcategory", &EquityRequest::qcategory),
                                         key("bkma", &EquityRequest::bkma),
                                         key("qlookup", &EquityRequest::qlookup));
};
struct InventoryRequest {
  std::string date;
  std::optional<std::string> date1;
  std::string qcategory = "9";
  std::int32_t dwel = 3;
  std::string qlookup = "31";

  static InventoryRequest make(std::string start, std::optional<std::string> end);
  bool operator==(const InventoryRequest&) const = default;
  static constexpr auto keys = key_table(key("date", &InventoryRequest::date),
                                         key("date1", &InventoryRequest::date1),
                                         key("qcategory", &InventoryRequest::qcategory),
                                         key("dwel", &InventoryRequest::dwel),
                                         key("qlookup", &InventoryRequest::qlookup));
};
struct HybridPositionRequest {
  std::string qcategory = "800";
  bool operator==(const HybridPositionRequest&) const = default;
  static constexpr auto keys = key_table(key("qcategory", &HybridPositionRequest::qcategory));
};
struct SinglePositionRequest {
  std::string qcategory = "100";
  std::int32_t lino = 0;
  std::int32_t polt = 1;
  std::int32_t polt1 = 99999;
  std::int32_t dwel = 4;
  std::int32_t qlookup = 31;
  bool operator==(const SinglePositionRequest&) const = default;
  static constexpr auto keys = key_table(key("qcategory", &SinglePositionRequest::qcategory),
                                         key("lino", &SinglePositionRequest::lino),
                                         key("polt", &SinglePositionRequest::polt),
                                         key("polt1", &SinglePositionRequest::polt1),
                                         key("dwel", &SinglePositionRequest::dwel),
                                         key("qlookup", &SinglePositionRequest::qlookup));
};

// The symbol-mapping load: "lino" (market type code) and "mark" "TAIMEX"; sent
// with neither account nor common part.
struct FutOptItems {
  wire::FutOptMarketType market_type = wire::FutOptMarketType::Future;
  std::string mark = "TAIMEX";
  bool operator==(const FutOptItems&) const = default;
  static constexpr auto keys = key_table(key("lino", &FutOptItems::market_type),
                                         key("mark", &FutOptItems::mark));
};

}  // namespace zelto::wire
