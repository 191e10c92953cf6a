#pragma once
// A dialog component: the frame behind message boxes. Nine parts (four
// corners, four edges, a middle) sit around a text node, with a back node
// behind them; when the text changes the dialog sizes itself to the text
// (rates, minimums, the screen as the limit), keeps its chosen centre point
// in place, keeps itself on the screen and lays the nine parts out again.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "ComponentNode.h"
#include "tvn/gui/GuiNodeFaces.h"

namespace tvn::gui {

class TextNode;

class DialogComponentNode : public ComponentNode, public IGuiDialogComponent {
public:
    // The named parts, in the order of their layout keys.
    enum class Part : std::size_t {
        Back,
        Text,
        UpLeft,
        Up,
        UpRight,
        Left,
        Middle,
        Right,
        DownLeft,
        Down,
        DownRight,
    };
    static constexpr std::size_t kPartCount = static_cast<std::size_t>(Part::DownRight) + 1;

    DialogComponentNode(GuiWidget* owner, GuiNode* parent) : ComponentNode(owner, parent) {}

    std::int32_t getKind() const override { return kKindNumberDialog; }
    IGuiDialogComponent* asDialogFace() override { return this; }
    DialogComponentNode* asDialogComponent() override { return this; }

    // The component's properties, the named parts (direct children by
    // Name), the rates, minimums and the animate flag; the base position is
    // where loading left the node. In preview mode the dialog lays itself
    // out at once.
    const GutElement* loadLayout(const GutElement& element) override;

    // Gives the text to the text node and lays the dialog out again; nothing
    // without a text node.
    void setText(const std::string& text);
    // Sizes the dialog to its text and lays out its parts; nothing unless
    // the text node and the four edges exist, or when the layout size is 0.
    void relayout();

    // With the animate flag on, the last layout's move from the base
    // position, truncated; otherwise x and y are left as they are.
    void getPositionChange(std::int32_t& x, std::int32_t& y) const;
    // The same move as floats, (0, 0) unless the animate flag is on; transform
    // keys add it to the positions they set.
    const Pair& getPositionChangePair() const { return positionChange_; }
    Pair getKeyPositionOffset() const override { return positionChange_; }

    GuiNode* clone(GuiNode* parent) const override;
    // The parts become this dialog's children at the source's parts' places.
    void copyFrom(const GuiNode& source) override;

    GuiNode* getPart(Part part) const { return parts_[static_cast<std::size_t>(part)]; }

private:
    GuiNode*& part(Part which) { return parts_[static_cast<std::size_t>(which)]; }
    TextNode* textNode() const;
    bool isPart(const GuiNode* node) const;
    // Steps 10 to 13: the back node, the text node, the middle, corners and edges.
    void layoutParts(float width, float height, float oldWidth, float oldHeight);
    // Every child that is not a part, and its subtree, from its layout
    // values scaled by (sx, sy).
    void scaleOtherChildren(float sx, float sy);
    void scaleSubtree(GuiNode& node, float sx, float sy);

    // A node's position and size as the first layout that saw it found
    // them, so that scaling starts from there every time.
    struct Placement {
        Pair position;
        Pair size;
    };

    std::array<GuiNode*, kPartCount> parts_{};
    float textWidthRate_ = 1.0f;
    float textHeightRate_ = 1.0f;
    std::int32_t minWidth_ = 0;
    std::int32_t minHeight_ = 0;
    Pair basePosition_{0.0f, 0.0f};
    Pair baseCenter_{0.0f, 0.0f};
    Pair positionChange_{0.0f, 0.0f};
    bool animatePositionChange_ = false;
    std::unordered_map<const GuiNode*, Placement> layoutPlacements_;
};

} // namespace tvn::gui
