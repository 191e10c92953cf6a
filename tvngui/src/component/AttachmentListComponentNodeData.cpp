/*
 * Turns the layout properties of a carousel list into its private fields. The constructor ties
 * property names to static handlers, and apply() runs the shared table code over the elements with
 * a flag raised in the list for a referring element. The handlers read that flag: most leave their
 * field alone while it is up, but the margin and item count handlers store their value on either
 * pass. They only store what they read and do no layout, so a new value has no effect on slots or
 * items from here. Every handler returns true, including when it skips or does not recognise a
 * value.
 */
#include "AttachmentListComponentNodeData.h"

#include <array>
#include <cstring>

#include "AttachmentListComponentNode.h"

namespace tvn::gui {

using CarouselList = AttachmentListComponentNode;

// The array size is written out, so a new property needs the 24 raised along with its row, its
// static handler and the declaration in the header. A larger size than there are rows would
// compile and leave entries with null pointers at the end, while a smaller one does not compile.
AttachmentListComponentNodeData::AttachmentListComponentNodeData()
    : NodePropertyTable<CarouselList>(std::array<Entry, 24>{{
                                          {"CollisionName", &collisionName},
                                          {"ItemName", &itemName},
                                          {"PrevButtonName", &prevButtonName},
                                          {"NextButtonName", &nextButtonName},
                                          {"Direction", &direction},
                                          {"AttachPoint", &attachPoint},
                                          {"IsRotate", &isRotate},
                                          {"IsVisibleBack", &isVisibleBack},
                                          {"FadeOutsideCount", &fadeOutsideCount},
                                          {"LeftMargin", &leftMargin},
                                          {"TopMargin", &topMargin},
                                          {"RightMargin", &rightMargin},
                                          {"BottomMargin", &bottomMargin},
                                          {"DefaultNum", &defaultNum},
                                          {"SelectedScale", &selectedScale},
                                          {"SelectedPosition", &selectedPosition},
                                          {"UnSelectedAlpha", &unSelectedAlpha},
                                          {"ScrollMoveRate", &scrollMoveRate},
                                          {"MaxVelocity", &maxVelocity},
                                          {"Acceleration", &acceleration},
                                          {"GradationDirection", &gradationDirection},
                                          {"StartGradationColorValue", &startGradationColor},
                                          {"EndGradationColorValue", &endGradationColor},
                                          {"GradationCount", &gradationCount},
                                      }},
                                      "AttachmentListComponentNode key already exits [%s]")
{
}

void AttachmentListComponentNodeData::apply(const GutElement* first, CarouselList& list, bool reference) const
{
    // The handlers are static and receive just the list and the element, so the kind of pass has
    // to travel in the list itself. It must be set before the table runs.
    list.referencePass_ = reference;
    // The qualified name is needed: this class's own apply() hides the two-argument one of the
    // base.
    NodePropertyTable<CarouselList>::apply(first, list);
    // Lowered again so that the flag is true only while a referring element is being read.
    list.referencePass_ = false;
}

namespace {

// A text property equal to `text`; a missing text is none.
bool carouselTextIs(const GutElement& element, const char* text)
{
    // strcmp() must not be given a null pointer, hence the test first. The comparison is exact, so
    // "center" does not match "CENTER".
    const char* value = element.getText();
    return value != nullptr && std::strcmp(value, text) == 0;
}

} // namespace

// The pattern of the name handlers: the id is built with the list's own setting for hashing long
// names, and a default OlQID stands in when the element yields none. On a referring pass the name
// already held stays.
bool AttachmentListComponentNodeData::collisionName(CarouselList& list, const GutElement& element)
{
    if (!list.referencePass_) {
        list.collisionName_ = element.getQID(list.isHashLongNames(), orlet::OlQID());
    }
    return true;
}

bool AttachmentListComponentNodeData::itemName(CarouselList& list, const GutElement& element)
{
    if (!list.referencePass_) {
        list.itemName_ = element.getQID(list.isHashLongNames(), orlet::OlQID());
    }
    return true;
}

bool AttachmentListComponentNodeData::prevButtonName(CarouselList& list, const GutElement& element)
{
    if (!list.referencePass_) {
        list.prevButtonName_ = element.getQID(list.isHashLongNames(), orlet::OlQID());
    }
    return true;
}

// This name and the previous button's are what onButtonClicked() compares with the clicked node's
// name, so they decide which way a click steps.
bool AttachmentListComponentNodeData::nextButtonName(CarouselList& list, const GutElement& element)
{
    if (!list.referencePass_) {
        list.nextButtonName_ = element.getQID(list.isHashLongNames(), orlet::OlQID());
    }
    return true;
}

bool AttachmentListComponentNodeData::direction(CarouselList& list, const GutElement& element)
{
    // Spelt so in the layout files; any other text keeps the value.
    if (list.referencePass_) {
        return true;
    }
    // These two strings must stay misspelt as they are: a corrected "HORIZONTAL" or "VERTICAL"
    // would match neither branch and leave the direction unchanged.
    if (carouselTextIs(element, "HORIZONTIAL")) {
        list.direction_ = CarouselList::Direction::Horizontal;
    } else if (carouselTextIs(element, "VIRTICAL")) {
        list.direction_ = CarouselList::Direction::Vertical;
    }
    return true;
}

bool AttachmentListComponentNodeData::attachPoint(CarouselList& list, const GutElement& element)
{
    // "CENTER" is the one text matched, and it stores 0, which is also the field's initial value.
    // Other texts leave the field as it was.
    if (!list.referencePass_ && carouselTextIs(element, "CENTER")) {
        list.attachPoint_ = 0;
    }
    return true;
}

bool AttachmentListComponentNodeData::isRotate(CarouselList& list, const GutElement& element)
{
    if (!list.referencePass_) {
        // The argument is the fallback, so a value that cannot be read means a list that stops at
        // both ends.
        list.rotate_ = element.getBool(false);
    }
    return true;
}

bool AttachmentListComponentNodeData::isVisibleBack(CarouselList& list, const GutElement& element)
{
    if (!list.referencePass_) {
        // The fallback here is true, the opposite of IsRotate, and agrees with the field's initial
        // value.
        list.visibleBack_ = element.getBool(true);
    }
    return true;
}

bool AttachmentListComponentNodeData::fadeOutsideCount(CarouselList& list, const GutElement& element)
{
    if (!list.referencePass_) {
        list.fadeCount_ = element.getInt(0);
    }
    return true;
}

bool AttachmentListComponentNodeData::leftMargin(CarouselList& list, const GutElement& element)
{
    // No test of the pass here or in the next three handlers, so a referring element replaces the
    // margins set before it. The index follows the order left 0, top 1, right 2, bottom 3, which
    // code reading margins_ relies on.
    list.margins_[0] = element.getFloat(0.0f);
    return true;
}

bool AttachmentListComponentNodeData::topMargin(CarouselList& list, const GutElement& element)
{
    list.margins_[1] = element.getFloat(0.0f);
    return true;
}

bool AttachmentListComponentNodeData::rightMargin(CarouselList& list, const GutElement& element)
{
    list.margins_[2] = element.getFloat(0.0f);
    return true;
}

bool AttachmentListComponentNodeData::bottomMargin(CarouselList& list, const GutElement& element)
{
    list.margins_[3] = element.getFloat(0.0f);
    return true;
}

bool AttachmentListComponentNodeData::defaultNum(CarouselList& list, const GutElement& element)
{
    // Also taken from a referring element, so one list definition can be used with different item
    // counts. The number is stored as read, without a range check at this point, and
    // setupDefaultItems() later passes it to setupItems().
    list.defaultCount_ = element.getInt(2);
    return true;
}

bool AttachmentListComponentNodeData::selectedScale(CarouselList& list, const GutElement& element)
{
    if (!list.referencePass_) {
        // getVector2() hands back a Vector4, of which only the first two components are used, as
        // the x and y scale. Unlike the scalar handlers, this one passes no fallback of its own.
        const Vector4 value = element.getVector2();
        list.selectedScale_ = {value[0], value[1]};
    }
    return true;
}

bool AttachmentListComponentNodeData::selectedPosition(CarouselList& list, const GutElement& element)
{
    if (!list.referencePass_) {
        const Vector4 value = element.getVector2();
        list.selectedOffset_ = {value[0], value[1]};
    }
    return true;
}

bool AttachmentListComponentNodeData::unSelectedAlpha(CarouselList& list, const GutElement& element)
{
    if (!list.referencePass_) {
        // Falls back to 1, at which unselected items are as opaque as the selected one. The value
        // is not clamped to 0..1 here.
        list.unselectedAlpha_ = element.getFloat(1.0f);
    }
    return true;
}

bool AttachmentListComponentNodeData::scrollMoveRate(CarouselList& list, const GutElement& element)
{
    if (!list.referencePass_) {
        // A factor for dragging: onMove() multiplies the frame's movement by it, so at 0.5 a drag
        // of 8 units counts as 4. onEnd() does not apply it to a flick.
        list.moveRate_ = element.getFloat(1.0f);
    }
    return true;
}

bool AttachmentListComponentNodeData::maxVelocity(CarouselList& list, const GutElement& element)
{
    if (!list.referencePass_) {
        // The value is not yet a speed limit: onEnd() multiplies it by getSpeedScale(). With a
        // widget scale of 1 and a larger design side of 1280, the fallback of 40 gives 30 × 40 =
        // 1200.
        list.maxVelocity_ = element.getFloat(CarouselList::kVerticalMaxVelocity);
    }
    return true;
}

bool AttachmentListComponentNodeData::acceleration(CarouselList& list, const GutElement& element)
{
    if (!list.referencePass_) {
        // The fallback is negative, -10, so the sign is part of the value and a layout has to
        // write it too.
        list.acceleration_ = element.getFloat(CarouselList::kVerticalAcceleration);
    }
    return true;
}

bool AttachmentListComponentNodeData::gradationDirection(CarouselList& list, const GutElement& element)
{
    if (list.referencePass_) {
        return true;
    }
    // As with the direction, a text that matches none of the three leaves the gradation as it was
    // and does not reset it to None.
    if (carouselTextIs(element, "NONE")) {
        list.gradation_ = CarouselList::Gradation::None;
    } else if (carouselTextIs(element, "OUTSIDE")) {
        list.gradation_ = CarouselList::Gradation::Outside;
    } else if (carouselTextIs(element, "CENTER")) {
        list.gradation_ = CarouselList::Gradation::Center;
    }
    return true;
}

bool AttachmentListComponentNodeData::startGradationColor(CarouselList& list, const GutElement& element)
{
    if (!list.referencePass_) {
        // White is the fallback for both ends of the gradation, matching the initial values of the
        // two colour fields.
        list.startColor_ = element.getColor({0xFF, 0xFF, 0xFF});
    }
    return true;
}

bool AttachmentListComponentNodeData::endGradationColor(CarouselList& list, const GutElement& element)
{
    if (!list.referencePass_) {
        list.endColor_ = element.getColor({0xFF, 0xFF, 0xFF});
    }
    return true;
}

bool AttachmentListComponentNodeData::gradationCount(CarouselList& list, const GutElement& element)
{
    if (!list.referencePass_) {
        list.gradationCount_ = element.getInt(0);
    }
    return true;
}

} // namespace tvn::gui
