// dvtool view pad ROOT FILE MENU TRACE.jsonl: loads the view definition FILE
// into a view service on a GUI manager of the GUI root ROOT (a 1280 x 720
// screen), opens MENU (the current view binds it), lets the focus settle and
// replays the pad frames of TRACE ({"held": N, "trigger": N, "repeat": N},
// each may be left out) one frame each, in the engine's order: view system,
// GUI manager, the views' late update, cursor. Then prints "focus NAME" for
// every focus record of the current view and "cursor X Y" for the last
// place the view system sent the drawn cursor to ("cursor none" without
// one). The service's log lines go to stderr.
#include "view_pad.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "GuiManagerScope.h"
#include "TraceFile.h"
#include "WholeFile.h"
#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/CursorApi.h"
#include "dravel/fw/view/FvFocus.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/System.h"
#include "dravel/fw/view/View.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/GuiTransitionManager.h"

namespace dvtool {
namespace {

namespace view = dravel::fw::view;
using nlohmann::json;

const Command kPadUsage{"view", "pad ROOT FILE MENU TRACE.jsonl", "", nullptr};

constexpr float kFrameSeconds = 1.0f / 60.0f;
// Frames for the menu to open and the first focus to show.
constexpr int kSettleFrames = 10;
// An immediate open: no transition effect.
constexpr std::int32_t kNoEffect = 0;

// Keeps the last cursor move instead of drawing.
class LastMoveCursor final : public view::CursorApi {
public:
    bool present() const override { return true; }
    void setCursorMode(bool) override {}
    void moveCursor(const tvn::gui::CursorMove& move) override { last = move; }
    void releaseCursor(bool) override {}
    void setCursorAlpha(float) override {}

    std::optional<tvn::gui::CursorMove> last;
};

struct PadRun {
    explicit PadRun(const std::string& root) : manager(makeRootedGuiManager(root)), system(view::System::create())
    {
        manager->setScreenSize(1280, 720, 0, 0);
        // As the engine runs its managers: long names are known by hash.
        manager->setHashLongNames(true);
        manager->setPadFocusNavigation(true);
        system->setCursorApi(cursor);
        service = system->createService("pad", manager.get());
    }
    ~PadRun()
    {
        service.reset();
        view::System::destroy();
    }
    PadRun(const PadRun&) = delete;
    PadRun& operator=(const PadRun&) = delete;

    void frame(std::uint32_t held, std::uint32_t trigger, std::uint32_t repeat)
    {
        tvn::gui::GuiTouchManager& touch = *manager->getTouchManager();
        touch.setHeldMask(*manager, held);
        touch.setTriggerMask(*manager, trigger);
        touch.setRepeatMask(*manager, repeat);
        system->update();
        manager->update(kFrameSeconds);
        if (view::View* current = service->currentView()) {
            current->lateUpdate(*service);
        }
        system->updateCursor();
        system->advanceInputSerial();
    }

    GuiNodeFactoryScope factory;
    GuiManagerPtr manager;
    view::System* system;
    std::shared_ptr<LastMoveCursor> cursor = std::make_shared<LastMoveCursor>();
    std::shared_ptr<view::Service> service;
};

bool readMask(const json& frame, const char* key, std::uint32_t& mask)
{
    mask = 0;
    if (!frame.contains(key)) {
        return true;
    }
    const json& value = frame.at(key);
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > UINT32_MAX) {
        return false;
    }
    mask = value.get<std::uint32_t>();
    return true;
}

void printState(const PadRun& run)
{
    if (const view::View* current = run.service->currentView()) {
        for (const view::FvFocus* record : current->focusOrder()) {
            std::printf("focus %s\n", record->current != nullptr ? record->current->getName().c_str() : "none");
        }
    }
    if (run.cursor->last) {
        std::printf("cursor %g %g\n", static_cast<double>(run.cursor->last->x),
                    static_cast<double>(run.cursor->last->y));
    } else {
        std::printf("cursor none\n");
    }
    std::fflush(stdout);
}

} // namespace

int runViewPad(const Arguments& args)
{
    if (args.size() != 4) return usageError(kPadUsage);
    const std::optional<std::string> text = readWholeFile(args[1]);
    if (!text) return kExitFailed;
    attachStderrSink();

    PadRun run(args[0]);
    if (!run.service->load(text->data(), text->size(), args[1])) {
        return failure("the view definition " + args[1] + " did not load");
    }
    if (!run.manager->getTransitionManager()->pushOpen(run.manager->makeQID(args[2].c_str()), kNoEffect, 0.0f)) {
        return failure("menu " + args[2] + " not opened from " + args[0]);
    }
    for (int i = 0; i < kSettleFrames; ++i) {
        run.frame(0, 0, 0);
    }
    const int code = replayTraceFile(args[3], [&run](const json& frame) {
        std::uint32_t held = 0;
        std::uint32_t trigger = 0;
        std::uint32_t repeat = 0;
        if (!readMask(frame, "held", held) || !readMask(frame, "trigger", trigger) ||
            !readMask(frame, "repeat", repeat)) {
            return false;
        }
        run.frame(held, trigger, repeat);
        return true;
    });
    printState(run);
    return code;
}

} // namespace dvtool
