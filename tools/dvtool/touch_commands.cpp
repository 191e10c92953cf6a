// dvtool touch: replays a touch trace through a GUI manager's touch manager.
// A trace is JSON Lines, one frame a line:
//   {"dt": 0.05, "fingers": 1, "masks": [held, trigger, release, repeat, fifth],
//    "events": [{"x": 100, "y": 200, "flags": 0, "type": 1}, ...]}
// ("fingers", "masks" and "events" may be left out). Each frame hands the
// finger count, the masks and the events over and runs one update; every
// touch that ends or is cancelled in a frame prints its flick direction (at
// scale 1) and its move angle.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Command.h"
#include "GuiManagerScope.h"
#include "TraceFile.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiTouchManager.h"

namespace dvtool {
namespace {

using nlohmann::json;

int runTouch(const Arguments& args);

const Command kTouch{"touch", "replay TRACE.jsonl",
                     "replays a touch trace (one JSON frame a line: dt, fingers, masks, events {x, y, flags, "
                     "type}) and prints \"flick N angle A\" for every touch that ends or is cancelled",
                     runTouch};
const RegisterCommand kRegisterTouch(kTouch);

// What a frame's events may hold: the touch manager takes 30 new touches a
// frame, so a few more than that are enough to show the overflow.
constexpr std::size_t kMaxFrameEvents = 64;

bool readEvents(const json& frame, std::vector<tvn::gui::TouchEvent>& events)
{
    events.clear();
    if (!frame.contains("events")) {
        return true;
    }
    const json& list = frame.at("events");
    if (!list.is_array() || list.size() > kMaxFrameEvents) {
        return false;
    }
    for (const json& item : list) {
        const auto type = item.value("type", 0);
        if (type < 0 || type > static_cast<int>(tvn::gui::TouchType::Pointer)) {
            return false;
        }
        events.push_back(
            {item.value("x", 0), item.value("y", 0), item.value("flags", 0), static_cast<tvn::gui::TouchType>(type)});
    }
    return true;
}

void handMasks(const json& frame, tvn::gui::GuiManager& manager, tvn::gui::GuiTouchManager& touches)
{
    std::uint32_t masks[5] = {};
    if (frame.contains("masks")) {
        const json& list = frame.at("masks");
        for (std::size_t i = 0; i < 5 && i < list.size(); ++i) {
            masks[i] = list.at(i).get<std::uint32_t>();
        }
    }
    touches.setHeldMask(manager, masks[0]);
    touches.setTriggerMask(manager, masks[1]);
    touches.setReleaseMask(manager, masks[2]);
    touches.setRepeatMask(manager, masks[3]);
    touches.setFifthMask(manager, masks[4]);
}

void printEndedTouches(const tvn::gui::GuiTouchManager& touches)
{
    for (std::int32_t i = 0; i < touches.getTouchCount(); ++i) {
        const tvn::gui::TouchRecord& touch = *touches.getTouch(i);
        if (touch.type == tvn::gui::TouchType::Ended || touch.type == tvn::gui::TouchType::Cancelled) {
            std::printf("flick %d angle %g\n", touch.getFlickDirection(1.0f),
                        static_cast<double>(touch.getMoveAngle()));
        }
    }
}

int replay(const std::string& path)
{
    GuiManagerPtr manager(new tvn::gui::GuiManager());
    manager->initialize(0);
    tvn::gui::GuiTouchManager& touches = *manager->getTouchManager();
    std::vector<tvn::gui::TouchEvent> events;
    events.reserve(kMaxFrameEvents);
    return replayTraceFile(path, [&](const json& frame) {
        if (!frame.contains("dt") || !frame.at("dt").is_number() || !readEvents(frame, events)) {
            return false;
        }
        touches.setTouchCount(frame.value("fingers", 0));
        handMasks(frame, *manager, touches);
        touches.setTouch(events.data(), static_cast<std::int32_t>(events.size()));
        touches.update(frame.at("dt").get<float>());
        printEndedTouches(touches);
        touches.endFrame();
        return true;
    });
}

int runTouch(const Arguments& args)
{
    if (args.size() != 2 || args[0] != "replay") {
        return usageError(kTouch);
    }
    attachStderrSink();
    try {
        return replay(args[1]);
    } catch (const json::exception& error) {
        // A value of the wrong kind (a mask that is no number, ...).
        return failure(args[1] + ": " + error.what());
    }
}

} // namespace
} // namespace dvtool
