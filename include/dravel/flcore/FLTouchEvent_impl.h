#pragma once
// A touch event: the touch point, its position, size and pressure, the
// modifier keys. Its text form is the base's under the name "TouchEvent".
#include <cstdint>

#include "dravel/flcore/FLEvent_impl.h"

namespace dravel::fl::flash::events {

class FLTouchEvent_impl : public FLEvent_impl {
public:
    // The scripting model's argument order: the primary-point flag comes
    // fifth although it is stored after the canceled flag. The stage
    // position starts as NaN whatever the arguments.
    FLTouchEvent_impl(FLString type, bool bubbles, bool cancelable, std::int32_t touchPointID, bool isPrimaryTouchPoint,
                      FLNumber localX, FLNumber localY, FLNumber sizeX, FLNumber sizeY, FLNumber pressure,
                      flcore::fl_shared_ptr<flcore::fl_object> relatedObject, bool ctrlKey, bool altKey, bool shiftKey,
                      bool commandKey, bool controlKey, FLNumber timestamp, FLString touchIntent,
                      flcore::fl_shared_ptr<flcore::fl_object> samples, bool isTouchPointCanceled);
    FLTouchEvent_impl(const FLTouchEvent_impl& other) = default;
    ~FLTouchEvent_impl() override;

    const std::type_info& getTypeInfo() const override { return typeid(FLTouchEvent_impl); }
    FLString getClassName() const override;
    flcore::fl_shared_ptr<FLEvent_impl> clone() const override;

    // Refills the event for one touch at (x, y): the stage position equals
    // the local one; everything else is cleared except the pressure.
    void setTouchPoint(std::int32_t id, FLNumber x, FLNumber y);

    std::int32_t touchPointID;
    FLNumber localX;
    FLNumber localY;
    FLNumber sizeX;
    FLNumber sizeY;
    FLNumber pressure;
    flcore::fl_shared_ptr<flcore::fl_object> relatedObject;
    bool ctrlKey;
    bool altKey;
    bool shiftKey;
    bool commandKey;
    bool controlKey;
    FLNumber timestamp;
    FLString touchIntent;
    flcore::fl_shared_ptr<flcore::fl_object> samples;
    bool isTouchPointCanceled;
    bool isPrimaryTouchPoint;
    bool isRelatedObjectInaccessible = false;
    FLNumber stageX;
    FLNumber stageY;

    static const FLString kProximityBegin;
    static const FLString kProximityEnd;
    static const FLString kProximityMove;
    static const FLString kProximityOut;
    static const FLString kProximityOver;
    static const FLString kProximityRollOut;
    static const FLString kProximityRollOver;
    static const FLString kTouchBegin;
    static const FLString kTouchEnd;
    static const FLString kTouchMove;
    static const FLString kTouchOut;
    static const FLString kTouchOver;
    static const FLString kTouchRollOut;
    static const FLString kTouchRollOver;
    static const FLString kTouchTap;
};

} // namespace dravel::fl::flash::events
