#pragma once
// A mouse event: the position, the related object, the modifier keys, the
// button, the wheel delta and the click count. Its text form is the base's
// under the name "MouseEvent".
#include <cstdint>

#include "dravel/flcore/FLEvent_impl.h"

namespace dravel::fl::flash::events {

class FLMouseEvent_impl : public FLEvent_impl {
public:
    // The movement and the stage position start as NaN.
    FLMouseEvent_impl(FLString type, bool bubbles, bool cancelable, FLNumber localX, FLNumber localY,
                      flcore::fl_shared_ptr<flcore::fl_object> relatedObject, bool ctrlKey, bool altKey, bool shiftKey,
                      bool buttonDown, std::int32_t delta, bool commandKey, bool controlKey, std::int32_t clickCount);
    FLMouseEvent_impl(const FLMouseEvent_impl& other) = default;
    ~FLMouseEvent_impl() override;

    const std::type_info& getTypeInfo() const override { return typeid(FLMouseEvent_impl); }
    FLString getClassName() const override;
    flcore::fl_shared_ptr<FLEvent_impl> clone() const override;

    // Refills the event for the pointer at (x, y): the stage position equals
    // the local one, the movement is 0 and every other field is cleared.
    void setStagePosition(FLNumber x, FLNumber y);

    FLNumber localX;
    FLNumber localY;
    flcore::fl_shared_ptr<flcore::fl_object> relatedObject;
    bool ctrlKey;
    bool altKey;
    bool shiftKey;
    bool buttonDown;
    std::int32_t delta;
    bool commandKey;
    bool controlKey;
    std::int32_t clickCount;
    bool isRelatedObjectInaccessible = false;
    FLNumber movementX;
    FLNumber movementY;
    FLNumber stageX;
    FLNumber stageY;

    static const FLString kClick;
    static const FLString kContextMenu;
    static const FLString kDoubleClick;
    static const FLString kMiddleClick;
    static const FLString kMiddleMouseDown;
    static const FLString kMiddleMouseUp;
    static const FLString kMouseDown;
    static const FLString kMouseMove;
    static const FLString kMouseOut;
    static const FLString kMouseOver;
    static const FLString kMouseUp;
    static const FLString kMouseWheel;
    static const FLString kReleaseOutside;
    static const FLString kRightClick;
    static const FLString kRightMouseDown;
    static const FLString kRightMouseUp;
    static const FLString kRollOut;
    static const FLString kRollOver;
};

} // namespace dravel::fl::flash::events
