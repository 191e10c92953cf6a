#pragma once
// The focus of one GUI manager: the focused node, the focus cursor and the
// focus lists that pad navigation walks.
//
// Stand-in: the focus manager of the input layer plugs in here. Until then it
// keeps the cursor flag, holds no focus lists, records the calls the manager
// forwards to it, moves nothing on its per-frame steps, and reports the
// decide mode it is given.
#include <cstdint>
#include <vector>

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
    const std::vector<Call>& getCalls() const { return calls_; }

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

private:
    bool focusCursorFlag_ = true;
    bool cursorSuspended_ = false;
    bool deciding_ = false;
    std::vector<Call> calls_;
};

} // namespace tvn::gui
