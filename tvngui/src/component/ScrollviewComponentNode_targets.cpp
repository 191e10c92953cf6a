// The scroll view's pad focus targets: tagged descendants between which the
// direction keys move a focus, each with a cursor shown while it is focused
// and links to its four neighbours; the confirm button clicks the focused
// target's button, and a newly focused target is scrolled into view.
//
// Targets and links are plain pointers into the subtree, which may lose
// nodes after they were added (duplicates deleted, children rebuilt). Every
// operation therefore takes a record's nodes only while they are still in
// the subtree, compared by address before they are touched.
#include "ScrollviewComponentNode.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "orlet/OlLogger.h"
#include "ButtonComponentNode.h"
#include "tvn/gui/GuiServices.h"

namespace tvn::gui {

namespace {

// Directions in the order the keys are tested.
enum TargetDirection { kTargetLeft, kTargetRight, kTargetUp, kTargetDown, kTargetDirectionCount };

// The nodes of the subtree now, for telling live links from stale ones.
class SubtreeNodes {
public:
    // The walk changes nothing in the tree; the search is not const only
    // because it can hand out mutable faces.
    explicit SubtreeNodes(const GuiNode& root)
    {
        const_cast<GuiNode&>(root).collectNodesByTag(GuiNodeKind::Node, orlet::OlQID(), nodes_);
        std::sort(nodes_.begin(), nodes_.end(), std::less<>());
    }

