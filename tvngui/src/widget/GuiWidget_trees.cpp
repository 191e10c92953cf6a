// GuiWidget: operations on the node trees, root-level collection and the
// behaviour registration of the typed queries.
#include <vector>

#include "../component/ButtonComponentNode.h"
#include "../collision/CollisionNode.h"
#include "../component/ComponentNode.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/NodeTimeLine.h"
#include "../component/ScrollviewComponentNode.h"
#include "tvn/gui/WidgetNode.h"

namespace tvn::gui {

// The cast result is used untested, so the front and back walk may hand out widget nodes only.
// setAnimationsPaused needs no such cast because it stays on the GuiNode interface.
void GuiWidget::pauseVisibleAnimations()
{
    eachRootFrontBack([](GuiNode& node) { node.asWidgetNode()->pauseAnimations(); });
}

void GuiWidget::resumeVisibleAnimations()
{
    eachRootFrontBack([](GuiNode& node) { node.asWidgetNode()->resumeAnimations(); });
}

void GuiWidget::setAnimationsPaused(bool paused)
{
    eachRootFrontBack([paused](GuiNode& node) { node.setTimeLinesPaused(paused); });
}

// The widget's own flag is set before the roots are told, so a root that asks the widget during
// the loop already sees the new state.
void GuiWidget::enableInputRegistration()
{
    inputRegistration_ = true;
    for (std::int32_t i = 0; i < rootCount_; ++i) {
        roots_[static_cast<std::size_t>(i)]->enableInputRegistration();
    }
}

void GuiWidget::disableInputRegistration()
{
    inputRegistration_ = false;
    for (std::int32_t i = 0; i < rootCount_; ++i) {
        roots_[static_cast<std::size_t>(i)]->disableInputRegistration();
    }
}

// Needs the services to be present. The list belongs to them and is picked by kind, so two
// requests for one kind get the same vector, and the second caller must expect the first one's
// contents in it.
std::vector<GuiNode*>& GuiWidget::scratchList(GuiNodeKind kind)
{
    return services_->getScratchNodes(behaviourSlot(kind));
}

// The returned reference is the shared Node list, valid as a result only until the next call. Code
// that runs while a caller walks it must not call collectTagged again, because the clear would
// empty the vector under the loop.
std::vector<GuiNode*>& GuiWidget::collectTagged(const orlet::OlQID& tag)
{
    std::vector<GuiNode*>& nodes = scratchList(GuiNodeKind::Node);
    nodes.clear();
    eachSearchedTree([&nodes, &tag](GuiNode& tree) {
        tree.collectNodesByTag(GuiNodeKind::Node, tag, nodes);
        return false;
    });
    return nodes;
}

// Matches are appended and earlier entries of `out` stay. `out` must not be the shared Node list
// itself: it would be cleared first and then grow while it is being walked.
void GuiWidget::collectByColorDefine(std::vector<GuiNode*>& out, std::int32_t group)
{
    for (GuiNode* node : collectTagged(orlet::OlQID())) {
        if (node->getColorDefine() == group) {
            out.push_back(node);
        }
    }
}

void GuiWidget::collectTextByFontDefine(std::vector<GuiNode*>& out, std::int32_t group)
{
    for (GuiNode* node : collectTagged(orlet::OlQID())) {
        // Both tests are needed: a node can carry the wanted font group without having a text
        // face, and callers of this list expect text nodes.
        if (node->getFontDefine() == group && node->asTextFace() != nullptr) {
            out.push_back(node);
        }
    }
}

void GuiWidget::setNodesVisible(bool show, const orlet::OlQID& tag)
{
    for (GuiNode* node : collectTagged(tag)) {
        if (show) {
            node->show(true);
        } else {
            node->hide(true);
        }
    }
}

void GuiWidget::setNodesOpen(bool open, const orlet::OlQID& tag)
{
    for (GuiNode* node : collectTagged(tag)) {
        if (open) {
            node->open();
        } else {
            node->close();
        }
    }
}

// The back node is tried first and can end the call. With a non-zero tag T carried by both the
// back node and a root, only the back node changes; if the back node's tag differs, the roots with
// T are changed instead.
void GuiWidget::setRootsVisible(bool show, const orlet::OlQID& tag)
{
    auto apply = [show](GuiNode& node) {
        if (show) {
            node.show(true);
        } else {
            node.hide(true);
        }
    };
    if (backNode_ != nullptr && matchesTag(backNode_->getTag(), tag)) {
        apply(*backNode_);
        // A tag naming the back node is a request about the back node only.
        if (!isZeroId(tag)) {
            return;
        }
    }
    for (std::int32_t i = 0; i < rootCount_; ++i) {
        WidgetNode* root = roots_[static_cast<std::size_t>(i)];
        if (matchesTag(root->getTag(), tag)) {
            apply(*root);
        }
    }
}

// Reuses the tag matching on the roots' names. The back node is not looked at here, unlike in
// setRootsVisible.
void GuiWidget::setRootsVisibleByName(bool show, const orlet::OlQID& name)
{
    for (std::int32_t i = 0; i < rootCount_; ++i) {
        WidgetNode* root = roots_[static_cast<std::size_t>(i)];
        if (matchesTag(root->getName(), name)) {
            if (show) {
                root->show(true);
            } else {
                root->hide(true);
            }
        }
    }
}

void GuiWidget::setRootPriority(std::uint32_t priority, const orlet::OlQID& tag)
{
    for (std::int32_t i = 0; i < rootCount_; ++i) {
        WidgetNode* root = roots_[static_cast<std::size_t>(i)];
        // A plain equality test, where the neighbouring methods go through matchesTag; the tag has
        // to be the root's own. WidgetNode::setPriority then asks for a new root order only if the
        // value really changes.
        if (root->getTag() == tag) {
            root->setPriority(priority);
        }
    }
}

void GuiWidget::animateRoots(bool open, const orlet::OlQID& tag, const orlet::OlQID& label, bool immediate)
{
    for (std::int32_t i = 0; i < rootCount_; ++i) {
        WidgetNode* root = roots_[static_cast<std::size_t>(i)];
        if (matchesTag(root->getTag(), tag)) {
            if (open) {
                root->showWithLabel(label, immediate);
            } else {
                root->hideWithLabel(label, immediate);
            }
        }
    }
}

// Selects roots just as animateRoots and switchRoots do; the three differ only in the pair of show
// and hide calls made on each match. A change to the selection belongs in all three.
void GuiWidget::openRoots(bool open, const orlet::OlQID& tag, const orlet::OlQID& label)
{
    for (std::int32_t i = 0; i < rootCount_; ++i) {
        WidgetNode* root = roots_[static_cast<std::size_t>(i)];
        if (matchesTag(root->getTag(), tag)) {
            if (open) {
                root->showReserved(label);
            } else {
                root->hideWithLabelOnly(label);
            }
        }
    }
}

void GuiWidget::switchRoots(bool open, const orlet::OlQID& tag, const orlet::OlQID& label)
{
    for (std::int32_t i = 0; i < rootCount_; ++i) {
        WidgetNode* root = roots_[static_cast<std::size_t>(i)];
        if (matchesTag(root->getTag(), tag)) {
            if (open) {
                root->showForWidget(label);
            } else {
                root->hideForWidget(label);
            }
        }
    }
}

void GuiWidget::collectRootLevel(std::vector<IGuiWidgetNode*>& out, const orlet::OlQID& tag)
{
    eachTopNode([&out, &tag](GuiNode& node) {
        if (matchesTag(node.getTag(), tag)) {
            out.push_back(node.asWidgetFace());
        }
    });
}

namespace {

// The kind is settled at compile time, so each instantiation compiles only the call that accepts
// its behaviour type. The Widget, Collision and Button branches use their cast untested and rely
// on collectBehaviourTargets delivering nodes of kind K.
template <GuiNodeKind K, class Behaviour>
void give(GuiNode& node, Behaviour* behaviour)
{
    if constexpr (K == GuiNodeKind::Node) {
        if (NodeTimeLine* timeLine = node.getTimeLine()) {
            timeLine->addListener(behaviour);
        }
    } else if constexpr (K == GuiNodeKind::Widget) {
        // A widget node has a single listener slot and keeps the first one. If A is added and then
        // B, A stays in place and B gets no calls from this node until A is removed and B is added
        // again.
        node.asWidgetNode()->setPageListener(behaviour);
    } else if constexpr (K == GuiNodeKind::Collision) {
        node.asCollisionNode()->addListener(behaviour);
    } else if constexpr (K == GuiNodeKind::Button) {
        node.asButtonComponent()->addListener(behaviour);
    } else if (ComponentNode* component = node.asComponentNode()) {
        // Every other behaviour kind is a component.
        component->addListener(behaviour);
    }
}

// Mirror of give: every branch must take the behaviour from the same place where give put it, or a
// listener would stay registered after removeBehavior.
template <GuiNodeKind K, class Behaviour>
void take(GuiNode& node, Behaviour* behaviour)
{
    if constexpr (K == GuiNodeKind::Node) {
        if (NodeTimeLine* timeLine = node.getTimeLine()) {
            timeLine->removeListener(behaviour);
        }
    } else if constexpr (K == GuiNodeKind::Widget) {
        node.asWidgetNode()->removePageListener(behaviour);
    } else if constexpr (K == GuiNodeKind::Collision) {
        node.asCollisionNode()->removeListener(behaviour);
    } else if constexpr (K == GuiNodeKind::Button) {
        node.asButtonComponent()->removeListener(behaviour);
    } else if (ComponentNode* component = node.asComponentNode()) {
        component->removeListener(behaviour);
    }
}

} // namespace

template <GuiNodeKind K>
void GuiWidget::collectBehaviourTargets(std::vector<GuiNode*>& out, const orlet::OlQID& tag)
{
    // Page listeners go to top nodes only, so a widget node deeper in a tree is not collected for
    // this kind. The other kinds are searched through whole trees.
    if constexpr (K == GuiNodeKind::Widget) {
        eachTopNode([&out, &tag](GuiNode& node) {
            if (matchesTag(node.getTag(), tag)) {
                out.push_back(&node);
            }
        });
    } else {
        eachSearchedTree([&out, &tag](GuiNode& tree) {
            tree.collectNodesByTag(K, tag, out);
            return false;
        });
    }
}

template <GuiNodeKind K>
void GuiWidget::addBehavior(typename GuiNodeKindBehaviour<K>::Type* behaviour, const orlet::OlQID& tag)
{
    // The targets are gathered completely before the first one is given its listener, and the
    // shared list is cleared first so that nodes of an earlier request are not registered by
    // mistake.
    std::vector<GuiNode*>& nodes = scratchList(K);
    nodes.clear();
    collectBehaviourTargets<K>(nodes, tag);
    for (GuiNode* node : nodes) {
        give<K>(*node, behaviour);
    }
}

template <GuiNodeKind K>
void GuiWidget::removeBehavior(typename GuiNodeKindBehaviour<K>::Type* behaviour, const orlet::OlQID& tag)
{
    // A local vector instead of the shared list: a behaviour can be removed while the shared list
    // of the same kind is being walked without clearing it.
    std::vector<GuiNode*> nodes;
    collectBehaviourTargets<K>(nodes, tag);
    for (GuiNode* node : nodes) {
        take<K>(*node, behaviour);
    }
}

// The last column of the kind table is pasted onto the macro name, so it must be a literal 0 or 1.
// A row with Button and 1 becomes TVN_GUI_INSTANTIATE_1(Button) and emits both templates for that
// kind; a 0 emits nothing.
#define TVN_GUI_INSTANTIATE_IF(Kind, Face, FaceCast, Behaviour) TVN_GUI_INSTANTIATE_##Behaviour(Kind)
#define TVN_GUI_INSTANTIATE_0(Kind)
#define TVN_GUI_INSTANTIATE_1(Kind)                                                                            \
    template void GuiWidget::addBehavior<GuiNodeKind::Kind>(GuiNodeKindBehaviour<GuiNodeKind::Kind>::Type*,    \
                                                            const orlet::OlQID&);                              \
    template void GuiWidget::removeBehavior<GuiNodeKind::Kind>(GuiNodeKindBehaviour<GuiNodeKind::Kind>::Type*, \
                                                               const orlet::OlQID&);
// The template bodies are visible only in this source file, so other files can link only against
// the kinds instantiated here.
TVN_GUI_NODE_KINDS(TVN_GUI_INSTANTIATE_IF)
#undef TVN_GUI_INSTANTIATE_1
#undef TVN_GUI_INSTANTIATE_0
#undef TVN_GUI_INSTANTIATE_IF

} // namespace tvn::gui
