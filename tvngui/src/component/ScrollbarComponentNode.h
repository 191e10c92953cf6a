#pragma once
// The bar of a scroll view: a track (its hit area) with a knob (a button)
// whose length shows how much of the content is visible and whose position
// follows the scroll position. Dragging the knob scrolls the view. Unless it
// is always visible, the bar fades in while the view is touched or the
// pointer is over it, and fades out afterwards.
//
// A scroll view binds its bars both ways at its relayout: it sets their
// orientation and listens to them as their IGuiScrollbarListener, and each
// bar listens to it as an IGuiScrollviewBehavior.
//
// Sources: ScrollbarComponentNode.cpp (construction, layout, copying,
// binding), ScrollbarComponentNode_input.cpp (knob, track and scroll view
// events, fading).
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ComponentNode.h"
#include "../base/GuiListenerList.h"
#include "tvn/gui/IGuiButtonBehavior.h"
#include "tvn/gui/IGuiCollisionBehavior.h"
#include "IGuiScrollbarComponent.h"
#include "IGuiScrollbarListener.h"
#include "IGuiScrollviewBehavior.h"

namespace tvn::gui {

class ButtonComponentNode;
class CollisionNode;
class ScrollbarComponentNodeData;

class ScrollbarComponentNode : public ComponentNode,
                               public IGuiScrollbarComponent,
                               public IGuiCollisionBehavior,
                               public IGuiButtonBehavior,
                               public IGuiScrollviewBehavior {
public:
    // The fade states.
    static constexpr std::int32_t kFadeIdle = -1;
    static constexpr std::int32_t kFadeShowRequested = 0;
    static constexpr std::int32_t kFadeHideRequested = 1;
    static constexpr std::int32_t kFadeShown = 2;
    static constexpr std::int32_t kFadeFadingOut = 3;
    static constexpr std::int32_t kFadeHolding = 4;
    // Seconds of a fade in or out, and of the hold after binding with the
    // manager's initial-show flag.
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kInitialShowSeconds = 2.4f;

    explicit ScrollbarComponentNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr);
    // Leaves the track's and the knob's listeners.
    ~ScrollbarComponentNode() override;

    // --- Node ------------------------------------------------------------------
    std::int32_t getKind() const override { return kKindNumberScrollbar; }
    IGuiScrollbarComponent* asScrollbarFace() override { return this; }
    ScrollbarComponentNode* asScrollbarComponent() override { return this; }
    // The component's own, then the bar's from "CollisionName" on. A
    // referring element (reloadLayout) sets only the component's.
    const GutElement* loadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    // The component's copy, then the track and knob found again by the
    // source's names among the own children, and always visible.
    void copyFrom(const GuiNode& source) override;

    // --- IGuiScrollbarComponent --------------------------------------------------
    void addListener(IGuiScrollbarListener* listener) override { listeners_.add(listener); }
    void removeListener(IGuiScrollbarListener* listener) override { listeners_.remove(listener); }
    bool isVertical() const override { return vertical_; }
    bool isDragging() const override;

    // --- What the scroll view calls ----------------------------------------------
    void setVertical(bool vertical) { vertical_ = vertical; }
    // The pointer entered (true) or left the scroll view: a show or hide
    // request unless always visible.
    void setPointerOver(bool over);
    // The track's and the knob's enabled switches.
    void setPartsEnabled(bool enabled);

    // --- IGuiCollisionBehavior: the track ------------------------------------------
    // A click beside the knob asks the listeners for a page toward that side.
    void onClicked(CollisionNode* node, std::int32_t x, std::int32_t y) override;

    // --- IGuiButtonBehavior: the knob -----------------------------------------------
    void onButtonDown(IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x, std::int32_t y) override;
    void onButtonMove(IGuiButtonComponent* button, std::int32_t x, std::int32_t y) override;
    void onButtonEnd(IGuiButtonComponent* button) override;

    // --- IGuiScrollviewBehavior: the scroll view -------------------------------------
    // Sizes the knob to the visible share, or hides the bar when all shows.
    void onScrollAreaChanged(IGuiScrollviewComponent* node, float frameWidth, float frameHeight, float contentWidth,
                             float contentHeight) override;
    // Places the knob at the ratio of its free length.
    void onScrolled(IGuiScrollviewComponent* node, float ratioX, float ratioY) override;
    void onTouchBegan(IGuiScrollviewComponent* node) override;
    void onScrollEnded(IGuiScrollviewComponent* node) override;

    // --- Read by the scroll view and tests ---------------------------------------------
    CollisionNode* getTrack() const { return track_; }
    ButtonComponentNode* getKnob() const { return knob_; }
    bool isAlwaysVisible() const { return alwaysVisible_; }
    bool isPointerOver() const { return pointerOver_; }
    std::int32_t getFadeState() const { return fadeState_; }
    const std::vector<IGuiScrollbarListener*>& getListeners() const { return listeners_.get(); }

protected:
    // Binding: listens to the track and the knob, takes the knob's minimum
    // size and the manager's show-bars and initial-show flags.
    void onRelayoutDone() override;
    // The fading, unless always visible.
    void onPreUpdate(float dt) override;

private:
    friend class ScrollbarComponentNodeData;

    // Along the bar's axis: 1 for a vertical bar, 0 for a horizontal one.
    std::size_t axis() const { return vertical_ ? 1 : 0; }
    void setTrack(CollisionNode* track);
    void setKnob(ButtonComponentNode* knob);
    // Moves the knob by `delta` along the axis within the track and tells
    // the listeners the new ratio.
    void moveKnob(float delta);
    // A show (true) or hide request, unless the pointer is over the view.
    void requestFade(bool show);
    void unregister();

    GuiListenerList<IGuiScrollbarListener> listeners_;
    // Children; destroyed with the child list.
    CollisionNode* track_ = nullptr;
    ButtonComponentNode* knob_ = nullptr;
    float fadeTimer_ = 0.0f;
    std::array<float, 2> dragPoint_{0.0f, 0.0f};
    std::array<float, 2> knobMinimumSize_{0.0f, 0.0f};
    std::int32_t fadeState_ = kFadeIdle;
    bool alwaysVisible_ = false;
    bool vertical_ = true;
    bool pointerOver_ = false;
    // The knob's minimum size is taken at its first binding; later the
    // knob's size is the bar's own doing.
    bool knobMinimumTaken_ = false;
};

} // namespace tvn::gui
