// The root frame's instance and what the main loop asks of it between the
// phases: the command line, the deferred tasks, the draw time and the pad
// block rule.
#include "fw/frame/MainFrame_local.h"

#include "fw/frame/MainFrameDispatch.h"

namespace dravel::fw::frame {
namespace {

MainFrame* g_mainFrame = nullptr;

} // namespace

MainFrame* mainFrameInstance() { return g_mainFrame; }
void setMainFrameInstance(MainFrame* frame) { g_mainFrame = frame; }

void MainFrameLocal::setCommandLine(int argc, char** argv)
{
    commandLine_.clear();
    for (int i = 0; i < argc; ++i) {
        commandLine_.emplace_back(argv[i]);
    }
}

void MainFrameLocal::runMainLoopTasks()
{
    for (auto it = mainLoopTasks_.begin(); it != mainLoopTasks_.end();) {
        if ((*it)()) {
            it = mainLoopTasks_.erase(it);
        } else {
            ++it;
        }
    }
}

void MainFrameLocal::recordDrawTime(int64_t startNs, int64_t endNs)
{
    drawStartNs_ = startNs;
    const int64_t micros = endNs > startNs ? (endNs - startNs) / 1000 : 0;
    drawTime_ = static_cast<float>(micros) * 0.000001f;
}

bool MainFrameLocal::isPadInputBlocked()
{
    // Unlike pointer and keys, a pause keeps the pads blocked even while a
    // state flag is set.
    return dispatch::isBlocked(*this) && (stateFlags_ == 0 || isPaused());
}

} // namespace dravel::fw::frame
