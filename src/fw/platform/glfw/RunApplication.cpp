// The run function: console sink, networking, root frame and window, main
// loop, then the timed shutdown with rendering and the release of
// everything in order.
#include "dravel/fw/platform/glfw/ProcessEntry.h"

#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/platform/ConsoleSink.h"
#include "dravel/fw/platform/SystemInfo.h"
#include "dravel/fw/platform/glfw/AppEnvironment.h"
#include "dravel/fw/platform/glfw/MainLoop.h"
#include "dravel/fw/platform/glfw/Window.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlLogger.h"
#include "purchase/SocketStartup.h"

#include <GLFW/glfw3.h>

namespace dravel::fw::platform {
namespace {

int logSocketText(const char* text)
{
    orlet::OlLogger::debug("%s", text);
    return 0;
}

// The sink stays registered for the rest of the process; the list holds
// the only reference.
void registerConsoleSink()
{
    auto* sink = new orlet::OlLogSinkImpl(consoleLogSink);
    sink->addRef();
    orlet::OlLogger::getSlots().add(sink);
    sink->release();
}

// The last shutdown step's result: negative when the run failed.
int shutDownWindowed(frame::MainFrame& root)
{
    int result = 0;
    while ((result = root.onTerminate()) == 0) {
        renderFrame(root);
        glfwSwapBuffers(mainWindow());
    }
    return result;
}

} // namespace

int runApplication(int argc, char** argv)
{
    // Cached now, before any frame asks for it.
    getOsDescription();
    setConsoleSinkEnabled(isDevelopmentEnvironment());
    registerConsoleSink();
    tvnsock::startup(logSocketText);

    int windowResult = 0;
    resetWindowRecord(true);
    const frame::MainFrame::CreateWindowCallback createWindow = [&windowResult](frame::MainFrame&, int& width,
                                                                                int& height) {
        windowState() = WindowState{};
        windowResult = createMainWindow();
        width = windowState().framebufferWidth;
        height = windowState().framebufferHeight;
    };

    resetMainLoopState();
    auto* root = new frame::MainFrame(createWindow);
    frame::setMainFrameInstance(root);
    int result = windowResult;
    if (windowResult >= 0) {
        root->setCommandLine(argc, argv);
        result = mainLoop(*root);
        root->commandLine_.clear();
        // The loop ends with 1 for any end of the update; the failure code
        // comes back from the last shutdown step.
        if (const int terminated = shutDownWindowed(*root); terminated < 0) {
            result = terminated;
        }
    }
    // The frame and the draw library release GL objects, so both go while
    // the window's context still exists.
    frame::setMainFrameInstance(nullptr);
    delete root;
    if (windowResult >= 0) {
        orlet::dw::OlDwApi::finalize();
    }
    destroyMainWindow();
    glfwTerminate();

    resetWindowRecord(false);
    tvnsock::cleanup();
    return result;
}

} // namespace dravel::fw::platform
