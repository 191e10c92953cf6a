// The base property table: construction, the reading loop and the handlers
// of the 29 base layout properties.
#include "NodeData.h"

#include <algorithm>
#include <cstring>

#include "orlet/OlCrc32.h"
#include "orlet/OlLogger.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiNode.h"
#include "../gut/GutDocument.h"

namespace tvn::gui {
namespace {

// The anchor bits a text of words gives. Only a word's first letter is
// tested; the scan then passes the length of the word that letter stands
// for ("Top", "Bottom", "Left", "Right"), never beyond the text's end.
std::uint8_t anchorBitsOfWords(const char* text)
{
    struct Word {
        char letter;
        std::uint8_t bit;
        std::size_t length;
    };
    // The bits are distinct powers of two, so words combine: "Top Left" gives 1 | 4 = 5. Spaces
    // are optional because the scan jumps by word length: in "BottomRight" the 'B' moves it 6 on,
    // straight to the 'R', which gives 2 | 8 = 10.
    static constexpr Word kWords[] = {{'T', 1, 3}, {'B', 2, 6}, {'L', 4, 4}, {'R', 8, 5}};
    const std::size_t end = std::strlen(text);
    std::uint8_t bits = 0;
    std::size_t at = 0;
    while (at < end) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        const Word* word =
            std::find_if(std::begin(kWords), std::end(kWords), [c = text[at]](const Word& w) { return w.letter == c; });
        // "None", or any other character, ends the scan.
        if (word == std::end(kWords)) {
            // Bits gathered so far are kept: "Top,Left" stops at the comma with 1.
            break;
        }
        bits |= word->bit;
        at += std::min(word->length, end - at);
    }
    return bits;
}

} // namespace

// Dispatch goes by key, so the order of rows matters only if two names share one. The count is
// repeated in the header and must follow a change here: with fewer rows than 29, the rest would
// hold null names, which the constructor passes to strlen.
const NodeData::Entry NodeData::kBaseProperties[29] = {
    {"Name", readName},
    {"Tag", readTag},
    {"Position", readPosition},
    {"Size", readSize},
    {"Scale", readScale},
    {"Rot", readRot},
    {"Center", readCenter},
    {"Anchor", readAnchor},
    {"Bound", readBound},
    {"IsFit", readIsFit},
    {"IsFitScale", readIsFitScale},
    {"IsFitSize", readIsFitSize},
    {"IsHighReso", readIsHighReso},
    {"ResolutionLevel", readResolutionLevel},
    {"ChildMask", readChildMask},
    {"IsShadow", readIsShadow},
    {"IsVisible", readIsVisible},
    {"Alpha", readAlpha},
    {"AddColor", readAddColor},
    {"MulColor", readMulColor},
    {"Children", stopAtChildren},
    {"BlendMode", readBlendMode},
    {"BindCategory", ignoreProperty},
    {"BindLabel", ignoreProperty},
    {"IsHitInput", ignoreProperty},
    {"IsCursorAnchorDisable", readIsCursorAnchorDisable},
    {"ColorDefine", readColorDefine},
    {"IsParentAnchor", readIsParentAnchor},
    {"IsVisiblePreview", readIsVisiblePreview},
};

NodeData::NodeData() : NodeData(kBaseProperties) {}

NodeData::NodeData(std::span<const Entry> entries)
{
    for (const Entry& entry : entries) {
        // The terminator is left out of the hash. The key has to equal what getNameKey gives for
        // the same name, or apply would skip the property without a message.
        const std::uint32_t key = orlet::calcCrc32(entry.name, static_cast<std::int32_t>(std::strlen(entry.name)));
        if (handlers_.contains(key)) {
            orlet::OlLogger::error("NodeData key already exits [%s]", entry.name);
        }
        handlers_[key] = entry.handler;
    }
}

