#pragma once
// The engine's root frame as the host, the game and the tools see it: the
// one frame the run function creates, the main loop drives and the run
// function deletes at exit. Its state and its phases live in the frame's own
// files (MainFrame_local.h).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "dravel/fw/frame/GameServerAddress.h"
#include "dravel/fw/frame/CursorPositionProviders.h"
#include "dravel/fw/frame/FrameBase.h"
#include "dravel/fw/frame/InputListeners.h"
#include "dravel/fw/frame/MemoryResource.h"
#include "dravel/fw/frame/ResidentData.h"
#include "dravel/fw/frame/SubFrameKind.h"
#include "dravel/fw/frame/WebViewRequest.h"
#include "dravel/fw/platform/Host.h"

namespace dravel::fw::media {
struct MovieOptions;
} // namespace dravel::fw::media

namespace tvn::movie {
class IMovieClipListener;
} // namespace tvn::movie

namespace tvn::gui {
class GuiManager;
} // namespace tvn::gui

namespace dravel::fw::view {
class Service;
} // namespace dravel::fw::view

namespace responder {
class ResponderCommon;
}

namespace dravel::fw::frame {

// What a discovery query gives: the server's text answer.
struct ServerQueryResult {
    std::string answer;
};
class VersionChecker;

class MainFrame : public FrameBase {
public:
    // Listener maps of the per-frame step: priority <= 0 runs before the
    // frames, > 0 after them.
    using UpdateListeners = InputListeners<void(float step)>;

    // The root frame for `host`; it asks the host for its window as the
    // construction's last act.
    static std::unique_ptr<MainFrame> create(platform::Host& host);

    // Life cycle beyond FrameBase: the end of a drawn frame (always 1) and the
    // framebuffer size, first after start-up and then on every change.
    virtual int onEndFrame() = 0;
    virtual void onResolutionUpdated(int width, int height) = 0;
    // The window's close request or a signal: the timed shutdown follows.
    virtual void requestExit() = 0;
    // As requestExit, and the program then ends with a failure status: a
    // run that could not do what it was started for.
    virtual void requestFailedExit() = 0;
    // The main loop's deferred tasks, run once per iteration after the event
    // poll, and its pacing after the swap (the seconds since the last call).
    virtual void runMainLoopTasks() = 0;
    virtual float limitFrameRate() = 0;
    // The loop's pacing: the frame-rate limit (0: none), vertical sync and
    // the frame-time mode (0 measured, 1 a fixed 1/30 s, 2 a fixed 1/60 s).
    struct FramePacing {
        int frameRateLimit = 0;
        bool vsync = true;
        int frameTimeMode = 0;
    };
    virtual FramePacing framePacing() const = 0;
    virtual void setFramePacing(const FramePacing& pacing) = 0;
    // The colour (red, green, blue, alpha) the window is cleared to before
    // each drawn frame.
    virtual const std::array<float, 4>& clearColour() const = 0;
    // The draw and swap time of the iteration, for the frame statistics.
    virtual void recordDrawTime(float seconds) = 0;
    // Whether pad input is held back now (the same block rule as pointer and
    // keys, which a pause also keeps up).
    virtual bool isPadInputBlocked() = 0;
    // The mouse cursor hides once the mouse has been still this many real
    // seconds; 0 keeps it shown. The game's screens set it by input device.
    virtual void setCursorHideDelay(float seconds) = 0;
    // The input hold: blockInput raises it and clears the input state (a
    // touch in progress is cancelled); releaseInput lowers it, never below
    // 0. Input is held while it is above 0.
    virtual void blockInput() = 0;
    virtual void releaseInput() = 0;
    // The window's own debug keys (aspect cycle) follow the frame's debug mode.
    virtual bool debugKeysEnabled() const = 0;
    // The debug display mode ("disp_debug_mode"; text printed for mode 1
    // shows only in mode 1) and its step, as the debug-mode key takes it.
    virtual int debugDisplayMode() const = 0;
    virtual void stepDebugDisplayMode() = 0;
    // Set once the game has registered its own pad layouts: pads of types 4
    // and 5 then reach the GUI as type 6.
    virtual void setGamePadLayout(bool on) = 0;

    virtual void setCommandLine(int argc, char** argv) = 0;
    virtual const char* versionText() const = 0;
    // The game's screen rectangle size.
    virtual int gameScreenWidth() const = 0;
    virtual int gameScreenHeight() const = 0;

