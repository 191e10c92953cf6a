#pragma once
// GUI elements for the element helpers' tests: a real node stands behind each
// (its visibility is the node's), the owner chain is set by hand, and a tab
// or scroll view answers only what the helpers ask.
#include <cstdint>
#include <vector>

#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeKind.h"
#include "tvn/gui/IGuiElement.h"
#include "tvn/gui/IGuiScrollviewComponent.h"
#include "tvn/gui/IGuiTabComponent.h"

namespace dravel::test::fakeelements {

class FakeElement : public tvn::gui::IGuiElement {
public:
    // The kind is whatever the test passes and is independent of the node's own kind. Without an
    // owner the element is the top of its chain.
    explicit FakeElement(std::int32_t kind = tvn::gui::kKindNumberNode, FakeElement* owner = nullptr)
        : kind_(kind), owner_(owner)
    {
    }

    // The address lies inside this object and stays the same for its lifetime, so tests can
    // compare node pointers to identify elements.
    tvn::gui::IGuiNode* getNodeInterface() override { return &node_; }
    tvn::gui::GuiNode* getNode() override { return &node_; }
    std::int32_t getKind() const override { return kind_; }
    // Returns the direct owner, whatever its kind. A walk therefore passes through components,
    // tabs and scroll views one step at a time.
    tvn::gui::IGuiElement* getOwnerWidget() const override { return owner_; }
    bool isPressReady() const override { return pressReady_; }
    tvn::gui::IGuiTabComponent* asTabFace() override { return nullptr; }
    tvn::gui::IGuiScrollviewComponent* asScrollviewFace() override { return nullptr; }

    // Affects this element's own node alone; an element below it has to be judged by walking its
    // owners.
    void setShown(bool shown) { node_.setShownByParent(shown); }
    void setPressReady(bool ready) { pressReady_ = ready; }

private:
    std::int32_t kind_;
    FakeElement* owner_;
    bool pressReady_ = true;
    tvn::gui::GuiNode node_;
};

// A tab whose pages are the nodes of the given elements.
class FakeTab : public FakeElement, public tvn::gui::IGuiTabComponent {
public:
    explicit FakeTab(FakeElement* owner = nullptr) : FakeElement(tvn::gui::kKindNumberTab, owner) {}

    // The qualified call picks the base version, so the tab answers with the node it holds as an
    // element. An unqualified call would call this method again without end.
    tvn::gui::IGuiNode* getNodeInterface() override { return FakeElement::getNodeInterface(); }
    tvn::gui::GuiNode* getNode() override { return FakeElement::getNode(); }
    // The base answers null here, so this override is what makes an element recognisable as a tab.
    // The conversion yields the interface part of the same object.
    tvn::gui::IGuiTabComponent* asTabFace() override { return this; }

    // Pages are numbered in the order they are added, starting at 0. The tab stores the page's
    // node and not the element, so a page is identified by comparing node pointers.
    void addPage(FakeElement& page) { pages_.push_back(page.getNodeInterface()); }

    void addBehavior(tvn::gui::IGuiTabBehavior*) override {}
    void removeBehavior(tvn::gui::IGuiTabBehavior*) override {}
    std::int32_t getTabCount() const override { return static_cast<std::int32_t>(pages_.size()); }
    std::int32_t getSelectedIndex() const override { return selected_; }
    // Takes any index without a range check and leaves the visibility of the pages alone. A test
    // can thus select an index for which no page exists.
    void select(std::int32_t index) override { selected_ = index; }
    void hideTab(std::int32_t) override {}
    void setFixedTab(std::int32_t) override {}
    std::int32_t getPageCount() const override { return static_cast<std::int32_t>(pages_.size()); }
    tvn::gui::IGuiNode* getPage(std::int32_t index) const override
    {
        // Indexes outside the list give null. With two pages, 0 and 1 return nodes, while -1 and 2
        // return null. The sign is checked before the cast, which would turn -1 into a huge
        // number.
        return index >= 0 && index < getPageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
    }
    tvn::gui::IGuiButtonSetComponent* getButtonSet() const override { return nullptr; }
    void attachButtonSet(const orlet::OlQID&) override {}

private:
    std::vector<tvn::gui::IGuiNode*> pages_;
    std::int32_t selected_ = 0;
};

// A scroll view that records the nodes it was asked to bring into view.
class FakeScrollview : public FakeElement, public tvn::gui::IGuiScrollviewComponent {
public:
    // The owner is passed on to the element, so one scroll view can stand inside another.
    explicit FakeScrollview(FakeElement* owner = nullptr) : FakeElement(tvn::gui::kKindNumberScrollview, owner) {}

    tvn::gui::IGuiNode* getNodeInterface() override { return FakeElement::getNodeInterface(); }
    tvn::gui::GuiNode* getNode() override { return FakeElement::getNode(); }
    tvn::gui::IGuiScrollviewComponent* asScrollviewFace() override { return this; }

    // Holds one entry per request in call order, repeats included, so tests can check both which
    // node was asked for and how often.
    std::vector<tvn::gui::IGuiNode*> revealed;

    // Nothing is moved; the scroll position reported below stays at zero whatever was revealed.
    void scrollToNode(tvn::gui::IGuiNode* node) override { revealed.push_back(node); }
    void addBehavior(tvn::gui::IGuiScrollviewBehavior*) override {}
    void removeBehavior(tvn::gui::IGuiScrollviewBehavior*) override {}
    void scrollToTop() override {}
    void scrollToBottom(bool) override {}
    void setContentHeight(float) override {}
    void fitContentSize(bool) override {}
    void setInputDisabled(bool) override {}
    void setScrollPosition(float, float) override {}
    tvn::gui::IGuiNode* getView() override { return nullptr; }
    void setWheelEnabled(bool) override {}
    void setWheelStep(float, float) override {}
    void setResetButtonEnabled(bool) override {}
    void getScrollPosition(float& x, float& y) const override { x = y = 0.0f; }
    void setCancelOnMultiTouch(bool) override {}
    // Hands the requested position back unchanged, so no limits apply in this fake.
    void clampScrollPosition(float& outX, float& outY, float x, float y) const override
    {
        outX = x;
        outY = y;
    }
    void addInputTarget(const tvn::gui::ScrollInputTargetDesc&) override {}
    void clearInputTargets() override {}
    void focusInputTarget(const orlet::OlQID&, bool) override {}
    orlet::OlQID getFocusedInputTarget() const override { return {}; }
    void setCollisionFlag(bool) override {}
    void setRecoilDisabled(bool) override {}
    void setZoomMode(bool) override {}
    std::int32_t applyZoom() override { return 0; }
    void stepZoom(std::int32_t) override {}
    std::int32_t getZoomStep() const override { return 0; }
    void setZoomStepCount(std::int32_t) override {}
    void setLocked(bool) override {}
    bool isOperating() const override { return false; }
    void setScrollIntoViewMinimal(bool) override {}
    void setAnimatedScrollToNode(bool) override {}
    bool isAutoScrolling() const override { return false; }
    std::int32_t getRevealOffset(tvn::gui::IGuiNode*, float&, float&) override { return 0; }
};

} // namespace dravel::test::fakeelements
