# Compiler set-up shared by every target: warnings, sanitizers, ccache.
find_program(DRAVEL_CCACHE ccache)
if(DRAVEL_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${DRAVEL_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${DRAVEL_CCACHE})
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "" FORCE)
endif()

add_compile_options(-Wall -Wextra)

if(DRAVEL_SANITIZERS)
  add_compile_options(-fsanitize=${DRAVEL_SANITIZERS} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${DRAVEL_SANITIZERS})
  if(DRAVEL_SANITIZERS MATCHES "undefined")
    # A UB finding must fail the test, not scroll past in the log.
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()

if(DRAVEL_FUZZ)
  # Coverage for libFuzzer in every library; the harnesses add the driver.
  add_compile_options(-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address)
endif()
