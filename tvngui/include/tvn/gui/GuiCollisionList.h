#pragma once
// A list of collision nodes that take touches: the system list (every hit
// area of the shown menus) or the user list (hit areas the focus cursor
// adds).
//
// Stand-in: the touch dispatch, pad navigation, key shortcuts, the back-key
// press and the registration of collision nodes plug in here. Until then the
// nodes of this frame enter through addFrameNode, the nodes under the last
// touch through setHitNodes, and the per-frame passes collect no candidates,
// only count the touches handed to them and answer what was set for them
// (the back key presses nothing, whatever it answers). Asked for the node
// under touch records, it answers the first node under the last touch.
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace tvn::gui {

class CollisionNode;
class GuiManager;
class GuiTouchManager;
struct GuiTouch;

class GuiCollisionList {
public:
    enum class Kind { System, User };

    explicit GuiCollisionList(Kind kind) : kind_(kind) {}
    ~GuiCollisionList();
    GuiCollisionList(const GuiCollisionList&) = delete;
    GuiCollisionList& operator=(const GuiCollisionList&) = delete;

    bool isSystemList() const { return kind_ == Kind::System; }
    // The system list's order sign, +1 or −1.
    std::int32_t getOrderSign() const { return orderSign_; }
    void setOrderSign(std::int32_t sign) { orderSign_ = sign; }

    // Other threads may ask the user list for hits; lock it around a query.
    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }
    // The node under the touch records, or null.
    CollisionNode* findNodeUnder(const GuiTouch* touches, std::int32_t count) const;

    void addFrameNode(CollisionNode* node) { frameNodes_.push_back(node); }
    const std::vector<CollisionNode*>& getFrameNodes() const { return frameNodes_; }
    // Forgets the nodes registered during the current frame.
    void clearFrameNodes() { frameNodes_.clear(); }
    void dumpCount() const;

    // --- Per-frame passes of the manager's update ----------------------------
    // Collects the nodes that can take input this frame.
    void buildCandidates();
    // 1 when pad input moved the focus or pressed the focused control, else
    // 0; only with the manager's pad focus navigation on and some event
    // listener registered.
    std::int32_t navigateByPad(const GuiManager& manager, GuiTouchManager& touches);
    // 1 when a key shortcut was handled, else 0; only with the manager's key
    // shortcuts on.
    std::int32_t handleKeyShortcuts(const GuiManager& manager, GuiTouchManager& touches, float seconds);
    // 0 when no back-key button could be pressed; else 2 when the pressed
    // button's component has listeners, 1 when not.
    std::int32_t pressBackKey(GuiTouchManager& touches);
    void dispatchTouches(const GuiTouch* const* touches, std::int32_t count, bool multiTouch);
    void endFrame();

    // What the stand-in passes answer.
    void setPadNavigationResult(std::int32_t result) { padNavigationResult_ = result; }
    void setKeyShortcutResult(std::int32_t result) { keyShortcutResult_ = result; }
    void setBackKeyResult(std::int32_t result) { backKeyResult_ = result; }
    int getBackKeyPressCount() const { return backKeyPresses_; }
    // The touches of the last dispatch and its multi-touch flag.
    std::int32_t getDispatchedTouchCount() const { return dispatchedTouches_; }
    bool getDispatchedMultiTouch() const { return dispatchedMultiTouch_; }

    void setHitNodes(std::vector<CollisionNode*> nodes) { hitNodes_ = std::move(nodes); }
    // `out` becomes the nodes the last touch dispatch found, in order.
    void copyHitNodes(std::vector<CollisionNode*>& out) const { out = hitNodes_; }

private:
    Kind kind_;
    std::mutex mutex_;
    std::int32_t orderSign_ = 1;
    std::vector<CollisionNode*> frameNodes_;
    std::vector<CollisionNode*> hitNodes_;
    std::int32_t padNavigationResult_ = 0;
    std::int32_t keyShortcutResult_ = 0;
    std::int32_t backKeyResult_ = 0;
    int backKeyPresses_ = 0;
    std::int32_t dispatchedTouches_ = 0;
    bool dispatchedMultiTouch_ = false;
};

} // namespace tvn::gui
