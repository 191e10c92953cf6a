// dvtool guimenu: menus' lives through a GUI manager on a GUI root. With
// --open, one menu is opened through the queue and the behaviour events it
// causes are printed one per line (the per-frame update and draw events left
// out). With "push NAME T" and "add NAME T" commands, menus are opened
// through the queue or the list and each state change is printed as
// "<update> <menu> <state>" (update 0: before the first update).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Command.h"
#include "GuiManagerScope.h"
#include "NumberArgs.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "../../tvngui/src/node/GuiNodeFactory.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "tvn/gui/IGuiBehavior.h"

namespace dvtool {
namespace {

// Drives a GUI manager through a fixed run: request the opens, step a number of updates, then
// unload if asked. What is printed comes from a PrintingBehavior that the manager calls back, not
// from the loop itself. Both command forms end up as a list of MenuOpen entries, so one path
// serves them; the form decides only how the callbacks are printed. The behaviour has to be set
// before the first open, and its update number before each manager update.
int runGuiMenu(const Arguments& args);

const Command kGuiMenu{"guimenu",
                       "--root R (--open NAME [--time T] | (push|add) NAME T ...) [--dt S] [--updates N] [--unload]",
                       "opens the menu NAME of the GUI root R with a fade of T seconds (default 0), runs N updates of "
                       "S seconds (defaults 1 and 1/60), unloads the menus when asked, and prints the behaviour events "
                       "other than the update and draw ones; push and add open menus through the queue or the list "
                       "and print each state change as \"<update> <menu> <state>\" instead",
                       runGuiMenu};
const RegisterCommand kRegisterGuiMenu(kGuiMenu);

// The opens' transition: an alpha fade.
constexpr std::int32_t kFadeEffect = 1;

// Receives the manager's callbacks and prints them in one of two styles chosen at construction.
// Four of them go through state() and print in both styles; the others print only in the event
// style and stay silent when state lines are wanted.
class PrintingBehavior final : public tvn::gui::IGuiBehavior {
public:
    // Prints state lines "<update> <menu> <state>" instead of the events.
    explicit PrintingBehavior(bool stateLines) : stateLines_(stateLines) {}
    // The number goes into each state line printed until the next call. It stays 0 during the
    // opens and keeps the last update's number during the unloads.
    void setUpdate(long update) { update_ = update; }

    void onLoadedMenu(tvn::gui::GuiMenu* menu) override { print("onLoadedMenu", menu); }
    void onPreparedMenu(tvn::gui::GuiMenu* menu) override { print("onPreparedMenu", menu); }
    void onOpenMenu(tvn::gui::GuiMenu* menu, std::int32_t index) override
    {
        state(menu, "open start", "onOpenMenu", &index);
    }
    void onCloseMenu(tvn::gui::GuiMenu* menu) override { state(menu, "close start", "onCloseMenu", nullptr); }
    void onOpenedMenu(tvn::gui::GuiMenu* menu) override { state(menu, "opened", "onOpenedMenu", nullptr); }
    void onClosedMenu(tvn::gui::GuiMenu* menu, std::int32_t index) override
    {
        state(menu, "closed", "onClosedMenu", &index);
    }
    void onUnloadedMenu(const orlet::OlQID& name) override
    {
        if (!stateLines_) {
            std::printf("onUnloadedMenu %s\n", name.c_str());
        }
    }
    bool onFilterInput(tvn::gui::GuiMenu* menu, std::uint32_t first, std::uint32_t second) override
    {
        if (!stateLines_) {
            std::printf("onFilterInput %s %u %u\n", menu->getName().c_str(), first, second);
        }
        // The answer is the same in both styles, so choosing state lines does not change what the
        // manager gets back.
        return false;
    }
    void onUnhandledBack() override
    {
        if (!stateLines_) {
            std::printf("onUnhandledBack\n");
        }
    }

private:
    void print(const char* event, const tvn::gui::GuiMenu* menu) const
    {
        if (!stateLines_) {
            std::printf("%s %s\n", event, menu->getName().c_str());
        }
    }
    // A null index marks a callback that has none, which is why the index comes as a pointer: an
    // index of 0 must still be printed. For a menu M opened in update 3 with index 0, the state
    // style prints "3 M open start" and the event style "onOpenMenu M 0".
    void state(const tvn::gui::GuiMenu* menu, const char* stateName, const char* event, const std::int32_t* index) const
    {
        if (stateLines_) {
            std::printf("%ld %s %s\n", update_, menu->getName().c_str(), stateName);
        } else if (index != nullptr) {
            std::printf("%s %s %d\n", event, menu->getName().c_str(), *index);
        } else {
            std::printf("%s %s\n", event, menu->getName().c_str());
        }
    }

