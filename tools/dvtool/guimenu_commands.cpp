// dvtool guimenu: one menu's life through a GUI manager: loaded from a GUI
// root, opened through a transition request, updated, and unloaded, with the
// behaviour events it causes printed one per line (the per-frame update and
// draw events left out).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "Command.h"
#include "GuiManagerScope.h"
#include "NumberArgs.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNodeFactory.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "tvn/gui/IGuiBehavior.h"

namespace dvtool {
namespace {

int runGuiMenu(const Arguments& args);

const Command kGuiMenu{"guimenu", "--root R --open NAME [--time T] [--updates N] [--unload]",
                       "loads the menu NAME from the GUI root R, opens it with a fade of T seconds (default 0), runs "
                       "N updates of 1/60 s (default 1), unloads it when asked, and prints the behaviour events "
                       "other than the update and draw ones",
                       runGuiMenu};
const RegisterCommand kRegisterGuiMenu(kGuiMenu);

constexpr float kFrameStep = 1.0f / 60.0f;
// The request's effect: an alpha fade.
constexpr std::int32_t kFadeEffect = 1;
constexpr std::int32_t kOpenKind = 0;

class PrintingBehavior final : public tvn::gui::IGuiBehavior {
public:
    void onLoadedMenu(tvn::gui::GuiMenu* menu) override { print("onLoadedMenu", menu); }
    void onPreparedMenu(tvn::gui::GuiMenu* menu) override { print("onPreparedMenu", menu); }
    void onOpenMenu(tvn::gui::GuiMenu* menu, std::int32_t index) override { print("onOpenMenu", menu, index); }
    void onCloseMenu(tvn::gui::GuiMenu* menu) override { print("onCloseMenu", menu); }
    void onOpenedMenu(tvn::gui::GuiMenu* menu) override { print("onOpenedMenu", menu); }
    void onClosedMenu(tvn::gui::GuiMenu* menu, std::int32_t index) override { print("onClosedMenu", menu, index); }
    void onUnloadedMenu(const orlet::OlQID& name) override { std::printf("onUnloadedMenu %s\n", name.c_str()); }
    bool onFilterInput(tvn::gui::GuiMenu* menu, std::uint32_t first, std::uint32_t second) override
    {
        std::printf("onFilterInput %s %u %u\n", menu->getName().c_str(), first, second);
        return false;
    }
    void onUnhandledBack() override { std::printf("onUnhandledBack\n"); }

private:
    static void print(const char* event, const tvn::gui::GuiMenu* menu)
    {
        std::printf("%s %s\n", event, menu->getName().c_str());
    }
    static void print(const char* event, const tvn::gui::GuiMenu* menu, std::int32_t index)
    {
        std::printf("%s %s %d\n", event, menu->getName().c_str(), index);
    }
};

struct GuiMenuOptions {
    std::string root;
    std::string menu;
    float time = 0.0f;
    std::int32_t updates = 1;
    bool unload = false;
};

// Far more frames than a check needs; keeps a typo from running for hours.
constexpr long kMaxUpdates = 100000;

bool parseOptions(const Arguments& args, GuiMenuOptions& options)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--unload") {
            options.unload = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            return false;
        }
        const std::string& value = args[++i];
        if (name == "--root") {
            options.root = value;
        } else if (name == "--open") {
            options.menu = value;
        } else if (name == "--time") {
            if (!parseFloat(value, options.time) || !(options.time >= 0.0f)) {
                return false;
            }
        } else if (name == "--updates") {
            if (!parseInt32(value, 0, kMaxUpdates, options.updates)) {
                return false;
            }
        } else {
            return false;
        }
    }
    return !options.root.empty() && !options.menu.empty();
}

int runGuiMenu(const Arguments& args)
{
    GuiMenuOptions options;
    if (!parseOptions(args, options)) {
        return usageError(kGuiMenu);
    }
    attachStderrSink();

    PrintingBehavior behavior;
    const GuiNodeFactoryScope factory;
    const GuiManagerPtr manager = makeRootedGuiManager(options.root);
    manager->setBehavior(&behavior);

    tvn::gui::GuiMenu* menu = manager->loadMenu(options.menu);
    if (menu == nullptr) {
        return failure("menu " + options.menu + " not loaded from " + options.root);
    }
    const orlet::OlQID name = menu->getName();
    if (!manager->getTransitionManager()->requestTransition(menu, kOpenKind, kFadeEffect, options.time, false, false)) {
        return failure("the open of " + options.menu + " was not queued");
    }
    for (long i = 0; i < options.updates; ++i) {
        manager->update(kFrameStep);
    }
    if (options.unload) {
        manager->unloadMenu(name);
    }
    std::fflush(stdout);
    return kExitOk;
}

} // namespace
} // namespace dvtool
