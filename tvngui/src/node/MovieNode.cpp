// The movie node: its layout, its flipbook and the frame it draws.
#include "MovieNode.h"

#include <new>

#include "DrawingNodeSupport.h"
#include "../draw/GuiDraw.h"
#include "../flipbook/GuiFlipbookLoader.h"
#include "tvn/gui/GuiServices.h"
#include "MovieNodeData.h"

namespace tvn::gui {

MovieNode::MovieNode(GuiWidget* owner, GuiNode* parent) : GuiNode(owner, parent) {}

const GutElement* MovieNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = GuiNode::loadLayout(element);
    const GuiServices* manager = getGuiManager();
    const MovieNodeData* data = manager != nullptr ? manager->getMovieNodeData() : nullptr;
    if (data != nullptr) {
        data->apply(drawing::findOwnProperties(element, stop, "URL"), *this);
    }
    return stop;
}

GuiNode* MovieNode::clone(GuiNode* parent) const
{
    auto* copy = new (std::nothrow) MovieNode(getOwner(), parent);
    if (copy != nullptr) {
        copy->copyFrom(*this);
    }
    return copy;
}

void MovieNode::setMovie(const char* name)
{
    url_ = name != nullptr ? name : "";
    time_ = 0.0f;
    GuiServices* manager = getGuiManager();
    GuiFlipbookLoader* loader = manager != nullptr ? manager->getFlipbookLoader() : nullptr;
    flipbook_ = loader != nullptr ? loader->loadFlipbook(url_.c_str(), true) : orlet::dw::OlRefPtr<GuiFlipbook>();
}

std::int32_t MovieNode::getCurrentFrameIndex() const
{
    if (!flipbook_) {
        return -1;
    }
    // Whole milliseconds, truncated.
    return flipbook_->frameIndexAt(static_cast<std::int64_t>(time_ * 1000.0f));
}

void MovieNode::onDraw()
{
    const Matrix44* matrix = drawing::drawMatrix(*this);
    if (matrix == nullptr) {
        return;
    }
    const drawing::ScopedNodeBlend blend(*this, false);
    const std::int32_t frame = getCurrentFrameIndex();
    if (frame >= 0) {
        // The node's size in frame pixels onto the node's rectangle: a node
        // larger than the frame samples past its edge, a smaller one shows
        // its top-left part. The frame takes the colour matrix in effect.
        const GuiRectF area{0.0f, 0.0f, getSize()[0], getSize()[1]};
        GuiDraw::drawTextureRegion(flipbook_->getFrames()[static_cast<std::size_t>(frame)].texture.get(), area, area,
                                   drawing::toMatrix4(*matrix), drawing::clipScissor(*this), false, false);
    }
    drawDebugArea();
}

} // namespace tvn::gui
