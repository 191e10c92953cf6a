/*
 * Waits for the version checker's answer, falls back to a patch environment computed from the
 * local conductor file when there is none, and then tells the root frame where the OBB files lie.
 * onUpdate drives this: it returns 0 until the checker has answered, then sets finished_, so later
 * calls skip the question and only set the directory again. Without a MainFrame as parent there is
 * neither a checker to ask nor a directory to set, and both parts are skipped.
 */
#include "fw/frame/obb/SubFrameDownloadObb.h"

#include <cstring>
#include <memory>

#include "dravel/fw/config/ConfigFile.h"
#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/frame/VersionChecker.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/LogOutput.h"
#include "dravel/fw/util/StringUtil.h"
#include "fw/frame/DisplayHold.h"
#include "fw/frame/obb/OfflineConductor.h"
#include "orlet/OlLogger.h"
#include "tvn/gui/GuiMenu.h"

namespace dravel::fw::frame::obb {

SubFrameDownloadObb::SubFrameDownloadObb()
{
    DisplayHold::acquire();
}

SubFrameDownloadObb::~SubFrameDownloadObb()
{
    DisplayHold::release();
}

void SubFrameDownloadObb::onLoadedMenu(tvn::gui::GuiMenu* menu)
{
    if (menu == nullptr) {
        return;
    }
    orlet::OlLogger::info("onLoadedMenu : %s", menu->getName().c_str());
    menu::MenuApi::onLoadedMenu(menu);
    menu::MenuApi::setMenuPriority(menu);
}

int SubFrameDownloadObb::onUpdate(float dt)
{
    menu::MenuApi::update(dt);
    auto* root = dynamic_cast<MainFrame*>(parent_);
    if (finished_ == 0) {
        VersionChecker* checker = root != nullptr ? root->versionChecker() : nullptr;
        const int answer = checker != nullptr ? checker->requestPatchInfo() : VersionChecker::kNoPatchInformation;
        if (answer == 0) {
            return 0;
        }
        // The file is consulted only for kNoPatchInformation; another answer leaves the checker's
        // environment alone, and without the file none is set here.
        if (answer == VersionChecker::kNoPatchInformation && checker != nullptr) {
            const std::string path = root->dataDirectory() + kConductorFile;
            if (util::FileUtil::exists(path)) {
                answerFromConductorFile(path, *checker);
            }
        }
        finished_ = 1;
    }
    if (root != nullptr) {
        root->setPackDirectory(obbDirectory(*root));
    }
    return 1;
}

void SubFrameDownloadObb::answerFromConductorFile(const std::string& path, VersionChecker& checker)
{
    offlineconductor conductor(path);
    const std::string question = checker.queryKey();
    conductor.loadHardwareDatabase();
    char answer[conductor::ConductorBase::kAnswerBytes];
    // A text too long for the buffer comes back all zero: no document.
    conductor.makePatchEnv(question.c_str(), question.size(), answer);
    debugPrint("purchase::createConfigFile \n");
    auto environment = std::make_shared<util::ConfigFile>("patchenv");
    // strnlen stops at the buffer's end, so a text without a terminator is not read past it, and
    // an all-zero buffer loads as an empty document.
    environment->load(std::string_view(answer, ::strnlen(answer, sizeof(answer))));
    debugPrint("purchase::createConfigFile done\n");
    checker.setPatchEnvironment(std::move(environment));
}

std::string SubFrameDownloadObb::obbDirectory(const MainFrame& root)
{
    const platform::HostEnvironment& environment = root.hostEnvironment();
    std::string directory;
    if (environment.installMode) {
        directory = environment.executableDirectory + "/obb";
    } else {
        directory = root.dataDirectory() + "/obb/";
        if (!util::FileControl::isDirectory(directory)) {
            // From an executable in /a/b/c/d this leads to /a/obb; install mode would give
            // /a/b/c/d/obb.
            directory = environment.executableDirectory + "/../../../obb";
        }
    }
    return StringUtil::normalizePath(directory);
}

} // namespace dravel::fw::frame::obb
