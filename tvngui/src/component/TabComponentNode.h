#pragma once
// A tab control: a button set (a direct child named by ButtonSetName) whose
// toggle buttons are the tabs, and the plain components among the direct
// children as their pages, one per tab in child order. A change of the
// set's selection plays the out label on the old page and the in label on
// the new one ("…L2R" moving right, "…R2L" moving left), switches the old
// page off (flag 0x10) and the new one on, and tells the listeners and then
// the manager's monitors. A fixed tab selects without changing the page.
#include <cstdint>
#include <vector>

#include "orlet/OlQID.h"
#include "ComponentNode.h"
#include "../base/GuiListenerList.h"
#include "tvn/gui/IGuiButtonSetComponent.h"
#include "tvn/gui/IGuiTabComponent.h"

namespace tvn::gui {

class TabComponentNode : public ComponentNode, public IGuiButtonSetBehavior, public IGuiTabComponent {
public:
    TabComponentNode(GuiWidget* owner, GuiNode* parent);
    // Leaves the button set's listeners; the set and the pages go with the
    // child list.
    ~TabComponentNode() override;

    std::int32_t getKind() const override { return kKindNumberTab; }
    IGuiTabComponent* asTabFace() override { return this; }
    TabComponentNode* asTabComponent() override { return this; }

    // The component's load (or reference), then ButtonSetName.
    const GutElement* loadLayout(const GutElement& element) override;
    const GutElement* reloadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    // From a tab also the button set name; the set itself is found again at
    // the next relayout.
    void copyFrom(const GuiNode& source) override;

    // IGuiTabComponent.
    void addBehavior(IGuiTabBehavior* listener) override { listeners_.add(listener); }
    void removeBehavior(IGuiTabBehavior* listener) override { listeners_.remove(listener); }
    std::int32_t getTabCount() const override;
    std::int32_t getSelectedIndex() const override;
    void select(std::int32_t index) override;
    void hideTab(std::int32_t index) override;
    void setFixedTab(std::int32_t index) override;
    std::int32_t getPageCount() const override { return static_cast<std::int32_t>(pages_.size()); }
    IGuiNode* getPage(std::int32_t index) const override;
    IGuiButtonSetComponent* getButtonSet() const override { return buttonSet_; }
    void attachButtonSet(const orlet::OlQID& tag) override;

    // IGuiButtonSetBehavior: switches the pages, then tells the listeners
    // and the monitors.
    void onButtonSetChanged(IGuiNode* set, std::int32_t oldIndex, std::int32_t newIndex) override;

    // The page index that stays current while a fixed tab is selected (-1
    // before any).
    std::int32_t getRememberedIndex() const { return rememberedIndex_; }

protected:
    // Finds the button set and the pages again and shows the selected page.
    void onRelayoutDone() override;

private:
    void readButtonSetName(const GutElement& element);
    void switchPages(std::int32_t oldIndex, std::int32_t newIndex);
    GuiNode* pageAt(std::int32_t index) const;
    // Pads the page list with null entries up to the button set's count.
    void padPages(std::int32_t count);
    void setButtonSet(IGuiButtonSetComponent* set);

    GuiListenerList<IGuiTabBehavior> listeners_;
    // Direct children (or null entries); destroyed with the child list.
    std::vector<GuiNode*> pages_;
    orlet::OlQID buttonSetName_;
    // A node of the subtree; destroyed with the child list.
    IGuiButtonSetComponent* buttonSet_ = nullptr;
    std::uint32_t fixedTabs_ = 0;
    std::int32_t rememberedIndex_ = -1;
};

} // namespace tvn::gui
