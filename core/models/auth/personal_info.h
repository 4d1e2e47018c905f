#pragma once
// What the SDK core keeps of a login for building later requests.
#include <optional>
#include <string>

namespace zelto::models::auth {

struct PersonalInfo {
  std::string ptid;                 // the personal ID
  std::optional<std::string> lmor;  // ends, after a "//", with the login's address
  bool operator==(const PersonalInfo&) const = default;
};

}  // namespace zelto::models::auth
