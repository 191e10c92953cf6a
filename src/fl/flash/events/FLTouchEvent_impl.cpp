/*
 * Describes one touch point: its id, position, size, pressure, modifiers and related object. The
 * constructor takes these from its caller, while setTouchPoint() refits an existing event to an id
 * and a position and clears nearly all the rest. Code that reuses an event must therefore call
 * setTouchPoint() first and fill in further details afterwards.
 */
#include "dravel/flcore/FLTouchEvent_impl.h"

#include <limits>
#include <utility>

#include "dravel/flcore/fl_shared_ptr.h"

namespace dravel::fl::flash::events {

// "proxomityRollOut" is the scripting model's own spelling.
const FLString FLTouchEvent_impl::kProximityBegin("proximityBegin");
const FLString FLTouchEvent_impl::kProximityEnd("proximityEnd");
const FLString FLTouchEvent_impl::kProximityMove("proximityMove");
const FLString FLTouchEvent_impl::kProximityOut("proximityOut");
const FLString FLTouchEvent_impl::kProximityOver("proximityOver");
// A listener registered under the regular spelling is not found, since lookup is by exact text.
const FLString FLTouchEvent_impl::kProximityRollOut("proxomityRollOut");
const FLString FLTouchEvent_impl::kProximityRollOver("proximityRollOver");
const FLString FLTouchEvent_impl::kTouchBegin("touchBegin");
const FLString FLTouchEvent_impl::kTouchEnd("touchEnd");
const FLString FLTouchEvent_impl::kTouchMove("touchMove");
const FLString FLTouchEvent_impl::kTouchOut("touchOut");
const FLString FLTouchEvent_impl::kTouchOver("touchOver");
const FLString FLTouchEvent_impl::kTouchRollOut("touchRollOut");
const FLString FLTouchEvent_impl::kTouchRollOver("touchRollOver");
const FLString FLTouchEvent_impl::kTouchTap("touchTap");

// The stage position starts as NaN because only local coordinates are given; it stays so until
// setTouchPoint() or the owner of the event sets it. The shared pointers and the intent text are
// moved in, which spares a copy.
FLTouchEvent_impl::FLTouchEvent_impl(FLString type, bool bubbles, bool cancelable, std::int32_t touchPointID,
                                     bool isPrimaryTouchPoint, FLNumber localX, FLNumber localY, FLNumber sizeX,
                                     FLNumber sizeY, FLNumber pressure,
                                     flcore::fl_shared_ptr<flcore::fl_object> relatedObject, bool ctrlKey, bool altKey,
                                     bool shiftKey, bool commandKey, bool controlKey, FLNumber timestamp,
                                     FLString touchIntent, flcore::fl_shared_ptr<flcore::fl_object> samples,
                                     bool isTouchPointCanceled)
    : FLEvent_impl(std::move(type), bubbles, cancelable),
      touchPointID(touchPointID),
      localX(localX),
      localY(localY),
      sizeX(sizeX),
      sizeY(sizeY),
      pressure(pressure),
      relatedObject(std::move(relatedObject)),
      ctrlKey(ctrlKey),
      altKey(altKey),
      shiftKey(shiftKey),
      commandKey(commandKey),
      controlKey(controlKey),
      timestamp(timestamp),
      touchIntent(std::move(touchIntent)),
      samples(std::move(samples)),
      isTouchPointCanceled(isTouchPointCanceled),
      isPrimaryTouchPoint(isPrimaryTouchPoint),
      stageX(std::numeric_limits<FLNumber>::quiet_NaN()),
      stageY(std::numeric_limits<FLNumber>::quiet_NaN())
{
}

FLTouchEvent_impl::~FLTouchEvent_impl() = default;

FLString FLTouchEvent_impl::getClassName() const
{
    return FLString("TouchEvent");
}

flcore::fl_shared_ptr<FLEvent_impl> FLTouchEvent_impl::clone() const
{
    return flcore::fl_make_shared<FLTouchEvent_impl>(*this);
}

void FLTouchEvent_impl::setTouchPoint(std::int32_t id, FLNumber x, FLNumber y)
{
    // The pressure stays: only the touch that begins gives one.
    touchPointID = id;
    // Both pairs get the same values: 30 and 80 set localX and stageX to 30, localY and stageY to
    // 80.
    localX = stageX = x;
    localY = stageY = y;
    sizeX = sizeY = timestamp = 0;
    // Drops the references left from an earlier use, so a reused event does not keep those objects
    // alive.
    relatedObject.reset();
    samples.reset();
    touchIntent = FLString();
    ctrlKey = altKey = shiftKey = commandKey = controlKey = false;
    // A caller reporting the primary touch must set isPrimaryTouchPoint again after this call.
    isTouchPointCanceled = isPrimaryTouchPoint = isRelatedObjectInaccessible = false;
}

} // namespace dravel::fl::flash::events