    bool stateLines_;
    long update_ = 0;
};

// One requested open. The --open form is turned into one of these as well, with queued set.
struct MenuOpen {
    std::string menu;
    float time = 0.0f;
    bool queued = true; // push: the queue; add: the list
};

struct GuiMenuOptions {
    std::string root;
    std::string menu;
    float time = 0.0f;
    float dt = 1.0f / 60.0f;
    std::int32_t updates = 1;
    bool unload = false;
    std::vector<MenuOpen> opens;
};

// Far more frames than a check needs; keeps a typo from running for hours.
constexpr long kMaxUpdates = 100000;

// Zero is accepted. A NaN is refused like a negative number, since its comparison with 0 is false.
bool parseTime(const std::string& text, float& time)
{
    return parseFloat(text, time) && time >= 0.0f;
}

bool parseOptions(const Arguments& args, GuiMenuOptions& options)
{
    // The index moves by a different amount for each form: one argument for --unload, two for an
    // option with a value, three for push and add.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--unload") {
            options.unload = true;
            continue;
        }
        if (name == "push" || name == "add") {
            MenuOpen open;
            open.queued = name == "push";
            // T is the last argument the command needs, so testing its index covers NAME too. With
            // 5 arguments and "push" at index 2, T is at index 4 and just fits.
            if (i + 2 >= args.size() || !parseTime(args[i + 2], open.time)) {
                return false;
            }
            open.menu = args[i + 1];
            options.opens.push_back(open);
            // Skips NAME and T; the loop's own step then moves past the command word.
            i += 2;
            continue;
        }
        if (i + 1 >= args.size()) {
            return false;
        }
        // The value is taken before the name is known. An unknown name is still refused, by the
        // last branch below.
        const std::string& value = args[++i];
        if (name == "--root") {
            options.root = value;
        } else if (name == "--open") {
            options.menu = value;
        } else if (name == "--time") {
            if (!parseTime(value, options.time)) {
                return false;
            }
        } else if (name == "--dt") {
            if (!parseTime(value, options.dt)) {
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
    // Exactly one of --open and the push/add commands.
    return !options.root.empty() && options.menu.empty() != options.opens.empty();
}

int runGuiMenu(const Arguments& args)
{
    GuiMenuOptions options;
    if (!parseOptions(args, options)) {
        return usageError(kGuiMenu);
    }
    attachStderrSink();

    // parseOptions lets through exactly one of the two forms, so an empty menu name means that
    // push or add entries are present.
    const bool stateLines = options.menu.empty();
    if (!stateLines) {
        // The --time value is used only here; push and add entries carry their own.
        options.opens.push_back({options.menu, options.time, true});
    }
    // Declared before the manager and so destroyed after it, which keeps the pointer given to
    // setBehavior valid for the manager's whole life.
    PrintingBehavior behavior(stateLines);
    const GuiNodeFactoryScope factory;
    const GuiManagerPtr manager = makeRootedGuiManager(options.root);
    manager->setBehavior(&behavior);
    tvn::gui::GuiTransitionManager& transitions = *manager->getTransitionManager();

    // Runs before the first update, so state changes that happen inside these calls are printed
    // with update 0. The opens are requested in command-line order.
    for (const MenuOpen& open : options.opens) {
        const orlet::OlQID name = manager->makeQID(open.menu.c_str());
        const bool added = open.queued ? transitions.pushOpen(name, kFadeEffect, open.time)
                                       : transitions.addOpen(name, kFadeEffect, open.time);
        // The first refused open ends the run without any update. Flushing first gets the lines
        // already printed out before the failure is reported.
        if (!added) {
            std::fflush(stdout);
            return failure("menu " + open.menu + " not opened from " + options.root);
        }
    }
    // Counts from 1 because 0 stands for the time before the first update. With --updates 0 the
    // body does not run.
    for (long i = 1; i <= options.updates; ++i) {
        behavior.setUpdate(i);
        manager->update(options.dt);
    }
    if (options.unload) {
        // Goes through the same list as the opens, so a menu named twice is unloaded twice. The
        // unload callback prints nothing in the state style.
        for (const MenuOpen& open : options.opens) {
            manager->unloadMenu(manager->makeQID(open.menu.c_str()));
        }
    }
    std::fflush(stdout);
    return kExitOk;
}

} // namespace
} // namespace dvtool
