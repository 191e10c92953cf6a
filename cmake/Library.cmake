# dravel_library(<name> DIRS <dir>... [EXCLUDE <dir>...] INCLUDE <public include dir>
#                [PRIVATE_INCLUDE <dir>] [DEPS <target>...])
# One static library over every .cpp below its folders. A folder that has no
# sources yet becomes an interface library, so the dependency graph is fixed
# from the start and later code only adds files.
function(dravel_library name)
  cmake_parse_arguments(ARG "" "INCLUDE;PRIVATE_INCLUDE" "DIRS;EXCLUDE;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${dir}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/${ARG_INCLUDE})
    if(ARG_PRIVATE_INCLUDE)
      target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/${ARG_PRIVATE_INCLUDE})
    endif()
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    dravel_std_pch(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/${ARG_INCLUDE})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# The player treats the folder of its executable as its data directory, so the
# sample game is copied there on every build (files the player wrote stay).
function(dravel_place_sample_data target source_dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS LIST_DIRECTORIES false ${source_dir}/*)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/sample_data.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${source_dir} $<TARGET_FILE_DIR:${target}>
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files}
    COMMENT "Placing the sample game beside ${target}")
  add_custom_target(${target}_sample_data ALL DEPENDS ${stamp})
  add_dependencies(${target} ${target}_sample_data)
endfunction()
