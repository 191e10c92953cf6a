/*
 * Turns the layout properties of a button into calls on small static handlers, each reading one
 * element and applying it to the button in the target. The handlers share no state but the button
 * itself: some find its text, collision and image nodes by name, and others then write to those
 * nodes. A property that works on a node therefore has an effect only once the node has been
 * found, and is otherwise passed over. The lookups run in pass 0 only, while the remaining
 * handlers also run for a referring element and override what the copy brought along.
 */
#include "ButtonComponentNodeData.h"

#include <array>

#include "ButtonComponentNode.h"
#include "../collision/CollisionNode.h"
#include "../node/ImageNode.h"
#include "../node/TextNode.h"

namespace tvn::gui {
namespace {

// The button's own hash setting decides how the id is read, so a name in the layout and the keys
// it is matched against must follow the same setting. The default id is the fallback.
orlet::OlQID readId(const ButtonProperty& target, const GutElement& element)
{
    return element.getQID(target.button.isHashLongNames(), orlet::OlQID());
}

} // namespace

// A new property needs a handler, an entry here and a larger array size. Too many entries for the
// size do not compile; too few leave value-initialised entries at the end.
ButtonComponentNodeData::ButtonComponentNodeData()
    : NodePropertyTable<ButtonProperty>(std::array<Entry, 14>{{
                                            {"TextName", &textName},
                                            {"CollisionName", &collisionName},
                                            {"ActionParam", &actionParam},
                                            {"IsUseToggle", &isUseToggle},
                                            {"IsToggleDown", &isToggleDown},
                                            {"IsBackKey", &isBackKey},
                                            {"IsCursorAnchorDisableEx", &isCursorAnchorDisableEx},
                                            {"SeNo", &seNo},
                                            {"BindDirect", &bindDirect},
                                            {"Reference", &reference},
                                            {"Shortcut", &shortcut},
                                            {"FontSize", &fontSize},
                                            {"ImageNameEx", &imageNameEx},
                                            {"ImageExChipIndex", &imageExChipIndex},
                                        }},
                                        "[tvngui] ButtonComponentNode key already exits [%s]")
{
}

bool ButtonComponentNodeData::textName(ButtonProperty& target, const GutElement& element)
{
    if (target.pass != 0) {
        return true;
    }
    ButtonComponentNode& button = target.button;
    const orlet::OlQID name = readId(target, element);
    button.textNode_ = button.findChildByKey(name);
    // A direct child with the key wins; the tree is searched only when there is none. The result
    // can still be null, which bindDirect() and fontSize() test for.
    if (button.textNode_ == nullptr) {
        button.textNode_ = button.findInTreeByKind7(name);
    }
    return true;
}

bool ButtonComponentNodeData::collisionName(ButtonProperty& target, const GutElement& element)
{
    if (target.pass != 0) {
        return true;
    }
    GuiNode* child = target.button.findChildByKey(readId(target, element));
    // A missing child and a child of another kind both leave the button without a hit area. Back
    // key, cursor anchor and shortcut settings then do nothing.
    target.button.collision_ = child != nullptr ? child->asCollisionNode() : nullptr;
    return true;
}

bool ButtonComponentNodeData::actionParam(ButtonProperty& target, const GutElement& element)
{
    // With no test of the pass, a referring element replaces the parameter that came with the
    // copy.
    target.button.actionParam_ = readId(target, element);
    return true;
}

bool ButtonComponentNodeData::isUseToggle(ButtonProperty& target, const GutElement& element)
{
    target.button.useToggle_ = element.getBool(false);
    return true;
}

bool ButtonComponentNodeData::isToggleDown(ButtonProperty& target, const GutElement& element)
{
    // Only after IsUseToggle: a toggle state before it is ignored.
    if (target.button.useToggle_) {
        target.button.toggleDown_ = element.getBool(false);
    }
    return true;
}

bool ButtonComponentNodeData::isBackKey(ButtonProperty& target, const GutElement& element)
{
    // The flag is kept by the hit area, not by the button, so it is dropped if CollisionName has
    // not been resolved by now.
    target.button.setBackKey(element.getBool(false));
    return true;
}

bool ButtonComponentNodeData::isCursorAnchorDisableEx(ButtonProperty& target, const GutElement& element)
{
    // The property says "disable" and the setter says "enable", hence the negation: true here ends
    // as setCursorAnchorDisabled(true) on the hit area.
    target.button.setCursorAnchorEnabled(!element.getBool(false));
    return true;
}

bool ButtonComponentNodeData::seNo(ButtonProperty& target, const GutElement& element)
{
    target.button.seNo_ = element.getInt(0);
    return true;
}

bool ButtonComponentNodeData::bindDirect(ButtonProperty& target, const GutElement& element)
{
    const orlet::OlQID key = readId(target, element);
    TextNode* text = target.button.textNode_ != nullptr ? target.button.textNode_->asTextNode() : nullptr;
    // A zero id leaves the text's present binding alone instead of clearing it.
    if (text != nullptr && !isZeroId(key)) {
        text->setBindDirect(key);
    }
    return true;
}

bool ButtonComponentNodeData::reference(ButtonProperty& /*target*/, const GutElement& /*element*/)
{
    // The element factory reads it.
    return true;
}

bool ButtonComponentNodeData::shortcut(ButtonProperty& target, const GutElement& element)
{
    const auto bits = static_cast<std::uint32_t>(element.getInputBits(0));
    // Zero bits mean no shortcut was given, so the hit area keeps the mask it has.
    if (target.button.collision_ != nullptr && bits != 0) {
        target.button.collision_->setInputMask(bits);
    }
    return true;
}

bool ButtonComponentNodeData::fontSize(ButtonProperty& target, const GutElement& element)
{
    const std::int32_t size = element.getInt(0);
    TextNode* text = target.button.textNode_ != nullptr ? target.button.textNode_->asTextNode() : nullptr;
    // Zero, which is also the fallback, and negative sizes leave the text's size as it is.
    if (text != nullptr && size > 0) {
        text->setBaseFontSize(static_cast<std::uint8_t>(size));
    }
    return true;
}

bool ButtonComponentNodeData::imageNameEx(ButtonProperty& target, const GutElement& element)
{
    if (target.pass != 0) {
        return true;
    }
    GuiNode* found = target.button.findInTreeByKind4(readId(target, element));
    target.button.imageNode_ = found != nullptr ? found->asImageNode() : nullptr;
    if (target.button.imageNode_ != nullptr) {
        // A newly found image starts at chip 0. chipIndexGiven_ is not raised here, so a default
        // start stays distinct from an index set by imageExChipIndex().
        target.button.imageNode_->setChipIndex(0);
    }
    return true;
}

bool ButtonComponentNodeData::imageExChipIndex(ButtonProperty& target, const GutElement& element)
{
    const std::int32_t index = element.getInt(0);
    if (target.button.imageNode_ != nullptr) {
        target.button.imageNode_->setChipIndex(index);
        target.button.chipIndexGiven_ = true;
    }
    return true;
}

} // namespace tvn::gui
