#pragma once
// The local calendar as the order records and the request payloads read it.
#include <chrono>
#include <string>

namespace zelto::wire {

// The date in the machine's local time zone at `now`, as "%Y%m%d".
std::string local_date_text(std::chrono::system_clock::time_point now);
// Today's local date as "%Y%m%d".
std::string local_date_text();

// The current year of the local calendar.
int local_year();

}  // namespace zelto::wire
