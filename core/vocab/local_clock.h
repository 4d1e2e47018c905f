#pragma once
// The local calendar as the order records read it.
#include <string>

namespace zelto::vocab {

// Today's local date as "%Y%m%d".
std::string local_date_text();

// The current year of the local calendar.
int local_year();

}  // namespace zelto::vocab
