#pragma once
// What a scroll view tells the menus and bars that listen to it. Every
// operation does nothing by default; `node` is the reporting scroll view.
#include <cstdint>

#include "orlet/OlQID.h"

namespace tvn::gui {

class GuiNode;
class IGuiNode;
class IGuiScrollviewComponent;

class IGuiScrollviewBehavior {
public:
    virtual ~IGuiScrollviewBehavior() = default;

    // The frame or the content changed size.
    virtual void onScrollAreaChanged(IGuiScrollviewComponent* /*node*/, float /*frameWidth*/, float /*frameHeight*/,
                                     float /*contentWidth*/, float /*contentHeight*/)
    {
    }
    // The view moved (or is about to, from setScrollPosition). Each ratio is
    // 0 at the start of its axis and 1 at its end; an axis that cannot
    // scroll reports 0.
    virtual void onScrolled(IGuiScrollviewComponent* /*node*/, float /*ratioX*/, float /*ratioY*/) {}
    virtual void onTouchBegan(IGuiScrollviewComponent* /*node*/) {}
    // A touch ended without a drag, or the inertia after a drag stopped.
    virtual void onScrollEnded(IGuiScrollviewComponent* /*node*/) {}
    // Raised by list scroll views after a paging scroll: the item of the
    // page reached, or null.
    virtual void onPageChanged(IGuiScrollviewComponent* /*node*/, IGuiNode* /*item*/) {}
    // A pad or key event with a non-zero first word; the words carry
    // 0x40000000 for the confirm button and 0x80000000 for the cancel
    // button. A listener that handles it increases `handledCount`.
    virtual void onInput(GuiNode* /*event*/, std::uint32_t /*word1*/, std::uint32_t /*word2*/, std::uint32_t /*word3*/,
                         std::int32_t& /*handledCount*/)
    {
    }
    // Pad navigation moved the focus between input targets.
    virtual void onTargetChanged(GuiNode* /*event*/, const orlet::OlQID& /*oldTag*/, const orlet::OlQID& /*newTag*/) {}
};

} // namespace tvn::gui
