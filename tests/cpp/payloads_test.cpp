// Request payloads written byte for byte: envelope, stock and futures/options
// orders, queries, login requests, and the choice of login accounts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "core/session/request_signer.h"
#include "core/wire/order.h"
#include "core/wire/order_printed.h"
#include "core/wire/flat_payload.h"
#include "core/wire/futopt_payloads.h"
#include "core/wire/login_payloads.h"
#include "core/wire/payload.h"
#include "core/wire/payload_printed.h"
#include "core/wire/query_payloads.h"
#include "core/wire/stock_payloads.h"

namespace zelto::wire {
namespace {

using base::pretty;
using base::printed;
using std::chrono::seconds;
using std::nullopt;

// The branch goes out as "comp" and the account number as "sett"; the account type and the name do
// not appear in the expected payloads. The two accounts differ in both numbers, so a payload built
// with the wrong one shows up at once.
const Account kStockAccount{"6460", "1234567", "stock", "Wang"};
const Account kFutOptAccount{"F029000", "7654321", "futopt", "Wang"};

// An instant given as UTC calendar date and time.
Clock::time_point utc(int y, unsigned m, unsigned d, int hh, int mm, int ss) {
  using namespace std::chrono;
  // Nothing here calls ok() on the date, so callers must pass a real calendar date. Example:
  // utc(2024, 3, 1, 16, 0, 0) is midnight at the start of 2 March at UTC+8.
  const sys_days date = year_month_day{year{y}, month{m}, day{d}};
  return Clock::time_point(date) + hours(hh) + minutes(mm) + seconds(ss);
}

// Runs the test body with the machine's time zone fixed at UTC+8, so that the
// local dates are known.
class PayloadsLocalZone : public ::testing::Test {
 protected:
  // Keeps a copy of the old TZ before changing it, because the pointer from getenv may no longer
  // be valid after setenv. If TZ was not set, saved_ stays empty, which tells TearDown to remove
  // the variable again.
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    // POSIX counts the offset westwards, so "-8" means eight hours ahead of UTC. The zone has no
    // daylight saving rule, which keeps the offset the same on every date.
    setenv("TZ", "XST-8", 1);
    // Makes the C library read TZ again; changing the environment variable alone need not affect
    // later local time calls.
    tzset();
  }
  // TZ belongs to the whole process, so it has to be put back or later tests in the same run would
  // see UTC+8.
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      // Unset is not the same as empty: an empty TZ would select UTC instead of the machine's
      // default zone.
      unsetenv("TZ");
    }
    tzset();
  }
  std::optional<std::string> saved_;
};

// The records whose writers also write straight to text (the order-changing
// calls).
template <class T>
constexpr bool kWritesFlat =
    requires(FlatPayload& f, const T& data) { T::keys.write(f, data); } ||
    requires(FlatPayload& f, const T& data, const WriteContext& ctx) { write_keys(f, data, ctx); };

// The text written straight from the record must be the object's text, and
// the signer's texts of it the object's signing texts.
template <class T>
void expect_flat_text_is(const Command<T>& command, const WriteContext& ctx,
                         const Payload& object) {
  // Fills a flat payload from the same command and context that produced the object, then compares
  // the two in three ways: the JSON text, the signer's key and value texts, and the flat payload
  // turned back into an object. A change to one writer of a record therefore has to be made in the
  // other as well.
  FlatPayload flat;
  // A failed ASSERT leaves this helper but not the calling test, which goes on with the object's
  // text.
  ASSERT_TRUE(write_payload_into(flat, command, ctx).has_value());
  EXPECT_EQ(flat.text(), payload_text(object));
  const auto texts = session::signing_texts(object);
  // The signer is called on the flat payload itself, not on an object made from it, so its own way
  // of reading flat payloads is covered too.
  const auto flat_texts = session::signing_texts(flat);
  EXPECT_EQ(flat_texts.keys, texts.keys);
  EXPECT_EQ(flat_texts.values, texts.values);
  EXPECT_EQ(flat.to_json(), object);
}

// The payload text; for the records that have both writers, checked to be the
// same from both.
template <class T>
std::string text_of(const Command<T>& command, const WriteContext& ctx = WriteContext{}) {
  auto written = write_payload(command, ctx);
  // An ASSERT cannot be used in a function that returns a value. The failure is recorded here and
  // the next line returns an empty text, so the error result is never dereferenced.
  EXPECT_TRUE(written.has_value());
  if (!written) return std::string();
  // Decided at compile time: for a record without a flat writer the call is not instantiated and
  // the object's text is the only one tested.
  if constexpr (kWritesFlat<T>) expect_flat_text_is(command, ctx, *written);
  return payload_text(*written);
}

// Sends a record through the stock account and the stock common part. The flag unblock adds
// "_asyn":2, and oxtp supplies the call's "_oxtp" for records that do not write one themselves.
template <class T>
std::string stock_text(T data, bool unblock = false, std::optional<Oxtp> oxtp = nullopt) {
  return text_of(make_command(kStockAccount, order_common(StockCommon::stock(), unblock, oxtp),
                              std::move(data)));
}

// The futures/options counterpart of stock_text, with "domn" "2" from the common part. Instead of
// an oxtp it takes a context, whose instant decides the date that the change batches write.
template <class T>
std::string futopt_text(T data, bool unblock = false, const WriteContext& ctx = WriteContext{}) {
  return text_of(
      make_command(kFutOptAccount, order_common(StockCommon::futopt(), unblock), std::move(data)),
      ctx);
}

// A common-lot buy without user text, so the payload has neither "clor" nor, when sent as a single
// order, "sess". Tests that need those keys set them on their own copy.
Order limit_order() {
  return Order::make(BSAction::Buy, "2330", std::string("580"), 1000, MarketType::Common,
                     PriceType::Limit, TimeInForce::ROD, OrderType::Stock, nullopt);
}

// ---- envelope ---------------------------------------------------------------

