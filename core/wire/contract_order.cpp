/*
 * Compares the symbols of condition lists and edits a ConditionSubscription in place, except
 * clone_stop_order_base, which returns a copy and leaves the request alone.
 */
#include "core/wire/contract_order.h"

#include <algorithm>

namespace zelto::wire {

bool all_same_symbol(std::span<const Condition> conditions) {
  // The empty test must come first, since front() on an empty span is undefined. Symbols A, A, B
  // give false.
  return conditions.empty() ||
         std::all_of(conditions.begin(), conditions.end(),
                     [&](const Condition& c) { return c.symbol == conditions.front().symbol; });
}

OrderContent clone_stop_order_base(const ConditionSubscription& request) { return request.si1; }

void set_stop_order_text_a(ConditionSubscription& request, std::string text) {
  request.si1.notify = std::move(text);
}

void set_stop_order_text_b(ConditionSubscription& request, std::string text) {
  request.orderLevel = std::move(text);
}

void set_stop_order_content(ConditionSubscription& request, OrderContent content,
                            std::string text) {
  request.si2 = std::move(content);
  request.sc2 = std::move(text);
}

}  // namespace zelto::wire
