# Runs a benchmark program once, briefly, and fails when it did not measure: it crashed or exited
# with an error, a case reported an error (SkipWithError, on which Google Benchmark still exits
# with 0), a case ran no iteration, or no case ran at all.
#   cmake -DBENCH=PROGRAM -DOUT=RESULTS.json [-DMIN_TIME=SECONDS] -P run_once.cmake
if(NOT BENCH OR NOT OUT)
  message(FATAL_ERROR "usage: cmake -DBENCH=PROGRAM -DOUT=RESULTS.json [-DMIN_TIME=S] -P run_once.cmake")
endif()
if(NOT DEFINED MIN_TIME)
  set(MIN_TIME 0.01)
endif()

# A file left by an earlier run must not pass for this one.
file(REMOVE "${OUT}")
# Google Benchmark 1.7 takes the minimal time as plain seconds (no "s" or "x" suffix).
execute_process(
  COMMAND "${BENCH}" "--benchmark_min_time=${MIN_TIME}" "--benchmark_out=${OUT}"
          --benchmark_out_format=json
  RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "${BENCH} failed: ${status}")
endif()
if(NOT EXISTS "${OUT}")
  message(FATAL_ERROR "${BENCH} wrote no results to ${OUT}")
endif()

file(READ "${OUT}" results)
string(JSON cases ERROR_VARIABLE why LENGTH "${results}" benchmarks)
if(why)
  message(FATAL_ERROR "${OUT} is not a benchmark's results: ${why}")
endif()
if(cases EQUAL 0)
  message(FATAL_ERROR "${BENCH} ran no benchmark")
endif()

set(failures "")
math(EXPR last "${cases} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${results}" benchmarks ${i} name)
  # The key is only there when a case reported an error.
  string(JSON failed ERROR_VARIABLE absent GET "${results}" benchmarks ${i} error_occurred)
  if(NOT absent AND failed)
    string(JSON reason ERROR_VARIABLE absent GET "${results}" benchmarks ${i} error_message)
    list(APPEND failures "${name}: ${reason}")
    continue()
  endif()
  string(JSON iterations GET "${results}" benchmarks ${i} iterations)
  if(iterations LESS_EQUAL 0)
    list(APPEND failures "${name}: no iteration ran")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "${BENCH} did not measure:\n  ${text}")
endif()
