#pragma once
// A button: a component whose hit area is a child named "tvn_btnhit" and
// which carries an action parameter for the game.
//
// Stand-in: the component layer plugs in here. The button makes its hit area and
// holds its action parameter; pressing, sounds and its animations come with
// the component layer.
#include "orlet/OlQID.h"
#include "tvn/gui/ComponentNode.h"
#include "tvn/gui/GuiNodeFaces.h"

namespace tvn::gui {

class ButtonComponentNode : public ComponentNode, public IGuiButtonComponent {
public:
    ButtonComponentNode(GuiWidget* owner, GuiNode* parent) : ComponentNode(owner, parent) {}

    std::int32_t getKind() const override { return kKindNumberButton; }
    IGuiButtonComponent* asButtonFace() override { return this; }
    ButtonComponentNode* asButtonComponent() override { return this; }
    GuiNode* clone(GuiNode* parent) const override
    {
        auto* copy = new ButtonComponentNode(getOwner(), parent);
        copy->copyFrom(*this);
        return copy;
    }

    // Makes the hit area over the button's size, once; later calls return
    // the existing one.
    CollisionNode* createHitNode(bool passThrough);

    // A press by pad: clicks the hit area with the pad-press mark set, so
    // the button can tell a pad press from a touch while it runs.
    void pressByPad();
    bool isPadPress() const { return padPress_; }

    // The "ActionParam" the game reads when the button is pressed.
    const orlet::OlQID& getActionParam() const { return actionParam_; }
    void setActionParam(const orlet::OlQID& param) { actionParam_ = param; }

private:
    orlet::OlQID actionParam_;
    bool padPress_ = false;
};

} // namespace tvn::gui
