#pragma once
// The public face of a widget node, and what its page listener is told.
#include <cstdint>

#include "orlet/OlQID.h"
#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class IGuiNode;
class IGuiWidgetNode;

// The one page listener of a widget node.
class IGuiWidgetBehavior {
public:
    virtual ~IGuiWidgetBehavior() = default;
    // A swipe panel or drawer moved: `ratio` is its x over its width;
    // `final` marks the report that ends a snap.
    virtual void onPageChanged(IGuiWidgetNode* /*node*/, float /*ratio*/, float /*second*/, bool /*final*/) {}
    // The node's layout was refreshed.
    virtual void onRefresh(IGuiWidgetNode* /*node*/, bool /*flag*/) {}
};

class IGuiWidgetNode : public virtual GuiInterface {
public:
    // Stored only while none is set.
    virtual void setPageListener(IGuiWidgetBehavior* listener) = 0;
    // Cleared only when it is the one stored.
    virtual void removePageListener(IGuiWidgetBehavior* listener) = 0;
    // A change makes the owner widget re-sort its roots before its next
    // update.
    virtual void setPriority(std::uint32_t priority) = 0;
    virtual std::uint32_t getPriority() const = 0;
    // 0 none, 1 swipe panel, 2 drawer at the left, 3 drawer at the right;
    // nodes tagged `tag` follow the position; `grabWidth` widens the touch
    // area beyond each edge (at least 32).
    virtual void setSwipeMode(std::int32_t mode, const orlet::OlQID& tag, float grabWidth) = 0;
    virtual void setSwipeAreaEnabled(bool enabled, std::int32_t first, std::int32_t second) = 0;
    virtual void cancelSwipe() = 0;
    // The offset of `node` from this widget node's frame: positions and
    // position offsets (and, when asked, edge offsets) summed upwards up to
    // the nearest widget node, at most 33 nodes.
    virtual void getOffsetFromAncestors(IGuiNode* node, float& x, float& y, bool withEdgeOffsets) = 0;
    // With it set, hit tests below a node that draws through its render
    // target shift by the perspective's y offset.
    virtual void setSpareFlag(bool flag) = 0;
    virtual void setStyle(std::int32_t style) = 0;
    virtual void setShowHideType(std::int32_t type) = 0;
    // Shows playing `label` ("in_start" for the empty id), or the automatic
    // style with `useStyle` or when the label cannot play.
    virtual void showWithLabel(const orlet::OlQID& label, bool useStyle) = 0;
    // Hides after playing `label` ("out_start" for the empty id), or the
    // automatic style with `useStyle` or when the label cannot play.
    virtual void hideWithLabel(const orlet::OlQID& label, bool useStyle) = 0;
};

} // namespace tvn::gui
