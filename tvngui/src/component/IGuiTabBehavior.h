#pragma once
// What a tab tells the menus listening to it. Every operation has an empty
// body, so a listener overrides only what it needs.
#include <cstdint>

namespace tvn::gui {

class IGuiNode;

class IGuiTabBehavior {
public:
    virtual ~IGuiTabBehavior() = default;

    // The tab's button set changed its selection; the indices are the set's,
    // fixed tabs included.
    virtual void onTabChanged(IGuiNode* /*tab*/, std::int32_t /*oldIndex*/, std::int32_t /*newIndex*/) {}
};

} // namespace tvn::gui
