# One way to declare a GoogleTest executable: it links gtest_main and registers each test case with
# ctest. In the Windows build the cases run under Wine through CMAKE_CROSSCOMPILING_EMULATOR.
#
#   morsepack_add_gtest(NAME name SOURCES ... [LIBS ...] [LABELS ...] [RESOURCE_LOCK lock]
#                       [ONE_TEST_UNDER_WINE])
#
# ONE_TEST_UNDER_WINE registers the whole executable as one ctest test in the Windows build: for
# suites of many small cases, where starting a Wine process per case would cost more than the cases.
function(morsepack_add_gtest)
  cmake_parse_arguments(T "ONE_TEST_UNDER_WINE" "NAME;RESOURCE_LOCK" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main project_warnings)
  set(props TIMEOUT 300)
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  if(T_RESOURCE_LOCK)
    list(APPEND props RESOURCE_LOCK "${T_RESOURCE_LOCK}")
  endif()
  if(T_ONE_TEST_UNDER_WINE AND CMAKE_CROSSCOMPILING)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES ${props})
    return()
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES ${props})
endfunction()

if(CMAKE_CROSSCOMPILING)
  # Wine's helper processes inherit the caller's stdout, and ctest would wait on them: the wrapper
  # sends the program's output through a file instead.
  configure_file(${PROJECT_SOURCE_DIR}/cmake/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh CACHE FILEPATH "" FORCE)
endif()
