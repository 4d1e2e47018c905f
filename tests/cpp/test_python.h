#pragma once
// The interpreter that runs the tests' Python helpers (the fake broker, the
// certificate files): ZELTO_TEST_PYTHON when set, else the one the build was
// configured with.
#include <cstdlib>
#include <string>

namespace zelto::testing {

inline std::string test_python() {
  const char* chosen = std::getenv("ZELTO_TEST_PYTHON");
  return chosen && *chosen ? chosen : ZELTO_PYTHON;
}

}  // namespace zelto::testing
