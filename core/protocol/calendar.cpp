#include "core/protocol/calendar.h"

namespace zelto::protocol {

const json::RecordReader<CalendarUnit>& CalendarUnit::reader() {
  using json::field;
  static const json::RecordReader<CalendarUnit> r("CalendarUnit", {
      field("tmno", &CalendarUnit::tmno),
      field("stts", &CalendarUnit::stts),
      field("sust", &CalendarUnit::sust),
      field("next", &CalendarUnit::next),
      field("prev", &CalendarUnit::prev),
      field("start", &CalendarUnit::start),
      field("finish", &CalendarUnit::finish),
  });
  return r;
}

const json::RecordReader<Calendar>& Calendar::reader() {
  using json::field;
  static const json::RecordReader<Calendar> r("Calendar", {
      field("domn", &Calendar::domn),
      field("sbdm", &Calendar::sbdm),
      field("lino", &Calendar::lino),
      field("mark", &Calendar::mark),
      field("sess", &Calendar::sess),
      field("c15", &Calendar::c15),
  });
  return r;
}

}  // namespace zelto::protocol
