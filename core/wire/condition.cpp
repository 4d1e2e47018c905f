#include "core/wire/condition.h"

namespace zelto::wire {

base::Result<std::string> time_in_force_condition_code(TimeInForce time_in_force) {
  switch (time_in_force) {
    case TimeInForce::ROD: return std::string(" ");
    case TimeInForce::FOK: return std::string("1");
    case TimeInForce::IOC: return std::string("2");
    case TimeInForce::UnSupported:
    case TimeInForce::UnDefined: break;
  }
  return base::unexpected(base::SdkError(
      base::ContractError{base::ContractError::Kind::UnsupportedUndefinedError}));
}

}  // namespace zelto::wire
