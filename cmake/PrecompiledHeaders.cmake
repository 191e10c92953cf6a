# dravel_precompile_headers(<target> <header>...)
# dravel_precompile_headers(<target> REUSE_FROM <other target>)
# Precompiles <header>... for <target>, or lets it use <other target>'s
# precompiled headers, and keeps ccache working on it. ccache
# cannot see what a precompiled header defines or whether it used __TIME__,
# so it caches such compiles only with that sloppiness allowed, and needs GCC
# to name the header in its preprocessed output and clang to leave the
# timestamp out of the precompiled file.
function(dravel_precompile_headers target)
  if(ARGV1 STREQUAL "REUSE_FROM")
    target_precompile_headers(${target} ${ARGN})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
  if(NOT DRAVEL_CCACHE)
    return()
  endif()
  set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
    ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${DRAVEL_CCACHE})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fpch-preprocess)
  elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()
