#pragma once
// The engine's root frame on a null host, for tests of the frame's inside.
// The host lives exactly as long as the frame.
//
// An empty executable directory is a fresh empty folder of the frame's own:
// left empty, the frame reads the working directory, and a test run's working
// directory may hold the build's dep.dat, whose version text the process then
// keeps for every later frame.
#include <functional>
#include <memory>
#include <string>

#include "TempDir.h"
#include "fw/frame/MainFrame_local.h"
#include "fw/platform/null/NullHost.h"

namespace dravel::test {

using RootFramePtr = std::unique_ptr<fw::frame::MainFrameLocal, std::function<void(fw::frame::MainFrameLocal*)>>;

inline RootFramePtr makeRootFrame(std::string executableDirectory, std::string dataDirectory,
                                  fw::platform::NullHost::Options options = {})
{
    auto* scratch = executableDirectory.empty() ? new TempDir : nullptr;
    if (scratch != nullptr) {
        executableDirectory = scratch->path().string();
    }
    auto* host = new fw::platform::NullHost({std::move(executableDirectory), std::move(dataDirectory), false},
                                            std::move(options));
    return RootFramePtr(new fw::frame::MainFrameLocal(*host), [host, scratch](fw::frame::MainFrameLocal* frame) {
        delete frame;
        delete host;
        delete scratch;
    });
}

// The null host a frame of makeRootFrame runs on.
inline fw::platform::NullHost& hostOf(fw::frame::MainFrameLocal& frame)
{
    return static_cast<fw::platform::NullHost&>(frame.host_);
}

} // namespace dravel::test
