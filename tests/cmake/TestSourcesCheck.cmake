# Run as: cmake -DWORK=<scratch folder> -P TestSourcesCheck.cmake
# A fixture folder of test files, some built, one skipped, one built by no
# target: the check must name that one and only that one, and the configure
# check must stop with it.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/TestSources.cmake")

set(root "${WORK}/tests")
file(REMOVE_RECURSE "${root}")
foreach(f test_one.cpp sub/test_two.cpp sub/ThingTest.cpp support/test_helper.cpp helper.cpp test_one.h)
  file(WRITE "${root}/${f}" "// fixture\n")
endforeach()

wriggle_find_test_files("${root}" files)
set(expected "${root}/sub/ThingTest.cpp;${root}/sub/test_two.cpp;${root}/test_one.cpp")
if(NOT files STREQUAL expected)
  message(FATAL_ERROR "test files found: ${files}\nexpected: ${expected}")
endif()

wriggle_unbuilt_test_files("${files}" "${root}/test_one.cpp" "${root}/sub/ThingTest.cpp" unbuilt)
if(NOT unbuilt STREQUAL "${root}/sub/test_two.cpp")
  message(FATAL_ERROR "unbuilt: '${unbuilt}', expected only sub/test_two.cpp")
endif()

# The configure check itself, in a child run: it must fail and name the file.
file(WRITE "${WORK}/configure.cmake"
  "cmake_minimum_required(VERSION 3.25)\ninclude(\"${CMAKE_CURRENT_LIST_DIR}/TestSources.cmake\")\n"
  "set(CMAKE_CURRENT_SOURCE_DIR \"${root}\")\n"
  "wriggle_record_test_sources(test_one.cpp)\n"
  "wriggle_skip_tests(REASON \"a backend that is off\" FILES sub/ThingTest.cpp)\n"
  "wriggle_check_test_sources(\"${root}\")\n")
execute_process(COMMAND "${CMAKE_COMMAND}" -P "${WORK}/configure.cmake" WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE status ERROR_VARIABLE said OUTPUT_VARIABLE shown)
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed with sub/test_two.cpp built by no target")
endif()
if(NOT said MATCHES "built by no test target" OR NOT said MATCHES "tests/sub/test_two.cpp"
   OR said MATCHES "test_one.cpp" OR said MATCHES "ThingTest.cpp")
  message(FATAL_ERROR "the check said:\n${said}")
endif()
message(STATUS "the check names exactly the one unbuilt test file")
