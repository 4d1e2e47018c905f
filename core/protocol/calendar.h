#pragma once
// The trading-calendar record of "NGCCALND" pushes. Its values carry no
// meaning for the system; it is read, with its checks, and then dropped.
#include <cstdint>
#include <optional>
#include <string>

#include "core/json/record.h"

namespace zelto::protocol {

struct CalendarUnit {
  std::int32_t tmno = 0;
  std::int32_t stts = 0;
  std::int32_t sust = 0;
  std::string next;
  std::string prev;
  std::string start;
  std::string finish;
  static const json::RecordReader<CalendarUnit>& reader();
};

struct Calendar {
  std::int32_t domn = 0;
  std::int32_t sbdm = 0;
  std::int32_t lino = 0;
  std::string mark;
  std::int32_t sess = 0;
  std::optional<CalendarUnit> c15;
  static const json::RecordReader<Calendar>& reader();
};

}  // namespace zelto::protocol
