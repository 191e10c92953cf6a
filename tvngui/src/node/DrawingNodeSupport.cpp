/*
 * Gives drawing nodes their matrices, colours, blend mode and assets. Matrices and colours start
 * from the node, take in the owning widget's shadow values where asked, and go to the manager or
 * straight to the draw queue. Asset helpers look labels up in the owning widget and switch a
 * node's hold on them. A missing widget or manager is handled in each helper, mostly by leaving
 * its part out.
 */
#include "DrawingNodeSupport.h"

#include "../draw/GuiDrawTarget.h"
#include "orlet/OlLogger.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiWidget.h"
#include "../gut/GutDocument.h"
#include "tvn/gui/ImageAsset.h"
#include "../texture/ImageAssetUse.h"

namespace tvn::gui::drawing {
namespace {

constexpr int kQueueBlendOff = 0;
constexpr int kQueueBlendNormal = 5;

Matrix44 toMatrix44(const Matrix4& matrix)
{
    Matrix44 out;
    out.m = matrix.m;
    return out;
}

} // namespace

Matrix4 toMatrix4(const Matrix44& matrix)
{
    return Matrix4{matrix.m};
}

// The pointer refers to a matrix obtained from the node, not to a copy, so do not keep it beyond
// the draw.
const Matrix44* drawMatrix(const GuiNode& node)
{
    const GuiServices* manager = node.getGuiManager();
    if (manager != nullptr && manager->isOffscreenTargetOn()) {
        return node.getSecondMatrix();
    }
    return &node.getWorldMatrix();
}

bool shadowDrawMatrix(const GuiNode& node, Matrix4& out)
{
    const Matrix44* matrix = drawMatrix(node);
    if (matrix == nullptr) {
        return false;
    }
    // Starts as a copy so that a node without an owning widget still gets its unshadowed matrix.
    // When false is returned above, `out` has not been written.
    Matrix44 shadowed = *matrix;
    if (const GuiWidget* owner = node.getOwner()) {
        Matrix44::multiply(shadowed, owner->getTransform().getShadowOffsetMatrix(), *matrix);
    }
    out = toMatrix4(shadowed);
    return true;
}

void applyDrawColorMatrix(const GuiNode& node, const Matrix44& colorMatrix, bool alphaOne, const float* saturation)
{
    GuiServices* manager = node.getGuiManager();
    Matrix44 color = colorMatrix;
    // Done before the saturation product, so that product already sees the replaced alpha factor.
    if (alphaOne) {
        color.at(3, 3) = 1.0f;
    }
    // Saturation needs the manager's matrix, so it is skipped without a manager. The product is
    // written back into its own left operand, which relies on multiply allowing that.
    if (saturation != nullptr && manager != nullptr) {
        // The node's colours act on the desaturated colour.
        Matrix44::multiply(color, color, toMatrix44(*manager->setSaturationMatrix(*saturation)));
    }
    if (manager != nullptr) {
        manager->setDrawColorMatrix(toMatrix4(color));
    } else {
        detail::drawQueue().setColorMatrix(color);
    }
}

// Writes to the queue even when a manager exists, unlike applyDrawColorMatrix. Without an owning
// widget the colour matrix is used as given.
void applyShadowColorMatrix(const GuiNode& node, const Matrix44& colorMatrix)
{
    Matrix44 color = colorMatrix;
    if (const GuiWidget* owner = node.getOwner()) {
        Matrix44::multiply(color, owner->getTransform().getShadowColorMatrix(), colorMatrix);
    }
    detail::drawQueue().setColorMatrix(color);
}

ScopedNodeBlend::ScopedNodeBlend(const GuiNode& node, bool blendOff)
{
    // blendOff wins over the node's own mode. A node mode of 0 leaves the queue as it is and needs
    // no restore; it is not the queue's mode 0.
    if (blendOff) {
        detail::drawQueue().setBlendMode(kQueueBlendOff);
        restore_ = true;
    } else if (node.getBlendMode() != 0) {
        node.applyBlendMode();
        restore_ = true;
    }
}

ScopedNodeBlend::~ScopedNodeBlend()
{
    // Sets the fixed mode 5 and not the mode found on entry, so an inner scope that changed the
    // mode would also end the outer scope's mode.
    if (restore_) {
        detail::drawQueue().setBlendMode(kQueueBlendNormal);
    }
}

GuiScissor clipScissor(const GuiNode& node)
{
    const GuiNode::IntRect& clip = node.getClipRect();
    return {clip[0], clip[1], clip[2], clip[3]};
}

bool isSubPixel(const GuiNode& node)
{
    const GuiWidget* owner = node.getOwner();
    return owner != nullptr && owner->isSmooth();
}

const GutElement* findOwnProperties(const GutElement& element, const GutElement* baseStop, const char* name)
{
    const std::uint32_t key = gutKey(name);
    return baseStop != nullptr ? baseStop->findNextSibling(key) : element.findChild(key);
}

ImageAsset* findAsset(const GuiNode& node, const orlet::OlQID& label, bool markMissing)
{
    GuiWidget* owner = node.getOwner();
    // An empty label returns before the lookup, so it never marks the widget as having unresolved
    // assets.
    if (owner == nullptr || isZeroId(label)) {
        return nullptr;
    }
    ImageAsset* asset = owner->findImageAsset(label);
    if (asset == nullptr && markMissing) {
        owner->markUnresolvedAssets();
    }
    return asset;
}

void changeAsset(const GuiNode& node, ImageAssetUse& use, const orlet::OlQID& label)
{
    // An unchanged label skips the widget lookup and keeps the current hold.
    if (ImageAsset* current = use.get(); current != nullptr && current->getLabel() == label) {
        current->ensureLoaded();
        return;
    }
    ImageAsset* next = findAsset(node, label, false);
    if (next != nullptr) {
        next->ensureLoaded();
    }
    // The old texture goes only after the new one is requested, so a shared
    // texture is not dropped and loaded again, and only when no other node
    // still draws from it.
    use.switchTo(next);
}

bool acceptChipIndex(const GuiNode& node, const ImageAsset* asset, std::int32_t index)
{
    // With 4 chips, 0 to 3 pass and 4 is refused and logged. With no chips even 0 is refused, but
    // silently.
    if (asset == nullptr || (index >= 0 && index < asset->getChipCount())) {
        return true;
    }
    if (index != 0) {
        orlet::OlLogger::error("未解決のチップインデックス : %s %s:%d", node.getName().c_str(),
                               asset->getLabel().c_str(), index);
    }
    return false;
}

} // namespace tvn::gui::drawing
