# libFuzzer targets. They build only with clang; with another compiler shredder_add_fuzzer does
# nothing. SHREDDER_FUZZ adds coverage instrumentation to every target of the tree, so a fuzzer
# is guided by the code it reaches in the libraries too and not only in its own file.
option(SHREDDER_FUZZ "Instrument every target for libFuzzer coverage (clang only)" OFF)

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(SHREDDER_CAN_FUZZ ON)
else()
  set(SHREDDER_CAN_FUZZ OFF)
endif()
if(SHREDDER_FUZZ)
  if(NOT SHREDDER_CAN_FUZZ)
    message(FATAL_ERROR "SHREDDER_FUZZ needs clang (CC=clang-14 CXX=clang++-14), not ${CMAKE_CXX_COMPILER_ID}")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=fuzzer-no-link)
endif()

# shredder_add_fuzzer(NAME name SOURCES ... LIBS ... [RUNS n]): one libFuzzer executable whose
# sources define LLVMFuzzerTestOneInput. With RUNS, CTest runs it for n inputs from a fixed seed,
# which keeps the test bounded and repeatable.
function(shredder_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;RUNS" "SOURCES;LIBS" ${ARGN})
  if(NOT SHREDDER_CAN_FUZZ)
    return()
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  if(F_RUNS)
    add_test(NAME ${F_NAME} COMMAND ${F_NAME} -seed=1 -runs=${F_RUNS})
  endif()
endfunction()
