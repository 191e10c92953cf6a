/*
 * Describes a mouse action: where it happened, which modifiers and buttons were down and which
 * other object took part. The constructor takes these from its caller, while setStagePosition()
 * refits an event to a plain position and clears the rest. Details such as modifiers or the click
 * count must therefore be set after that call.
 */
#include "dravel/flcore/FLMouseEvent_impl.h"

#include <limits>
#include <utility>

#include "dravel/flcore/fl_shared_ptr.h"

namespace dravel::fl::flash::events {

// "rightClock" is the scripting model's own spelling.
const FLString FLMouseEvent_impl::kClick("click");
const FLString FLMouseEvent_impl::kContextMenu("contextMenu");
// The text differs from the constant's name; listeners must be registered under "dblClick".
const FLString FLMouseEvent_impl::kDoubleClick("dblClick");
const FLString FLMouseEvent_impl::kMiddleClick("middleClick");
const FLString FLMouseEvent_impl::kMiddleMouseDown("middleMouseDown");
const FLString FLMouseEvent_impl::kMiddleMouseUp("middleMouseUp");
const FLString FLMouseEvent_impl::kMouseDown("mouseDown");
const FLString FLMouseEvent_impl::kMouseMove("mouseMove");
const FLString FLMouseEvent_impl::kMouseOut("mouseOut");
const FLString FLMouseEvent_impl::kMouseOver("mouseOver");
const FLString FLMouseEvent_impl::kMouseUp("mouseUp");
const FLString FLMouseEvent_impl::kMouseWheel("mouseWheel");
const FLString FLMouseEvent_impl::kReleaseOutside("releaseOutside");
const FLString FLMouseEvent_impl::kRightClick("rightClock");
const FLString FLMouseEvent_impl::kRightMouseDown("rightMouseDown");
const FLString FLMouseEvent_impl::kRightMouseUp("rightMouseUp");
const FLString FLMouseEvent_impl::kRollOut("rollOut");
const FLString FLMouseEvent_impl::kRollOver("rollOver");

// Stage position and movement start as NaN, since the caller gives local coordinates only. NaN
// compares unequal even to itself, so test for it with isnan.
FLMouseEvent_impl::FLMouseEvent_impl(FLString type, bool bubbles, bool cancelable, FLNumber localX, FLNumber localY,
                                     flcore::fl_shared_ptr<flcore::fl_object> relatedObject, bool ctrlKey, bool altKey,
                                     bool shiftKey, bool buttonDown, std::int32_t delta, bool commandKey,
                                     bool controlKey, std::int32_t clickCount)
    : FLEvent_impl(std::move(type), bubbles, cancelable),
      localX(localX),
      localY(localY),
      relatedObject(std::move(relatedObject)),
      ctrlKey(ctrlKey),
      altKey(altKey),
      shiftKey(shiftKey),
      buttonDown(buttonDown),
      delta(delta),
      commandKey(commandKey),
      controlKey(controlKey),
      clickCount(clickCount),
      movementX(std::numeric_limits<FLNumber>::quiet_NaN()),
      movementY(std::numeric_limits<FLNumber>::quiet_NaN()),
      stageX(std::numeric_limits<FLNumber>::quiet_NaN()),
      stageY(std::numeric_limits<FLNumber>::quiet_NaN())
{
}

FLMouseEvent_impl::~FLMouseEvent_impl() = default;

FLString FLMouseEvent_impl::getClassName() const
{
    return FLString("MouseEvent");
}

flcore::fl_shared_ptr<FLEvent_impl> FLMouseEvent_impl::clone() const
{
    return flcore::fl_make_shared<FLMouseEvent_impl>(*this);
}

void FLMouseEvent_impl::setStagePosition(FLNumber x, FLNumber y)
{
    // Local and stage coordinates become equal: a call with 120 and 45 sets localX and stageX to
    // 120, localY and stageY to 45.
    localX = stageX = x;
    localY = stageY = y;
    // A reused event must not go on holding the object of its earlier use.
    relatedObject.reset();
    ctrlKey = altKey = shiftKey = buttonDown = commandKey = controlKey = isRelatedObjectInaccessible = false;
    delta = clickCount = 0;
    // Movement becomes 0 here, not the NaN the constructor leaves.
    movementX = movementY = 0;
}

} // namespace dravel::fl::flash::events
