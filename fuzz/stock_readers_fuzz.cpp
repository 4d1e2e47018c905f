// libFuzzer target: any JSON text read as a stock order record, a list of
// them, a fill, a fill-history reply or a single code yields a record or a
// read error, and printing what was read never crashes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/json/json.h"
#include "core/log/log.h"
#include "core/wire/stock_filled.h"
#include "core/wire/stock_order_result.h"
#include "core/wire/field_readers.h"
#include "core/base/printed.h"

using namespace zelto;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The code readers format their Info lines (nothing is installed to write them).
  log::detail::max_level.store(static_cast<int>(log::Level::Trace));
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = json::parse(text);
  if (!parsed) return 0;
  const json::Value& v = *parsed;

  if (auto r = wire::OrderResult::deserialize(v)) {
    (void)base::pretty(*r);
    (void)base::printed(*r);
  }
  if (auto r = wire::read_order_result(v)) (void)base::pretty(*r);
  if (auto r = wire::read_order_results(v)) {
    for (const auto& o : *r) (void)base::printed(o);
  }
  if (auto r = wire::FilledData::deserialize(v)) (void)base::pretty(*r);
  if (auto r = wire::read_filled_history(v)) {
    for (const auto& f : *r) (void)base::pretty(f);
  }
  json::Value copy = v;
  (void)wire::read_history_or_none<wire::OrderDetailHidden>(copy);
  (void)wire::read_bs_action(v);
  (void)wire::read_option_order_type(v);
  (void)wire::read_option_futopt_order_type(v);
  (void)wire::read_option_time_in_force(v);
  (void)wire::read_price_type_code(v);
  (void)wire::read_option_price_type_code(v);
  (void)wire::read_option_call_put(v);
  (void)wire::read_option_one_or_two_code(v);
  (void)wire::read_number_text(v);
  (void)wire::read_option_number_text(v);
  (void)wire::read_option_tenths(v);
  (void)wire::read_option_rounded_integer(v);
  return 0;
}
