#pragma once
// What the drawing nodes (image, pad image, nine-grid, numerical) share:
// the matrix and colour set-up around a draw, the blend mode around it, the
// clip and sub-pixel switches, and finding, swapping and checking the image
// assets of the owning widget.
#include <cstdint>

#include "orlet/OlDwMatrix44.h"
#include "orlet/OlQID.h"
#include "../draw/GuiDrawTypes.h"
#include "tvn/gui/Matrix4.h"

namespace tvn::gui {

class GuiNode;
class GutElement;
class ImageAsset;
class ImageAssetUse;

namespace drawing {

using Matrix44 = orlet::dw::Matrix44;

// The draw matrix M: the node's second matrix while the manager draws into
// an off-screen target (null, nothing drawn, when the node has none), else
// its world matrix.
const Matrix44* drawMatrix(const GuiNode& node);
// M with the widget's shadow matrix applied after it; false when nothing is
// drawn (as drawMatrix).
bool shadowDrawMatrix(const GuiNode& node, Matrix4& out);
Matrix4 toMatrix4(const Matrix44& matrix);

// Hands `colorMatrix` to the manager's draw colour matrix: with `alphaOne`
// the alpha-to-alpha factor becomes 1; with `saturation` (null: off) the
// manager's saturation matrix for that value is the right factor.
void applyDrawColorMatrix(const GuiNode& node, const Matrix44& colorMatrix, bool alphaOne, const float* saturation);
// The widget's shadow colour matrix times `colorMatrix`, set on the draw
// queue directly (no manager colour mode, no saturation).
void applyShadowColorMatrix(const GuiNode& node, const Matrix44& colorMatrix);

// The blend mode around one draw: `blendOff` selects queue mode 0, else the
// node's own mode goes through applyBlendMode. The destructor restores mode
// 5 when either changed it, so the debug area belongs inside the scope.
class ScopedNodeBlend {
public:
    ScopedNodeBlend(const GuiNode& node, bool blendOff);
    ~ScopedNodeBlend();
    ScopedNodeBlend(const ScopedNodeBlend&) = delete;
    ScopedNodeBlend& operator=(const ScopedNodeBlend&) = delete;

private:
    bool restore_ = false;
};

// The node's clip rectangle as a scissor (all zero: none).
GuiScissor clipScissor(const GuiNode& node);
// The draw section's sub-pixel flag: corners stay floats when on.
bool isSubPixel(const GuiNode& node);

// The first own property of a node type: the sibling named `name` after the
// base properties' stop element, or the element's first child of that name
// when the base properties ran to the end. Null reads none of them.
const GutElement* findOwnProperties(const GutElement& element, const GutElement* baseStop, const char* name);

// The owning widget's asset labelled `label`; null for an empty label or
// without widget. A missing asset marks the widget's unresolved-asset flag
// when `markMissing`.
ImageAsset* findAsset(const GuiNode& node, const orlet::OlQID& label, bool markMissing);
// Switches the node's hold `use` to the asset labelled `label`: the same
// asset is only made sure to be loaded; another is looked up and loaded, and
// then the old one is unloaded unless another node still holds it. The new
// asset may be null.
void changeAsset(const GuiNode& node, ImageAssetUse& use, const orlet::OlQID& label);
// Whether a chip index may be stored: any index without an asset; with one,
// only 0 to chip count - 1. A refused index other than 0 logs
// "未解決のチップインデックス : %s %s:%d".
bool acceptChipIndex(const GuiNode& node, const ImageAsset* asset, std::int32_t index);

} // namespace drawing
} // namespace tvn::gui