    // Input listeners of every kind; ids come from one counter.
    virtual InputListenerMaps& inputListeners() = 0;
    // Where the pad's centred cursor may be moved by the game's screens.
    virtual CursorPositionProviders& cursorPositionProviders() = 0;
    virtual UpdateListeners& updateListeners() = 0;
    virtual uint64_t nextListenerId() = 0;
    template <class Signature>
    uint64_t addInputListener(InputListeners<Signature>& map,
                              std::type_identity_t<typename InputListeners<Signature>::Callable> callable,
                              int32_t priority = 0, bool whilePaused = false)
    {
        const uint64_t id = nextListenerId();
        map.add(priority, id, std::move(callable), whilePaused);
        return id;
    }
    template <class Signature>
    void removeInputListener(InputListeners<Signature>& map, uint64_t id)
    {
        map.remove(id);
    }

    // The waiting mark's requests: true when the push was the first (the
    // mark shows) or the pop emptied the stack; clear drops every request.
    virtual bool pushWaiting(bool blocksInput) = 0;
    virtual bool popWaiting(int count) = 0;
    virtual bool clearWaiting() = 0;
    virtual bool clearNetworking() = 0;
    // A movie of the data folder, followed by the update until it ends.
    virtual void playMovie(std::string_view path, const media::MovieOptions& options,
                           tvn::movie::IMovieClipListener* listener) = 0;
    // The engine movie's volume (0..1), applied by the update; the game's
    // fade level drives it.
    virtual void setMovieVolume(float volume) = 0;
    // Server discovery with the configured transport: set up with a client
    // that names the server, queried (resumable, as the conductor's query),
    // released after the standby query and at shutdown.
    virtual void setupServerQuery(responder::ResponderCommon& client) = 0;
    virtual int queryServer(std::string_view query, ServerQueryResult& result) = 0;
    virtual void cancelServerQuery() = 0;
    // Replaces what the creator of `kind` builds (tests, the boot probe); an
    // empty factory restores the built-in sub-frame.
    virtual void setSubFrameFactory(SubFrameKind kind, SubFrameCreator factory) = 0;

    // The folder of the downloaded packs; the data-download sub-frame sets it
    // before the mount thread registers them.
    virtual void setPackDirectory(std::string directory) = 0;
    // Chooses language `index` (0 to 11) and keeps its code in "/.locale" for
    // the next start; nothing when it is the one already chosen. The frames
    // hear of it (onLanguageChanged) when the current language changed.
    virtual void setLanguage(int index) = 0;
    // A file of the resident bundle by its exact name (case counts).
    virtual std::optional<ResidentData::Range> findResidentFile(std::string_view name) const = 0;
    // A resource held in memory by its exact name; none when it is not held.
    virtual std::optional<MemoryResource> findMemoryResource(const char* name) const = 0;
    // The folder of one user's data below the data directory (UserPath.h);
    // empty when the kind or text could name another folder.
    virtual std::string makeUserPath(std::string_view kind, std::int64_t number, const char* text,
                                     bool hashed) const = 0;
    // The remote debug tool's key actions, replayed by the update in debug
    // mode.
    virtual void queueRemoteKeyAction(int action, int key, int modifiers) = 0;
    // A deferred main-loop task that clicks pointer `button` (0-2) at
    // (x, y): press, one frame held, release.
    virtual void queueSyntheticClick(int x, int y, int button) = 0;

    // The patch information, query key and patch URLs of this build; null
    // on a frame without online services.
    virtual VersionChecker* versionChecker() = 0;
    // The game server: "override_game_protocol", "override_game_host" and
    // "override_game_port" (with `debug_mode` on), else the patch
    // environment's "gm" section. Only an online application asks.
    virtual GameServerAddress getGameServerInfo() = 0;
    // What the engine sub-frames set their system GUI up from: the data
    // directory (the prefix of every system file), the root's GUI manager
    // and its view service, both null before the GUI exists.
    virtual const std::string& dataDirectory() const = 0;
    // Where the host says the program lives (executable folder, install mode).
    virtual const platform::HostEnvironment& hostEnvironment() const = 0;
    virtual tvn::gui::GuiManager* systemGuiManager() = 0;
    virtual view::Service* viewService() = 0;
    // Browser pages through the GUI system's web view; https URLs only (any
    // other is refused with a log line and changes nothing). Opening a page
    // forgets the listener of the page before. The maker-account login's
    // page hears its events directly and leaves the sound as it is.
    virtual void openWebView(const std::string& url, WebViewListener listener) = 0;
    // A live-service page: the sound is in half-channel mode while it is
    // open, and its events reach `listener` through the frame.
    virtual void openWebViewRequest(const WebViewRequest& request, const std::string& url,
                                    WebViewListener listener) = 0;
    // `body` as the web view gets it: decoded from Base64 for the encoding
    // "BASE64" (up to the first character outside the alphabet), unchanged
    // for any other.
    static std::string decodeRequestBody(const std::string& body, const std::string& encoding);
};

// The process's one root frame; null when none exists.
MainFrame* mainFrameInstance();
void setMainFrameInstance(MainFrame* frame);

} // namespace dravel::fw::frame
