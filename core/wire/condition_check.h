#pragma once
// The checks a condition order passes before anything is built or sent: the
// order it places (stock or futures/options), its take-profit / stop-loss
// legs, and, for futures/options night markets, its time conditions. Each
// gives the first failing rule's error.
#include <span>

#include "core/base/errors.h"
#include "core/wire/child_order.h"
#include "core/wire/condition.h"

namespace zelto::wire {

// Symbol, quantity (board lots of 1000 up to 499000 for Common / Fixing, below
// 1000 for odd lots), price (Limit: given, digits and one ".", at most two
// decimals; other types: none), side and time in force.
base::Result<void> validate(const ConditionOrder& order);

// Symbol, a given lot at least 1, price (Limit: given, digits and one "."; no
// decimal limit; other types: none).
base::Result<void> validate(const FutOptConditionOrder& order);

// Stock legs: a given price in the stock price form (PriceFormatError), and a
// Limit leg must have one (WrongTPSLPrice); take-profit first.
base::Result<void> validate(const TPSLWrapper& settings);
// Futures/options legs: only the Limit leg without a price is refused.
base::Result<void> validate(const FutOptTPSLWrapper& settings);

// A night-market order refuses time conditions
// (NightOrderNotSupportTimeConditionError).
base::Result<void> check_night_time_conditions(const FutOptConditionOrder& order,
                                               std::span<const Condition> conditions);

}  // namespace zelto::wire
