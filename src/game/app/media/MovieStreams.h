#pragma once
// The two file tables the media library's movie player reads through: one
// over the engine file API (local files, then packs), one forwarding to the
// game loader's movie face. The media manager installs one or the other
// before a movie is opened. Both live as long as the process; their entries
// run on the movie player's threads.
#include "dravel/fw/media/MovieManager.h"

namespace mirel::app::media {

// The engine's table over its file API: a handle is a descriptor; handles
// that are no descriptor (0, negative, beyond 32 bits) are answered with 0
// and touch no file; open gives 0 for a file that cannot be opened.
extern const tvn::movie::MovieFileCallbacks& fileMovieStreams;

// Each entry holds the loader's instance for the length of the call and
// forwards its arguments unchanged. Without a loader: open 0, close 0, read,
// seek and tell -1.
extern const tvn::movie::MovieFileCallbacks loaderMovieStreams;

} // namespace mirel::app::media
