// The root frame's GUI and view set-up (start-up step 4) and the media mode.
#include "fw/frame/MainFrame_local.h"

#include <thread>

#include "dravel/fw/input/Input.h"
#include "dravel/fw/media/MediaManager.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/Language.h"
#include "dravel/fw/util/PackRegistry.h"
#include "tvn/gui/GuiManager.h"

namespace dravel::fw::frame {
namespace {

constexpr int kGuiBaseWidth = 720;
constexpr int kGuiBaseHeight = 960;
constexpr int kInputDevicePad = 1;
constexpr int kInputDeviceMouseAndKeyboard = 7;
// The engine's two GUI switches: orientation mode on, the managers' preset
// switches off.
constexpr int kOrientationMode = 1;
constexpr int kSwitchPresetOff = 0;
constexpr int kMediaLimitLowTextures = 4096;

std::vector<std::uint8_t> readWhole(const std::string& path)
{
    const std::shared_ptr<util::FileBuffer> file = util::FileUtil::readFile(path, 0);
    if (file == nullptr || file->size <= 0) {
        return {};
    }
    return {file->data, file->data + file->size};
}

// The pad image of the build's dependency pack, handed to the GUI as its pad
// chip image under its path; the pack is mounted only for this.
void registerGamepadImage(tvn::gui::GuiSystem& gui, const std::string& bootDatDir)
{
    const std::string pack = bootDatDir + "/pldep.dat";
    if (!util::FileUtil::exists(pack)) {
        return;
    }
    const std::string mount = bootDatDir + "/data";
    util::FileUtil::addPackFileEntry(pack, mount.c_str());
    const std::string image = mount + "/gamepad.png";
    const std::vector<std::uint8_t> bytes = readWhole(image);
    if (!bytes.empty()) {
        gui.setPadChipImage(bytes.data(), static_cast<std::int32_t>(bytes.size()), image.c_str());
    }
    util::FileUtil::removePackFileEntry(pack);
}

} // namespace

void MainFrameLocal::setupGui()
{
    if (guiReady_) {
        return;
    }
    tvn::gui::GuiSystem& gui =
        *tvn::gui::GuiSystem::getInstance(static_cast<int>(std::thread::hardware_concurrency() / 2));
    gui.setFileAccess(&fileAccess());
    gui.setLanguageIndex(getLanguage());
    gui.setRootPath(workDir_ + "/.dravel/gui");
    gui.setCursor(cursor_);
    gui.setOrientation(kOrientationMode);
    gui.setSwitchPreset(kSwitchPresetOff);
    gui.setWindowSize(screenWidth_, screenHeight_);
    const input::Input* input = input::Input::getInstance();
    const bool padDevice = input != nullptr && input->deviceKind() == input::Input::kDeviceKindPad;
    gui.setInputDeviceType(padDevice ? kInputDevicePad : kInputDeviceMouseAndKeyboard);
    registerGamepadImage(gui, bootDatDir_);

    guiRoot_ = gui.createGuiManager();
    // The window's size was settled before the GUI existed; later changes
    // reach every manager through the GUI system.
    guiRoot_->setScreenSize(screenWidth_, screenHeight_, 0, 0);
    // The engine's menus are worked with pad and keys as well as the pointer.
    guiRoot_->setPadFocusNavigation(true);
    guiRoot_->setKeyShortcuts(true);
    guiRoot_->setAspectLimits(kGuiBaseWidth, kGuiBaseHeight, kGuiBaseWidth, kGuiBaseHeight);
    applyMediaMode();
    guiReady_ = true;

    view::System* views = view::System::getInstance();
    if (views == nullptr) {
        const view::MousepadSettings settings{&mousepad_, &autoswitchMousepad_};
        views = view::System::create(&settings);
    }
    views->setHostCursor(cursor_);
    viewService_ = views->createService("dravel", guiRoot_).get();
    const std::string viewFile = workDir_ + "/root/system/dravel.tvnview.xml";
    if (const std::shared_ptr<util::FileBuffer> file = util::FileUtil::readFile(viewFile, 0)) {
        viewService_->load(reinterpret_cast<const char*>(file->data), static_cast<std::size_t>(file->size), viewFile);
    }
}

void MainFrameLocal::applyMediaMode()
{
    int mode = 0;
    if (mediaLimit_ != 0) {
        if (mediaLimit_ < kMediaLimitLowTextures) {
            guiTextureLow_ = true;
        }
        mode = mediaMode_;
    } else {
        mode = memoryLevel_;
        if (memoryLevel_ == 1 || memoryLevel_ == 2) {
            guiTextureLow_ = true;
        }
    }
    if (media::MediaManager* media = media::MediaManager::instance()) {
        media->setQualityMode(mode);
    }
}

} // namespace dravel::fw::frame
