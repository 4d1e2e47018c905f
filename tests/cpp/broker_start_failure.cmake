# Runs the suites that talk to the fake broker with an interpreter that cannot
# start it (ZELTO_TEST_PYTHON): every test must fail with the reason and the
# broker's stderr, and the run must end as a normal failure, not by a signal.
#   cmake -DTESTS=<zelto_tests> -DPYTHON=<stand-in interpreter> -P broker_start_failure.cmake
set(ENV{ZELTO_TEST_PYTHON} "${PYTHON}")
execute_process(
  COMMAND "${TESTS}"
          "--gtest_filter=Connector.*:ConnectorWithCerts.*:ConnectionFaults.*:LoginOps.*:WebSocketConnectionTest.*"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
set(all "${out}${err}")
string(REPLACE ";" "," all "${all}")  # a ';' would split the matches below into list items
if(NOT rc STREQUAL "1")
  message(FATAL_ERROR "expected a failed run (exit status 1), got: ${rc}\n${all}")
endif()
string(REGEX MATCH "Running ([0-9]+) tests" ran "${all}")
set(ran "${CMAKE_MATCH_1}")
string(REGEX MATCHALL "the fake broker did not start \\([^\n]*: it exited with status 1, its stderr:\nbroken_python: No module named 'trustme'"
       told "${all}")
list(LENGTH told told_count)
if(NOT ran GREATER 0 OR NOT told_count EQUAL ran)
  message(FATAL_ERROR "expected each of the tests run (${ran}) to fail with the broker's "
                      "reason and stderr; ${told_count} did:\n${all}")
endif()
if(NOT all MATCHES "\\[  PASSED  \\] 0 tests")
  message(FATAL_ERROR "a test passed without a broker:\n${all}")
endif()
