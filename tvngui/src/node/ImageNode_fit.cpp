// ImageNode: keeping the image's aspect inside the node (recomputed only
// when the node changed) and fitting a custom-drawn node to the host's image.
#include "ImageNode.h"

#include "orlet/OlLogger.h"
#include "orlet/OlTexture.h"
#include "tvn/gui/GuiImageUtil.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/ImageAsset.h"

namespace tvn::gui {
namespace {

constexpr std::int32_t kAspectLogLevel = 2;

bool isFullScreenDesign(const std::array<float, 2>& design)
{
    // Exact float comparison: only these two design sizes, landscape or portrait, count.
    return (design[0] == 1280.0f && design[1] == 960.0f) || (design[0] == 960.0f && design[1] == 1280.0f);
}

bool coversScreen(const IGuiNode::Pair& size)
{
    return (size[0] >= 1280.0f && size[1] >= 720.0f) || (size[0] >= 720.0f && size[1] >= 1280.0f);
}

bool sameRect(const GuiRectF& a, const GuiRectF& b)
{
    // Exact equality is meant: any difference, however small, keeps a fitted rectangle.
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

// The nearest widget node above (or at) the node, else the topmost node.
const char* widgetNameOf(const GuiNode& node)
{
    const GuiNode* top = &node;
    // top trails one step behind at, so when the climb runs out of parents it holds the root
    // rather than null.
    for (const GuiNode* at = &node; at != nullptr; at = at->getParent()) {
        if (at->getKind() == kKindNumberWidget) {
            return at->getName().c_str();
        }
        top = at;
    }
    return top->getName().c_str();
}

bool logsAspect(const GuiNode& node)
{
    const GuiServices* manager = node.getGuiManager();
    return manager != nullptr && manager->getGuiLogLevel() >= kAspectLogLevel;
}

} // namespace

void ImageNode::onUpdate(float /*dt*/)
{
    // dirty_ lets a refit happen though the transform did not change, as when the asset was not
    // ready last time.
    if (!isTransformDirty() && !dirty_) {
        return;
    }
    // Cleared before fitAspect, which may set it again to ask for another try; clearing it
    // afterwards would lose that request.
    dirty_ = false;
    if (imageAspect_ && !radial_) {
        fitAspect();
    }
}

bool ImageNode::keepsAspectOnFullScreen()
{
    const GuiWidget* owner = getOwner();
    // A 1280x720 node in a 1280x960 design passes all three tests and is stretched; an 800x600
    // node in the same design keeps its aspect.
    if (owner == nullptr || !isFullScreenDesign(owner->getTransform().getDesignSize()) || !coversScreen(getSize())) {
        return true;
    }
    // A full-screen picture of a 4:3 design is stretched over the screen.
    imageAspect_ = false;
    // Without a fitted rectangle onDraw falls back to the full node size, and with imageAspect_
    // now off later updates do not fit it again.
    fitted_.reset();
    if (logsAspect(*this)) {
        orlet::OlLogger::debug("[tvngui] 画面一面引き伸ばす [%s(%s) : %s] - widget: %s", getName().c_str(),
                               getTag().c_str(), asset_->getLabel().c_str(), widgetNameOf(*this));
    }
    return false;
}

void ImageNode::fitAspect()
{
    // asset_ is tested first because keepsAspectOnFullScreen reads the asset's label when it logs.
    if (asset_ != nullptr && !keepsAspectOnFullScreen()) {
        return;
    }
    const GuiRectF target{0.0f, 0.0f, getSize()[0], getSize()[1]};
    const GuiRectF source = uv_ != nullptr ? GuiRectF{(*uv_)[0], (*uv_)[1], (*uv_)[2], (*uv_)[3]} : GuiRectF{};
    GuiRectF result = target;
    bool withAsset = false;
    // A run-time texture gives its own pixel size. A bare GL id has no size at hand here, so the
    // source region stands in for the image.
    if (textureId_ != -1 || texture_.get() != nullptr) {
        const GuiRectF image = texture_.get() != nullptr
                                   ? GuiRectF{0.0f, 0.0f, static_cast<float>(texture_->getWidth()),
                                              static_cast<float>(texture_->getHeight())}
                                   : source;
        result = GuiImageUtil::fitRectKeepAspect(image, target);
    } else if (asset_ != nullptr) {
        if (!asset_->fitInto(result, source, target, chipIndex_)) {
            // Not loaded yet: try again on the next update.
            dirty_ = true;
            return;
        }
        withAsset = true;
    }
    // The image already fills the node, or there is no image and result was never changed.
    // Dropping fitted_ also spares onDraw the extra clipping.
    if (sameRect(result, target)) {
        fitted_.reset();
        return;
    }
    if (fitted_ == nullptr) {
        fitted_ = std::make_unique<Rect4>();
    }
    *fitted_ = {result.x0, result.y0, result.x1, result.y1};
    logFitted(withAsset);
}

void ImageNode::logFitted(bool withAsset) const
{
    if (!logsAspect(*this)) {
        return;
    }
    // withAsset is true only on the path that used asset_, so the label is not read through a null
    // pointer for texture-only nodes.
    if (withAsset) {
        orlet::OlLogger::debug("[tvngui] 画像ノード：描画比率保持描画 [%s(%s) : %s] - widget:%s", getName().c_str(),
                               getTag().c_str(), asset_->getLabel().c_str(), widgetNameOf(*this));
    } else {
        orlet::OlLogger::debug("[tvngui] 画像ノード：描画比率保持描画 [%s(%s)] - widget:%s", getName().c_str(),
                               getTag().c_str(), widgetNameOf(*this));
    }
}

void ImageNode::onPreUpdate(float /*dt*/)
{
    if (!customDraw_) {
        return;
    }
    // Capture happens once, but is tried on each pre-update until no relayout is pending. The fit
    // then runs every time, so a new image size from the host is picked up.
    if (!captured_) {
        captureLayoutRect();
    }
    if (captured_) {
        fitToImageSize();
    }
}

void ImageNode::captureLayoutRect()
{
    if (isRelayoutPending()) {
        return;
    }
    // The colour matrix is not used while the host draws the node, so the
    // layout rectangle is kept in its first four floats.
    const Pair position = getPosition();
    const Pair size = getSize();
    setFit(false);
    colorMatrix_.m[0] = position[0];
    colorMatrix_.m[1] = position[1];
    colorMatrix_.m[2] = size[0];
    colorMatrix_.m[3] = size[1];
    captured_ = true;
}

void ImageNode::fitToImageSize()
{
    const GuiServices* manager = getGuiManager();
    if (manager == nullptr || !manager->getImageSizeCallback()) {
        return;
    }
    // Zero until the callback fills them, so a host that leaves them alone is caught by the size
    // check below.
    std::int32_t width = 0;
    std::int32_t height = 0;
    manager->getImageSizeCallback()(width, height);
    // Only landscape images with a size are fitted.
    if (width <= 0 || height <= 0 || width < height) {
        return;
    }
    const float imageW = static_cast<float>(width);
    const float imageH = static_cast<float>(height);
    // The captured size is used, not getSize(), because setSize below overwrites the latter and
    // each pass would then fit into the previous result.
    const float w0 = colorMatrix_.m[2];
    const float h0 = colorMatrix_.m[3];
    float newW = w0;
    float newH = w0 * imageH / imageW;
    // The width is kept unless the box is wider in shape than the image. For a 1920x1080 image, an
    // 800x600 box gives 800x450, while a 1000x400 box (2.5 against 1.78) gives about 711x400.
    if (w0 / h0 > imageW / imageH) {
        newW = h0 * imageW / imageH;
        newH = h0;
    }
    // Half the spare space goes on each side: 800x450 in 800x600 is placed at (0, 75).
    setPosition((w0 - newW) * 0.5f, (h0 - newH) * 0.5f);
    setSize(newW, newH);
}

} // namespace tvn::gui
