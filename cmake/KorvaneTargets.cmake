# Debian's hardening for every target, as `DEB_BUILD_MAINT_OPTIONS=hardening=+all
# dpkg-buildflags` gives it: the stack protector, format checks, libc calls that check
# their buffers (_FORTIFY_SOURCE), and relocations made read-only once they are all bound
# at start (relro, now). Executables are position-independent by the compilers' default.
# _FORTIFY_SOURCE works only with the optimiser and would stand beside the sanitizers'
# own checks, so Debug, sanitizer and fuzz trees go without it; a value the compiler
# sets by itself is replaced rather than defined twice. -Wdate-time is left out: the
# about box shows the date of the build. (The Qt check's test includes this file as a
# script, where there is nothing to build.)
if(NOT CMAKE_SCRIPT_MODE_FILE)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  if(NOT KORVANE_SANITIZE AND NOT KORVANE_BUILD_FUZZ)
    set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
    add_compile_options($<${optimised}:-U_FORTIFY_SOURCE> $<${optimised}:-D_FORTIFY_SOURCE=2>)
  endif()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  # The standard library checks what the caller promises (an index within the vector, a
  # value in the optional that is read) and aborts at once instead of reading past it, so
  # that the tests and the sanitizer trees stop at such a read. Every tree has it, the one
  # `make run` builds included, so that `make test` later reuses its objects; the
  # benchmarks' tree may switch it off.
  option(KORVANE_ASSERTIONS "Build with the standard library's checks (_GLIBCXX_ASSERTIONS)" ON)
  if(KORVANE_ASSERTIONS)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
  endif()
endif()

option(KORVANE_UNITY_BUILD "Compile each library's files in batches (faster clean builds)" ON)
set(KORVANE_UNITY_BATCH_SIZE 8 CACHE STRING "Files of a library compiled as one in a unity build")

# One static library per source folder. Sources are picked up by glob so that a new
# file needs no edit here; CONFIGURE_DEPENDS re-runs the glob on every build.
function(korvane_library name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
  if(NOT sources)
    # A folder whose work has not been built yet still gives a library to link.
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${sources} "// nothing built in this folder yet\n")
  endif()
  add_library(${name} STATIC ${sources} ${headers})
  # A unity build: the library's files are compiled in batches, each batch as one
  # translation unit, so the headers they share are read once a batch. The files of a
  # batch share one scope, so a file-local name (anonymous namespace, static) must be
  # unique in its library.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${KORVANE_UNITY_BUILD}
    UNITY_BUILD_BATCH_SIZE ${KORVANE_UNITY_BATCH_SIZE})
  # Position-independent, as the Qt libraries already are: the print and export module is
  # a shared object with its own copy of this code. Calls within the code stay direct
  # (no interposition), so the program's copy is as fast as position-independent
  # executable code.
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${name} PRIVATE -fno-semantic-interposition)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# Lets ccache keep the target's files although they use a precompiled header: only for
# targets without __DATE__ and __TIME__, which ccache would then keep from an older build.
function(korvane_cache_with_pch target)
  if(KORVANE_PCH_LAUNCHER AND NOT CMAKE_CXX_COMPILER_LAUNCHER STREQUAL KORVANE_PCH_LAUNCHER)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${KORVANE_PCH_LAUNCHER}")
  endif()
endfunction()

