#pragma once
// What a component or root widget node tells the game (hit areas have
// IGuiCollisionBehavior, buttons IGuiButtonBehavior). A component's
// listener list holds and compares its listeners as this base.
#include <algorithm>
#include <vector>

namespace tvn::gui {

class IGuiNodeBehavior {
public:
    virtual ~IGuiNodeBehavior() = default;
};

// The listeners of one component or hit area, each held once.
class GuiNodeListeners {
public:
    // Appends `listener` unless it is already there.
    void add(IGuiNodeBehavior* listener)
    {
        if (std::find(list_.begin(), list_.end(), listener) == list_.end()) {
            list_.push_back(listener);
        }
    }
    // Erases its first occurrence.
    void remove(IGuiNodeBehavior* listener)
    {
        auto found = std::find(list_.begin(), list_.end(), listener);
        if (found != list_.end()) {
            list_.erase(found);
        }
    }
    const std::vector<IGuiNodeBehavior*>& get() const { return list_; }

private:
    std::vector<IGuiNodeBehavior*> list_;
};

} // namespace tvn::gui