TEST(PayloadEnvelope, UnblockedLimitOrderListsItsKeysInByteOrder) {
  // Calls write_payload directly because the test needs the object itself, both for its text and
  // for the signer.
  const auto payload = write_payload(
      make_command(kStockAccount, order_common(StockCommon::stock(), true), limit_order()));
  ASSERT_TRUE(payload);
  // Byte order puts the underscore keys first, since '_' is 0x5F and the lower-case letters start
  // at 0x61. The price is a JSON string, while the share count is a number.
  EXPECT_EQ(payload_text(*payload),
            R"({"_asyn":2,"_json":1,"_oxtp":"0","comp":"6460","domn":"1","lino":"0","losh":"1",)"
            R"("sbdm":"0","sett":"1234567","symb":"2330","txcn":"0","txpr":"580","txpt":"0",)"
            R"("txsh":1000,"txtr":"0"})");
  // The signer reads the same map in the same order.
  EXPECT_EQ(session::signing_texts(*payload).keys,
            "_asyn,_json,_oxtp,comp,domn,lino,losh,sbdm,sett,symb,txcn,txpr,txpt,txsh,txtr");
  // Keys and values are matched by position alone: the 15 values stand in the order of the 15 keys
  // above. Text values lose their quotes here, so "580" and 1000 look alike.
  EXPECT_EQ(session::signing_texts(*payload).values,
            "2,1,0,6460,1,0,1,0,1234567,2330,0,580,0,1000,0");
}

TEST(PayloadEnvelope, CommonPartsAndOptionalEnvelopeKeys) {
  // An empty branch still writes "comp"; a login clerk goes out as "clerk".
  const Account no_branch{"", "26", "stock", "n"};
  // RecoverEvent adds no key of its own, so what is left is the envelope: account, common part and
  // "_json".
  EXPECT_EQ(text_of(make_command(std::optional(no_branch), std::optional(StockCommon::futopt("32801")),
                                 RecoverEvent{})),
            R"({"_json":1,"clerk":"32801","comp":"","domn":"2","sbdm":"0","sett":"26"})");
  // Without account and common part only the record's keys and "_json" remain.
  EXPECT_EQ(text_of(make_command<FutOptItems>(nullopt, nullopt, {FutOptMarketType::Option})),
            R"({"_json":1,"lino":"2","mark":"TAIMEX"})");
}

// The envelope would give "domn" "2" here, because the command uses the futures/options common
// part, but the record's "1" wins. The account is not touched by this: "comp" and "sett" are still
// those of the futures/options account.
TEST(PayloadEnvelope, RecordKeyReplacesTheEnvelopeKey) {
  // The stock change batches write their own "domn" "1"; under another common
  // part the record's value is the one that stays.
  EXPECT_EQ(futopt_text(StockBatchCancel{{"7"}}),
            R"({"_json":1,"_oxtp":"30","comp":"F029000","domn":"1","lino":"0","sbdm":"0",)"
            R"("sess":"0","sett":"7654321","txse1":"7"})");
}

// ---- stock orders -------------------------------------------------------------

TEST(StockPayloads, MarketOddLotOrderWithUserText) {
  // No session is passed, yet the payload has "sess" "1" for the odd lot.
  const Order market = Order::make(BSAction::Sell, "2317", nullopt, 10, MarketType::Odd,
                                   PriceType::Market, TimeInForce::IOC, OrderType::DayTrade,
                                   std::string("note1"));
  // A missing price is written as null, whereas a missing user text leaves out its key altogether,
  // as the intraday case below shows. Readers of "txpr" therefore find the key on market orders
  // too.
  EXPECT_EQ(stock_text(market),
            R"({"_json":1,"_oxtp":"0","clor":"note1","comp":"6460","domn":"1","lino":"20",)"
            R"("losh":"2","sbdm":"0","sess":"1","sett":"1234567","symb":"2317","txcn":"20",)"
            R"("txpr":null,"txpt":"10","txsh":10,"txtr":"10"})");
  // Intraday odd lot carries "sess" "0"; the order's date is never written.
  Order intraday = market;
  intraday.market_type = MarketType::IntradayOdd;
  // Assigning market_type does not touch sess, so the session has to be derived again by hand.
  // Without this line the copy would keep the "1" of the Odd order.
  intraday.sess = stock_session(MarketType::IntradayOdd);
  intraday.date = "20240101";
  intraday.user_def.reset();
  EXPECT_EQ(stock_text(intraday, true),
            R"({"_asyn":2,"_json":1,"_oxtp":"0","comp":"6460","domn":"1","lino":"20",)"
            R"("losh":"2","sbdm":"0","sess":"0","sett":"1234567","symb":"2317","txcn":"20",)"
            R"("txpr":null,"txpt":"10","txsh":10,"txtr":"10"})");
}

TEST(StockPayloads, TextsThatNeedEscapesAreWrittenAsTheObjectWritesThem) {
  // Quotes, backslashes, control characters, non-ASCII and invalid UTF-8 in a
  // user's text; text_of holds the text written straight from the record to
  // the object's text.
  for (const std::string& user : {std::string("a\"b\\c"), std::string("tab\tnl\n\x01\x7f"),
                                 std::string("\xe4\xb8\xad\xe6\x96\x87"), std::string("bad\xff\xfe"),
                                 std::string()}) {
    Order order = limit_order();
    // The last text in the list is empty but present, so it differs from nullopt and must still
    // produce a "clor" key.
    order.user_def = user;
    const std::string text = stock_text(order);
    // Checks only that the key is there; the exact escaping is covered by the comparison of both
    // writers inside text_of.
    EXPECT_NE(text.find("\"clor\":"), std::string::npos) << text;
  }
}

TEST(StockPayloads, CancelAndChanges) {
  // The cancel record supplies "_oxtp" "30" itself, although the call passes no code. The "asty"
  // value comes from make.
  EXPECT_EQ(stock_text(CancelData::make("00001", "A0001", "20240102", "2330")),
            R"({"_json":1,"_oxtp":"30","asty":"1","comm":"A0001","comp":"6460",)"
            R"("date":"20240102","domn":"1","sbdm":"0","sett":"1234567","symb":"2330",)"
            R"("txse":"00001"})");

  // Carries a new price and no new type, so "ttra" is written and "ttpt" is not. The order's
  // present price type, Limit here, is not sent at all, and the empty order number still goes out
  // as "comm":"".
  ModifyPrice price{"00001", "", "20240102", "1", PriceType::Limit, "2330",
                    std::string("19.5"), nullopt};
  // The record writes no "_oxtp"; the call's common part carries "15".
  EXPECT_EQ(stock_text(price),
            R"({"_json":1,"asty":"1","comm":"","comp":"6460","date":"20240102","domn":"1",)"
            R"("sbdm":"0","sett":"1234567","symb":"2330","ttra":"19.5","txse":"00001"})");
  EXPECT_EQ(stock_text(price, true, Oxtp::ModifyPrice),
            R"({"_asyn":2,"_json":1,"_oxtp":"15","asty":"1","comm":"","comp":"6460",)"
            R"("date":"20240102","domn":"1","sbdm":"0","sett":"1234567","symb":"2330",)"
            R"("ttra":"19.5","txse":"00001"})");
  // Swaps the two: without a price but with a new type, "ttpt" takes the place of "ttra". Market
  // is written as "10".
  price.new_price.reset();
  price.new_price_type = PriceType::Market;
  EXPECT_EQ(stock_text(price),
            R"({"_json":1,"asty":"1","comm":"","comp":"6460","date":"20240102","domn":"1",)"
            R"("sbdm":"0","sett":"1234567","symb":"2330","ttpt":"10","txse":"00001"})");

  // The market type has no key in a quantity change, so Odd leaves no trace in the expected text.
  // The new quantity goes out under "ttva" as a number, not as text.
  const auto quantity =
      ModifyQuantity::make("00002", "B7", "20240102", MarketType::Odd, "2330", 1000);
  EXPECT_EQ(stock_text(quantity, false, Oxtp::ModifyQuantity),
            R"({"_json":1,"_oxtp":"20","asty":"1","comm":"B7","comp":"6460","date":"20240102",)"
            R"("domn":"1","sbdm":"0","sett":"1234567","symb":"2330","ttva":1000,"txse":"00002"})");
}

