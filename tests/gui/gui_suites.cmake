# Read by ctest when it starts (a test include file of this folder): lists the test
# suites of one GUI test program and adds a ctest entry for each, which runs that
# suite alone. Set by the file that includes this one: exe, emulator, prefix, and
# the macro suite_properties(TEST) that gives an entry its properties.
if(NOT EXISTS "${exe}")
  # Not built yet: an entry that fails and says so, rather than no entry at all.
  add_test("${prefix}_NOT_BUILT" "${prefix}_NOT_BUILT")
  return()
endif()
execute_process(COMMAND "${emulator}" "${exe}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${exe} --gtest_list_tests failed (${status}): ${errors}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # A suite's line starts at the margin ("Suite." or "Instance/Suite.  # TypeParam"),
  # its tests' lines are indented.
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
    add_test("${prefix}.${suite}" "${emulator}" "${exe}" "--gtest_filter=${suite}.*")
    suite_properties("${prefix}.${suite}")
  endif()
endforeach()