# The logic folders must stay free of Qt: fail the configure step when one includes it.
# EXCEPT names one subfolder that holds the folder's Qt backend (src/printing/qt).
function(korvane_forbid_qt folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXCEPT" "")
  # A new file re-runs the check; the test of the check runs it as a script, where
  # CONFIGURE_DEPENDS is not allowed.
  set(depends CONFIGURE_DEPENDS)
  if(CMAKE_SCRIPT_MODE_FILE)
    set(depends)
  endif()
  file(GLOB_RECURSE files ${depends} ${folder}/*.cpp ${folder}/*.h)
  if(arg_EXCEPT)
    list(FILTER files EXCLUDE REGEX "^${folder}/${arg_EXCEPT}/")
  endif()
  foreach(f ${files})
    file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]Q[A-Za-z]")
    if(hits)
      message(FATAL_ERROR "${f} includes a Qt header; keep Qt in src/ui, src/printing/qt and src/app")
    endif()
  endforeach()
endfunction()

# The tests' own files are compiled with -O1 in the optimised tree: they are half of the
# build's compile time, the code they test keeps the libraries' -O2, and -O1 takes half
# as long as -O2.
function(korvane_test_flags target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
endfunction()

set(KORVANE_TEST_PCH <gtest/gtest.h> <gmock/gmock.h> <string> <vector> <memory> <map>
  <functional> <filesystem>)

# One test program per test folder; every TEST becomes a CTest case.
# A folder with subfolders (tests/ui) gives one program of them all: RECURSE.
# A program that links Qt names the Qt headers to precompile with googletest's (PCH): Qt
# has its files compiled position-independent, so they cannot share the others' header.
# SLOW names the program's tests (gtest filter patterns, "Suite.*") that take long, such
# as the kill rounds: they get the CTest label "slow", which `ctest -LE slow` leaves out.
function(korvane_test name folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "RECURSE" "" "SLOW;PCH")
  set(glob GLOB)
  if(arg_RECURSE)
    set(glob GLOB_RECURSE)
  endif()
  file(${glob} sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS} korvane_testsupport GTest::gtest
    GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE KORVANE_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  korvane_test_flags(${name})
  # A unity build like the libraries': a name local to a test file must be unique in its
  # program. Two builders of small competitions give their functions the same names with
  # other parameters (scoring/DocBuilder.h, support/RecordBuilders.h); in one batch a call
  # could take the other's overload, so a file that uses DocBuilder.h is compiled alone.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${KORVANE_UNITY_BUILD}
    UNITY_BUILD_BATCH_SIZE ${KORVANE_UNITY_BATCH_SIZE})
  foreach(source ${sources})
    file(STRINGS ${source} builder REGEX "scoring/DocBuilder\\.h")
    if(builder)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  # GCC 12 with the standard library's checks takes `std::string(KORVANE_TEST_DATA) + "/"
  # + name` for a write past the string (false positives, GCC bug 105651).
  target_compile_options(${name} PRIVATE
    $<$<CXX_COMPILER_ID:GNU>:-Wno-array-bounds> $<$<CXX_COMPILER_ID:GNU>:-Wno-stringop-overflow>
    $<$<CXX_COMPILER_ID:GNU>:-Wno-stringop-overread>)
  # googletest's headers are most of a test file's compile time: precompiled once
  # (korvane_test_pch) for the programs without Qt.
  if(arg_PCH)
    target_precompile_headers(${name} PRIVATE ${arg_PCH} ${KORVANE_TEST_PCH})
  else()
    if(NOT TARGET korvane_test_pch)
      set(pch_source ${PROJECT_BINARY_DIR}/korvane_test_pch.cpp)
      file(WRITE ${pch_source} "// the precompiled headers of the tests\n")
      add_library(korvane_test_pch OBJECT ${pch_source})
      target_link_libraries(korvane_test_pch PRIVATE korvane_core GTest::gtest GTest::gmock)
      target_precompile_headers(korvane_test_pch PRIVATE ${KORVANE_TEST_PCH})
      korvane_test_flags(korvane_test_pch)
      korvane_cache_with_pch(korvane_test_pch)
    endif()
    target_precompile_headers(${name} REUSE_FROM korvane_test_pch)
  endif()
  korvane_cache_with_pch(${name})
  set(environment "TZ=Europe/Zurich;QT_QPA_PLATFORM=offscreen")
  if(NOT arg_SLOW)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${environment}")
    return()
  endif()
  string(JOIN ":" slow ${arg_SLOW})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${slow}"
    PROPERTIES ENVIRONMENT "${environment}")
  # LABELS first: the environment's list is spread over the arguments that follow it.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${slow}"
    PROPERTIES LABELS slow ENVIRONMENT "${environment}")
endfunction()
