#pragma once
// What a scroll bar tells the scroll view it belongs to.
namespace tvn::gui {

class ScrollbarComponentNode;

class IGuiScrollbarListener {
public:
    // The knob moved to `ratio`: 0 at the start of the track, 1 at its end.
    virtual void onScrollbarMoved(ScrollbarComponentNode* bar, float ratio) = 0;
    // The track was clicked before (`towardStart`) or after the knob.
    virtual void onScrollbarPage(ScrollbarComponentNode* bar, bool towardStart) = 0;

    virtual ~IGuiScrollbarListener() = default;
};

} // namespace tvn::gui
