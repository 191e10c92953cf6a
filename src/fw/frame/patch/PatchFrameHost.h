#pragma once
// What the patch sub-frame reads and changes of the root frame: the version
// checker and the patch downloader, the system GUI, the headless switch, the
// offline and patch settings, the purchase server's address, the media mode,
// the input block and the server-client session. The root frame answers
// through its own implementation; tests hand the sub-frame one of theirs.
#include <string>

namespace tvn::gui {
class GuiManager;
} // namespace tvn::gui

namespace dravel::fw::frame {
class FrameBase;
class PatchDownloader;
class VersionChecker;
} // namespace dravel::fw::frame

namespace dravel::fw::frame::patch {

class PatchFrameHost {
public:
    virtual VersionChecker* versionChecker() = 0;
    virtual PatchDownloader* patchDownloader() = 0;
    // Null before the GUI exists: the GUI calls are then skipped.
    virtual tvn::gui::GuiManager* systemGuiManager() = 0;
    virtual std::string dataDirectory() const = 0;
    // Without a display the notices and the error dialog are not waited for.
    virtual bool isHeadless() const = 0;
    virtual bool isOfflineApplication() const = 0;
    virtual bool enablePatch() const = 0;
    // "<host>:<port>"; empty when none is configured.
    virtual std::string purchaseServerAddress() const = 0;
    virtual void applyMediaMode() = 0;
    // Raises the input-block counter, stops the pad vibration and clears
    // the input state; the downloader lowers it at the run's end.
    virtual void blockInputForRun() = 0;
    // The server-client session, each called again until non-zero: opening
    // it, and its connection check (operation 0).
    virtual int openSession() = 0;
    virtual int checkConnection() = 0;

protected:
    ~PatchFrameHost() = default;
};

// The root frame's host for a sub-frame below it; null when the chain's root
// is not the engine's root frame.
PatchFrameHost* rootPatchFrameHost(FrameBase& frame);

} // namespace dravel::fw::frame::patch
