#pragma once
// The layout-property table of a button, from "TextName" on. One pass loads
// a button's own element (0); the other applies a referring element over a
// copy (1), where the properties that name child nodes do nothing because
// the nodes came with the copy.
#include <cstdint>

#include "../node/NodePropertyTable.h"

namespace tvn::gui {

class ButtonComponentNode;

// What the table's handlers act on.
struct ButtonProperty {
    ButtonComponentNode& button;
    std::int32_t pass;
};

class ButtonComponentNodeData : public NodePropertyTable<ButtonProperty> {
public:
    ButtonComponentNodeData();

private:
    static bool textName(ButtonProperty& target, const GutElement& element);
    static bool collisionName(ButtonProperty& target, const GutElement& element);
    static bool actionParam(ButtonProperty& target, const GutElement& element);
    static bool isUseToggle(ButtonProperty& target, const GutElement& element);
    static bool isToggleDown(ButtonProperty& target, const GutElement& element);
    static bool isBackKey(ButtonProperty& target, const GutElement& element);
    static bool isCursorAnchorDisableEx(ButtonProperty& target, const GutElement& element);
    static bool seNo(ButtonProperty& target, const GutElement& element);
    static bool bindDirect(ButtonProperty& target, const GutElement& element);
    static bool reference(ButtonProperty& target, const GutElement& element);
    static bool shortcut(ButtonProperty& target, const GutElement& element);
    static bool fontSize(ButtonProperty& target, const GutElement& element);
    static bool imageNameEx(ButtonProperty& target, const GutElement& element);
    static bool imageExChipIndex(ButtonProperty& target, const GutElement& element);
};

} // namespace tvn::gui
