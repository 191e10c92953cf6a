#pragma once
// The entry a component keeps in one of its manager's event lists: it stands
// for the component in the key dispatch and remembers the list it joined, so
// that joining again moves it and leaving is safe at any time.
#include <cstdint>

#include "tvn/gui/IGuiEventListener.h"

namespace tvn::gui {

class ComponentInputEntry : public IGuiEventListener {
public:
    explicit ComponentInputEntry(GuiNode& owner) : owner_(owner) {}
    ComponentInputEntry(const ComponentInputEntry&) = delete;
    ComponentInputEntry& operator=(const ComponentInputEntry&) = delete;
    ~ComponentInputEntry() override = default;

    GuiNode* getNode() override { return &owner_; }
    GuiMenu* getMenu() override { return nullptr; }

    // Joins list `index` of the owner's manager, leaving the list joined
    // before; nothing without a manager.
    void join(std::int32_t index);
    // Leaves the list joined, if any.
    void leave();
    bool isJoined() const { return list_ >= 0; }

private:
    GuiNode& owner_;
    std::int32_t list_ = -1;
};

// An entry that hands the pad words to a member of its component; the member
// answers whether it consumed them.
template <class Owner, bool (Owner::*Handle)(GuiNode*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t)>
class ComponentInputHandler final : public ComponentInputEntry {
public:
    explicit ComponentInputHandler(Owner& owner) : ComponentInputEntry(owner), owner_(owner) {}

    void handleInput(GuiNode* node, std::uint32_t on, std::uint32_t trigger, std::uint32_t repeat,
                     std::uint32_t release, bool& handled) override
    {
        if ((owner_.*Handle)(node, on, trigger, repeat, release)) {
            handled = true;
        }
    }

private:
    Owner& owner_;
};

} // namespace tvn::gui