// Siblings are handled in document order, so where two properties write the same field the later
// one wins. An element with no `Name` child gets none of its base properties, and null comes back
// just as it does after a full pass.
const GutElement* NodeData::apply(const GutElement& element, GuiNode& node)
{
    // Computed on the first call and shared by all tables after that.
    static const std::uint32_t kNameKey = gutKey("Name");
    for (const GutElement* property = element.findChild(kNameKey); property != nullptr;
         property = property->getNextSibling()) {
        const auto found = handlers_.find(property->getNameKey());
        if (found == handlers_.end()) {
            continue;
        }
        // Set before the call, so getCurrentHandler already names this handler while it runs, and
        // still names it when it ends the pass. A skipped name leaves the previous handler in
        // place.
        current_ = found->second;
        if (!current_(*this, node, *property)) {
            return property;
        }
    }
    return nullptr;
}

bool NodeData::readName(NodeData&, GuiNode& node, const GutElement& element)
{
    node.name_ = element.getQID(node.isHashLongNames(), orlet::OlQID());
    return true;
}

bool NodeData::readTag(NodeData&, GuiNode& node, const GutElement& element)
{
    node.tag_ = element.getQID(node.isHashLongNames(), orlet::OlQID());
    return true;
}

bool NodeData::readPosition(NodeData&, GuiNode& node, const GutElement& element)
{
    const Vector4 point = element.getPoint();
    node.position_ = {point[0], point[1]};
    return true;
}

bool NodeData::readSize(NodeData&, GuiNode& node, const GutElement& element)
{
    const Vector4 size = element.getIntSize();
    node.size_ = {size[0], size[1]};
    // The layout's own size is kept beside the current one; both start out equal.
    node.layoutSize_ = node.size_;
    return true;
}

bool NodeData::readScale(NodeData&, GuiNode& node, const GutElement& element)
{
    const Vector4 scale = element.getVector2();
    node.scale_ = {scale[0], scale[1]};
    return true;
}

bool NodeData::readRot(NodeData&, GuiNode& node, const GutElement& element)
{
    const Vector4 rotation = element.getVector2();
    node.rotation_ = {rotation[0], rotation[1]};
    return true;
}

bool NodeData::readCenter(NodeData&, GuiNode& node, const GutElement& element)
{
    const GutIntPair center = element.getIntPair();
    // Each coordinate is cut to 16 bits: 40000 would be stored as -25536.
    node.center_ = {static_cast<std::int16_t>(center[0]), static_cast<std::int16_t>(center[1])};
    return true;
}

bool NodeData::readAnchor(NodeData&, GuiNode& node, const GutElement& element)
{
    // Without text the node keeps its anchor. Text with no known word, such as "None", does change
    // it, to 0.
    if (const char* text = element.getText()) {
        node.anchor_ = anchorBitsOfWords(text);
    }
    return true;
}

bool NodeData::readBound(NodeData&, GuiNode& node, const GutElement& element)
{
    // The test below cuts each difference to 16 bits, so an extent above 32767 wraps to a negative
    // number and counts as no area too: from -20000 to 20000 is 40000, which becomes -25536, and
    // the whole rectangle is set to zeros.
    GutShortRect bound = element.getShortRect();
    // An area of no width or height, or a reversed one, is no area at all.
    if (static_cast<std::int16_t>(bound[2] - bound[0]) <= 0 || static_cast<std::int16_t>(bound[3] - bound[1]) <= 0) {
        bound = {0, 0, 0, 0};
    }
    node.bound_ = bound;
    return true;
}

bool NodeData::readIsFit(NodeData&, GuiNode& node, const GutElement& element)
{
    node.fit_ = element.getBool(false);
    return true;
}

bool NodeData::readIsFitScale(NodeData&, GuiNode& node, const GutElement& element)
{
    node.fitScale_ = element.getBool(false);
    return true;
}

bool NodeData::readIsFitSize(NodeData&, GuiNode& node, const GutElement& element)
{
    node.fitSize_ = element.getBool(false);
    return true;
}

bool NodeData::readIsHighReso(NodeData&, GuiNode& node, const GutElement& element)
{
    // Writes the same field as `ResolutionLevel`: true stands for level 2, false for 0. If a
    // layout has both properties, the one further down decides.
    node.resolutionLevel_ = element.getBool(false) ? 2 : 0;
    return true;
}

