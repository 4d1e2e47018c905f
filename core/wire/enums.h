#pragma once
// Every enumeration of the vocabulary, and the list of their tables in the
// order in which the Python enum classes are registered.
#include <span>

#include "core/wire/condition_enums.h"
#include "core/wire/enum_table.h"
#include "core/wire/trading_enums.h"

namespace zelto::wire {

// The tables of all enumerations declared here: the ten trading enumerations,
// then the thirteen condition-order enumerations, then Direction.
std::span<const EnumInfo* const> all_enums();

// The table with this class name, or null.
const EnumInfo* find_enum(std::string_view class_name);

}  // namespace zelto::wire