TEST(StockPayloads, BatchPlaceNumbersEveryItemAndAlwaysWritesSession) {
  // Placed second in the batch, so its keys end in 2. It has user text and the first order does
  // not, which gives "clor2" without a "clor1": the number is the item's position and not a count
  // of the keys written. The common-lot order gets "sess1" "0" here, although it writes no session
  // when sent alone.
  Order odd = Order::make(BSAction::Sell, "2317", nullopt, 10, MarketType::Odd,
                          PriceType::Market, TimeInForce::ROD, OrderType::Stock,
                          std::string("x"));
  // A batch never carries "_asyn", whatever the call's common part.
  EXPECT_EQ(stock_text(StockBatchPlace{{limit_order(), odd}}),
            R"({"_json":1,"_oxtp":"10","clor2":"x","comp":"6460","domn":"1","lino1":"0",)"
            R"("lino2":"20","losh1":"1","losh2":"2","sbdm":"0","sess1":"0","sess2":"1",)"
            R"("sett":"1234567","symb1":"2330","symb2":"2317","txcn1":"0","txcn2":"0",)"
            R"("txpr1":"580","txpr2":null,"txpt1":"0","txpt2":"10","txsh1":1000,"txsh2":10,)"
            R"("txtr1":"0","txtr2":"0"})");
}

// Item numbers are not padded, so beyond nine items the order of the keys is no longer the order
// of the items. As '1' sorts before '2', items 10 and 11 land between 1 and 2. Since the signer
// reads the payload in key order, its texts follow the same sequence.
TEST(StockPayloads, ElevenItemsSortAsText) {
  StockBatchPlace batch;
  for (int i = 0; i < 11; ++i) batch.orders.push_back(limit_order());
  const auto payload = write_payload(make_command(kStockAccount, StockCommon::stock(), batch));
  ASSERT_TRUE(payload);
  std::vector<std::string> linos;
  for (const auto& [key, value] : payload->items()) {
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    if (key.rfind("lino", 0) == 0) linos.push_back(key);
  }
  EXPECT_EQ(linos, (std::vector<std::string>{"lino1", "lino10", "lino11", "lino2", "lino3",
                                             "lino4", "lino5", "lino6", "lino7", "lino8",
                                             "lino9"}));
  const std::string text = payload_text(*payload);
  // The same order must hold in the written text, for a key whose value is a number.
  EXPECT_LT(text.find("\"txsh11\":1000"), text.find("\"txsh2\":1000"));
  // 9 numbered keys per order ("clor" absent), plus _json, _oxtp, comp, sett, domn, sbdm.
  EXPECT_EQ(payload->size(), 11u * 9 + 6);
}

TEST(StockPayloads, ChangeBatches) {
  // One "lino" and one "sess", both "0", serve the whole batch; only the order ids are numbered.
  EXPECT_EQ(stock_text(StockBatchCancel{{"00001", "00002"}}),
            R"({"_json":1,"_oxtp":"30","comp":"6460","domn":"1","lino":"0","sbdm":"0",)"
            R"("sess":"0","sett":"1234567","txse1":"00001","txse2":"00002"})");

  StockBatchModifyQuantity quantities;
  // Starts at 1 so that the order id, the item number and the thousands of the quantity agree.
  // Item 10, for instance, gives "txse10":"10" and "ttva10":10000, which would show a value
  // attached to the wrong number.
  for (int i = 1; i <= 10; ++i) {
    quantities.items.push_back(
        ModifyQuantity::make(std::to_string(i), "", "d", MarketType::Common, "2330", i * 1000));
  }
  const std::string q = stock_text(quantities);
  EXPECT_NE(q.find(R"("_oxtp":"20")"), std::string::npos);
  // Ten items are enough to make number 10 sort ahead of number 2.
  EXPECT_NE(q.find(R"("ttva1":1000,"ttva10":10000,"ttva2":2000)"), std::string::npos) << q;
  EXPECT_NE(q.find(R"("txse1":"1","txse10":"10","txse2":"2")"), std::string::npos) << q;
  // The items do have a symbol, but a batch change identifies its orders by "txse" and does not
  // send it.
  EXPECT_EQ(q.find("symb"), std::string::npos);

  // One item changes by price and the other by type, so each must write a single key under its own
  // number: "ttra1" for the first and "ttpt2" for the second.
  ModifyPrice with_price{"1", "", "d", "1", PriceType::Limit, "2330", std::string("10"), nullopt};
  ModifyPrice with_type{"2", "", "d", "1", PriceType::Limit, "2330", nullopt, PriceType::LimitUp};
  EXPECT_EQ(stock_text(StockBatchModifyPrice{{with_price, with_type}}),
            R"({"_json":1,"_oxtp":"15","comp":"6460","domn":"1","lino":"0","sbdm":"0",)"
            R"("sess":"0","sett":"1234567","ttpt2":"1","ttra1":"10","txse1":"1","txse2":"2"})");

  // With neither a price nor a type there is nothing to change, and the record writer refuses the
  // item.
  ModifyPrice neither{"3", "", "d", "1", PriceType::Limit, "2330", nullopt, nullopt};
  // The item before it is valid, yet the result is an error: one bad item fails the whole batch
  // instead of being left out. write_payload is called directly because text_of would report the
  // expected failure as a test failure.
  const auto failed = write_payload(
      make_command(kStockAccount, StockCommon::stock(), StockBatchModifyPrice{{with_price, neither}}));
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().display(), "modify price must use new_price");
}

// ---- futures/options orders ---------------------------------------------------

