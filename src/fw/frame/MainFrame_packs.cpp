// The downloaded packs: registered in a fixed order on the mount thread,
// which starts when the data-download sub-frame has ended and is joined by
// the boot state that polls the boot fader's mount-finished flag (or by the
// first shutdown step). Each mount first removes the packs of the one
// before; shutdown removes the last.
#include "fw/frame/MainFrame_local.h"

#include <cstdio>

#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/PackRegistry.h"
#include "orlet/OlLogger.h"

namespace dravel::fw::frame {
namespace {

// Packs 00 and 01 of each name and letter.
constexpr int kNumberedPackCount = 2;

void registerPack(const std::string& path, bool readWhole)
{
    orlet::OlLogger::debug("<FileUtil::addPackFileEntry(%s)>", path.c_str());
    util::FileUtil::addPackFile(path, nullptr, readWhole);
}

} // namespace

void MainFrameLocal::mountPacks()
{
    // Lookups ask the packs in registration order, so patches come first and
    // answer before the packs they mend.
    for (const char* name : {"patch", "pack"}) {
        for (const char letter : {'m', 'd'}) {
            for (int number = 0; number < kNumberedPackCount; ++number) {
                char file[16];
                std::snprintf(file, sizeof file, "/%s%02d%c.bin", name, number, letter);
                std::string path = packDir_ + file;
                if (!util::FileUtil::exists(path)) {
                    continue;
                }
                // 'm' packs are read into memory whole, 'd' packs read from
                // disk as their entries are asked for.
                registerPack(path, letter == 'm');
                runtimePacks_.push_back(std::move(path));
            }
        }
    }
    // Registered unchecked: a missing pack.bin is the pack reader's to report.
    std::string path = packDir_ + "/pack.bin";
    registerPack(path, false);
    runtimePacks_.push_back(std::move(path));
}

void MainFrameLocal::unmountPacks()
{
    for (const std::string& path : runtimePacks_) {
        util::FileUtil::removePackFileEntry(path);
    }
    runtimePacks_.clear();
}

void MainFrameLocal::startObbMountThread()
{
    joinObbMountThread();
    // The main thread only polls the flag until the thread is joined, so the
    // pack list and the pack directory are the thread's alone meanwhile.
    obbMountThread_ = std::thread([this] {
        unmountPacks();
        mountPacks();
        mountFinished_ = true;
    });
}

void MainFrameLocal::joinObbMountThread()
{
    if (obbMountThread_.joinable()) {
        obbMountThread_.join();
    }
}

} // namespace dravel::fw::frame
