#pragma once
// What turns a layer's layout elements into a widget's image assets,
// timeline and root nodes for GuiWidget::load. The menu loader is the
// reader; widgets reach it through their services so that they need nothing
// of the menus.
#include <cstdint>
#include <memory>

namespace tvn::gui {

class GuiNode;
class GuiWidget;
class GutElement;
class NodeTimeLine;
class WidgetNode;

class GuiWidgetLayoutReader {
public:
    // Every child of `element`, in order, becomes an image asset of the
    // widget; nothing for a null element.
    virtual void loadImageAssets(const GutElement* element, GuiWidget& widget, bool loadFlag) = 0;
    // A timeline read from `element` for `node` with `clock`; null for a
    // null element.
    virtual std::unique_ptr<NodeTimeLine> createTimeLine(const GutElement* element, GuiNode* node, NodeTimeLine* clock,
                                                         bool hashLongNames) = 0;
    // One widget node per child element, in order, each loaded from its
    // child and given its index as position; `count` is the child count.
    // A null element gives null and 0. The caller owns the nodes.
    virtual std::unique_ptr<WidgetNode*[]> createWidgetNodes(const GutElement* element, GuiWidget& widget,
                                                             std::int32_t& count) = 0;

protected:
    ~GuiWidgetLayoutReader() = default;
};

} // namespace tvn::gui
