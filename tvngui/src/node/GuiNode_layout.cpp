// Reading a node's base properties from its layout element.
#include "tvn/gui/GuiNode.h"

#include "tvn/gui/GuiWidget.h"

namespace tvn::gui {

void GuiNode::loadLayout(const GutElement& element)
{
    if (owner_ == nullptr) {
        return;
    }
    if (const GutElement* name = element.findChild(gutKey("Name"))) {
        name_ = owner_->readQID(*name);
    }
    if (const GutElement* tag = element.findChild(gutKey("Tag"))) {
        tag_ = owner_->readQID(*tag);
    }
    if (const GutElement* position = element.findChild(gutKey("Position"))) {
        const Vector4 point = position->getPoint();
        position_ = {point[0], point[1]};
    }
    if (const GutElement* size = element.findChild(gutKey("Size"))) {
        const Vector4 wh = size->getIntSize();
        size_ = {wh[0], wh[1]};
        layoutSize_ = size_;
    }
    if (const GutElement* center = element.findChild(gutKey("Center"))) {
        const GutIntPair xy = center->getIntPair();
        center_ = {static_cast<std::int16_t>(xy[0]), static_cast<std::int16_t>(xy[1])};
    }
    if (const GutElement* timeLine = element.findChild(gutKey("TimeLine"))) {
        timeLine_ = std::make_unique<NodeTimeLine>();
        timeLine_->load(this, timeLine, timeLine_.get(), owner_->isHashLongNames());
        // Links each label to its end so that ranges can be played.
        timeLine_->prepare();
    }
}

} // namespace tvn::gui
