#include "core/wire/payload.h"

#include "core/json/json.h"

namespace zelto::wire {

StockCommon StockCommon::stock(std::optional<std::string> clerk) {
  return StockCommon{std::nullopt, std::move(clerk), "1", "0", std::nullopt};
}

StockCommon StockCommon::futopt(std::optional<std::string> clerk) {
  return StockCommon{std::nullopt, std::move(clerk), "2", "0", std::nullopt};
}

StockCommon order_common(StockCommon base, bool unblock, std::optional<wire::Oxtp> oxtp) {
  if (unblock) base.async_flag = kUnblockAsyncFlag;
  if (oxtp) base.oxtp = oxtp;
  return base;
}

std::string payload_text(const Payload& p) {
  return json::dump(p);
}

std::string numbered(std::string_view stem, std::size_t position) {
  std::string key(stem);
  key += std::to_string(position);
  return key;
}

}  // namespace zelto::wire
