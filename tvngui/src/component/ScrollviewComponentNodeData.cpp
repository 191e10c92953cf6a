/*
 * Fills in a scroll view from its layout properties. The constructor hands the table base its
 * pairs of key and handler; a handler reads one value from the element and writes it into the node
 * it is given, keeping nothing itself. The name handlers look a child up by key at that moment and
 * store a plain pointer, so a child that cannot be found then leaves null. Every handler returns
 * true, even when a child is missing.
 */
#include "ScrollviewComponentNodeData.h"

#include <array>
#include <cstring>

#include "orlet/OlLogger.h"
#include "../collision/CollisionNode.h"
#include "ScrollbarComponentNode.h"
#include "ScrollviewComponentNode.h"

namespace tvn::gui {
namespace {

// The default-constructed id goes in as the fallback, and viewName compares against that same
// value to recognise an absent name.
orlet::OlQID readScrollviewId(const ScrollviewComponentNode& scroll, const GutElement& element)
{
    return element.getQID(scroll.isHashLongNames(), orlet::OlQID());
}

GuiNode* scrollviewChildNamed(const ScrollviewComponentNode& scroll, const GutElement& element)
{
    return scroll.findChildByKey(readScrollviewId(scroll, element));
}

} // namespace

// The array size has to grow with the list: a tenth pair does not compile while it says 9.
ScrollviewComponentNodeData::ScrollviewComponentNodeData()
    : NodePropertyTable<ScrollviewComponentNode>(std::array<Entry, 9>{{
                                                     {"ViewName", &viewName},
                                                     {"VirticalBarName", &verticalBarName},
                                                     {"HorizontialBarName", &horizontalBarName},
                                                     {"CollisionName", &collisionName},
                                                     {"MaxVelocity", &maxVelocity},
                                                     {"Acceleration", &acceleration},
                                                     {"ScrollType", &scrollType},
                                                     {"IsDisableRecoil", &isDisableRecoil},
                                                     {"Reference", &reference},
                                                 }},
                                                 "ScrollviewComponentNode key already exits [%s]")
{
}

bool ScrollviewComponentNodeData::viewName(ScrollviewComponentNode& scroll, const GutElement& element)
{
    const orlet::OlQID name = readScrollviewId(scroll, element);
    // An empty name detaches the view but keeps the origin, design size and allowance taken from
    // an earlier one.
    if (name == orlet::OlQID()) {
        scroll.view_ = nullptr;
        return true;
    }
    scroll.view_ = scroll.findChildByKey(name);
    if (scroll.view_ != nullptr) {
        // These are snapshots of the layout values, taken before any scrolling; checkRecoil
        // measures against them later. The allowance is a third of the view: 300 by 600 may be
        // dragged 100 and 200 past its edges.
        const GuiNode::Pair& position = scroll.view_->getPosition();
        const GuiNode::Pair& size = scroll.view_->getSize();
        scroll.viewOrigin_ = {position[0], position[1]};
        scroll.viewDesignSize_ = {size[0], size[1]};
        scroll.overscrollAllowance_ = {size[0] / 3.0f, size[1] / 3.0f};
    }
    return true;
}

bool ScrollviewComponentNodeData::verticalBarName(ScrollviewComponentNode& scroll, const GutElement& element)
{
    GuiNode* child = scrollviewChildNamed(scroll, element);
    scroll.verticalBar_ = child != nullptr ? child->asScrollbarComponent() : nullptr;
    return true;
}

bool ScrollviewComponentNodeData::horizontalBarName(ScrollviewComponentNode& scroll, const GutElement& element)
{
    GuiNode* child = scrollviewChildNamed(scroll, element);
    scroll.horizontalBar_ = child != nullptr ? child->asScrollbarComponent() : nullptr;
    return true;
}

bool ScrollviewComponentNodeData::collisionName(ScrollviewComponentNode& scroll, const GutElement& element)
{
    GuiNode* child = scrollviewChildNamed(scroll, element);
    scroll.collision_ = child != nullptr ? child->asCollisionNode() : nullptr;
    return true;
}

bool ScrollviewComponentNodeData::maxVelocity(ScrollviewComponentNode& scroll, const GutElement& element)
{
    // The current value is the fallback, so the node keeps its own default.
    scroll.maxVelocity_ = element.getFloat(scroll.maxVelocity_);
    return true;
}

bool ScrollviewComponentNodeData::acceleration(ScrollviewComponentNode& scroll, const GutElement& element)
{
    scroll.acceleration_ = element.getFloat(scroll.acceleration_);
    return true;
}

bool ScrollviewComponentNodeData::scrollType(ScrollviewComponentNode& scroll, const GutElement& element)
{
    const char* text = element.getString();
    // Cleared first, so a null or unknown text ends as type 0.
    scroll.scrollType_ = 0;
    if (text == nullptr) {
        return true;
    }
    if (std::strcmp(text, "PAGEBYPAGE_H") == 0) {
        scroll.scrollType_ = 1;
    } else if (std::strcmp(text, "PAGEBYPAGE_V") == 0) {
        scroll.scrollType_ = 2;
    }
    // The message says in Japanese that the type is currently disabled; the value is stored all
    // the same.
    if (scroll.scrollType_ != 0) {
        orlet::OlLogger::debug("[tvngui] ScrollviewComponent : 現在無効です %s", text);
    }
    return true;
}

bool ScrollviewComponentNodeData::isDisableRecoil(ScrollviewComponentNode& scroll, const GutElement& element)
{
    scroll.setRecoilDisabled(element.getBool(false));
    return true;
}

bool ScrollviewComponentNodeData::reference(ScrollviewComponentNode& /*scroll*/, const GutElement& /*element*/)
{
    // Read by the element factory when it makes the node.
    return true;
}

} // namespace tvn::gui
