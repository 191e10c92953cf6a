#pragma once
// The engine's debug windows: a title over a column of cells, drawn as
// debug text, centred on the viewport and driven by the touches the debug
// menu manager hands to the innermost open window.
#include <cstdint>
#include <string>

#include "dravel/fw/debug/DebugTouchEvent.h"
#include "dravel/fw/debug/DebugWindowParts.h"
#include "dravel/fw/util/ListNode.h"
#include "orlet/OlMemory.h"

namespace dravel::fw::debug {

// The screen the debug windows are laid out on, as the root frame's
// resolution handler records it; `scale` maps touches into window space
// about the screen's centre.
struct DebugScreen {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    float scale = 1.0f;
};

class IDebugWindowEvent : public orlet::OlMemoryObjectAttr<orlet::noncopyable> {
public:
    // An entry was chosen; entries count from 1.
    virtual void onSelected(std::int32_t index) = 0;
    virtual ~IDebugWindowEvent() = default;
};

class DebugWindowBase : public IDebugWindowEvent, public DebugTouchEvent, public util::ListNode<DebugWindowBase> {
public:
    // A window whose title's top-left corner is (x, y); an empty title makes
    // no title part.
    DebugWindowBase(std::int16_t x, std::int16_t y, const std::string& title);
    // Deletes its cells, its open child and its title.
    ~DebugWindowBase() override;

    void onSelected(std::int32_t /*index*/) override {}
    virtual std::int32_t itemCount() const { return 0; }
    // The widest label, in characters.
    virtual std::int32_t textWidth() const { return 0; }
    // Widens the title and every narrower cell to textWidth, labels centred.
    virtual void layout();
    // Centres the window on `screen` (the one the debug menu manager
    // recorded): the title's x half its width and 28 pixels left of the
    // middle, its y 28 pixels a cell above it; the cells move with it.
    virtual void place(const DebugScreen& screen);
    // Draws the title; a window answers its chosen entry or 0.
    virtual std::int32_t update();

    std::int16_t x() const { return x_; }
    std::int16_t y() const { return y_; }
    const DebugWindowPartsTitle* title() const { return title_; }
    std::int32_t cellCount() const { return cellcount_; }
    const util::IntrusiveList<DebugWindowPartsBase>& cells() const { return cells_; }

    // The menu that owns the window (not owned).
    DebugWindowBase* owner() const { return owner_; }
    void setOwner(DebugWindowBase* owner) { owner_ = owner; }
    // The open child window, owned; the manager asks the innermost one.
    DebugWindowBase* child() const { return child_; }
    // Takes `child` (deleting the one before).
    void setChild(DebugWindowBase* child);
    // This window when it has no child, else its child's innermost.
    DebugWindowBase* innermost();

protected:
    // Appends a cell the window then owns.
    void addCell(DebugWindowPartsBase* cell);
    // Cells owned elsewhere in the window leave the list before it is
    // deleted.
    void forgetCell(DebugWindowPartsBase* cell);

private:
    DebugWindowBase* owner_ = nullptr;
    DebugWindowBase* child_ = nullptr;
    DebugWindowPartsTitle* title_ = nullptr;
    util::IntrusiveList<DebugWindowPartsBase> cells_;
    std::int32_t cellcount_ = 0;
    std::int16_t x_;
    std::int16_t y_;
};

} // namespace dravel::fw::debug
