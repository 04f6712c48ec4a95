# Fuzz targets of the file readers. Each has an entry point of its own
# (LLVMFuzzerTestOneInput) and a seed corpus in the source tree:
#   - in every build, <name>_fuzz_replay runs the entry point over the corpus as the test
#     <name>_fuzz_corpus_replay, with any compiler;
#   - the clang fuzz build (PERMSIM_FUZZ) adds the libFuzzer executable <name>_fuzzer;
#   - a build that finds that fuzzer in the fuzz build beside it runs it briefly as the
#     test <name>_fuzz_brief. CTest reads the test's file when it runs, so the test
#     appears as soon as the fuzzer exists.
set(PERMSIM_FUZZ_SUPPORT_DIR ${CMAKE_CURRENT_LIST_DIR})
set(PERMSIM_FUZZ_BUILD_DIR ${CMAKE_SOURCE_DIR}/build-fuzz CACHE PATH
    "Build folder of the clang fuzz build whose fuzzers CTest runs briefly")

# permsim_add_fuzz_target(<name> CORPUS <folder> SOURCES <entry point and sources>
#                         LIBRARIES <libraries> [INCLUDES <folders>] [MAX_LEN <bytes>])
# MAX_LEN is the largest input the brief run makes or takes from the seeds; libFuzzer's own
# limit (1 MiB) cuts longer seeds short.
function(permsim_add_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "CORPUS;MAX_LEN" "SOURCES;LIBRARIES;INCLUDES")
  set(max_len 0)
  if(arg_MAX_LEN)
    set(max_len ${arg_MAX_LEN})
  endif()
  add_executable(${name}_fuzz_replay ${arg_SOURCES} ${PERMSIM_FUZZ_SUPPORT_DIR}/fuzz_replay_main.cpp)
  target_include_directories(${name}_fuzz_replay PRIVATE ${PERMSIM_FUZZ_SUPPORT_DIR} ${arg_INCLUDES})
  target_link_libraries(${name}_fuzz_replay PRIVATE ${arg_LIBRARIES} Qt6::Core)
  add_test(NAME ${name}_fuzz_corpus_replay COMMAND ${name}_fuzz_replay ${arg_CORPUS})

  if(PERMSIM_FUZZ)
    add_executable(${name}_fuzzer ${arg_SOURCES})
    target_compile_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    target_include_directories(${name}_fuzzer PRIVATE ${PERMSIM_FUZZ_SUPPORT_DIR} ${arg_INCLUDES})
    target_link_libraries(${name}_fuzzer PRIVATE ${arg_LIBRARIES})
  endif()

  set(fuzzer ${PERMSIM_FUZZ_BUILD_DIR}/bin/${name}_fuzzer)
  set(brief ${CMAKE_CURRENT_BINARY_DIR}/${name}_fuzz_brief.cmake)
  file(WRITE ${brief}
"if(EXISTS \"${fuzzer}\")
  add_test(${name}_fuzz_brief \"${CMAKE_COMMAND}\" \"-DFUZZER=${fuzzer}\" -DSECONDS=60
    \"-DWORK=${CMAKE_CURRENT_BINARY_DIR}/${name}_fuzz_work\" \"-DSEEDS=${arg_CORPUS}\" -DMAX_LEN=${max_len}
    -P \"${PERMSIM_FUZZ_SUPPORT_DIR}/run_fuzz.cmake\")
  set_tests_properties(${name}_fuzz_brief PROPERTIES TIMEOUT 300)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${brief})
endfunction()
