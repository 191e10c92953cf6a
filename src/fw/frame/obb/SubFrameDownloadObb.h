#pragma once
// The boot step "DEBUG-DL-OBB": makes sure the version checker has the
// patch environment (from the discovery server, else built from the local
// "/root/conductor.conf"), then settles the folder of the OBB data files and
// ends, all in its first update. The display is held on while it exists.
#include <cstdint>
#include <string>

#include "dravel/fw/frame/FrameBase.h"
#include "tvn/gui/IGuiBehavior.h"

namespace dravel::fw::frame {
class MainFrame;
class VersionChecker;
} // namespace dravel::fw::frame

namespace dravel::fw::frame::obb {

class SubFrameDownloadObb final : public FrameBase, public tvn::gui::IGuiBehavior {
public:
    static constexpr const char* kConductorFile = "/root/conductor.conf";

    SubFrameDownloadObb();
    ~SubFrameDownloadObb() override;

    int onInitialize() override { return 1; }
    // 0 while the version checker is still asking, 1 once the directory is
    // settled; never an error.
    int onUpdate(float dt) override;
    int onTerminate() override { return 1; }

    // Lets system dialogs appear while the sub-frame runs.
    void onLoadedMenu(tvn::gui::GuiMenu* menu) override;

    // The folder the OBB files are mounted from, for `root`'s environment.
    static std::string obbDirectory(const MainFrame& root);

private:
    void answerFromConductorFile(const std::string& path, VersionChecker& checker);

    std::int32_t finished_ = 0;
};

} // namespace dravel::fw::frame::obb