FutOptOrderRequest future_order() {
  // Sets the fields of a plain futures order and leaves the others at their defaults, which the
  // payload shows as "losh" "1", "txcn" "0" and "txtr" "0". The option and second-leg fields stay
  // unset, so their keys are missing. Each call returns a new record that the tests may change
  // freely.
  FutOptOrderRequest o;
  o.symbol = "TXF";
  o.market = "TAIMEX";
  o.expiry_date = "202401";
  o.price = "17000";
  o.lot = 1;
  o.market_type = FutOptMarketType::Future;
  o.price_type = FutOptPriceType::Limit;
  return o;
}

TEST(FutOptPayloads, FuturesAndOptionsOrders) {
  // The market type decides "lino": Future gives "1" here, and the tests below get "2" for Option
  // and "32" for OptionNight.
  EXPECT_EQ(futopt_text(future_order()),
            R"({"_json":1,"_oxtp":"0","comp":"F029000","domn":"2","exdt":"202401","lino":"1",)"
            R"("losh":"1","mark":"TAIMEX","sbdm":"0","sett":"7654321","symb":"TXF","txcn":"0",)"
            R"("txpr":"17000","txpt":"0","txsh":1,"txtr":"0"})");

  FutOptOrderRequest call = future_order();
  call.symbol = "TXO";
  call.market_type = FutOptMarketType::OptionNight;
  call.call_put = CallPut::Call;
  // This text is what goes out as "stpr"; the batch test below sets it without the numeric strike
  // and gets the same value.
  call.strike_price = "17000";
  call.strike = 17000;
  // Price and lot are both cleared in this order, to show that each is still written, as null,
  // under "txpr" and "txsh".
  call.price.reset();
  call.price_type = FutOptPriceType::Market;
  call.lot.reset();
  call.time_in_force = TimeInForce::IOC;
  call.order_type = FutOptOrderType::Close;
  call.user_def = "u1";
  EXPECT_EQ(futopt_text(call, true),
            R"({"_asyn":2,"_json":1,"_oxtp":"0","capu":"1","clor":"u1","comp":"F029000",)"
            R"("domn":"2","exdt":"202401","lino":"32","losh":"1","mark":"TAIMEX","sbdm":"0",)"
            R"("sett":"7654321","stpr":"17000","symb":"TXO","txcn":"20","txpr":null,"txpt":"10",)"
            R"("txsh":null,"txtr":"1"})");

  // Copies the call order, so it keeps the market price, the missing lot, IOC and Close. Only the
  // second leg and the fields changed below are new.
  FutOptOrderRequest spread = call;
  spread.user_def.reset();
  spread.market_type = FutOptMarketType::Option;
  spread.call_put = CallPut::Put;
  spread.symbol2 = "TXO";
  spread.call_put2 = CallPut::Put;
  spread.strike_price2 = "16900";
  spread.expiry_date2 = "202402";
  spread.buy_sell2 = BSAction::Sell;
  // The second leg has its own keys: "secp" for put, "sesp" for the strike, "sesy" for the symbol,
  // "seed" for the expiry and "sels" for the side. The legs are independent, so "losh" stays "1"
  // while "sels" is "2".
  EXPECT_EQ(futopt_text(spread),
            R"({"_json":1,"_oxtp":"0","capu":"2","comp":"F029000","domn":"2","exdt":"202401",)"
            R"("lino":"2","losh":"1","mark":"TAIMEX","sbdm":"0","secp":"2","seed":"202402",)"
            R"("sels":"2","sesp":"16900","sesy":"TXO","sett":"7654321","stpr":"17000",)"
            R"("symb":"TXO","txcn":"20","txpr":null,"txpt":"10","txsh":null,"txtr":"1"})");

  // An unhandled market type goes out as the variant's name.
  FutOptOrderRequest undefined = future_order();
  undefined.market_type = FutOptMarketType::UnDefined;
  // This holds for placing orders; the change batches further down write an empty "lino" for the
  // same market type.
  EXPECT_NE(futopt_text(undefined).find(R"("lino":"UnDefined")"), std::string::npos);
}

TEST(FutOptPayloads, CancelAndChanges) {
  // An empty order number is written as "comm":"" and not left out.
  EXPECT_EQ(futopt_text(FutOptCancelData::make("00001", "", "20240102", "TXFA4")),
            R"({"_json":1,"_oxtp":"30","comm":"","comp":"F029000","date":"20240102",)"
            R"("domn":"2","sbdm":"0","sett":"7654321","symb":"TXFA4","txse":"00001"})");

  // No new type is passed with the price, so make sets it to Limit and the payload has "ttpt" "0"
  // beside "ttra". The stock price change above is built without such a step and writes "ttra"
  // alone. A negative price passes through as text.
  const auto price = FutOptModifyPrice::make("1", "A1", "20240102", "TXFA4",
                                             FutOptMarketType::FutureNight,
                                             FutOptPriceType::Limit, std::string("-1.5"), nullopt);
  EXPECT_EQ(futopt_text(price),
            R"({"_json":1,"asty":"1","comm":"A1","comp":"F029000","date":"20240102","domn":"2",)"
            R"("sbdm":"0","sett":"7654321","symb":"TXFA4","ttpt":"0","ttra":"-1.5","txse":"1"})");

  const auto lot = FutOptModifyLot::make("1", "A1", "20240102", FutOptMarketType::Future,
                                         "TXFA4", 3);
  // Neither the record nor this call supplies an "_oxtp", so the key is missing, and the market
  // type is not sent either.
  EXPECT_EQ(futopt_text(lot),
            R"({"_json":1,"asty":"1","comm":"A1","comp":"F029000","date":"20240102","domn":"2",)"
            R"("sbdm":"0","sett":"7654321","symb":"TXFA4","ttva":3,"txse":"1"})");
}

// The rule in make: a price without a type becomes a Limit change, a given type is kept whether or
// not there is a price, and with neither the type stays empty. That last record is the one the
// batch writer refuses.
TEST(FutOptPayloads, NewPriceTypeOfAPriceChange) {
  struct Case {
    std::optional<std::string> price;
    std::optional<FutOptPriceType> type;
    std::optional<FutOptPriceType> expected;
  };
  const Case cases[] = {
      {std::string("10"), nullopt, FutOptPriceType::Limit},
      {nullopt, nullopt, nullopt},
      {nullopt, FutOptPriceType::RangeMarket, FutOptPriceType::RangeMarket},
      {std::string("10"), FutOptPriceType::Reference, FutOptPriceType::Reference},
  };
  for (const auto& c : cases) {
    // The order's present type is Market in all four rows, so the Limit expected in the first row
    // cannot have been copied from it.
    EXPECT_EQ(FutOptModifyPrice::make("1", "", "d", "s", FutOptMarketType::Future,
                                      FutOptPriceType::Market, c.price, c.type)
                  .new_price_type,
              c.expected);
  }
}

