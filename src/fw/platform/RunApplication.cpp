// The run function: console sink, networking, host, root frame and window,
// main loop, then the timed shutdown with rendering and the release of
// everything in order.
#include "dravel/fw/platform/ProcessEntry.h"

#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/platform/AppEnvironment.h"
#include "dravel/fw/platform/ConsoleSink.h"
#include "dravel/fw/platform/SystemInfo.h"
#include "fw/net/HostResolver.h"
#include "fw/platform/MainLoop.h"
#include "fw/platform/glfw/GlfwHost.h"
#include "fw/platform/null/NullHost.h"
#include "fw/platform/posix/ExitSignals.h"
#include "fw/platform/posix/FileSizeSignal.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlLogger.h"
#include "purchase/SocketStartup.h"

namespace dravel::fw::platform {
namespace {

LoopHost* g_host = nullptr;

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

std::unique_ptr<LoopHost> makeHost(HostKind kind, OffscreenSize offscreen)
{
    const ApplicationEnvironment& application = applicationEnvironment();
    HostEnvironment environment{application.executableDirectory, application.dataDirectory, application.installMode};
    if (kind == HostKind::Offscreen) {
        NullHost::Options options;
        options.framebufferWidth = offscreen.width;
        options.framebufferHeight = offscreen.height;
        options.offscreenGl = true;
        return std::make_unique<NullHost>(std::move(environment), std::move(options));
    }
    const int64_t clockStep = kind == HostKind::SteppedWindow ? kFixedFrameStepNs : 0;
    return std::make_unique<GlfwHost>(std::move(environment), clockStep);
}

} // namespace

Host* activeHost()
{
    return g_host;
}

int runApplication(int argc, char** argv, HostKind kind, OffscreenSize offscreen)
{
    // Cached now, before any frame asks for it.
    getOsDescription();
    setConsoleSinkEnabled(isDevelopmentEnvironment());
    registerConsoleSink();
    installExitSignals();
    ignoreFileSizeSignal();
    tvnsock::startup(logSocketText);
    net::HostResolver::install();

    std::unique_ptr<LoopHost> host = makeHost(kind, offscreen);
    g_host = host.get();
    std::unique_ptr<frame::MainFrame> root = frame::MainFrame::create(*host);
    frame::setMainFrameInstance(root.get());
    const int windowResult = host->windowResult();
    int result = windowResult;
    if (windowResult >= 0) {
        root->setCommandLine(argc, argv);
        MainLoop loop(*root, *host);
        result = loop.run();
        // The loop ends with 1 for any end of the update; the failure code
        // comes back from the last shutdown step.
        if (const int terminated = loop.shutDown(); terminated < 0) {
            result = terminated;
        }
    }
    // The frame and the draw library release GL objects, so both go while
    // the host's context still exists.
    frame::setMainFrameInstance(nullptr);
    root.reset();
    if (windowResult >= 0) {
        orlet::dw::OlDwApi::finalize();
    }
    g_host = nullptr;
    host.reset();
    net::HostResolver::uninstall();
    tvnsock::cleanup();
    return result;
}

} // namespace dravel::fw::platform
