// The root frame's pointer, wheel, key and character dispatch: the HID event
// queue calls these once per event during its per-frame dispatch.
#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <string_view>

#include "fw/frame/MainFrame_local.h"
#include "dravel/fw/debug/DebugCamera.h"
#include "dravel/fw/menu/MenuApi.h"
#include "fw/frame/MainFrameDispatch.h"
#include "orlet/OlLogger.h"

namespace dravel::fw::frame {
namespace {

using dispatch::Band;
using dispatch::callListeners;
using dispatch::runStages;

// GUI event kinds of the fallback.
constexpr int kGuiHandledTouchEnd = 0;
constexpr int kGuiTouchBegin = 1;
constexpr int kGuiTouchEnd = 2;
constexpr int kGuiTouchMove = 4;
constexpr int kGuiTouchCancel = 5;
constexpr int kGuiCursorMove = 7;
constexpr int kGuiScroll = 8;
constexpr int kGuiKeyDown = 9;
constexpr int kGuiKeyUp = 10;
constexpr int kGuiChar = 11;

// A wheel step moves the debug camera by this much along its view.
constexpr float kDebugDollyPerStep = 0.15f;

// One point per touch, up to the event's three.
GuiInputEvent pointerEvent(const int* xs, const int* ys, int count, int value, int kind)
{
    GuiInputEvent event;
    event.count = std::clamp(count, 0, GuiInputEvent::kMaxPoints);
    for (int i = 0; i < event.count; ++i) {
        event.points[i] = {xs[i], ys[i], value, kind};
    }
    return event;
}

GuiInputEvent singleEvent(int x, int y, int value, int kind)
{
    GuiInputEvent event;
    event.count = 1;
    event.points[0] = {x, y, value, kind};
    return event;
}

world::scene::SceneDebugCamera* activeDebugCamera(const MainFrameLocal& frame)
{
    return frame.world_ ? frame.world_->activeDebugCamera() : nullptr;
}

// The patch downloader hears of every touch, even while input is blocked.
void notePatchTouch(MainFrameLocal& frame)
{
    if (frame.patchDownloader_ != nullptr) {
        frame.patchDownloader_->noteTouch();
    }
}

void notePointer(MainFrameLocal& frame, const int* xs, const int* ys, int count)
{
    if (count >= 1) {
        frame.lastPointerX_ = xs[0];
        frame.lastPointerY_ = ys[0];
    }
}

// Listeners of priority <= 0, then the sub-frames (unless paused); true when
// either handled the event. `terminateLog` is logged when they did.
template <class Hook>
bool callTouchStages(MainFrameLocal& frame, const InputListenerMaps::Touch& map, bool paused, const int* xs,
                     const int* ys, int count, Hook hook, const char* terminateLog)
{
    bool handled = false;
    callListeners(map, Band::BeforeFrames, paused, handled, xs, ys, count);
    if (!paused && !handled) {
        handled = dispatchInput(frame, [&](FrameBase& sub, bool& h) { (sub.*hook)(xs, ys, count, h); });
    }
    if (handled && terminateLog != nullptr) {
        orlet::OlLogger::debug("%s", terminateLog);
    }
    return handled;
}

// The block rule: true when the event stops here. A state flag still lets
// the event's GUI fallback (when it has one) through, unless paused.
bool stopsAtBlock(MainFrameLocal& frame, bool paused, const GuiInputEvent* fallback)
{
    if (!dispatch::isBlocked(frame)) {
        return false;
    }
    if (fallback != nullptr && frame.stateFlags_ != 0 && !paused) {
        frame.queueGuiInput(*fallback);
    }
    return true;
}

// The gate each kind of HID event meets first: the pause key that lets it
// through a pause in debug mode, and whether a block holds it (a cancel must
// always release what was pressed).
enum class Gate { Touch, TouchCancel, Mouse, Key };

struct GateRule {
    std::string_view pauseKey;
    bool heldByBlock;
};

constexpr std::array<GateRule, 4> kGateRules = {{
    {dispatch::kTouchPauseKey, true},
    {dispatch::kTouchPauseKey, false},
    {dispatch::kMousePauseKey, true},
    {dispatch::kKeyPauseKey, true},
}};

// Whether the frame is paused for an event that passed the gate of its kind;
// nothing when the event stops there (before start-up, or held by a block,
// which hands `fallback` to the GUI when a state flag is set).
std::optional<bool> passGate(MainFrameLocal& frame, Gate gate, const GuiInputEvent* fallback)
{
    if (!frame.initialized_) {
        return std::nullopt;
    }
    const GateRule& rule = kGateRules[static_cast<std::size_t>(gate)];
    const bool paused = dispatch::isPausedFor(frame, rule.pauseKey);
    if (rule.heldByBlock && stopsAtBlock(frame, paused, fallback)) {
        return std::nullopt;
    }
    return paused;
}

} // namespace

void MainFrameLocal::onHidTouchBegin(const int* xs, const int* ys, int count, int mouseCode)
{
    if (!initialized_) {
        return;
    }
    if (count > 0) {
        if (tapActionMark_) {
            tapActionMark_->spawn(xs, ys, count, mouseCode != 0);
        }
        notePatchTouch(*this);
        dispatch::requestLogoSkip(*this);
    }
    const GuiInputEvent fallback = pointerEvent(xs, ys, count, mouseCode, kGuiTouchBegin);
    const std::optional<bool> gate = passGate(*this, Gate::Touch, &fallback);
    if (!gate) {
        return;
    }
    const bool paused = *gate;
    if (debugMenu_ && debugMenu_->onTouchBegan(xs, ys, count)) {
        return;
    }
    if (count >= 1) {
        notePointer(*this, xs, ys, count);
        pointerDown_ = true;
    }
    bool handled = callTouchStages(*this, inputListeners_.touchBegin, paused, xs, ys, count, &FrameBase::onTouchBegin,
                                   "onHidTouchBegin terminate");
    if (!handled && !paused) {
        queueGuiInput(fallback);
    }
    callListeners(inputListeners_.touchBegin, Band::AfterFrames, paused, handled, xs, ys, count);
    hideFocusForPointer();
    if (auto* camera = activeDebugCamera(*this)) {
        // Two-finger drags follow the midpoint of the touches, so that is
        // where they start.
        if (count == 1) {
            camera->setDragOrigin(1, static_cast<float>(xs[0]), static_cast<float>(ys[0]));
        } else if (count >= 2) {
            camera->setDragOrigin(2, (static_cast<float>(xs[0]) + static_cast<float>(xs[1])) * 0.5f,
                                  (static_cast<float>(ys[0]) + static_cast<float>(ys[1])) * 0.5f);
        }
    }
}

void MainFrameLocal::onHidTouchEnd(const int* xs, const int* ys, int count, int mouseCode)
{
    const GuiInputEvent fallback = pointerEvent(xs, ys, count, mouseCode, kGuiTouchEnd);
    const std::optional<bool> gate = passGate(*this, Gate::Touch, &fallback);
    if (!gate) {
        return;
    }
    const bool paused = *gate;
    if (debugMenu_ && debugMenu_->onTouchEnded(xs, ys, count)) {
        return;
    }
    if (count >= 1) {
        notePointer(*this, xs, ys, count);
        pointerDown_ = false;
    }
    bool handled =
        callTouchStages(*this, inputListeners_.touchEnd, paused, xs, ys, count, &FrameBase::onTouchEnd, nullptr);
    // The GUI always sees the lift, so that nothing stays pressed there.
    if (!paused) {
        queueGuiInput(pointerEvent(xs, ys, count, mouseCode, handled ? kGuiHandledTouchEnd : kGuiTouchEnd));
    }
    callListeners(inputListeners_.touchEnd, Band::AfterFrames, paused, handled, xs, ys, count);
    if (auto* camera = activeDebugCamera(*this)) {
        camera->clearDragOrigins();
    }
}

void MainFrameLocal::onHidTouchCancel(const int* xs, const int* ys, int count)
{
    const std::optional<bool> gate = passGate(*this, Gate::TouchCancel, nullptr);
    if (!gate) {
        return;
    }
    const bool paused = *gate;
    if (debugMenu_ && debugMenu_->onTouchCancelled(xs, ys, count)) {
        return;
    }
    if (count >= 1) {
        notePointer(*this, xs, ys, count);
        pointerDown_ = false;
    }
    bool handled = callTouchStages(*this, inputListeners_.touchCancel, paused, xs, ys, count, &FrameBase::onTouchCancel,
                                   "onHidTouchCancel terminate");
    if (!handled && !paused) {
        queueGuiInput(pointerEvent(xs, ys, count, 0, kGuiTouchCancel));
    }
    callListeners(inputListeners_.touchCancel, Band::AfterFrames, paused, handled, xs, ys, count);
    if (auto* camera = activeDebugCamera(*this)) {
        camera->clearDragOrigins();
    }
}

void MainFrameLocal::onHidTouchMove(const int* xs, const int* ys, int count)
{
    const GuiInputEvent fallback = pointerEvent(xs, ys, count, 0, kGuiTouchMove);
    const std::optional<bool> gate = passGate(*this, Gate::Touch, &fallback);
    if (!gate) {
        return;
    }
    const bool paused = *gate;
    if (debugMenu_ && debugMenu_->onTouchMoved(xs, ys, count)) {
        return;
    }
    notePointer(*this, xs, ys, count);
    bool handled = callTouchStages(*this, inputListeners_.touchMove, paused, xs, ys, count, &FrameBase::onTouchMove,
                                   "onHidTouchMove terminate");
    if (!handled && !paused) {
        queueGuiInput(fallback);
    }
    callListeners(inputListeners_.touchMove, Band::AfterFrames, paused, handled, xs, ys, count);
    if (auto* camera = activeDebugCamera(*this)) {
        debug::DebugCamera::onTouchMove(*camera, xs, ys, count);
    }
}

void MainFrameLocal::onHidCursorMove(int x, int y, int buttons)
{
    const GuiInputEvent fallback = singleEvent(x, y, 0, kGuiCursorMove);
    const std::optional<bool> gate = passGate(*this, Gate::Mouse, &fallback);
    if (!gate) {
        return;
    }
    const bool paused = *gate;
    lastPointerX_ = x;
    lastPointerY_ = y;
    runStages(
        *this, inputListeners_.cursorMove, paused,
        [&](FrameBase& sub, bool& handled) { sub.onCursorMove(x, y, buttons, handled); }, &fallback, x, y, buttons);
    hideFocusForPointer();
}

void MainFrameLocal::onHidScroll(float delta)
{
    // The GUI reads the delta back from the value's bits.
    const GuiInputEvent fallback = singleEvent(0, 0, std::bit_cast<int32_t>(delta), kGuiScroll);
    const std::optional<bool> gate = passGate(*this, Gate::Mouse, &fallback);
    if (!gate) {
        return;
    }
    const bool paused = *gate;
    lastScroll_ = delta;
    runStages(
        *this, inputListeners_.scroll, paused,
        [&](FrameBase& sub, bool& handled) { sub.onScroll(static_cast<double>(delta), handled); }, &fallback, delta);
    hideFocusForPointer();
    if (auto* camera = activeDebugCamera(*this)) {
        const auto direction = camera->direction();
        for (int axis = 0; axis < 3; ++axis) {
            camera->eyeRef()[axis] += direction[axis] * kDebugDollyPerStep * delta;
            camera->targetRef()[axis] += direction[axis] * kDebugDollyPerStep * delta;
        }
        camera->rebuild();
    }
}

// Cursor crossings and the middle button have no GUI fallback: a block drops
// them whatever the state flags.
void MainFrameLocal::onHidCursorEnter()
{
    const std::optional<bool> gate = passGate(*this, Gate::Mouse, nullptr);
    if (!gate) {
        return;
    }
    const bool paused = *gate;
    runStages(
        *this, inputListeners_.cursorEnter, paused, [](FrameBase& sub, bool& handled) { sub.onCursorEnter(handled); },
        nullptr);
}

void MainFrameLocal::onHidCursorLeave()
{
    const std::optional<bool> gate = passGate(*this, Gate::Mouse, nullptr);
    if (!gate) {
        return;
    }
    const bool paused = *gate;
    runStages(
        *this, inputListeners_.cursorLeave, paused, [](FrameBase& sub, bool& handled) { sub.onCursorLeave(handled); },
        nullptr);
}

void MainFrameLocal::onHidKeyDown(int key, int modifiers)
{
    const GuiInputEvent fallback = singleEvent(0, 0, key, kGuiKeyDown);
    const std::optional<bool> gate = passGate(*this, Gate::Key, &fallback);
    if (!gate) {
        return;
    }
    const bool paused = *gate;
    runStages(
        *this, inputListeners_.keyDown, paused,
        [&](FrameBase& sub, bool& handled) { sub.onKeyDown(key, modifiers, handled); }, &fallback, key, modifiers);
}

void MainFrameLocal::onHidKeyUp(int key, int modifiers)
{
    const GuiInputEvent fallback = singleEvent(0, 0, key, kGuiKeyUp);
    const std::optional<bool> gate = passGate(*this, Gate::Key, &fallback);
    if (!gate) {
        return;
    }
    const bool paused = *gate;
    runStages(
        *this, inputListeners_.keyUp, paused,
        [&](FrameBase& sub, bool& handled) { sub.onKeyUp(key, modifiers, handled); }, &fallback, key, modifiers);
}

void MainFrameLocal::onHidChar(unsigned character)
{
    const GuiInputEvent fallback = singleEvent(0, 0, static_cast<int32_t>(character), kGuiChar);
    const std::optional<bool> gate = passGate(*this, Gate::Key, &fallback);
    if (!gate) {
        return;
    }
    const bool paused = *gate;
    runStages(
        *this, inputListeners_.character, paused,
        [&](FrameBase& sub, bool& handled) { sub.onChar(character, handled); }, &fallback, character);
}

void MainFrameLocal::onHidMiddleDown(const int* xs, const int* ys, int count, int /*mouseCode*/)
{
    const std::optional<bool> gate = passGate(*this, Gate::Touch, nullptr);
    if (!gate) {
        return;
    }
    const bool paused = *gate;
    runStages(
        *this, inputListeners_.middleDown, paused,
        [&](FrameBase& sub, bool& handled) { sub.onMiddleDown(xs, ys, count, handled); }, nullptr, xs, ys, count);
}

void MainFrameLocal::onHidMiddleUp(const int* xs, const int* ys, int count, int /*mouseCode*/)
{
    const std::optional<bool> gate = passGate(*this, Gate::Touch, nullptr);
    if (!gate) {
        return;
    }
    const bool paused = *gate;
    runStages(
        *this, inputListeners_.middleUp, paused,
        [&](FrameBase& sub, bool& handled) { sub.onMiddleUp(xs, ys, count, handled); }, nullptr, xs, ys, count);
}

} // namespace dravel::fw::frame