TEST_F(PayloadsLocalZone, FutOptBatchPlace) {
  // Keeps the market type Future on purpose or not, the result is the same: "capu2" and "stpr2"
  // are written because their fields are set, while "lino2" stays "1". The option keys do not
  // depend on the market type.
  FutOptOrderRequest call = future_order();
  call.call_put = CallPut::Call;
  call.strike_price = "17000";
  call.user_def = "c";
  EXPECT_EQ(futopt_text(FutOptBatchPlace{{future_order(), call}}),
            R"({"_json":1,"_oxtp":"10","capu2":"1","clor2":"c","comp":"F029000","domn":"2",)"
            R"("exdt1":"202401","exdt2":"202401","lino1":"1","lino2":"1","losh1":"1",)"
            R"("losh2":"1","mark1":"TAIMEX","mark2":"TAIMEX","sbdm":"0","sett":"7654321",)"
            R"("stpr2":"17000","symb1":"TXF","symb2":"TXF","txcn1":"0","txcn2":"0",)"
            R"("txpr1":"17000","txpr2":"17000","txpt1":"0","txpt2":"0","txsh1":1,"txsh2":1,)"
            R"("txtr1":"0","txtr2":"0"})");
}

// Passes the instant in through the context, so the date does not depend on when the test runs.
// The date is the local one, which is why the fixture has to fix the zone.
TEST_F(PayloadsLocalZone, FutOptChangeBatchesCarryTodaysLocalDate) {
  // 23:59:59 and 00:00:00 at UTC+8.
  const WriteContext before{utc(2024, 3, 1, 15, 59, 59)};
  // One second after the other instant, and already 2 March locally although UTC is still on 1
  // March.
  const WriteContext after{utc(2024, 3, 1, 16, 0, 0)};
  // The second item has neither an order number nor a known market. It is kept in the batch with
  // "comm2" null and "lino2" empty, so the numbering has no gap.
  const FutOptBatchCancel cancel{{{FutOptMarketType::Future, std::string("A1")},
                                  {FutOptMarketType::UnDefined, nullopt}}};
  EXPECT_EQ(futopt_text(cancel, false, before),
            R"({"_json":1,"_oxtp":"30","comm1":"A1","comm2":null,"comp":"F029000",)"
            R"("date":"20240301","domn":"2","lino1":"1","lino2":"","sbdm":"0",)"
            R"("sett":"7654321"})");
  EXPECT_NE(futopt_text(cancel, false, after).find(R"("date":"20240302")"), std::string::npos);

  // The item's own date is a year old, to show that the batch ignores it and writes a single
  // "date" taken from the context.
  const auto lot = FutOptModifyLot::make("9", "A1", "20230101", FutOptMarketType::OptionNight,
                                         "TXO", 2);
  // The night market keeps its own code, "32". Symbol and order number are not sent; the item is
  // identified by "txse".
  EXPECT_EQ(futopt_text(FutOptBatchModifyLot{{lot}}, false, before),
            R"({"_json":1,"_oxtp":"20","comp":"F029000","date":"20240301","domn":"2",)"
            R"("lino1":"32","sbdm":"0","sett":"7654321","ttva1":2,"txse1":"9"})");

  // Has a new type but no price, so "ttpt1" is written without "ttra1". UnSupported gives an empty
  // "lino1", as UnDefined does in the cancel batch.
  const auto price = FutOptModifyPrice::make("9", "A1", "20230101", "TXO",
                                             FutOptMarketType::UnSupported,
                                             FutOptPriceType::Limit, nullopt,
                                             FutOptPriceType::Market);
  EXPECT_EQ(futopt_text(FutOptBatchModifyPrice{{price}}, false, before),
            R"({"_json":1,"_oxtp":"15","comp":"F029000","date":"20240301","domn":"2",)"
            R"("lino1":"","sbdm":"0","sett":"7654321","ttpt1":"10","txse1":"9"})");

  // Clears the type as well, which leaves the item with nothing to change. Placed after a valid
  // item, it must still fail the whole batch.
  FutOptModifyPrice neither = price;
  neither.new_price_type.reset();
  const auto failed = write_payload(
      make_command(kFutOptAccount, StockCommon::futopt(), FutOptBatchModifyPrice{{price, neither}}),
      before);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().display(), "modify price must use new_price");
}

// ---- queries --------------------------------------------------------------------

TEST(ExchangeDate, NightMarketsBefore5AtUtc8TakeThePreviousDay) {
  struct Case {
    // An absent market is treated like a day market: it takes the current date at UTC+8 even
    // before 05:00.
    std::optional<FutOptMarketType> market;
    Clock::time_point now;
    const char* expected;
  };
  const Case cases[] = {
      // 04:59:59 and 05:00:00 at UTC+8 on 1 March of a leap year.
      {FutOptMarketType::FutureNight, utc(2024, 2, 29, 20, 59, 59), "20240229"},
      {FutOptMarketType::FutureNight, utc(2024, 2, 29, 21, 0, 0), "20240301"},
      {FutOptMarketType::OptionNight, utc(2024, 2, 29, 20, 59, 59), "20240229"},
      {FutOptMarketType::Future, utc(2024, 2, 29, 20, 59, 59), "20240301"},
      {nullopt, utc(2024, 2, 29, 20, 59, 59), "20240301"},
      // 1 January before 05:00 gives 31 December of the year before.
      {FutOptMarketType::OptionNight, utc(2023, 12, 31, 17, 0, 0), "20231231"},
      // UTC+8 already past midnight while UTC is still on the day before.
      {FutOptMarketType::Option, utc(2023, 12, 31, 16, 0, 0), "20240101"},
  };
  // The first row traced: 20:59:59 UTC on 29 February plus eight hours is 04:59:59 on 1 March,
  // which is before 05:00 on a night market, so the date is 29 February. One second later it is 1
  // March. The test needs no fixed local zone, because this function works at UTC+8 and not in the
  // machine's zone.
  for (const auto& c : cases) EXPECT_EQ(exchange_date_text(c.market, c.now), c.expected);
}

