#pragma once
// The game's root frame.
// Stand-in: the game frames work replaces this with the scene flow (boot
// checks, title, story, galleries ...). What is here is what the application
// object relies on (construction with the screen size, the frame steps, the
// resize, the end-of-frame pass and the exit request that ends its update)
// and the services the game frame owns: the resource loader, the media
// manager with its opening movie and the stored debug log.
#include <cstdint>
#include <memory>

namespace mirel::app::loader {
class Loader;
}
namespace mirel::app::media {
class MediaManager;
}
namespace tvn::gui {
class GuiManager;
}

namespace mirel::app::frame {

class MainFrame {
public:
    // The opening movie the frame plays once it has started.
    static constexpr const char* kOpeningMovie = "op01";

    MainFrame(int screenWidth, int screenHeight);
    virtual ~MainFrame();
    MainFrame(const MainFrame&) = delete;
    MainFrame& operator=(const MainFrame&) = delete;

    // Resumable: starts the stored debug log (when "use_stored_debug_log" is
    // on), the loader and its worker, then the media manager. 0 while working.
    virtual int onInitialize();
    // Steps the loader and the fade; non-zero once an exit has been requested.
    virtual int onUpdate(float dt);
    // The movie while one is shown, else the title colour until the scenes draw.
    virtual void onDraw();
    virtual void onDrawBack() {}
    // Resumable: closes the movie, finalises the media manager, stops the
    // loader's worker and the stored debug log. 0 while working.
    virtual int onTerminate();
    void onResize(int width, int height);
    void onEndFrame();

    void requestExit() { exitRequested_ = true; }
    bool exitRequested() const { return exitRequested_; }
    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t updateCount() const { return updateCount_; }
    uint32_t endFrameCount() const { return endFrameCount_; }
    // Null before start-up has finished and after termination.
    media::MediaManager* mediaManager() { return mediaManager_.get(); }

    // The one game main frame, from construction to destruction.
    static MainFrame* instance;
    // The game's GUI manager, which the frames' layout helpers load through.
    // Stand-in: null until the main frame's construction obtains it from
    // the GUI system.
    tvn::gui::GuiManager* guiManager_ = nullptr;

private:
    void followOpeningMovie();
    // Installs the GL backend when a context is current and compiles the
    // named shaders; the end destroys them.
    void startRenderer();
    void endRenderer();

    int width_;
    int height_;
    bool exitRequested_ = false;
    uint32_t updateCount_ = 0;
    uint32_t endFrameCount_ = 0;
    int initStep_ = 0;
    int terminateStep_ = 0;
    std::shared_ptr<loader::Loader> loader_;
    std::unique_ptr<media::MediaManager> mediaManager_;
    bool openingPlaying_ = false;
};

} // namespace mirel::app::frame
