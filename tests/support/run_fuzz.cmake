# Runs the fuzzer briefly from the seed corpus, keeping what it finds in a work
# folder of the build tree (never in the source tree). Fails when the fuzzer fails.
# MAX_LEN (bytes, 0 for libFuzzer's own limit) is the longest input made or taken.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/artifacts")
set(max_len_option)
if(MAX_LEN)
  set(max_len_option -max_len=${MAX_LEN})
endif()
execute_process(
  COMMAND "${FUZZER}" -max_total_time=${SECONDS} -timeout=20 -rss_limit_mb=2048 ${max_len_option}
          -artifact_prefix=${WORK}/artifacts/ -print_final_stats=1
          "${WORK}/corpus" "${SEEDS}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the fuzzer stopped with ${result}; the input is in ${WORK}/artifacts")
endif()
