#include "core/wire/futopt_close_records.h"

#include <utility>

#include "core/wire/field_readers.h"

namespace zelto::wire {

using base::SdkError;
using json::field;

const json::RecordReader<FutOptInventoryInner>& FutOptInventoryInner::reader() {
  using I = FutOptInventoryInner;
  static const json::RecordReader<I> r("InventoryInner", {
      field("date", &I::date),
      field("comp", &I::comp, read_number_text),
      field("sett", &I::sett, read_number_text),
      field("coli", &I::coli),
      field("comm", &I::comm),
      field("ortr", &I::ortr, read_futopt_order_type),
      field("mark", &I::mark),
      field("symb", &I::symb),
      field("exdt", &I::exdt, read_number_text),
      field("stpr", &I::stpr, read_option_tenths).defaulted(),
      field("capu", &I::capu, read_option_one_or_two_code).defaulted(),
      field("losh", &I::losh, read_bs_action),
      field("pric", &I::pric),
      field("lots", &I::lots),
      field("CAFJOURNS", &I::CAFJOURNS),
  });
  return r;
}

const json::RecordReader<InventoryCell>& InventoryCell::reader() {
  using C = InventoryCell;
  static const json::RecordReader<C> r("InventoryCell", {
      field("jono", &C::jono),
      field("curr", &C::curr),
      field("acco", &C::acco),
      field("joco", &C::joco),
      field("jocr", &C::jocr),
      field("jocv", &C::jocv),
      field("joci", &C::joci),
      field("jodo", &C::jodo),
      field("jodr", &C::jodr),
      field("jodv", &C::jodv),
      field("jodi", &C::jodi),
  });
  return r;
}

json::ReadResult<CloseRecord> close_record_from_inventory(FutOptInventoryInner&& in) {
  CloseRecord out;
  out.date = std::move(in.date);
  out.branch_no = std::move(in.comp);
  out.account = std::move(in.sett);
  out.position_kind = in.coli;
  out.order_no = std::move(in.comm);
  out.order_type = in.ortr;
  out.market = std::move(in.mark);
  out.symbol = std::move(in.symb);
  out.expiry_date = std::move(in.exdt);
  out.strike_price = in.stpr;
  out.call_put = in.capu;
  out.buy_sell = in.losh;
  out.price = in.pric;
  out.orig_lots = in.lots;
  if (!in.CAFJOURNS) return out;
  const json::Value* cells = find_pointer(*in.CAFJOURNS, "/CAFJOURNS");
  if (!cells) return json::fail(json::missing_field("CAFJOURNS"));
  if (!cells->is_array()) return json::fail(json::invalid_type(*cells, "a sequence"));
  for (const auto& value : *cells) {
    auto cell = json::read<InventoryCell>(value);
    if (!cell) return json::fail(std::move(cell).error());
    if (cell->jono == 10) out.transaction_fee = cell->joco - cell->jodo;
    if (cell->jono == 20) out.tax = cell->joco - cell->jodo;
  }
  return out;
}

ReplyResult<std::vector<CloseRecord>> read_close_records(const json::Value& reply) {
  const json::Value* list = find_pointer(reply, "/OBBINVOIS/OBBINVOIS");
  if (!list) return base::unexpected(SdkError(SdkError::Kind::EmptyTargetResponseError));
  if (!list->is_array()) {
    return base::unexpected(
        read_failure(SdkError::Kind::OtherError, json::invalid_type(*list, "a sequence")));
  }
  std::vector<CloseRecord> out;
  for (const auto& element : *list) {
    auto inner = json::read<FutOptInventoryInner>(element);
    if (!inner) return base::unexpected(read_failure(SdkError::Kind::OtherError, inner.error()));
    if (!inner->CAFJOURNS) continue;
    auto record = close_record_from_inventory(std::move(*inner));
    if (!record) return base::unexpected(read_failure(SdkError::Kind::OtherError, record.error()));
    out.push_back(std::move(*record));
  }
  return out;
}

}  // namespace zelto::wire
