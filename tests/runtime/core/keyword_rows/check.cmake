# cmake -DCXX=compiler -DSOURCE=rows.cpp -DINCLUDE=runtime-dir -P check.cmake
# Case 0 must compile; every other case must fail, for the reason given beside it.
cmake_minimum_required(VERSION 3.20)
set(expected
  "0|"
  "1|not in the packed string"
  "2|captured by another row"
  "3|static assertion failed"
  "4|not in the packed string for its first letter"
  "5|static assertion failed"
  "6|static assertion failed"
  "7|static assertion failed")
set(failures 0)
foreach(entry IN LISTS expected)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 case)
  list(LENGTH parts n)
  set(reason "")
  if(n GREATER 1)
    list(GET parts 1 reason)
  endif()
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${INCLUDE} -DCASE=${case} ${SOURCE}
                  RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
  if(case EQUAL 0)
    if(NOT result EQUAL 0)
      message(SEND_ERROR "the well-formed table does not compile:\n${errors}")
      math(EXPR failures "${failures} + 1")
    endif()
  elseif(result EQUAL 0)
    message(SEND_ERROR "case ${case} compiled but must not")
    math(EXPR failures "${failures} + 1")
  elseif(NOT errors MATCHES "${reason}")
    message(SEND_ERROR "case ${case} failed for another reason than \"${reason}\":\n${errors}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} keyword row case(s) wrong")
endif()
