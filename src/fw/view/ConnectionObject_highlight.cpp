// Focus marks carried upwards, highlights and the System's cursor target.
#include "dravel/fw/view/ConnectionObject.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/System.h"
#include "tvn/gui/GuiNodeKind.h"
#include "tvn/gui/IGuiElement.h"
#include "tvn/gui/IGuiNode.h"

namespace dravel::fw::view {
namespace {

// The values a button is highlighted with by style; other kinds take
// kOtherHighlight.
constexpr std::uint32_t kButtonHighlight[] = {0, 0x6000, 0x8000};
// Tested before the table is read: `kButtonHighlight` has entries for styles 0 to 2 only.
constexpr std::uint16_t kNoHighlightStyle = 3;
constexpr std::uint32_t kOtherHighlight = 9;

} // namespace

// Climbs to the root, marking each ancestor as holding focus or not. A null object clears those
// marks but leaves `focusMemory_` alone, so each level still knows which object had the focus
// last.
void ConnectionObject::setFocusedDescendant(ConnectionObject* object)
{
    if (object != nullptr) {
        focusMemory_ = object;
    }
    if (ConnectionObject* parent = getParentConnection()) {
        parent->setHasFocus(object != nullptr);
        parent->setFocusedDescendant(object);
    }
}

// False means only that there was no element; an element without a node still gives true.
bool ConnectionObject::setElementHighlight(bool on, tvn::gui::IGuiElement* element, std::uint16_t style)
{
    if (element == nullptr) {
        return false;
    }
    tvn::gui::IGuiNode* node = element->getNodeInterface();
    if (node == nullptr) {
        return true;
    }
    if (!on) {
        node->disableInput();
        return true;
    }
    if (element->getKind() != tvn::gui::kKindNumberButton) {
        node->enableInput(kOtherHighlight);
    } else if (style != kNoHighlightStyle) {
        node->enableInput(kButtonHighlight[style & kHighlightStyleMask]);
    }
    return true;
}

// Acts only on an object that carries the focus mark and is connected or flagged for the cursor.
// Otherwise it returns false and changes nothing.
bool ConnectionObject::setHighlighted(Service& service, bool on)
{
    if ((inputFlags_ & kInputFlagFocusMark) == 0 || (inputFlags_ & (kInputFlagConnected | kInputFlagCursor)) == 0) {
        return false;
    }
    System& system = service.system();
    if (on) {
        system.setCursorTarget(&service, this, false);
        setElementHighlight(true, getElement(), inputFlags_ & kHighlightStyleMask);
        return true;
    }
    // The cursor is given up only while it still rests on this object under this service, so
    // switching off late does not take it from an object that got it in the meantime.
    if (system.cursorService() == &service && system.cursorTarget() == this && system.cursorState() != 0) {
        system.setCursorTarget(&service, nullptr, false);
    }
    setElementHighlight(false, getElement(), 0);
    return true;
}

} // namespace dravel::fw::view
