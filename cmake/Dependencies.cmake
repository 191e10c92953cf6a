# Debian packages the libraries link; scripts/setup installs them.
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(GLEW REQUIRED)
find_package(glfw3 3.3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL 3 REQUIRED)
# Layout documents (.gut XML) of the GUI framework.
find_package(tinyxml2 REQUIRED)
find_package(PNG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp libwebpdemux)
# mkguiimages writes animated WebP fixtures with the encoder in libwebpmux.
pkg_check_modules(WEBPMUX REQUIRED IMPORTED_TARGET libwebpmux)
# Image decoders of the GUI framework: PNG, WebP and AVIF.
find_package(libavif REQUIRED)
# Glyph rendering of the GUI framework's font creator.
find_package(Freetype REQUIRED)
# The GUI framework's text input dialog: a GTK 3 window on the game's X11
# display, found through Xlib. Only the dialog's window module links it, and
# that is loaded on the first open.
pkg_check_modules(GTK3 REQUIRED gtk+-3.0 x11)
set(CMAKE_LINK_LIBRARY_USING_AS_NEEDED "LINKER:--push-state,--as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_AS_NEEDED_SUPPORTED TRUE)
add_library(dravel_gtk3 INTERFACE)
target_include_directories(dravel_gtk3 SYSTEM INTERFACE ${GTK3_INCLUDE_DIRS})
target_compile_options(dravel_gtk3 INTERFACE ${GTK3_CFLAGS_OTHER})
target_link_libraries(dravel_gtk3 INTERFACE "$<LINK_LIBRARY:AS_NEEDED,${GTK3_LINK_LIBRARIES}>")
# The GUI framework's web view: a WebKitGTK window (4.0 API, GTK 3). Only the
# web view's own library links it, and only the player and its tests link that.
pkg_check_modules(WEBKIT REQUIRED webkit2gtk-4.0)
add_library(dravel_webkit INTERFACE)
target_include_directories(dravel_webkit SYSTEM INTERFACE ${WEBKIT_INCLUDE_DIRS})
target_compile_options(dravel_webkit INTERFACE ${WEBKIT_CFLAGS_OTHER})
target_link_libraries(dravel_webkit INTERFACE ${WEBKIT_LINK_LIBRARIES})
# Sound output and data; the encoder writes .fcd files for mkfcd, the tests and
# the benchmark.
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)
# Movies: the engine decodes Theora; mkogv encodes its test movies.
pkg_check_modules(THEORADEC REQUIRED IMPORTED_TARGET theoradec)
pkg_check_modules(THEORAENC REQUIRED IMPORTED_TARGET theoraenc)
find_package(CURL REQUIRED)
# libcurl is loaded when the network starts (src/fw/net/CurlManager.cpp), by
# the file name with the ABI version of the library found here.
execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${CURL_LIBRARIES} OUTPUT_VARIABLE curl_headers ERROR_QUIET)
string(REGEX MATCH "SONAME +([^\n ]+)" curl_soname "${curl_headers}")
if(NOT CMAKE_MATCH_1)
  message(FATAL_ERROR "no SONAME in ${CURL_LIBRARIES}")
endif()
set(DRAVEL_CURL_LIBRARY ${CMAKE_MATCH_1})
# JSON configuration files of the story engine (KAGConfig.json and its kin).
pkg_check_modules(JANSSON REQUIRED IMPORTED_TARGET jansson)
# The system progress reads its large read-mark record with this library's
# streaming parser (header only).
find_package(nlohmann_json 3.11 REQUIRED)
# The view definitions' patterns: RE2 matches in time linear in the text.
# Linked as needed, so only the programs that read view definitions load it.
pkg_check_modules(RE2 REQUIRED re2)
add_library(dravel_re2 INTERFACE)
target_include_directories(dravel_re2 SYSTEM INTERFACE ${RE2_INCLUDE_DIRS})
target_compile_options(dravel_re2 INTERFACE ${RE2_CFLAGS_OTHER})
target_link_libraries(dravel_re2 INTERFACE "$<LINK_LIBRARY:AS_NEEDED,${RE2_LINK_LIBRARIES}>")
# The live service's matching queue: AMQP 0-9-1 over TLS. Linked as needed,
# so only the programs that reach the queue's client load it.
pkg_check_modules(RABBITMQ REQUIRED librabbitmq)
add_library(dravel_rabbitmq INTERFACE)
target_include_directories(dravel_rabbitmq SYSTEM INTERFACE ${RABBITMQ_INCLUDE_DIRS})
target_link_libraries(dravel_rabbitmq INTERFACE "$<LINK_LIBRARY:AS_NEEDED,${RABBITMQ_LINK_LIBRARIES}>")
# The Flash-style runtime's shared pointer is built on Boost's smart pointers
# (header only).
find_package(Boost 1.74 REQUIRED)
