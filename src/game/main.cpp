// Process entry of the player: publishes the game's application object, the
// Flash-style runtime and the GUI's browser window, then hands the process to
// the engine's host.
#include <memory>

#include "dravel/flcore/fl_runtime_host.h"
#include "dravel/fw/platform/ProcessEntry.h"
#include "game/app/Application.h"
#include "tvn/gui/WebViewEventHandler.h"
#include "tvn/gui/WebViewHost.h"
#include "tvn/gui/WebViewWindow.h"

int main(int argc, char** argv)
{
    dravel::game::applicationInstance = &dravel::game::application();
    dravel::flcore::installFlRuntime();
    // Only the player shows web pages: other programs of the engine never
    // load the browser.
    tvn::gui::WebViewHost::setWindowFactory(
        [](tvn::gui::WebViewEventHandler& events) { return std::make_unique<tvn::gui::WebViewWindow>(events); });
    return dravel::fw::platform::runProcess(argc, argv);
}