    // `node` when it is still in the subtree, else null.
    GuiNode* live(GuiNode* node) const
    {
        const bool inTree = node != nullptr && std::binary_search(nodes_.begin(), nodes_.end(), node, std::less<>());
        return inTree ? node : nullptr;
    }

private:
    std::vector<GuiNode*> nodes_;
};

GuiNode* linkOf(const ScrollInputTarget& target, int direction)
{
    switch (direction) {
    case kTargetLeft:
        return target.left;
    case kTargetRight:
        return target.right;
    case kTargetUp:
        return target.up;
    default:
        return target.down;
    }
}

// The button a confirm clicks: the node itself, else the first of its subtree.
ButtonComponentNode* confirmButtonOf(GuiNode& node)
{
    if (ButtonComponentNode* own = node.asButtonComponent()) {
        return own;
    }
    std::vector<GuiNode*> buttons;
    node.collectNodesByTag(GuiNodeKind::Button, orlet::OlQID(), buttons);
    for (GuiNode* candidate : buttons) {
        if (ButtonComponentNode* button = candidate->asButtonComponent()) {
            return button;
        }
    }
    return nullptr;
}

} // namespace

void ScrollviewComponentNode::addInputTarget(const ScrollInputTargetDesc& desc)
{
    if (isZeroId(desc.targetTag)) {
        orlet::OlLogger::warn("[tvngui] addInputTarget : ターゲットタグが無い");
        return;
    }
    std::vector<GuiNode*> nodes;
    collectNodesByTag(GuiNodeKind::Node, orlet::OlQID(), nodes);

    // One pass takes the first node bearing each tag; an empty neighbour tag
    // is settled at once and leaves its link empty.
    const std::array<const orlet::OlQID*, 4> neighbourTags{&desc.leftTag, &desc.rightTag, &desc.upTag, &desc.downTag};
    std::array<GuiNode*, 4> neighbours{};
    std::array<bool, 4> settled{};
    for (std::size_t i = 0; i < neighbourTags.size(); ++i) {
        settled[i] = isZeroId(*neighbourTags[i]);
    }
    GuiNode* target = nullptr;
    for (GuiNode* node : nodes) {
        const orlet::OlQID& tag = node->getTag();
        if (isZeroId(tag)) {
            continue;
        }
        if (target == nullptr && tag == desc.targetTag) {
            target = node;
        }
        for (std::size_t i = 0; i < neighbourTags.size(); ++i) {
            if (!settled[i] && tag == *neighbourTags[i]) {
                neighbours[i] = node;
                settled[i] = true;
            }
        }
        if (target != nullptr && std::all_of(settled.begin(), settled.end(), [](bool s) { return s; })) {
            break;
        }
    }
    if (target == nullptr) {
        orlet::OlLogger::warn("[tvngui] addInputTarget : %s タグに該当するノードが無い", desc.targetTag.c_str());
        return;
    }

    // An empty cursor tag gives no cursor: compared as it stands it would
    // pick the first untagged node of the target (often the target's own
    // hit area) and hide it with the focus.
    GuiNode* cursor = nullptr;
    if (!isZeroId(desc.cursorTag)) {
        std::vector<GuiNode*> cursors;
        target->collectNodesByTag(GuiNodeKind::Node, desc.cursorTag, cursors);
        cursor = cursors.empty() ? nullptr : cursors.front();
    }
    inputTargets_.push_back(ScrollInputTarget{target, cursor, neighbours[kTargetLeft], neighbours[kTargetRight],
                                              neighbours[kTargetUp], neighbours[kTargetDown], desc.focusMode,
                                              desc.focusScale, false});
}

void ScrollviewComponentNode::focusInputTarget(const orlet::OlQID& tag, bool scrollIntoView)
{
    const SubtreeNodes subtree(*this);
    for (ScrollInputTarget& target : inputTargets_) {
        target.focused = false;
        GuiNode* node = subtree.live(target.node);
        if (node == nullptr) {
            continue;
        }
        target.focused = node->getTag() == tag;
        node->centerPivot();
        GuiNode* cursor = subtree.live(target.cursor);
        if (!target.focused) {
            if (cursor != nullptr) {
                cursor->hide(true);
            }
            if (target.focusMode == 1) {
                node->setExtraScale(1.0f, 1.0f);
            }
            continue;
        }
        if (cursor != nullptr) {
            cursor->show(true);
        }
        if (target.focusMode == 1) {
            node->setExtraScale(target.focusScale, target.focusScale);
        }
        if (!scrollIntoView) {
            continue;
        }
        // A hidden node's layout is brought up to date by showing it once.
        if (!node->isVisible()) {
            node->show(true);
            node->hide(true);
        }
        float x = 0.0f;
        float y = 0.0f;
        if (getCenteringOffset(node, x, y) && clampTarget(x, y)) {
            autoScrollTarget_ = {x, y};
            startAutoScroll();
            orlet::OlLogger::debug("move scroll %f, %f", static_cast<double>(x), static_cast<double>(y));
        }
    }
}

orlet::OlQID ScrollviewComponentNode::getFocusedInputTarget() const
{
    const SubtreeNodes subtree(*this);
    for (const ScrollInputTarget& target : inputTargets_) {
        if (target.focused && subtree.live(target.node) != nullptr) {
            return target.node->getTag();
        }
    }
    return orlet::OlQID();
}

bool ScrollviewComponentNode::confirmFocusedTarget(std::uint32_t word2)
{
    if (inputTargets_.empty()) {
        return false;
    }
    const SubtreeNodes subtree(*this);
    const auto focused = std::find_if(inputTargets_.begin(), inputTargets_.end(), [&](const ScrollInputTarget& t) {
        return t.focused && subtree.live(t.node) != nullptr;
    });
    if (focused == inputTargets_.end() || (word2 & kConfirmMark) == 0) {
        return false;
    }
    ButtonComponentNode* button = confirmButtonOf(*focused->node);
    if (button == nullptr || !button->isButtonEnabled()) {
        return false;
    }
    button->click(true);
    return true;
}

bool ScrollviewComponentNode::navigateTargets(GuiNode* event, std::uint32_t word3)
{
    GuiServices* manager = getGuiManager();
    if (inputTargets_.size() < 2 || manager == nullptr) {
        return false;
    }
    // Key-only masks; only the first direction present counts.
    const std::array<std::uint32_t, kTargetDirectionCount> masks{
        manager->getLeftInputMask(false, true, false), manager->getRightInputMask(false, true, false),
        manager->getUpInputMask(false, true, false), manager->getDownInputMask(false, true, false)};
    const auto pressed =
        std::find_if(masks.begin(), masks.end(), [word3](std::uint32_t m) { return (word3 & m) != 0; });
    if (pressed == masks.end()) {
        return false;
    }
    const int direction = static_cast<int>(pressed - masks.begin());

    const orlet::OlQID focusedTag = getFocusedInputTarget();
    if (isZeroId(focusedTag)) {
        return false;
    }
    const SubtreeNodes subtree(*this);
    // The record whose live node bears `tag`.
    auto recordOf = [&](const orlet::OlQID& tag) -> std::ptrdiff_t {
        for (std::size_t i = 0; i < inputTargets_.size(); ++i) {
            GuiNode* node = subtree.live(inputTargets_[i].node);
            if (node != nullptr && node->getTag() == tag) {
                return static_cast<std::ptrdiff_t>(i);
            }
        }
        return -1;
    };

    // Invisible neighbours are passed through in the same direction; a
    // record met twice is a cycle and ends the walk.
    std::ptrdiff_t current = recordOf(focusedTag);
    if (current < 0) {
        return false;
    }
    std::vector<bool> visited(inputTargets_.size(), false);
    visited[static_cast<std::size_t>(current)] = true;
    std::ptrdiff_t found = -1;
    while (found < 0) {
        GuiNode* link = subtree.live(linkOf(inputTargets_[static_cast<std::size_t>(current)], direction));
        if (link == nullptr) {
            return false;
        }
        const std::ptrdiff_t next = recordOf(link->getTag());
        if (next < 0) {
            return false;
        }
        if (link->isVisible()) {
            found = next;
        } else if (visited[static_cast<std::size_t>(next)]) {
            return false;
        } else {
            visited[static_cast<std::size_t>(next)] = true;
            current = next;
        }
    }

    const orlet::OlQID newTag = inputTargets_[static_cast<std::size_t>(found)].node->getTag();
    if (isZeroId(newTag) || newTag == focusedTag) {
        return false;
    }
    focusInputTarget(newTag, true);
    tellBehaviors([&](IGuiScrollviewBehavior& behavior) { behavior.onTargetChanged(event, focusedTag, newTag); });
    return true;
}

} // namespace tvn::gui
