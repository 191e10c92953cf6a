# Debian packages the libraries link; scripts/setup installs them.
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(GLEW REQUIRED)
find_package(glfw3 3.3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL 3 REQUIRED)
# Layout documents (.gut XML) of the GUI framework: tvngui parses them, and
# the library is declared after this file, so the link is added once the
# top-level list has been read.
find_package(tinyxml2 REQUIRED)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL target_link_libraries tvngui PUBLIC tinyxml2::tinyxml2)
find_package(PNG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp libwebpdemux)
# Image decoders of the GUI framework: tvngui reads PNG, WebP and AVIF; the
# library is declared after this file, so the link is added once the
# top-level list has been read.
find_package(libavif REQUIRED)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL target_link_libraries tvngui PUBLIC PNG::PNG PkgConfig::WEBP avif)
# Sound output and data; the encoder writes .fcd files for mkfcd, the tests and
# the benchmark.
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)
# Movies: the engine decodes Theora; mkogv encodes its test movies.
pkg_check_modules(THEORADEC REQUIRED IMPORTED_TARGET theoradec)
pkg_check_modules(THEORAENC REQUIRED IMPORTED_TARGET theoraenc)
find_package(CURL REQUIRED)
