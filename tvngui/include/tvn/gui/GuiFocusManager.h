#pragma once
// The focus of one GUI manager: the focused node, the focus cursor and the
// focus lists that pad navigation walks.
//
// Stand-in: the focus manager of the input layer plugs in here. Until then it
// keeps the cursor flag, holds no focus lists, records the calls the manager
// forwards to it, moves nothing on its per-frame steps, and reports the
// decide mode it is given.
//
// Stand-in: the focus manager's cursor arbitration plugs in here. It shows
// the focus cursor when no earlier manager does, its cursor flag is on and
// its manager has an active cursor; following the pointer puts the cursor
// rectangle at the pointer and restoring puts it back where it was before;
// the cursor value is only kept (handing it to the cursor belongs to the
// focus layer).
#include <cstdint>
#include <vector>

#include "tvn/gui/IGuiSystem.h"

namespace tvn::gui {

class GuiManager;
class GuiNode;

class GuiFocusManager {
public:
    struct Call {
        const char* operation;
        const GuiNode* node;
        std::int32_t first;
        std::int32_t second;
    };

    explicit GuiFocusManager(GuiManager& manager);
    ~GuiFocusManager();
    GuiFocusManager(const GuiFocusManager&) = delete;
    GuiFocusManager& operator=(const GuiFocusManager&) = delete;

    // Whether the focus cursor is wanted (true at first).
    bool getFocusCursorFlag() const { return focusCursorFlag_; }
    void setFocusCursorFlag(bool flag) { focusCursorFlag_ = flag; }

    // Puts the cursor on the focused node at once.
    void snapCursor(bool value) { calls_.push_back({"snapCursor", nullptr, value ? 1 : 0, 0}); }
    void addUserCollision(GuiNode* node, std::int32_t first, std::int32_t second)
    {
        calls_.push_back({"addUserCollision", node, first, second});
    }
    void notifyCollision(std::int32_t value, GuiNode* node) { calls_.push_back({"notifyCollision", node, value, 0}); }
    // Keeps the focus when its node can still take it, else picks another.
    void refreshFocus() { calls_.push_back({"refreshFocus", nullptr, 0, 0}); }
    // Stand-in: the focus manager's candidate list plugs in here; until then
    // the collision nodes' registrations are only recorded.
    void addSystemCollision(GuiNode* node) { calls_.push_back({"addSystemCollision", node, 0, 0}); }
    void removeSystemCollision(GuiNode* node) { calls_.push_back({"removeSystemCollision", node, 0, 0}); }
    void removeCollision(GuiNode* node) { calls_.push_back({"removeCollision", node, 0, 0}); }
    const std::vector<Call>& getCalls() const { return calls_; }

    // Stand-in: the focus stack and the widget lists of the input layer plug
    // in here; until then the three operations keep their lists only.
    // The reserve list: widget nodes whose show animation still plays.
    void setReserved(GuiNode* node, bool on);
    const std::vector<GuiNode*>& getReserved() const { return reserved_; }
    // The cursor moves into the widget node; the node joins the end of the
    // focus-widget list, which holds it once (recorded here, the cursor does
    // not move).
    void pushFocusWidget(GuiNode* widgetNode);
    // Removes the first occurrence.
    void removeFocusWidget(GuiNode* widgetNode);
    const std::vector<GuiNode*>& getFocusWidgets() const { return focusWidgets_; }

    // While set, the cursor is neither stepped nor given the layout scale.
    bool isCursorSuspended() const { return cursorSuspended_; }
    void setCursorSuspended(bool suspended) { cursorSuspended_ = suspended; }

    // The per-frame focus and cursor movement.
    void update(float seconds);
    // The end-of-frame focus step; nothing while the cursor is suspended.
    void endFrame(float seconds);
    // True while deciding or while the decide list holds an entry.
    bool isDeciding() const { return deciding_; }
    void setDeciding(bool deciding) { deciding_ = deciding; }

    void dumpCounts() const;

    // --- Cursor arbitration the GUI system runs each frame -------------------
    // Told whether an earlier manager shows the focus cursor and whether an
    // earlier one keeps its position; answers whether this one shows it.
    bool arbitrateCursor(bool shownBefore, bool keptBefore);
    bool isCursorShown() const { return cursorShown_; }
    bool wasCursorKeptBefore() const { return cursorKeptBefore_; }
    // Whether this manager keeps the cursor where it is.
    bool keepsCursorPosition() const { return keepsCursorPosition_; }
    void setKeepsCursorPosition(bool keep) { keepsCursorPosition_ = keep; }
    // A suppressed focus cursor gives no position to the host.
    bool isCursorSuppressed() const { return cursorSuppressed_; }
    void setCursorSuppressed(bool suppressed) { cursorSuppressed_ = suppressed; }
    const GuiCursorRect& getCursorRect() const { return cursorRect_; }
    void setCursorRect(const GuiCursorRect& rect) { cursorRect_ = rect; }
    void followPointer(const CursorMove& move);
    void restoreCursor();
    // Keeps the value; answers the cursor rectangle.
    GuiCursorRect takeCursorValue(float value);
    float getCursorValue() const { return cursorValue_; }

private:
    GuiManager& manager_;
    GuiCursorRect cursorRect_;
    GuiCursorRect savedCursorRect_;
    float cursorValue_ = 0.0f;
    bool following_ = false;
    bool cursorShown_ = false;
    bool cursorKeptBefore_ = false;
    bool keepsCursorPosition_ = false;
    bool cursorSuppressed_ = false;
    bool focusCursorFlag_ = true;
    bool cursorSuspended_ = false;
    bool deciding_ = false;
    std::vector<GuiNode*> reserved_;
    std::vector<GuiNode*> focusWidgets_;
    std::vector<Call> calls_;
};

} // namespace tvn::gui
