#pragma once
// The property table of the node base: a handler for each of the 29 base
// layout properties, keyed by the CRC-32 of the property's name, so that a
// property element is dispatched by the key the layout file keeps for its
// name. A GuiManager builds one; every node it loads reads its base
// properties through it before the properties of its own type.
#include <cstdint>
#include <map>
#include <span>

namespace tvn::gui {

class GuiNode;
class GutElement;

class NodeData {
public:
    // True to read on, false to stop at the element (`Children`).
    using Handler = bool (*)(NodeData& data, GuiNode& node, const GutElement& element);
    struct Entry {
        const char* name;
        Handler handler;
    };

    // The 29 base properties.
    NodeData();
    // The given entries in order; a name whose key is already taken logs an
    // error and the later handler replaces the earlier one.
    explicit NodeData(std::span<const Entry> entries);
    NodeData(const NodeData&) = delete;
    NodeData& operator=(const NodeData&) = delete;

    // From the first `Name` child of `element` on, every following sibling
    // through its handler (names without one are skipped). The element whose
    // handler answered false, or null when there is no `Name` child or the
    // siblings ran out first.
    const GutElement* apply(const GutElement& element, GuiNode& node);

    std::size_t size() const { return handlers_.size(); }
    // The handler of the property element read last; null before any.
    Handler getCurrentHandler() const { return current_; }

private:
    // The handlers write the node's layout fields, which GuiNode opens to
    // this class only.
    static bool readName(NodeData& data, GuiNode& node, const GutElement& element);
    static bool readTag(NodeData& data, GuiNode& node, const GutElement& element);
    static bool readPosition(NodeData& data, GuiNode& node, const GutElement& element);
    static bool readSize(NodeData& data, GuiNode& node, const GutElement& element);
    static bool readScale(NodeData& data, GuiNode& node, const GutElement& element);
    static bool readRot(NodeData& data, GuiNode& node, const GutElement& element);
    static bool readCenter(NodeData& data, GuiNode& node, const GutElement& element);
    static bool readAnchor(NodeData& data, GuiNode& node, const GutElement& element);
    static bool readBound(NodeData& data, GuiNode& node, const GutElement& element);
    static bool readIsFit(NodeData& data, GuiNode& node, const GutElement& element);
    static bool readIsFitScale(NodeData& data, GuiNode& node, const GutElement& element);
    static bool readIsFitSize(NodeData& data, GuiNode& node, const GutElement& element);
    static bool readIsHighReso(NodeData& data, GuiNode& node, const GutElement& element);
    static bool readResolutionLevel(NodeData& data, GuiNode& node, const GutElement& element);
    static bool readChildMask(NodeData& data, GuiNode& node, const GutElement& element);
    static bool readIsShadow(NodeData& data, GuiNode& node, const GutElement& element);
    static bool readIsVisible(NodeData& data, GuiNode& node, const GutElement& element);
    static bool readAlpha(NodeData& data, GuiNode& node, const GutElement& element);
    static bool readAddColor(NodeData& data, GuiNode& node, const GutElement& element);
    static bool readMulColor(NodeData& data, GuiNode& node, const GutElement& element);
    static bool stopAtChildren(NodeData& data, GuiNode& node, const GutElement& element);
    static bool readBlendMode(NodeData& data, GuiNode& node, const GutElement& element);
    static bool ignoreProperty(NodeData& data, GuiNode& node, const GutElement& element);
    static bool readIsCursorAnchorDisable(NodeData& data, GuiNode& node, const GutElement& element);
    static bool readColorDefine(NodeData& data, GuiNode& node, const GutElement& element);
    static bool readIsParentAnchor(NodeData& data, GuiNode& node, const GutElement& element);
    static bool readIsVisiblePreview(NodeData& data, GuiNode& node, const GutElement& element);

    static const Entry kBaseProperties[29];

    std::map<std::uint32_t, Handler> handlers_;
    Handler current_ = nullptr;
};

} // namespace tvn::gui
