#pragma once
// A key signal: the input prompt of a menu. It has a direct child for each
// kind of pad (device types 1 to 6) and one for the keyboard (7), and shows
// only the child of the input device the manager reports now, hiding the
// others (type 0 hides them all). It checks the device every frame; on a
// change it switches the children and tells its listeners.
#include <array>
#include <cstddef>
#include <cstdint>

#include "ComponentNode.h"
#include "../base/GuiListenerList.h"
#include "tvn/gui/IGuiKeySignalComponent.h"

namespace tvn::gui {

class KeySignalComponentNode : public ComponentNode, public IGuiKeySignalComponent {
public:
    static constexpr std::size_t kPadCount = 6;
    // The device types beyond the pads.
    static constexpr std::int32_t kKeyboardType = 7;
    static constexpr std::int32_t kPadAndKeyboardType = 8;

    KeySignalComponentNode(GuiWidget* owner, GuiNode* parent) : ComponentNode(owner, parent) {}

    std::int32_t getKind() const override { return kKindNumberKeySignal; }
    IGuiKeySignalComponent* asKeySignalFace() override { return this; }
    KeySignalComponentNode* asKeySignalComponent() override { return this; }

    // The component's load, then PadName, PadName2 … PadName6 and KeyName:
    // direct children by Name; an empty or missing value keeps the child.
    const GutElement* loadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    // From a key signal also the seven children, found again among the
    // copy's direct children by the names of the source's.
    void copyFrom(const GuiNode& source) override;

    // IGuiKeySignalComponent.
    void addBehavior(IGuiKeySignalBehavior* listener) override { listeners_.add(listener); }
    void removeBehavior(IGuiKeySignalBehavior* listener) override { listeners_.remove(listener); }
    void getSignalExtent(std::int32_t deviceType, float& width, float& height) const override;
    std::int32_t getDeviceType() const override;

    // Pad 1 to 6; null for another number or a pad the layout does not name.
    GuiNode* getPadNode(std::int32_t pad) const;
    GuiNode* getKeyboardNode() const { return keyboard_; }
    // The device type applied last.
    std::int32_t getShownType() const { return shownType_; }

protected:
    // Shows pad 1 alone, then applies the device type.
    void onRelayoutDone() override;
    // Applies the device type.
    void onPreUpdate(float dt) override;

private:
    void applyDeviceType();

    GuiListenerList<IGuiKeySignalBehavior> listeners_;
    // Direct children, destroyed with the child list.
    std::array<GuiNode*, kPadCount> pads_{};
    GuiNode* keyboard_ = nullptr;
    std::int32_t shownType_ = 0;
};

} // namespace tvn::gui
