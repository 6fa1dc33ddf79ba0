# The parts of the build beyond the game, and what each needs: the tests
# (GoogleTest and GoogleMock), the loaders' fuzzers (clang with libFuzzer, and
# the tests) and the benchmarks (Google Benchmark). A player's machine with
# only what the game needs builds the game and leaves the rest out; CI asks
# for every part by name, so that there a missing need stops the configure.

# varnotel_part(NAME DOC): a cache setting AUTO (the default: the part is
# built when its needs are found), ON (they must be) or OFF.
function(varnotel_part name doc)
  set(${name} AUTO CACHE STRING "${doc}: AUTO (when found), ON (required) or OFF")
  set_property(CACHE ${name} PROPERTY STRINGS AUTO ON OFF)
endfunction()

# varnotel_decide(NAME FOUND PART NEED PACKAGES): sets VARNOTEL_WITH_<part>
# for NAME = VARNOTEL_<part>, true when FOUND names a true variable and NAME is
# not OFF; when the part is left out, adds PART and the reason to
# VARNOTEL_LEFT_OUT. A part asked for with ON whose NEED is missing (Debian's
# PACKAGES bring it) stops the configure.
macro(varnotel_decide name found part need packages)
  string(REPLACE "VARNOTEL_" "VARNOTEL_WITH_" with ${name})
  set(${with} OFF)
  # Any of CMake's true or false words serves for ON or OFF.
  string(TOUPPER "${${name}}" varnotel_mode)
  if(NOT varnotel_mode STREQUAL "AUTO")
    if(varnotel_mode)
      set(varnotel_mode ON)
    else()
      set(varnotel_mode OFF)
    endif()
  endif()
  if(varnotel_mode STREQUAL "OFF")
    list(APPEND VARNOTEL_LEFT_OUT "${part} (${name}=OFF)")
  elseif(${found})
    set(${with} ON)
  elseif(varnotel_mode STREQUAL "ON")
    message(FATAL_ERROR "${name}=ON, but ${part} need ${need}, which was not found: "
      "install ${packages} (tools/setup.sh test does)")
  else()
    list(APPEND VARNOTEL_LEFT_OUT "${part} (no ${need}: ${packages})")
  endif()
endmacro()

# True when clang++ can build and link a libFuzzer target with AddressSanitizer.
function(varnotel_find_libfuzzer result)
  find_program(VARNOTEL_CLANG clang)
  find_program(VARNOTEL_CLANGXX clang++)
  set(${result} OFF PARENT_SCOPE)
  if(NOT VARNOTEL_CLANG OR NOT VARNOTEL_CLANGXX)
    return()
  endif()
  set(dir ${PROJECT_BINARY_DIR}/libfuzzer-check)
  file(WRITE ${dir}/probe.cpp "#include <cstddef>\n#include <cstdint>\n"
    "extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
  execute_process(COMMAND ${VARNOTEL_CLANGXX} -fsanitize=fuzzer,address probe.cpp -o probe
    WORKING_DIRECTORY ${dir} RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(status EQUAL 0)
    set(${result} ON PARENT_SCOPE)
  endif()
endfunction()

# Sets VARNOTEL_WITH_TESTS, VARNOTEL_WITH_FUZZ and VARNOTEL_WITH_BENCH, and
# VARNOTEL_LEFT_OUT, the parts left out with the reason for each.
macro(varnotel_find_parts)
  set(VARNOTEL_LEFT_OUT "")
  if(NOT BUILD_TESTING)
    set(VARNOTEL_WITH_TESTS OFF)
    list(APPEND VARNOTEL_LEFT_OUT "the tests and fuzzers (BUILD_TESTING is off)")
  else()
    find_package(GTest QUIET)
    set(varnotel_gtest OFF)
    if(GTest_FOUND AND TARGET GTest::gmock)
      set(varnotel_gtest ON)
    endif()
    varnotel_decide(VARNOTEL_TESTS varnotel_gtest "the tests and fuzzers"
      "GoogleTest and GoogleMock" "libgtest-dev, libgmock-dev")
  endif()

  set(VARNOTEL_WITH_FUZZ OFF)
  if(VARNOTEL_WITH_TESTS)
    set(varnotel_libfuzzer OFF)
    varnotel_find_libfuzzer(varnotel_libfuzzer)
    varnotel_decide(VARNOTEL_FUZZ varnotel_libfuzzer "the fuzzers"
      "clang with libFuzzer" "clang, libclang-rt-14-dev")
  endif()

  set(varnotel_benchmark OFF)
  find_package(benchmark QUIET)
  if(benchmark_FOUND)
    set(varnotel_benchmark ON)
  endif()
  varnotel_decide(VARNOTEL_BENCH varnotel_benchmark "the benchmarks"
    "Google Benchmark" "libbenchmark-dev")
endmacro()

# One line in the configure output: what is built, and what is left out and why.
function(varnotel_report_parts)
  if(VARNOTEL_LEFT_OUT)
    list(JOIN VARNOTEL_LEFT_OUT "; " left_out)
    message(STATUS "Varnotel ${PROJECT_VERSION}: building the game; leaving out ${left_out}")
  else()
    message(STATUS "Varnotel ${PROJECT_VERSION}: building the game, its tests, its fuzzers and its benchmarks")
  endif()
endfunction()
