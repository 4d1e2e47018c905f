#pragma once
// Reading the program log back in tests: each of its lines is one record,
// Base64-encoded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/base64.h"
#include "core/log/log.h"

namespace zelto::testing {

// The decoded lines of one program log file (once the records logged so far
// are written). A line that is not Base64 fails the test and is kept as it stands.
inline std::vector<std::string> decoded_log_lines(const std::filesystem::path& file) {
  log::flush();
  std::vector<std::string> out;
  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    auto decoded = base::base64_decode(line);
    if (!decoded) ADD_FAILURE() << "a program log line is not Base64: " << line;
    out.push_back(decoded ? std::move(*decoded) : line);
  }
  return out;
}

// The decoded lines of every "program.log.*" file in `log_dir`.
inline std::vector<std::string> program_log_lines(const std::filesystem::path& log_dir) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(log_dir)) {
    if (entry.path().filename().string().rfind("program.log.", 0) != 0) continue;
    auto lines = decoded_log_lines(entry.path());
    out.insert(out.end(), std::make_move_iterator(lines.begin()),
               std::make_move_iterator(lines.end()));
  }
  return out;
}

}  // namespace zelto::testing
