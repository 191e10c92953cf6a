# Compiler set-up shared by every target: warnings, sanitizers, ccache.
# Paths are hashed relative to the checkout, so a fresh clone elsewhere still
# finds what an earlier build cached; the test executables' precompiled
# header is cached only with these sloppiness settings.
find_program(DRAVEL_CCACHE ccache)
if(DRAVEL_CCACHE)
  set(DRAVEL_CCACHE_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${DRAVEL_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${DRAVEL_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${DRAVEL_CCACHE_LAUNCHER})
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "" FORCE)
endif()

add_compile_options(-Wall -Wextra)
# GCC 12 takes std::string's own concatenation for an overlapping copy at -O2
# (fixed in GCC 13): a report about the standard library, never about ours.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
# The player's release build (scripts/run) stays free of warnings: GCC's
# optimised build warns about what the test builds (clang's, and GCC's at -O0)
# never see, and a warning there now stops the build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options($<$<CONFIG:Release>:-Werror>)
endif()

if(DRAVEL_SANITIZERS)
  add_compile_options(-fsanitize=${DRAVEL_SANITIZERS} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${DRAVEL_SANITIZERS})
  # A test run starts every test in a process of its own: position-dependent
  # executables skip the millions of start-up relocations of instrumented
  # code, which halves each start. The player's own builds stay
  # position-independent.
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -no-pie")
  if(DRAVEL_SANITIZERS MATCHES "address")
    # Every function and variable in a section of its own, and the linker
    # drops what no code reaches: a program links whole unity batches of the
    # libraries for a few of their functions, and each of its thousands of
    # starts in a test run paid for the rest (AddressSanitizer registers
    # those globals, the leak scan at exit reads their data).
    add_compile_options(-ffunction-sections -fdata-sections)
    add_link_options(-Wl,--gc-sections)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      # clang otherwise keeps every global alive through AddressSanitizer's
      # table of them.
      add_compile_options(-fsanitize-address-globals-dead-stripping)
    endif()
  endif()
  if(DRAVEL_SANITIZERS MATCHES "undefined")
    # A UB finding must fail the test, not scroll past in the log.
    add_compile_options(-fno-sanitize-recover=undefined)
    # Without the null, alignment and pointer-overflow checks on every
    # pointer use and iterator step: their check sites were nine tenths of
    # the instrumented data, which AddressSanitizer registers as globals in
    # every process start, and a fifth of the compile time. A null
    # dereference or an access out of bounds still stops under
    # AddressSanitizer, and x86 reads unaligned data without a fault.
    add_compile_options(-fno-sanitize=null,alignment,pointer-overflow)
  endif()
endif()

if(DRAVEL_FUZZ)
  # Coverage for libFuzzer in every library; the harnesses add the driver.
  add_compile_options(-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address)
endif()
