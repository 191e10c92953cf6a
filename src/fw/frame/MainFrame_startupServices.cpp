// What the start-up steps call: resident data, system marks and the log
// file.
#include "fw/frame/MainFrame_local.h"

#include <system_error>

#include "dravel/fw/config/DravelConfig.h"
#include "fw/frame/SystemMarks.h"
#include "dravel/fw/util/StringUtil.h"
#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::frame {
namespace {

// The log file's name must stay inside the data directory: no folders, no
// parent references, nothing empty.
bool isBareFileName(std::string_view name)
{
    return !name.empty() && StringUtil::isPlainPathPiece(name);
}

} // namespace

void MainFrameLocal::loadResidentData()
{
    // The resident data logs the path and whether the file exists.
    residentData_.load(workDir_ + "/root/resident.bin");
}

void MainFrameLocal::createMarks()
{
    // A mark its configuration leaves nothing to draw is not kept.
    const auto make = [this](const char* config) -> std::unique_ptr<standby::WaitingMark> {
        auto mark = std::make_unique<standby::WaitingMark>(workDir_, config, screenWidth_, screenHeight_);
        return mark->hasVisual() ? std::move(mark) : nullptr;
    };
    marks_[static_cast<int>(MarkKind::kWaiting)] = make("root/system/waiting.config");
    if (networkingMark_) {
        marks_[static_cast<int>(MarkKind::kNetworking)] = make("root/system/networking.config");
    }
    if (accessingMark_) {
        marks_[static_cast<int>(MarkKind::kAccessing)] = make("root/system/accessing.config");
    }
    for (const MarkKind kind : {MarkKind::kWaiting, MarkKind::kNetworking, MarkKind::kAccessing}) {
        systemMarks_.setMark(kind, marks_[static_cast<int>(kind)].get());
    }
}

void MainFrameLocal::createTapMark()
{
    tapActionMark_ = std::make_unique<TapActionMark>(workDir_, screenWidth_, screenHeight_, systemInfo_.ppi);
    if (!tapActionMark_->hasVisual()) {
        tapActionMark_.reset();
    }
}

bool MainFrameLocal::setupLogFile()
{
    const std::string name = util::DravelConfig::getString("log_filename", "");
    if (name.empty()) {
        return false;
    }
    if (!isBareFileName(name)) {
        debugPrint("log_filename <%s> refused: only a file name inside the data directory is allowed\n", name.c_str());
        return false;
    }
    try {
        // The writer removes any earlier file of that name first.
        logControl_ = std::make_unique<LogControl>(workDir_ + "/" + name);
    } catch (const std::system_error& error) {
        debugPrint("the log file writer could not start (%s)\n", error.what());
        return false;
    }
    return true;
}

} // namespace dravel::fw::frame
