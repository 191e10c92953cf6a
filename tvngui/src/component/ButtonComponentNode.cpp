#include "tvn/gui/ButtonComponentNode.h"

#include "tvn/gui/GuiWidget.h"

namespace tvn::gui {

CollisionNode* ButtonComponentNode::createHitNode(bool passThrough)
{
    if (getCollisionNode() != nullptr) {
        return getCollisionNode();
    }
    const Pair& size = getSize();
    CollisionNode* hit = getOwner()->createCollisionNode(this, 0.0f, 0.0f, size[0], size[1]);
    hit->setName(getOwner()->getLabel(GuiLabel::ButtonHit));
    hit->setPassThrough(passThrough);
    hit->setComponent(this);
    appendChild(hit, false);
    setCollisionNode(hit);
    return hit;
}

void ButtonComponentNode::pressByPad()
{
    CollisionNode* hit = getCollisionNode();
    if (hit == nullptr) {
        return;
    }
    padPress_ = true;
    hit->click();
    padPress_ = false;
}

} // namespace tvn::gui
