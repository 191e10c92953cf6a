#pragma once
// The media library's movie manager as the root frame configures it once the
// sound library has started: the engine's movie callback and an option value,
// and its per-frame step.
//
// Stand-in: the media library's movie player plugs in here. Until it exists
// the manager only keeps what it is given (its clock included); no movie is
// decoded.
#include <functional>

namespace tvn::movie {

class MovieManager {
public:
    // Receives the movie library's notifications for the engine's movies.
    using Callback = std::function<void(int notification)>;

    static void setCallback(Callback callback);
    static bool hasCallback();
    static void setOption(int value);
    static int option();
    static void update(float step);
    // Seconds stepped by update.
    static double clock();
    // Forgets the callback, the option and the clock (shutdown, tests).
    static void reset();
};

} // namespace tvn::movie