bool NodeData::readResolutionLevel(NodeData&, GuiNode& node, const GutElement& element)
{
    // The level is kept in 8 bits: 256 becomes 0 and -1 becomes 255.
    node.resolutionLevel_ = static_cast<std::uint8_t>(element.getInt(0));
    return true;
}

bool NodeData::readChildMask(NodeData&, GuiNode& node, const GutElement& element)
{
    node.childMask_ = element.getBool(false);
    return true;
}

bool NodeData::readIsShadow(NodeData&, GuiNode& node, const GutElement& element)
{
    // Shadow is the one flag here read with true as the argument of getBool; the other flags pass
    // false.
    node.shadow_ = element.getBool(true);
    return true;
}

bool NodeData::readIsVisible(NodeData&, GuiNode& node, const GutElement& element)
{
    node.visible_ = element.getBool(false);
    return true;
}

bool NodeData::readAlpha(NodeData&, GuiNode& node, const GutElement& element)
{
    node.alpha_ = element.getFloat(0.0f);
    return true;
}

bool NodeData::readAddColor(NodeData&, GuiNode& node, const GutElement& element)
{
    // A node without a colour block passes over the property, and the handler still answers true
    // so that the siblings after it are read.
    if (float* block = node.getColorBlock()) {
        const Vector4 rgb = element.getVector3();
        std::copy_n(rgb.begin(), 3, block);
    }
    return true;
}

bool NodeData::readMulColor(NodeData&, GuiNode& node, const GutElement& element)
{
    if (float* block = node.getColorBlock()) {
        const Vector4 rgb = element.getVector3();
        // The block holds the add colour in floats 0 to 2 and the multiply colour in 3 to 5, so it
        // needs room for six, and neither handler disturbs the other's half.
        std::copy_n(rgb.begin(), 3, block + 3);
    }
    return true;
}

// Answering false makes apply return the `Children` element itself. Base properties placed after
// it are not read in that pass.
bool NodeData::stopAtChildren(NodeData&, GuiNode&, const GutElement&)
{
    return false;
}

bool NodeData::readBlendMode(NodeData&, GuiNode& node, const GutElement& element)
{
    // The match is exact and case-sensitive. Any other text leaves the blend mode as it was
    // instead of resetting it.
    if (std::strcmp(element.getString(), "ADD") == 0) {
        node.setBlendMode(1);
    }
    return true;
}

// Accepts a known name without touching the node. Unlike a name missing from the table, it still
// becomes the current handler and its key counts as taken.
bool NodeData::ignoreProperty(NodeData&, GuiNode&, const GutElement&)
{
    return true;
}

bool NodeData::readIsCursorAnchorDisable(NodeData&, GuiNode& node, const GutElement& element)
{
    node.cursorAnchorDisabled_ = element.getBool(false);
    return true;
}

bool NodeData::readColorDefine(NodeData&, GuiNode& node, const GutElement& element)
{
    GuiServices* manager = node.getGuiManager();
    // Colour sets are looked up by name through the manager, so without one the property has no
    // effect.
    if (manager == nullptr) {
        return true;
    }
    // An unknown name changes neither the stored id nor the colours.
    if (const GuiColorSet* set = manager->findNamedEntry(element.getString())) {
        node.colorDefine_ = set->id;
        node.applyColorSet(*set);
    }
    return true;
}

bool NodeData::readIsParentAnchor(NodeData&, GuiNode& node, const GutElement& element)
{
    node.parentAnchor_ = element.getBool(false);
    return true;
}

bool NodeData::readIsVisiblePreview(NodeData&, GuiNode& node, const GutElement& element)
{
    // Without a manager the flag keeps its earlier value. Outside preview mode it becomes true
    // whatever the element says, so a false in the layout counts in preview mode alone.
    const GuiServices* manager = node.getGuiManager();
    if (manager != nullptr) {
        // Only layout tools preview hidden parts; a game always shows them.
        node.visiblePreview_ = manager->isPreviewMode() ? element.getBool(false) : true;
    }
    return true;
}

} // namespace tvn::gui