TEST(QueryPayloads, FutOptOrderResultsMarketSelection) {
  // 04:59:59 on 1 March at UTC+8, the last second in which day and night markets have different
  // dates.
  const auto at = utc(2024, 2, 29, 20, 59, 59);
  // Without a market the request lists the four codes as numbers and takes the day-market date, 1
  // March.
  EXPECT_EQ(futopt_text(FutOptOrderResultRequest::results(nullopt, false, at)),
            R"({"_json":1,"_zero":0,"comp":"F029000","date":"20240301","domn":"2",)"
            R"("lino":[1,2,31,32],"sbdm":"0","sett":"7654321"})");
  // A single market is sent as text, "31", and not as a list. Being a night market before 05:00,
  // it moves the date back to 29 February. The flag adds "_verb" "1".
  EXPECT_EQ(futopt_text(FutOptOrderResultRequest::results(FutOptMarketType::FutureNight, true, at)),
            R"({"_json":1,"_verb":"1","_zero":0,"comp":"F029000","date":"20240229","domn":"2",)"
            R"("lino":"31","sbdm":"0","sett":"7654321"})");
  // The given dates are used as they are, with no night-market shift, and "_verb" is present
  // although no flag is passed.
  EXPECT_EQ(futopt_text(FutOptOrderResultRequest::history("20240101", std::string("20240105"),
                                                          FutOptMarketType::Future)),
            R"({"_json":1,"_verb":"1","_zero":0,"comp":"F029000","date":"20240101",)"
            R"("date1":"20240105","domn":"2","lino":"1","sbdm":"0","sett":"7654321"})");
  // Were both market fields set, the list is written second and stays.
  auto both = FutOptOrderResultRequest::results(FutOptMarketType::Future, false, at);
  // Set by hand after the call, since results fills in one of the two market fields and not both
  // in the cases shown here.
  both.market_type2 = all_futopt_market_codes();
  EXPECT_NE(futopt_text(both).find(R"("lino":[1,2,31,32])"), std::string::npos);
}

TEST_F(PayloadsLocalZone, StockQueriesWithLocalDates) {
  const auto at = utc(2024, 3, 1, 16, 0, 0);  // 2 March, 00:00 at UTC+8
  EXPECT_EQ(stock_text(OrderResultRequest::today(false, at)),
            R"({"_json":1,"_zero":0,"comp":"6460","date":"20240302","domn":"1","sbdm":"0",)"
            R"("sett":"1234567"})");
  // Compared with the call above, the flag adds "_verb" as a string and changes nothing else.
  EXPECT_EQ(stock_text(OrderResultRequest::today(true, at)),
            R"({"_json":1,"_verb":"1","_zero":0,"comp":"6460","date":"20240302","domn":"1",)"
            R"("sbdm":"0","sett":"1234567"})");
  // History carries "_verb" as an integer.
  EXPECT_EQ(stock_text(OrderHistoryRequest::make("20240101", std::string("20240105"))),
            R"({"_json":1,"_verb":1,"_zero":0,"comp":"6460","date":"20240101",)"
            R"("date1":"20240105","domn":"1","sbdm":"0","sett":"1234567"})");
  // A missing start falls back to the local date of the given instant, while a missing end leaves
  // out "date1".
  EXPECT_EQ(stock_text(DealtHistoryRequest::make(nullopt, nullopt, at)),
            R"({"_json":1,"_zero":0,"comp":"6460","date":"20240302","domn":"1","sbdm":"0",)"
            R"("sett":"1234567"})");
  // Realized gains: start under "agld", end (today when absent) under "date".
  EXPECT_EQ(stock_text(new_realized_profit_request("20240201", nullopt, at)),
            R"({"_json":1,"_oxtp":"301","agld":"20240201","asac":"0","comp":"6460",)"
            R"("date":"20240302","domn":"1","peri":"9","sbdm":"0","sett":"1234567"})");
  // Batch lists on either side of local midnight.
  EXPECT_EQ(BatchOrderListRequest::today(utc(2024, 3, 1, 15, 59, 59)).date, "20240301");
  EXPECT_EQ(stock_text(BatchOrderListRequest::today(at)),
            R"({"_json":1,"_oxtp":"120","comp":"6460","date":"20240302","domn":"1","sbdm":"0",)"
            R"("sett":"1234567"})");
}

