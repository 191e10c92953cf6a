/*
 * Checks a focus move and records it as pending, leaving the current component untouched; a
 * refused move is logged and changes nothing.
 */
#include "dravel/fw/view/FvFocus.h"

#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/ViewLog.h"

namespace dravel::fw::view {

void FvFocus::moveTo(Component* component, tvn::gui::IGuiElement* target)
{
    const char* currentName = current != nullptr ? current->getName().c_str() : "";
    if (component == nullptr) {
        ViewLog::print("コンポーネント %s を指しているフォーカスを null に移動しようとしました。", currentName);
        return;
    }
    if (component->getCursorElement() == nullptr) {
        ViewLog::print(
            "コンポーネント %s を指しているフォーカスをカーソル移動不可のコンポーネント %s に移動しようとしました。",
            currentName, component->getName().c_str());
        return;
    }
    pending = component;
    pendingTarget = target;
    index = 0;
    // Drops kImmediate and sets kEnabled while every other flag bit keeps its value.
    flags = static_cast<std::uint8_t>((flags & ~kImmediate) | kEnabled);
}

} // namespace dravel::fw::view
