// GuiNode: searches over the subtree (by tag and face, by name, by kind,
// colour group and text code), collect-and-play, and the ancestor finders.
// Every walk is pre-order: the node before its children, children in list
// order. Types are told apart only by the nodes' cast operations.
#include "orlet/OlLogger.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiTextNode.h"

namespace tvn::gui {
namespace {

// The search begins at the node itself, so a node of the wanted type is its own result; otherwise
// the nearest ancestor wins. The cast operation doubles as the type test, with null meaning that
// the node is of another type.
template <class T>
T* findAncestorOf(GuiNode* node, T* (GuiNode::*cast)())
{
    for (; node != nullptr; node = node->getParent()) {
        if (T* found = (node->*cast)()) {
            return found;
        }
    }
    return nullptr;
}

// Depth-first, returning at the first match, so of several matching nodes the earliest in
// pre-order is found. The node is dereferenced at once and must not be null.
template <class Match>
GuiNode* findNodeInTree(GuiNode* node, const Match& match)
{
    if (match(*node)) {
        return node;
    }
    for (GuiNode* child = node->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (GuiNode* found = findNodeInTree(child, match)) {
            return found;
        }
    }
    return nullptr;
}

// The next sibling is read after the child's whole subtree has been visited, so a visitor must not
// unlink or delete nodes. The visitors in use here just append to a list.
template <class Visit>
void eachNodeInTree(GuiNode* node, const Visit& visit)
{
    visit(*node);
    for (GuiNode* child = node->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        eachNodeInTree(child, visit);
    }
}

void logEmptyForEach()
{
    orlet::OlLogger::error("[tvngui] forEachByTag: empty function, nothing called");
}

} // namespace

// The shared walk behind the tag searches. A visit that returns true ends the whole walk, and that
// true is passed up through each level of the recursion; false lets it go on. The tag and the type
// are tested separately, so a node with the right tag but another type is skipped without cutting
// off its children.
template <class Face, class Visit>
bool GuiNode::visitTagged(Face* (GuiNode::*cast)(), const orlet::OlQID& tag, Visit& visit)
{
    if (matchesTag(tag_, tag)) {
        if (Face* face = (this->*cast)()) {
            if (visit(*this, face)) {
                return true;
            }
        }
    }
    // Children are searched even below a node that matched, so with a visitor that returns false a
    // tagged node nested in another tagged node is reported as well, after the outer one.
    for (GuiNode* child = firstChild_; child != nullptr; child = child->nextSibling_) {
        if (child->visitTagged(cast, tag, visit)) {
            return true;
        }
    }
    return false;
}

// Defines three overloads for one kind, told apart by the Face type in their parameters.
// collectByTag appends and does not clear the list first. findByTag stops at the first match and
// leaves out untouched when it returns false, so the caller must check the result or preset the
// pointer. forEachByTag calls fn during the walk, so fn must not remove nodes from the subtree.
// Kind and Behaviour go unused here but must stay, because the kinds list passes four arguments.
#define TVN_GUI_DEFINE_TAG_SEARCHES(Kind, Face, FaceCast, Behaviour)                          \
    void GuiNode::collectByTag(std::vector<Face*>& out, const orlet::OlQID& tag)              \
    {                                                                                         \
        auto append = [&out](GuiNode&, Face* face) {                                          \
            out.push_back(face);                                                              \
            return false;                                                                     \
        };                                                                                    \
        visitTagged(&GuiNode::FaceCast, tag, append);                                         \
    }                                                                                         \
    bool GuiNode::findByTag(Face*& out, const orlet::OlQID& tag)                              \
    {                                                                                         \
        auto first = [&out](GuiNode&, Face* face) {                                           \
            out = face;                                                                       \
            return true;                                                                      \
        };                                                                                    \
        return visitTagged(&GuiNode::FaceCast, tag, first);                                   \
    }                                                                                         \
    void GuiNode::forEachByTag(const orlet::OlQID& tag, const std::function<void(Face*)>& fn) \
    {                                                                                         \
        if (!fn) {                                                                            \
            logEmptyForEach();                                                                \
            return;                                                                           \
        }                                                                                     \
        auto each = [&fn](GuiNode&, Face* face) {                                             \
            fn(face);                                                                         \
            return false;                                                                     \
        };                                                                                    \
        visitTagged(&GuiNode::FaceCast, tag, each);                                           \
    }
// The same list also generates the cases in collectNodesByTag, so an entry added to it gets its
// searches and its case together. Its cast operation has to return a pointer to the Face named
// beside it.
TVN_GUI_NODE_KINDS(TVN_GUI_DEFINE_TAG_SEARCHES)
#undef TVN_GUI_DEFINE_TAG_SEARCHES

void GuiNode::getChildrenByTag(const orlet::OlQID& tag, std::vector<IGuiNode*>& out)
{
    // Looks at direct children alone, of whatever type, and does not test this node itself.
    eachChild([&out, &tag](GuiNode& child) {
        if (matchesTag(child.tag_, tag)) {
            out.push_back(&child);
        }
    });
}

void GuiNode::collectNodesByTag(GuiNodeKind kind, const orlet::OlQID& tag, std::vector<GuiNode*>& out)
{
    // The face is taken as const void*, to which each face pointer converts, so one visitor serves
    // all the kinds. The pointer itself is unused: the cast has already done its work as the type
    // filter in visitTagged.
    auto append = [&out](GuiNode& node, const void*) {
        out.push_back(&node);
        return false;
    };
    // Turns the run-time kind into the matching cast operation. A value outside the list matches
    // no case and collects nothing.
    switch (kind) {
#define TVN_GUI_COLLECT_NODES(Kind, Face, FaceCast, Behaviour) \
    case GuiNodeKind::Kind:                                    \
        visitTagged(&GuiNode::FaceCast, tag, append);          \
        break;
        TVN_GUI_NODE_KINDS(TVN_GUI_COLLECT_NODES)
#undef TVN_GUI_COLLECT_NODES
    }
}

// The manager's scratch list is reused so that playing allocates nothing;
// the plays must therefore not start another collect-and-play.
void GuiNode::playOnTagged(const orlet::OlQID& tag, const orlet::OlQID& label, bool variant)
{
    GuiServices* manager = getGuiManager();
    // Stands in for the scratch list when the node has no manager; it must outlive the reference
    // bound below.
    std::vector<GuiNode*> own;
    std::vector<GuiNode*>& nodes = manager != nullptr ? manager->getScratchNodes(kPlayOnTaggedScratchSlot) : own;
    // The scratch list may still hold nodes from its last use, and the collecting step only
    // appends.
    nodes.clear();
    collectNodesByTag(GuiNodeKind::Node, tag, nodes);
    // Collecting is finished before the first play, so the plays run over a list and not over a
    // tree being walked. A nested collect-and-play through the same manager would clear and refill
    // this list in the middle of the loop. The entries are plain pointers, so a play must not
    // delete a node that is still to come.
    for (GuiNode* node : nodes) {
        if (variant) {
            node->playAnimationVariant(label);
        } else {
            node->playAnimation(label);
        }
    }
}

void GuiNode::playAnimationOnTagged(const orlet::OlQID& tag, const orlet::OlQID& label)
{
    playOnTagged(tag, label, false);
}

void GuiNode::playAnimationOnTaggedVariant(const orlet::OlQID& tag, const orlet::OlQID& label)
{
    playOnTagged(tag, label, true);
}

// This node is tested too, before its descendants. Names need not be unique: the first match in
// pre-order is returned, or null if there is none.
GuiNode* GuiNode::findInTreeByKey(const orlet::OlQID& name)
{
    return findNodeInTree(this, [&name](const GuiNode& node) { return node.name_ == name; });
}

// Kind and name must match on the same node. One with the right name but another kind is passed
// over, and the search continues among its children.
GuiNode* GuiNode::findInTreeByKind4(const orlet::OlQID& name)
{
    return findNodeInTree(
        this, [&name](const GuiNode& node) { return node.getKind() == kKindNumberImage && node.name_ == name; });
}

GuiNode* GuiNode::findInTreeByKind7(const orlet::OlQID& name)
{
    return findNodeInTree(
        this, [&name](const GuiNode& node) { return node.getKind() == kKindNumberText && node.name_ == name; });
}

// Includes this node and appends to out without clearing it, so results from several subtrees can
// be gathered in one list.
void GuiNode::collectKind4Nodes(std::vector<IGuiNode*>& out)
{
    eachNodeInTree(this, [&out](GuiNode& node) {
        if (node.getKind() == kKindNumberImage) {
            out.push_back(&node);
        }
    });
}

void GuiNode::collectByColorDefine(std::vector<IGuiNode*>& out, std::uint8_t value)
{
    eachNodeInTree(this, [&out, value](GuiNode& node) {
        if (node.colorDefine_ == value) {
            out.push_back(&node);
        }
    });
}

void GuiNode::collectTextNodesByCode(std::vector<IGuiTextNode*>& out, std::int32_t code)
{
    eachNodeInTree(this, [&out, code](GuiNode& node) {
        // Null for a node that has no text face; such a node is skipped, but its children are
        // still visited.
        IGuiTextNode* text = node.asTextFace();
        if (text != nullptr && text->getFontSetIndex() == code) {
            out.push_back(text);
        }
    });
}

// Returns this node when it is itself a button component, as findAncestorOf starts there; the
// finders below behave likewise and give null when the root is passed without a match.
ButtonComponentNode* GuiNode::findButtonAncestor()
{
    return findAncestorOf(this, &GuiNode::asButtonComponent);
}

AttachmentListComponentNode* GuiNode::findAttachmentListAncestor()
{
    return findAncestorOf(this, &GuiNode::asAttachmentListComponent);
}

ListItemComponentNode* GuiNode::findListItemAncestor()
{
    return findAncestorOf(this, &GuiNode::asListItemComponent);
}

ListComponentNode* GuiNode::findListAncestor()
{
    return findAncestorOf(this, &GuiNode::asListComponent);
}

ScrollviewComponentNode* GuiNode::findScrollviewAncestor()
{
    return findAncestorOf(this, &GuiNode::asScrollviewComponent);
}

SliderBarComponentNode* GuiNode::findSliderAncestor()
{
    return findAncestorOf(this, &GuiNode::asSliderBarComponent);
}

ButtonSetComponentNode* GuiNode::findButtonSetAncestor()
{
    return findAncestorOf(this, &GuiNode::asButtonSetComponent);
}

MagneticSliderComponentNode* GuiNode::findMagneticSliderAncestor()
{
    return findAncestorOf(this, &GuiNode::asMagneticSliderComponent);
}

// applyResizeChildren depends on this: it does nothing when the result is null, and otherwise
// compares the x position of the node found with the edge of the central band.
WidgetNode* GuiNode::findWidgetNodeAncestor()
{
    return findAncestorOf(this, &GuiNode::asWidgetNode);
}

CustomComponentNode* GuiNode::findCustomComponentAncestor()
{
    return findAncestorOf(this, &GuiNode::asCustomComponent);
}

} // namespace tvn::gui
