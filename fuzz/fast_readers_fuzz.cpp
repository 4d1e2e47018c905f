// libFuzzer target, differential: any text read as an order, fill or order
// result record, and as a single-order or order-list reply, through the fast
// value backend (falling back as the SDK does) gives the same record or the
// same error text as the json::Value read; the fast backend never takes a
// text that parse() refuses, and writes a text it takes as dump() does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "core/json/fast.h"
#include "core/json/json.h"
#include "core/log/log.h"
#include "core/wire/futopt_filled.h"
#include "core/wire/futopt_order_result.h"
#include "core/wire/stock_filled.h"
#include "core/wire/stock_order_result.h"

using namespace zelto;

namespace {

template <class R>
void same_or_die(const R& fast, const R& value) {
  if (static_cast<bool>(fast) != static_cast<bool>(value)) std::abort();
  if (fast) {
    if (!(*fast == *value)) std::abort();
  } else if (!(fast.error() == value.error())) {
    std::abort();
  }
}

// A record on both backends; `fast_read` gives an optional result or an
// Expected whose failure sends the read to the json::Value.
template <class Value, class Fast, class Slow>
void compare(std::string_view text, const std::optional<json::Value>& parsed, Fast fast_read,
             Slow value_read) {
  auto fast = json::read_fast_or_value(
      text,
      [&](const json::FastValue& v) -> std::optional<Value> {
        auto r = fast_read(v);
        if (!r) return std::nullopt;
        return Value(std::move(*r));
      },
      [&](std::optional<json::Value> v) -> Value {
        if (!v) return Value(base::unexpected(json::ReadError{"no JSON value"}));
        return value_read(std::move(*v));
      });
  const Value value = parsed ? value_read(*parsed)
                             : Value(base::unexpected(json::ReadError{"no JSON value"}));
  same_or_die(fast, value);
}

template <class R>
void record(std::string_view text, const std::optional<json::Value>& parsed) {
  using Result = json::ReadResult<R>;
  compare<Result>(
      text, parsed, [](const json::FastValue& v) { return R::deserialize(v); },
      [](json::Value v) { return R::deserialize(std::move(v)); });
}

template <class Result>
using Reply = base::Expected<Result, json::ReadError>;

// The replies' SDK errors as read errors, so one comparison serves both.
template <class T>
Reply<T> as_reply(base::Expected<T, base::SdkError> r) {
  if (!r) return base::unexpected(json::ReadError{r.error().display()});
  return std::move(*r);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The code readers format their Info lines (nothing is installed to write them).
  log::detail::max_level.store(static_cast<int>(log::Level::Trace));
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = json::parse(text);
  {
    json::FastDocument doc;
    if (doc.parse(text)) {
      if (!parsed || json::dump(doc.root()) != json::dump(*parsed)) std::abort();
    }
  }

  record<wire::OrderResult>(text, parsed);
  record<wire::FutOptOrderResult>(text, parsed);
  record<wire::FilledData>(text, parsed);
  record<wire::FutOptFilledData>(text, parsed);

  using Order = Reply<wire::OrderResult>;
  compare<Order>(
      text, parsed, [](const json::FastValue& v) { return wire::read_order_result(v); },
      [](json::Value v) { return as_reply(wire::read_order_result(std::move(v))); });
  using Orders = Reply<std::vector<wire::OrderResult>>;
  compare<Orders>(
      text, parsed, [](const json::FastValue& v) { return wire::read_order_results(v); },
      [](json::Value v) { return as_reply(wire::read_order_results(v)); });
  using FutOptOrders = Reply<std::vector<wire::FutOptOrderResult>>;
  compare<FutOptOrders>(
      text, parsed, [](const json::FastValue& v) { return wire::read_futopt_order_results(v); },
      [](json::Value v) { return as_reply(wire::read_futopt_order_results(v)); });
  return 0;
}
