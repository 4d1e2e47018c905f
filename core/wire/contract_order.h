#pragma once
// Small helpers the condition-order builders use on their requests.
#include <span>
#include <string>

#include "core/wire/condition.h"
#include "core/wire/order_content.h"

namespace zelto::wire {

// True when the list is empty or every symbol equals the first, byte for byte.
bool all_same_symbol(std::span<const Condition> conditions);

// A copy of the first order content.
OrderContent clone_stop_order_base(const ConditionSubscription& request);

// Replaces the notify text of the first order content.
void set_stop_order_text_a(ConditionSubscription& request, std::string text);

// Replaces the order level.
void set_stop_order_text_b(ConditionSubscription& request, std::string text);

// Sets the second order content and the second condition text, both present
// from then on.
void set_stop_order_content(ConditionSubscription& request, OrderContent content,
                            std::string text);

}  // namespace zelto::wire
