/*
 * Serves the frame loop with fixed sizes and a clock that moves only when events are polled, so a
 * run does not depend on real time. Opening the window may create an offscreen GL context, and the
 * render calls reach the GL frame code only while that context exists. Constructing a host sets
 * the process-wide data directory and destroying it clears it, so two hosts alive at once would
 * disturb each other.
 */
#include "fw/platform/null/NullHost.h"

#include "dravel/fw/util/EnginePaths.h"
#include "fw/platform/GlFrame.h"
#include "fw/platform/null/OffscreenGl.h"
#include "fw/platform/posix/ExitSignals.h"
#include "orlet/OlLogger.h"

namespace dravel::fw::platform {
namespace {

// What openWindow reports when the offscreen context cannot be made.
constexpr int kOffscreenGlFailed = -2;

} // namespace

NullHost::NullHost(HostEnvironment environment) : NullHost(std::move(environment), Options{}) {}

NullHost::NullHost(HostEnvironment environment, Options options)
    : environment_(std::move(environment)), options_(std::move(options))
{
    // The null host stands for the whole process environment of a test or
    // tool, so it is the one that publishes the data directory.
    util::EnginePaths::setDataDirectory(environment_.dataDirectory);
}

NullHost::~NullHost()
{
    util::EnginePaths::clearDataDirectory();
}

// The sizes are filled in even when the context fails. Without offscreenGl nothing is created and
// the result stays 0, which also means success.
int NullHost::openWindow(int& framebufferWidth, int& framebufferHeight)
{
    framebufferWidth = options_.framebufferWidth;
    framebufferHeight = options_.framebufferHeight;
    if (options_.offscreenGl) {
        gl_ = OffscreenGl::create(options_.framebufferWidth, options_.framebufferHeight);
        windowResult_ = gl_ ? 0 : kOffscreenGlFailed;
        if (gl_) {
            orlet::OlLogger::debug("InitialScreenSize: %dx%d", framebufferWidth, framebufferHeight);
        }
    }
    return windowResult_;
}

bool NullHost::setCursorShape(CursorShape shape)
{
    cursorShape_ = shape;
    return true;
}

void NullHost::framebufferSize(int& width, int& height) const
{
    width = options_.framebufferWidth;
    height = options_.framebufferHeight;
}

// Either source is enough, and an own request is tested first, so the signal state is then not
// consulted.
bool NullHost::closeRequested()
{
    return closeRequested_ || exitSignalReceived();
}

void NullHost::beginRender(const std::array<float, 4>& clearColour)
{
    if (gl_) {
        glframe::begin(options_.framebufferWidth, options_.framebufferHeight, clearColour);
    }
}

void NullHost::endDraw()
{
    if (gl_) {
        glframe::endDraw();
    }
}

void NullHost::endRender()
{
    if (gl_) {
        glframe::end();
    }
}

void NullHost::pollEvents()
{
    // The clock moves before the observer is told, so an observer reading now() sees the new time.
    nowNs_ += options_.stepNs;
    tell("events");
}

void NullHost::tell(std::string_view call) const
{
    if (options_.observe) {
        options_.observe(call);
    }
}

} // namespace dravel::fw::platform