// The requests have mostly fixed values, so a full text comparison guards both the value and its
// JSON type. The type differs between records: "qlookup" is the string "31" in the inventory
// request and the number 31 in the single position request.
TEST(QueryPayloads, FixedRecords) {
  struct Case {
    std::string text;
    const char* expected;
  };
  const Case cases[] = {
      {stock_text(BatchOrderDetailRequest::make("20240102", "B01")),
       R"({"_json":1,"_oxtp":"100","comp":"6460","date":"20240102","domn":"1","sbdm":"0",)"
       R"("sett":"1234567","txse":"B01"})"},
      {stock_text(MarginLoanQuota::make("2330")),
       R"({"_json":1,"_mref":"2","comp":"6460","domn":"1","lino":"0","sbdm":"0",)"
       R"("sett":"1234567","symb":"2330"})"},
      {stock_text(InventoryQuery{}),
       R"({"_json":1,"comp":"6460","domn":"1","lino":"0","sbdm":"0","sess":"0",)"
       R"("sett":"1234567","txcp":"IK1SBB"})"},
      {stock_text(BankRemainQuery{}),
       R"({"_json":1,"asac":"0","comp":"6460","domn":"1","sbdm":"0","sett":"1234567",)"
       R"("txcp":"-"})"},
      {stock_text(UnrealizedProfit{}),
       R"({"_json":1,"_oxtp":"301","asac":"0","comp":"6460","domn":"1","sbdm":"0",)"
       R"("sett":"1234567"})"},
      {stock_text(QuerySettlementsRequest::make(settlement_period("3d"))),
       R"({"_json":1,"_oxtp":"300","asac":"0","comp":"6460","domn":"1","peri":"5",)"
       R"("sbdm":"0","sett":"1234567"})"},
      {stock_text(MaintenanceNew::make(kStockAccount.account)),
       R"({"_json":1,"asac":"0","comp":"6460","domn":"1","mode":"0","ptid":"1234567",)"
       R"("sbdm":"0","sett":"1234567","txcp":"1001"})"},
      {futopt_text(FutOptDealtHistoryRequest{FutOptMarketType::OptionNight, "20240101",
                                             nullopt}),
       R"({"_json":1,"_zero":0,"comp":"F029000","date":"20240101","domn":"2","lino":"32",)"
       R"("sbdm":"0","sett":"7654321"})"},
      {futopt_text(EquityRequest{}),
       R"({"_json":1,"bkma":"0","comp":"F029000","domn":"2","qcategory":"200",)"
       R"("qlookup":"1","sbdm":"0","sett":"7654321"})"},
      {futopt_text(InventoryRequest::make("20240101", std::string("20240131"))),
       R"({"_json":1,"comp":"F029000","date":"20240101","date1":"20240131","domn":"2",)"
       R"("dwel":3,"qcategory":"9","qlookup":"31","sbdm":"0","sett":"7654321"})"},
      {futopt_text(HybridPositionRequest{}),
       R"({"_json":1,"comp":"F029000","domn":"2","qcategory":"800","sbdm":"0",)"
       R"("sett":"7654321"})"},
      {futopt_text(SinglePositionRequest{}),
       R"({"_json":1,"comp":"F029000","domn":"2","dwel":4,"lino":0,"polt":1,)"
       R"("polt1":99999,"qcategory":"100","qlookup":31,"sbdm":"0","sett":"7654321"})"},
      {text_of(make_command<RecoverEvent>(nullopt, StockCommon::stock(), {})),
       R"({"_json":1,"domn":"1","sbdm":"0"})"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

// "3d" is the one period here with a code of its own, "5". "0d", "1d" and an empty text all give
// "0", so an empty period is not an error.
TEST(QueryPayloads, SettlementPeriod) {
  EXPECT_EQ(settlement_period("3d"), "5");
  EXPECT_EQ(settlement_period("0d"), "0");
  EXPECT_EQ(settlement_period("1d"), "0");
  EXPECT_EQ(settlement_period(""), "0");
}

// Fills the order with more than an estimate uses, to show what from_order drops: the user text,
// the time in force and the price have no key in the result.
TEST(QueryPayloads, EstimateMarginFromAConvertedOrder) {
  FutOptOrderRequest o = future_order();
  // The night session is folded into the day code: OptionNight gives "lino" "2" and not the "32"
  // an order would carry. FutureNight gives "1" in the same way below.
  o.market_type = FutOptMarketType::OptionNight;
  o.symbol = "TXO";
  o.call_put = CallPut::Put;
  o.strike_price = "17000";
  o.buy_sell = BSAction::Sell;
  o.user_def = "never";
  o.time_in_force = TimeInForce::FOK;
  EXPECT_EQ(futopt_text(EstimateMarginRequest::from_order(o)),
            R"({"_json":1,"_oxtp":"600","capu":"2","comp":"F029000","domn":"2",)"
            R"("exdt":"202401","lino":"2","losh":"2","mark":"TAIMEX","sbdm":"0",)"
            R"("sett":"7654321","stpr":"17000","symb":"TXO","txsh":1})");
  o.market_type = FutOptMarketType::FutureNight;
  // A missing lot is written as null, as in an order, so the key "txsh" remains.
  o.lot.reset();
  const std::string night = futopt_text(EstimateMarginRequest::from_order(o));
  EXPECT_NE(night.find(R"("lino":"1")"), std::string::npos);
  EXPECT_NE(night.find(R"("txsh":null)"), std::string::npos);
}

// ---- login requests -------------------------------------------------------------

TEST(LoginPayloads, TheFourRequests) {
  // Login requests are serialized on their own, without a Command, so they have no account keys
  // and write "_json" themselves. The client id is a fixed prefix, a comma and the given version.
  const auto p1 = AuthenticatePhase1::make("A123456789", "pw", "2.1.1");
  EXPECT_EQ(payload_text(serialize(p1)),
            R"({"_clid":"Varnu_Py_API,2.1.1","_json":1,"auca":0,"auin":"pw","auno":0,)"
            R"("clerk":"32800","domn":0,"mode":0,"ptid":"A123456789"})");
  // Empty texts are accepted and written: the password stays as an empty "auin", and an empty
  // version leaves the client id ending in its comma.
  EXPECT_EQ(payload_text(serialize(AuthenticatePhase1::make("A1", "", ""))),
            R"({"_clid":"Varnu_Py_API,","_json":1,"auca":0,"auin":"","auno":0,)"
            R"("clerk":"32800","domn":0,"mode":0,"ptid":"A1"})");

  const auto p2 = AuthenticatePhase2::make("A123456789", "A123456789", "c2lnbg==", "1234");
  // The third argument goes out as "auth" and the fourth as "ause". Unlike the first phase, "auca"
  // is 100 and there is no "_clid".
  EXPECT_EQ(payload_text(serialize(p2)),
            R"({"_json":1,"auca":100,"auin":"A123456789","auno":0,"ause":"1234",)"
            R"("auth":"c2lnbg==","clerk":"32800","domn":0,"mode":0,"ptid":"A123456789"})");

  // Uses another clerk number than the two phases and leaves out "auca", "domn" and "mode".
  EXPECT_EQ(payload_text(serialize(DMAAuthenticate::make("A123456789", "pw", "2.1.1"))),
            R"({"_clid":"Varnu_Py_API,2.1.1","_json":1,"auin":"pw","auno":0,)"
            R"("clerk":"32801","ptid":"A123456789"})");
  EXPECT_EQ(payload_text(serialize(AuthEncrypt{})), R"({"_json":1,"auau":"VARNU"})");
}

// ---- login account selection ----------------------------------------------------

AccountInner inner(std::string ptid, std::int32_t domn, std::int32_t mode,
                   std::optional<std::int32_t> chst_25,
                   std::optional<std::string> chmm_21 = nullopt,
                   std::optional<std::string> chmm_30 = nullopt) {
  // Fills in the same branch and name for every entry, so an entry is recognised by its ptid,
  // which the selection returns as the account number.
  return AccountInner{"6460", std::move(ptid), "Wang", domn, mode, chst_25,
                      std::move(chmm_21), std::move(chmm_30)};
}

TEST(LoginAccounts, SelectionTests) {
  // Each skipped entry breaks a single condition and is named after it, so a failure points at the
  // test that let it through. The accepted entries come second and last, which also shows that the
  // order of the reply is kept.
  const std::vector<AccountInner> reply = {
      inner("mode10000", 1, 10000, 0),  // skipped: mode 10000
      inner("futopt", 2, 0, 0),
      inner("domain0", 0, 0, 0),        // skipped: domain
      inner("domain3", 3, 0, 0),        // skipped: domain
      inner("no_chst", 1, 0, nullopt),  // skipped: chst_25 absent
      inner("chst1", 1, 0, 1),          // skipped: chst_25 not 0
      inner("stock", 1, 1, 0),
  };
  const auto accounts = select_login_accounts(reply);
  ASSERT_EQ(accounts.size(), 2u);
  // The account type is derived from domn: 2 gives "futopt" and 1 gives "stock".
  EXPECT_EQ(accounts[0], (Account{"6460", "futopt", "futopt", "Wang"}));
  // This entry has mode 1, so a mode other than 0 is not enough to exclude an account.
  EXPECT_EQ(accounts[1], (Account{"6460", "stock", "stock", "Wang"}));

  // With no usable entry the selection returns an empty list; it is up to the caller to treat that
  // as an error.
  EXPECT_TRUE(select_login_accounts({inner("a", 1, 10000, 0), inner("b", 2, 10000, 0)}).empty());
}

TEST(LoginAccounts, DmaLoginAlsoMatchesTheLoginIp) {
  const std::string ip = "10.0.0.5";
  // A match in either chmm_21 or chmm_30 is enough: "by30" has the first one absent, and "by21"
  // has a different text in the second. The entry "mode" matches in both fields but is still
  // skipped, so the IP test comes on top of the ordinary account tests and does not replace them.
  const std::vector<AccountInner> reply = {
      inner("by30", 1, 0, 0, nullopt, ip),
      inner("blank", 1, 0, 0, ip + " ", nullopt),  // no trimming
      inner("by21", 2, 0, 0, ip, std::string("x")),
      inner("other", 1, 0, 0, std::string("10.0.0.6"), std::string("10.0.0.7")),
      inner("mode", 1, 10000, 0, ip, ip),
  };
  const auto accounts = select_dma_accounts(reply, ip);
  // Ends the test on a wrong count, since the lines below index the first two elements.
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_EQ(accounts[0].account, "by30");
  EXPECT_EQ(accounts[1].account, "by21");
  EXPECT_EQ(accounts[1].account_type, "futopt");

  // Trade accounts without the login IP: none chosen (the login reports the IP error).
  const std::vector<AccountInner> elsewhere = {inner("other", 1, 0, 0, std::string("1.1.1.1"))};
  // Shows that the entry passes the ordinary account tests, so the empty list on the next line is
  // due to the IP alone.
  EXPECT_TRUE(is_trade_account(elsewhere[0]));
  EXPECT_TRUE(select_dma_accounts(elsewhere, ip).empty());
}

// ---- printed forms ----------------------------------------------------------------

TEST_F(PayloadsLocalZone, PrintedCommandAndRecords) {
  // Noon on 1 March at UTC+8, so the printed dates are 20240301.
  const auto at = utc(2024, 3, 1, 4, 0, 0);
  // A record without fields prints as its bare name, and missing command parts print as None.
  EXPECT_EQ(printed(make_command<RecoverEvent>(nullopt, StockCommon::stock(), {})),
            "Command { account: None, stock_common: Some(StockCommon { oxtp: None, clerk: None, "
            "domain: \"1\", sub_domain: \"0\", async_flag: None }), data: RecoverEvent, "
            "is_json: 1 }");
  // The codes keep their variant name in print: Some(ModifyPrice) here is what the payload writes
  // as "15". The printed form also lists fields the payload leaves out, such as date1 and txse.
  EXPECT_EQ(printed(make_command(kStockAccount,
                                 order_common(StockCommon::stock("32800"), true, Oxtp::ModifyPrice),
                                 OrderResultRequest::today(true, at))),
            "Command { account: Some(Account { branch_no: \"6460\", account: \"1234567\", "
            "account_type: \"stock\", name: \"Wang\" }), stock_common: Some(StockCommon { "
            "oxtp: Some(ModifyPrice), clerk: Some(\"32800\"), domain: \"1\", sub_domain: \"0\", "
            "async_flag: Some(2) }), data: OrderResultRequest { date: \"20240301\", "
            "date1: None, txse: None, symbol: None, verb: Some(\"1\"), market_type: None, "
            "_zero: 0 }, is_json: 1 }");
  // Without fields there is nothing to spread over lines, so the pretty form equals the one-line
  // form.
  EXPECT_EQ(pretty(RecoverEvent{}), "RecoverEvent");
  EXPECT_EQ(printed(FutOptOrderResultRequest::results(nullopt, false, at)),
            "FutOptOrderResultRequest { date: Some(\"20240301\"), date1: None, txse: None, "
            "symbol: None, verb: None, market_type: None, market_type2: Some([1, 2, 31, 32]), "
            "_zero: 0 }");
  // The printed name is not the type's name in the code: InventoryQuery prints as Inventory, and
  // the next two records also print under shorter names. Look for the printed name when searching
  // output.
  EXPECT_EQ(printed(InventoryQuery{}),
            "Inventory { lino: \"0\", sess: \"0\", txcp: \"IK1SBB\" }");
  EXPECT_EQ(printed(BankRemainQuery{}), "BankRemain { asac: \"0\", txcp: \"-\" }");
  EXPECT_EQ(printed(FutOptDealtHistoryRequest{FutOptMarketType::FutureNight, "20240101",
                                              std::string("20240102")}),
            "DealtHistoryRequest { market_type: FutureNight, date: \"20240101\", "
            "date1: Some(\"20240102\"), _zero: 0 }");
  EXPECT_EQ(printed(SinglePositionRequest{}),
            "SinglePositionRequest { qcategory: \"100\", lino: 0, polt: 1, polt1: 99999, "
            "dwel: 4, qlookup: 31 }");
  // The pretty form puts each field on its own line, indented by four spaces and followed by a
  // comma, the last one included.
  EXPECT_EQ(pretty(MarginLoanQuota::make("2330")),
            "MarginLoanQuota {\n    lino: \"0\",\n    symb: \"2330\",\n    _mref: \"2\",\n}");
}

TEST(PayloadPrinted, LoginRequestsKeepTheirSecretsOut) {
  const auto dma = DMAAuthenticate::make("A123456789", "s3cret", "2.1.1");
  // The password is left out of the printed record altogether, with no masked field in its place,
  // although the payload does carry it as "auin". The personal id is printed in full.
  EXPECT_EQ(printed(dma),
            "DMAAuthenticate { personal_id: \"A123456789\", auno: 0, clerk: \"32801\", "
            "version: \"Varnu_Py_API,2.1.1\", is_json: 1 }");
  // The multi-line form has to be checked separately, so that the password does not appear there
  // either.
  EXPECT_EQ(pretty(dma).find("s3cret"), std::string::npos);
  EXPECT_EQ(printed(AuthEncrypt{}), "AuthEncrypt { code: \"VARNU\", is_json: 1 }");
  const auto p2 = AuthenticatePhase2::make("A1", "A1", "c2lnbmF0dXJl", "99");
  // The third argument, which the payload sends as "auth", must not appear in the printed text.
  EXPECT_EQ(base::printed(p2).find("c2lnbmF0dXJl"), std::string::npos);
}

}  // namespace
}  // namespace zelto::wire
