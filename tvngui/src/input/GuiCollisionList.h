#pragma once
// The registry through which touches and keys reach collision nodes. Nodes
// register while they are shown inside a widget node; each frame the list
// hit-tests the tracked touches against them in priority order and tells
// the winners, and turns button and key input into clicks, long presses and
// component key events. It also remembers the focused node, the exclusive
// (modal) node and the frame a focused node had before it was enlarged.
//
// A manager owns two lists: the dispatch list, which its update drives, and
// the user list, with the same registrations, whose touch pass tells no node
// (the GUI system's hit query runs it).
//
// Priority key: a node's signed priority in the high 32 bits, its update
// sequence number (takeSequence) in the low 32 bits; the larger key lies
// nearer the viewer.
//
// The passes reuse their vectors from frame to frame and allocate nothing.
#include <cstdint>
#include <vector>

#include "orlet/OlQID.h"

namespace tvn::gui {

class CollisionNode;
class GuiServices;
class GuiTouchManager;
class IGuiEventListener;
struct TouchRecord;

class GuiCollisionList {
public:
    enum class Kind { Dispatch, User };
    explicit GuiCollisionList(Kind kind);
    virtual ~GuiCollisionList();
    GuiCollisionList(const GuiCollisionList&) = delete;
    GuiCollisionList& operator=(const GuiCollisionList&) = delete;

    // Only the dispatch list tells nodes about touches.
    bool isDispatchList() const { return kind_ == Kind::Dispatch; }

    // --- Registration ---------------------------------------------------------
    // Each node at most once, in registration order.
    void add(CollisionNode* node);
    // Drops the node from the registered and the active nodes at once.
    void remove(CollisionNode* node);
    void clearRegistered();
    // A node being destroyed: besides remove, every field and hit entry that
    // names it is cleared, so no later pass or setExclusive reaches it.
    void forgetNode(CollisionNode* node);
    // The registered nodes that have a widget node among their ancestors.
    void rebuildActive();
    const std::vector<CollisionNode*>& getRegisteredNodes() const { return registeredNodes_; }
    const std::vector<CollisionNode*>& getActiveNodes() const { return activeNodes_; }

    // --- Sequence numbers (handed out by the nodes' per-frame updates) ---------
    void resetSequence();
    std::int32_t takeSequence() { return nextSequence_++; }

    // --- The passes -------------------------------------------------------------
    // The touch pass over `count` (at most GuiTouchManager::kMaxTouches)
    // touches. Answers the last node hit with a key at or above the winning
    // key, or null.
    CollisionNode* dispatchTouches(const TouchRecord* const* touches, std::int32_t count, bool multiTouch);
    // The component key pass: 1 when the input was handled, else 0. The
    // first active menu that captures input is offered the keys first.
    std::int32_t dispatchKeys(GuiServices* manager, GuiTouchManager* touches);
    // The shortcut buttons: 1 when a node was clicked or long-pressed.
    std::int32_t dispatchShortcuts(GuiServices* manager, GuiTouchManager* touches, float dt);
    // The Escape key: 0 no back-key node, 1 clicked, 2 clicked a back node
    // whose button has actions.
    std::int32_t dispatchBackKey(GuiTouchManager* touches);

    // --- Focus, exclusive node and the saved focus frame -----------------------
    // Every other registered node drops its press without a click.
    void setFocused(CollisionNode* node);
    // Every registered node clears its blocked flag (0x20).
    void clearFocus();
    bool isFocused(const CollisionNode* node) const { return focusedNode_ != nullptr && focusedNode_ == node; }
    CollisionNode* getFocusedNode() const { return focusedNode_; }
    // Lets go of the focused (captured) node: its mark and the pointer are
    // cleared and every node is unblocked again, as clearFocus does. Answers
    // the node, null when none was focused.
    CollisionNode* releaseFocused();
    // Moves the exclusive marker from the previous node to `node` (null for
    // none); answers the previous one.
    CollisionNode* setExclusive(CollisionNode* node);
    CollisionNode* getExclusiveNode() const { return exclusiveNode_; }
    void saveFocusFrame(float x, float y, float w, float h, std::uint8_t flag);
    void getSavedFocusFrame(float& x, float& y, float& w, float& h, std::uint8_t& flag) const;

    // --- Settings and queries -----------------------------------------------------
    // Refused (false): with no focused node, nodes take no new touches.
    void setTouchAccept(bool accept) { acceptSign_ = accept ? 1 : -1; }
    // +1 accepted, −1 refused, 0 before either was set.
    std::int32_t getAcceptSign() const { return acceptSign_; }
    // `out` becomes the nodes the last touch pass hit, in order.
    void copyHitNodes(std::vector<CollisionNode*>& out) const { out = hitNodes_; }
    // Whether the touch pass records the tag of the widget node above its
    // result.
    void setRecordHoverTag(bool record) { recordHoverTag_ = record; }
    const orlet::OlQID& getHoverTag() const { return hoverTag_; }
    // Logs "collision count %d" with the number of registered nodes.
    void dump() const;

private:
    // The dispatch list names its passes in the frame-step log, so the
    // manager's calling order can be checked.
    void noteStep(const char* step) const;
    // A component listener and the node of its that the key pass found.
    struct KeyPair {
        IGuiEventListener* listener;
        CollisionNode* node;
        std::int32_t index;
    };

    // The running top of the winner rule.
    bool raisesTop(const CollisionNode& node, std::int64_t key, std::int64_t top) const;
    // Nodes hit at (x, y) with a key at or above `top` into `candidates_`;
    // answers the final top.
    std::int64_t collectAt(std::int32_t x, std::int32_t y, std::int64_t top);
    // The touchable node of largest key ≥ 0 that `accepts` takes (later
    // nodes win ties).
    template <class Accepts>
    CollisionNode* pickTopTouchable(Accepts accepts) const;
    bool isCandidateWinner(const CollisionNode* node, std::int64_t top) const;
    void tellHitNodes(const TouchRecord* touch, std::int64_t top);
    // The key pass's (listener, node) pairs, first matching node per
    // listener, into keyPairs_.
    void collectKeyPairs(GuiServices& manager);
    // `node` is hit at its centre and no node above it shadows it.
    bool isOnTopAtCenter(CollisionNode& node, std::int32_t index) const;
    // True when a monitor took the keys.
    bool offerToMonitors(GuiServices& manager, const GuiTouchManager& touches);
    void recordHoverTagOf(const CollisionNode* result);
    void clearHeldShortcut();

    Kind kind_;
    std::vector<CollisionNode*> registeredNodes_;
    std::vector<CollisionNode*> activeNodes_;
    std::vector<CollisionNode*> hitNodes_;
    std::vector<CollisionNode*> candidates_;
    std::vector<KeyPair> keyPairs_;
    CollisionNode* focusedNode_ = nullptr;
    CollisionNode* exclusiveNode_ = nullptr;
    CollisionNode* heldShortcutNode_ = nullptr;
    // The touch pass's answer while the pass runs.
    CollisionNode* passResult_ = nullptr;
    orlet::OlQID hoverTag_;
    float savedFrameX_ = 0.0f;
    float savedFrameY_ = 0.0f;
    float savedFrameW_ = 0.0f;
    float savedFrameH_ = 0.0f;
    std::uint8_t savedFrameFlag_ = 0;
    float holdTime_ = 0.0f;
    std::uint32_t heldShortcutMask_ = 0;
    std::int32_t nextSequence_ = 0;
    std::int32_t acceptSign_ = 0;
    bool recordHoverTag_ = false;
};

} // namespace tvn::gui
