#pragma once
// The person's record from a login reply. The SDK core keeps the one of the
// latest login for building later requests.
#include <cstdint>
#include <optional>
#include <string>

#include "core/json/record.h"

namespace zelto::wire {

struct PersonalInfo {
  std::string ptid;                 // the personal ID
  std::optional<std::string> lmor;  // ends, after a "//", with the login's address
  std::optional<std::string> auec;  // first part of a password-change notice
  std::optional<std::string> auea;  // second part of it
  std::int32_t ausq = 0;            // 0 when the reply leaves it out
  bool operator==(const PersonalInfo&) const = default;

  // Wire order: ptid, auec, auea, lmor, ausq. The array form may end after
  // lmor; an absent ausq reads as 0, a null one fails.
  static const json::RecordReader<PersonalInfo>& reader();
};

}  // namespace zelto::wire
