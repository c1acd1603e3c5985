# Every test file under tests/ must be built by some test target: a file that
# no target lists would never compile or run, and nobody would notice. The
# suites register what they build (wriggle_add_test) and what they leave out
# on purpose with a reason (wriggle_skip_tests, for a backend that is off);
# configuring fails on any other test file.

# The test files of a folder: test_*.cpp and *Test.cpp anywhere below it,
# outside its support/ folder.
function(wriggle_find_test_files dir out)
  # A new test file re-runs the configure, and so this check, at the next build.
  set(depends CONFIGURE_DEPENDS)
  if(CMAKE_SCRIPT_MODE_FILE)
    set(depends "")
  endif()
  file(GLOB_RECURSE found ${depends} "${dir}/test_*.cpp" "${dir}/*Test.cpp")
  list(FILTER found EXCLUDE REGEX "^${dir}/support/")
  list(SORT found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The files of `files` that are in neither list.
function(wriggle_unbuilt_test_files files built skipped out)
  set(unbuilt "")
  foreach(f IN LISTS files)
    if(NOT f IN_LIST built AND NOT f IN_LIST skipped)
      list(APPEND unbuilt "${f}")
    endif()
  endforeach()
  set(${out} "${unbuilt}" PARENT_SCOPE)
endfunction()

# Records sources as built by a test target (absolute paths).
function(wriggle_record_test_sources)
  foreach(src IN LISTS ARGN)
    get_filename_component(path "${src}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    set_property(GLOBAL APPEND PROPERTY WRIGGLE_TEST_SOURCES "${path}")
  endforeach()
endfunction()

# wriggle_skip_tests(REASON "why" FILES a.cpp b.cpp): left out of this build on purpose.
function(wriggle_skip_tests)
  cmake_parse_arguments(S "" "REASON" "FILES" ${ARGN})
  foreach(src IN LISTS S_FILES)
    get_filename_component(path "${src}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    set_property(GLOBAL APPEND PROPERTY WRIGGLE_TEST_SOURCES_SKIPPED "${path}")
    file(RELATIVE_PATH shown "${CMAKE_SOURCE_DIR}" "${path}")
    message(STATUS "Not built: ${shown} (${S_REASON})")
  endforeach()
endfunction()

# Stops the configure when some test file under `dir` is built by no target.
function(wriggle_check_test_sources dir)
  wriggle_find_test_files("${dir}" files)
  get_property(built GLOBAL PROPERTY WRIGGLE_TEST_SOURCES)
  get_property(skipped GLOBAL PROPERTY WRIGGLE_TEST_SOURCES_SKIPPED)
  wriggle_unbuilt_test_files("${files}" "${built}" "${skipped}" unbuilt)
  if(unbuilt)
    set(lines "")
    foreach(f IN LISTS unbuilt)
      file(RELATIVE_PATH shown "${CMAKE_SOURCE_DIR}" "${f}")
      string(APPEND lines "\n  ${shown}")
    endforeach()
    message(FATAL_ERROR "These test files are built by no test target (add them to a target in their "
                        "folder's CMakeLists.txt):${lines}")
  endif()
endfunction()
