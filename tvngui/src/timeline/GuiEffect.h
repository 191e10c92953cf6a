#pragma once
// An effect that timeline message keys start and stop on a node. Effects are
// shared between keys and their timeline through std::shared_ptr, whose count
// is atomic. GuiEffectLoader hands them out.
namespace tvn::gui {

class IGuiNode;

// Where an effect is shown: the node's scale, and the offset of the node's
// screen centre from the screen's centre in effect units
// ((SW / 2 − cx) / (90 s), (SH / 2 − cy) / (90 s)).
struct GuiEffectPlacement {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
};

class GuiEffect {
public:
    virtual ~GuiEffect() = default;

    virtual void bindNode(IGuiNode* node) = 0;
    virtual void start(const GuiEffectPlacement& placement) = 0;
    virtual void stop(const GuiEffectPlacement& placement) = 0;
    // Moves a running effect along with its node.
    virtual void place(const GuiEffectPlacement& placement) = 0;
    virtual bool isRunning() const = 0;
};

} // namespace tvn::gui
