// libFuzzer target: any JSON text read as a stock order record, a list of
// them, a fill, a fill-history reply or a single code yields a record or a
// read error, and printing what was read never crashes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/json/json.h"
#include "core/log/log.h"
#include "core/models/stock/filled.h"
#include "core/models/stock/order_result.h"
#include "core/models/utils.h"
#include "core/wire/printed.h"

using namespace zelto;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The code readers format their Info lines (nothing is installed to write them).
  log::detail::max_level.store(static_cast<int>(log::Level::Trace));
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = json::parse(text);
  if (!parsed) return 0;
  const json::Value& v = *parsed;

  if (auto r = models::stock::OrderResult::deserialize(v)) {
    (void)wire::pretty(*r);
    (void)wire::printed(*r);
  }
  if (auto r = models::stock::read_order_result(v)) (void)wire::pretty(*r);
  if (auto r = models::stock::read_order_results(v)) {
    for (const auto& o : *r) (void)wire::printed(o);
  }
  if (auto r = models::stock::FilledData::deserialize(v)) (void)wire::pretty(*r);
  if (auto r = models::stock::read_filled_history(v)) {
    for (const auto& f : *r) (void)wire::pretty(f);
  }
  json::Value copy = v;
  (void)models::stock::read_xbftxstts_wrapper_or_none(copy);
  (void)models::read_bs_action(v);
  (void)models::read_option_order_type(v);
  (void)models::read_option_futopt_order_type(v);
  (void)models::read_option_time_in_force(v);
  (void)models::read_price_type_code(v);
  (void)models::read_option_price_type_code(v);
  (void)models::read_option_call_put(v);
  (void)models::read_option_one_or_two_code(v);
  (void)models::read_number_text(v);
  (void)models::read_option_number_text(v);
  (void)models::read_option_tenths(v);
  (void)models::read_option_rounded_integer(v);
  return 0;
}
