#include "dravel/fw/frame/MainFrame.h"

#include "dravel/fw/platform/ConsoleSink.h"

namespace dravel::fw::frame {
namespace {

MainFrame* g_mainFrame = nullptr;

} // namespace

MainFrame* mainFrameInstance() { return g_mainFrame; }
void setMainFrameInstance(MainFrame* frame) { g_mainFrame = frame; }

void MainFrame::setCommandLine(int argc, char** argv)
{
    commandLine_.clear();
    for (int i = 0; i < argc; ++i) {
        commandLine_.emplace_back(argv[i]);
    }
}

} // namespace dravel::fw::frame
