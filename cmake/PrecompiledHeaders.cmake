# Standard headers precompiled for clang's unity builds (scripts/test):
# parsing them again was a fifth of each library batch's compile time; a
# target's precompiled header parses them once. GCC's precompiled header is a
# memory image of some 75 MB that each batch loads again: in the
# ThreadSanitizer build it saved as much user time as it cost system time, so
# GCC builds go without. Only unity builds use it: the player's per-file
# build must still show a source that forgets one of these includes.
set(DRAVEL_STD_PCH_HEADERS <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio>
  <cstdlib> <cstring> <functional> <limits> <map> <memory> <mutex> <optional> <span> <string>
  <string_view> <thread> <utility> <vector>)

# dravel_std_pch(<target>)
# Gives the target the standard headers' precompiled header when it compiles
# in more than one unity batch: building the header costs about what one
# batch saves.
function(dravel_std_pch target)
  if(NOT CMAKE_UNITY_BUILD OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(batch_size ${target} UNITY_BUILD_BATCH_SIZE)
  list(LENGTH sources count)
  if(count GREATER batch_size)
    target_precompile_headers(${target} PRIVATE ${DRAVEL_STD_PCH_HEADERS})
  endif()
endfunction()

# dravel_reuse_std_pch(<target> <library>)
# A target of one file with the compiler flags of a library it links takes
# that library's precompiled header, when it has one.
function(dravel_reuse_std_pch target library)
  get_target_property(headers ${library} PRECOMPILE_HEADERS)
  if(headers)
    target_precompile_headers(${target} REUSE_FROM ${library})
  endif()
endfunction()
