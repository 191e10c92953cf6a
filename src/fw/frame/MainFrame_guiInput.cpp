// The root frame's GUI input hand-over: once per update the waiting GUI input
// events, the navigation state and the device kind go to the GUI system, and
// the GUI and the view system are stepped with the frame step.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "fw/frame/MainFrame_local.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/io/hid/HidSys.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/System.h"
#include "dravel/fw/view/View.h"
#include "tvn/gui/GuiSystem.h"
#include "tvn/gui/TouchRecord.h"

namespace dravel::fw::frame {
namespace {

constexpr int kKindTouchCancel = 5;
constexpr int kKindCursorMove = 7;
constexpr int kKindWheel = 8;
constexpr int kKindKeyDown = 9;
constexpr int kKindKeyUp = 10;
constexpr int kKindCharacter = 11;

// Pad types as the pad table names them.
constexpr int kPadTypeSony = 0;
constexpr int kPadTypeMicrosoft = 1;
constexpr int kPadTypeXInput = 6;

// The points an event holds: its count, kept within the point array.
std::span<const GuiInputPoint> activePoints(const GuiInputEvent& event)
{
    return {event.points.data(), static_cast<std::size_t>(std::clamp(event.count, 0, GuiInputEvent::kMaxPoints))};
}

bool hasPointOfKind(const GuiInputEvent& event, int kind)
{
    const auto points = activePoints(event);
    return std::any_of(points.begin(), points.end(), [kind](const GuiInputPoint& p) { return p.kind == kind; });
}

// A touch-like point as the GUI's touch event: the point's kind is the
// event's type (begin, end, move, cancel, pointer) and its value the device
// bits.
tvn::gui::TouchEvent touchEvent(const GuiInputPoint& point)
{
    return {point.x, point.y, point.value, static_cast<tvn::gui::TouchType>(point.kind)};
}

// One event's points: values and codes go to their entries in order; the
// touch-like points reach the touch manager together as the event's touches.
void handEvent(tvn::gui::GuiSystem& gui, std::span<const GuiInputPoint> points)
{
    std::array<tvn::gui::TouchEvent, GuiInputEvent::kMaxPoints> touches{};
    std::int32_t touchCount = 0;
    for (const GuiInputPoint& point : points) {
        switch (point.kind) {
        case kKindWheel:
            gui.setTouchValue(static_cast<float>(point.value));
            break;
        case kKindKeyDown:
            gui.setTouchCodeA(point.value);
            break;
        case kKindKeyUp:
            gui.setTouchCodeB(point.value);
            break;
        case kKindCharacter:
            gui.setTouchCodeC(point.value);
            break;
        default:
            touches[static_cast<std::size_t>(touchCount++)] = touchEvent(point);
            break;
        }
    }
    if (touchCount > 0) {
        gui.setTouch(touches.data(), touchCount);
    }
}

// The GUI's direct handler: one point on its own.
void handDirect(tvn::gui::GuiSystem& gui, const GuiInputPoint& point)
{
    const tvn::gui::TouchEvent touch = touchEvent(point);
    gui.setTouch(&touch, 1);
}

// The pad's cursor mode: the GUI shows the drawn cursor while the stick moves
// and, while it shows it, gets the screen point the stick points at. When pad
// control ends the cursor is the pointer's again and leaves the stick's point.
void handPadCursor(tvn::gui::GuiSystem& gui, const GuiHandOverInput& input, int width, int height,
                   bool& padCursorActive)
{
    if (input.padControlsCursor) {
        gui.setMouseCursorActive(input.stickX != 0 || input.stickY != 0);
        if (gui.isMouseCursorActive()) {
            const int x = width / 2 + std::clamp(input.stickX, -100, 100) * (width / 2) / 100;
            const int y = height / 2 + std::clamp(input.stickY, -100, 100) * (height / 2) / 100;
            // As the engine sends it: time 0, placed without a travel.
            gui.moveMouseCursor({static_cast<float>(x), static_cast<float>(y), 0.0f, 1, 1, 1, 0});
        }
        padCursorActive = true;
    } else if (padCursorActive) {
        gui.setMouseCursorActive(true);
        gui.leaveMouseCursor();
        padCursorActive = false;
    }
}

// The nine navigation values: the five key-action words, then the first and
// the second stick.
void handNavigation(tvn::gui::GuiSystem& gui, const std::array<int, 9>& values)
{
    gui.setKeyOn(static_cast<std::uint32_t>(values[0]));
    gui.setKeyTrigger(static_cast<std::uint32_t>(values[1]));
    gui.setKeyRelease(static_cast<std::uint32_t>(values[2]));
    gui.setKeyRepeat(static_cast<std::uint32_t>(values[3]));
    gui.setKeyExtra(static_cast<std::uint32_t>(values[4]));
    gui.setStickB(values[5], values[6]);
    gui.setStickA(values[7], values[8]);
}

} // namespace

std::optional<GuiInputPoint> findPointOfKind(const std::vector<GuiInputEvent>& events, int kind)
{
    for (const GuiInputEvent& event : events) {
        for (const GuiInputPoint& point : activePoints(event)) {
            if (point.kind == kind) {
                return point;
            }
        }
    }
    return std::nullopt;
}

int padGuiDeviceKind(int padType, bool alternativeGlyphs)
{
    int kind = 3;
    if (padType == kPadTypeSony) {
        kind = 4;
    } else if (padType == kPadTypeMicrosoft || padType == kPadTypeXInput) {
        kind = 2;
    }
    if ((kind == 4 || kind == 5) && alternativeGlyphs) {
        kind = 6;
    }
    return kind;
}

GuiHandOverInput MainFrameLocal::readGuiHandOverInput() const
{
    GuiHandOverInput read;
    input::Input* in = input::Input::getInstance();
    if (!in) {
        return read;
    }
    read.present = true;
    read.deviceKind = in->deviceKind();
    // The pad table's type of the connected pad is the device's raw layout.
    read.padType = in->pad().rawLayout();
    const input::DigitalState digital = in->getDigitalState();
    read.navigation = {digital.on,    digital.trigger, digital.release, digital.repeat, digital.longPress,
                       digital.leftX, digital.leftY,   digital.rightX,  digital.rightY};
    read.padControlsCursor = in->isMousePadMode();
    read.stickX = digital.leftX;
    read.stickY = digital.leftY;
    return read;
}

void MainFrameLocal::handOverGuiInput(float step)
{
    handOverGuiInput(step, readGuiHandOverInput());
}

void MainFrameLocal::handOverGuiInput(float step, const GuiHandOverInput& input)
{
    tvn::gui::GuiSystem* gui = tvn::gui::GuiSystem::instance();
    if (!gui) {
        return;
    }
    std::vector<GuiInputEvent> events = guiInputQueue_.takeAll();

    const io::hid::HidSys* hid = io::hid::HidSys::getInstance();
    gui->setPointerMode(pointerInside_ || padCursorActive_);
    gui->setTouchCodeD(hid ? hid->touchCount() : 0);
    const bool busy = gui->isTransitionRunning();

    int deviceKind = 0;
    if (const auto cancel = findPointOfKind(events, kKindTouchCancel)) {
        // A cancelled touch invalidates everything else of the batch.
        handDirect(*gui, *cancel);
        events.clear();
    } else {
        const bool blocked = inputBlocked_ || inputLockCount_ > 0;
        const bool navigationAllowed = !blocked || (navigationOverride_ && !isPaused());
        if (!busy && navigationAllowed && input.present) {
            handNavigation(*gui, input.navigation);
        }
        if (input.present) {
            deviceKind = input.deviceKind;
            // Pad or key input leaves the view system's mouse mode.
            const bool anyNavigation =
                std::any_of(input.navigation.begin(), input.navigation.end(), [](int v) { return v != 0; });
            if (view::System* views = view::System::getInstance(); views != nullptr && anyNavigation) {
                views->onPadOrKeyInput();
            }
        }
    }

    if (mousepad_) {
        handPadCursor(*gui, input, screenWidth_, screenHeight_, padCursorActive_);
    }

    int counted = static_cast<int>(events.size());
    if (const auto move = findPointOfKind(events, kKindCursorMove)) {
        if (counted == 1 || findPointOfKind(events, kKindWheel)) {
            handDirect(*gui, *move);
        }
        // Every emptied event leaves the count, so the GUI steps add up to
        // the whole frame step.
        for (GuiInputEvent& event : events) {
            if (hasPointOfKind(event, kKindCursorMove)) {
                event.count = 0;
                --counted;
            }
        }
        deviceKind = kGuiDeviceKindMouse;
    }

    view::System* views = view::System::getInstance();
    if (views) {
        views->update();
    }

    if (counted <= 0) {
        gui->update(step * timeScale_);
    } else {
        const float share = step / static_cast<float>(counted) * timeScale_;
        for (const GuiInputEvent& event : events) {
            const auto points = activePoints(event);
            if (points.empty()) {
                continue;
            }
            if (!busy) {
                handEvent(*gui, points);
            }
            gui->update(share);
        }
    }

    if (views) {
        // A late update may end a Service (a view's command); walk a copy.
        const std::vector<std::shared_ptr<view::Service>> services = views->services();
        for (const auto& service : services) {
            if (service->rootView() != nullptr && service->currentView() != nullptr) {
                service->currentView()->lateUpdate(*service);
            }
        }
        views->updateCursor();
        views->advanceInputSerial();
    }

    if (deviceKind != 0) {
        gui->setInputDeviceType(deviceKind == kGuiDeviceKindPad ? padGuiDeviceKind(input.padType, alternativeGlyphs_)
                                                                : deviceKind);
    }
}

} // namespace dravel::fw::frame
