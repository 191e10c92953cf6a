#pragma once
// A list of collision nodes that take touches: the system list (every hit
// area of the shown menus) or the user list (hit areas the focus cursor
// adds).
//
// Stand-in: the touch dispatch and the registration of collision nodes plug
// in here. Until then the nodes of this frame enter through addFrameNode and
// the nodes under the last touch through setHitNodes.
#include <utility>
#include <vector>

namespace tvn::gui {

class CollisionNode;

class GuiCollisionList {
public:
    enum class Kind { System, User };

    explicit GuiCollisionList(Kind kind) : kind_(kind) {}
    ~GuiCollisionList();
    GuiCollisionList(const GuiCollisionList&) = delete;
    GuiCollisionList& operator=(const GuiCollisionList&) = delete;

    bool isSystemList() const { return kind_ == Kind::System; }

    void addFrameNode(CollisionNode* node) { frameNodes_.push_back(node); }
    const std::vector<CollisionNode*>& getFrameNodes() const { return frameNodes_; }
    // Forgets the nodes registered during the current frame.
    void clearFrameNodes() { frameNodes_.clear(); }
    void dumpCount() const;

    void setHitNodes(std::vector<CollisionNode*> nodes) { hitNodes_ = std::move(nodes); }
    // `out` becomes the nodes the last touch dispatch found, in order.
    void copyHitNodes(std::vector<CollisionNode*>& out) const { out = hitNodes_; }

private:
    Kind kind_;
    std::vector<CollisionNode*> frameNodes_;
    std::vector<CollisionNode*> hitNodes_;
};

} // namespace tvn::gui
