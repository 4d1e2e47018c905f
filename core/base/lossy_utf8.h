#pragma once
// Bytes to UTF-8 text, every ill-formed sequence replaced by one U+FFFD per
// maximal subpart (the Unicode recommended practice), as binary frames are read.
#include <string>
#include <string_view>

namespace zelto::base {

std::string lossy_utf8(std::string_view bytes);

}  // namespace zelto::base
