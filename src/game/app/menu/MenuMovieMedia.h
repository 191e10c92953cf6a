#pragma once
// What the movie menus ask of the game's media manager, which plays one
// movie at a time: a movie opened full screen or into a frame listener,
// played, stopped and closed, and its fade-out. The menus' own face goes to
// the game frame's media manager; a test puts in one of its own.
#include <memory>
#include <string>

namespace tvn::movie {
class IMovieClipListener;
}

namespace mirel::app::menu {

class MenuMovieMedia {
public:
    virtual ~MenuMovieMedia() = default;

    // `listener` receives the frames of a movie that is not full screen.
    virtual void open(const std::string& name, bool fullScreen, tvn::movie::IMovieClipListener* listener) = 0;
    virtual void play() = 0;
    virtual bool isPlaying() const = 0;
    // Stops and closes the movie at once.
    virtual void stopAndClose() = 0;
    // Fades the movie out over `seconds`, then stops and closes it; a fade
    // already running goes on instead.
    virtual void fadeOutAndClose(float seconds) = 0;
    virtual bool isFading() const = 0;

    // The face in use (the game frame's unless replaced).
    static MenuMovieMedia& current();
    // Puts `media` in place (null: the game frame's again) and returns the
    // one it replaced.
    static std::unique_ptr<MenuMovieMedia> replace(std::unique_ptr<MenuMovieMedia> media);
};

} // namespace mirel::app::menu
