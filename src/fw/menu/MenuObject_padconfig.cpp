// The pad configuration (kind 9): the twelve logical buttons are assigned
// one row at a time from the pad's next single press, in the fixed row
// order, then OK saves the map into the system save data or cancel keeps it
// for this run only.
#include <array>
#include <bit>
#include <cstdio>
#include <functional>
#include <string>

#include "dravel/fw/db/Database.h"
#include "dravel/fw/input/GamePad.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/menu/MenuObject.h"
#include "dravel/fw/menu/SystemStrings.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiTextNode.h"

namespace dravel::fw::menu {
namespace {

// After row r is assigned the focus moves to kNextRow[r]: from row 6 the
// rows come 6, 4, 8, 10, 11, 7, 5, 9, 3, 2, 1, 0, then OK.
constexpr std::array<std::int32_t, MenuObject::kPadRows> kNextRow = {6, 0, 1, 2, 8, 9, 4, 5, 10, 3, 11, 7};
// Must be the row where the kNextRow chain starts, so that row 0 comes last; stepPadConfig checks
// for completion only on row 0.
constexpr std::int32_t kFirstRow = 6;
// Twelve rows give 0xFFF, one bit per row, to compare with assignedRows.
constexpr std::int32_t kAllRows = (1 << MenuObject::kPadRows) - 1;
// The editable, device-specific mapping.
constexpr int kEditablePadType = 3;
// The focusable buttons: the rows, two hidden extras, OK and cancel.
constexpr std::int32_t kButtonNames = 16;
// Pads of these families report their triggers as raw buttons 10 and 11.
constexpr bool triggersAsButtons(int family)
{
    return family == 1 || family == 4;
}

// The values of padStep. OK goes from assigning through saving to finishing; cancel goes straight
// to finishing.
enum PadStep : std::int32_t { kFocusFirst = 0, kAssigning = 1, kSaving = 2, kFinishing = 3 };

orlet::OlQID padName(const char* format, std::int32_t number)
{
    char name[24];
    std::snprintf(name, sizeof name, format, number);
    return orlet::OlQID(name);
}

input::GamePad* pad()
{
    input::Input* input = input::Input::getInstance();
    return input != nullptr ? &input->pad() : nullptr;
}

// The one raw button pressed this frame that may be assigned, or -1.
int assignableButton(const input::GamePad& pad)
{
    const std::uint32_t pressed = pad.rawPressedMask();
    // No press, or two in the same frame, gives -1, so a chord never assigns a button by chance.
    if (std::popcount(pressed) != 1) {
        return -1;
    }
    const int button = std::countr_zero(pressed);
    const bool counted = button < pad.rawButtonCount();
    // Take a pad that reports 10 raw buttons: button 9 counts on any family, button 10 only on
    // family 1 or 4, and button 12 on none.
    return counted || (triggersAsButtons(pad.rawLayout()) && (button == 10 || button == 11)) ? button : -1;
}

// Also reaches OK and cancel, whose buttons follow the same "btn_" numbering as the rows.
void forEachRowButton(tvn::gui::GuiMenu& layout, std::int32_t row,
                      const std::function<void(tvn::gui::IGuiButtonComponent*)>& fn)
{
    layout.forEachButton(padName("btn_%d", row), fn);
}

void setInsideVisible(tvn::gui::IGuiButtonComponent* button, const char* tag, bool visible)
{
    auto* node = dynamic_cast<tvn::gui::IGuiNode*>(button);
    if (node == nullptr) {
        return;
    }
    node->forEachByTag(orlet::OlQID(tag),
                       std::function<void(tvn::gui::IGuiNode*)>([visible](tvn::gui::IGuiNode* inner) {
                           // Showing and hiding belong to GuiNode, not to the interface the search
                           // hands over; inner nodes of another class are left as they are.
                           if (auto* shown = dynamic_cast<tvn::gui::GuiNode*>(inner)) {
                               visible ? shown->show(true) : shown->hide(true);
                           }
                       }));
}

} // namespace

void MenuObject::setupPadConfig()
{
    // Passing false lets the cursor be set up even when no pad is connected yet. stepPadConfig
    // ends the input with false as well.
    beginFormInput(false);
    if (input::GamePad* gamePad = pad()) {
        // On OK the button maps are written only while the pad has this type.
        gamePad->setPadType(kEditablePadType);
    }
    const std::string title = SystemStrings::getSystemString("cap_gamepad");
    layout->forEachText(orlet::OlQID("title"), [&title](tvn::gui::IGuiTextNode* node) { node->setText(title); });
    layout->setNodesVisible(false, orlet::OlQID("check"));
    const std::string detail = SystemStrings::getSystemString("msg_pad_detail");
    layout->forEachText(orlet::OlQID("detail"), [&detail](tvn::gui::IGuiTextNode* node) { node->setText(detail); });
    for (std::int32_t row = 0; row < kPadRows; ++row) {
        const orlet::OlQID select = padName("select_%d", row);
        forEachRowButton(*layout, row,
                         [&select](tvn::gui::IGuiButtonComponent* button) { button->setActionParam(select); });
        layout->setNodesVisible(false, padName("txt_%d", row));
        // The row images start hidden; stepPadConfig shows the one of the current row.
        layout->setNodesVisible(false, padName("img_%d", row));
    }
    refreshPadRows();
    for (const char* extra : {"btn_12", "btn_13", "txt_12", "txt_13", "img_12", "img_13", "line_12", "line_13"}) {
        layout->setNodesVisible(false, orlet::OlQID(extra));
    }
    forEachRowButton(*layout, kPadOk,
                     [](tvn::gui::IGuiButtonComponent* button) { button->setActionParam(orlet::OlQID("select_14")); });
    forEachRowButton(*layout, kPadCancel,
                     [](tvn::gui::IGuiButtonComponent* button) { button->setActionParam(orlet::OlQID("select_15")); });
    // Both start on row 6: pointer mode takes the row from decided, focus mode from the focused
    // button, and currentRow names the row to focus first.
    decided = currentRow = kFirstRow;
    assignedRows = 0;
}

// Rewrites every row from the pad's current map, so a changed assignment shows at once, and ticks
// the rows whose bit is set in assignedRows.
void MenuObject::refreshPadRows()
{
    const input::GamePad* gamePad = pad();
    const std::string caption = SystemStrings::getSystemString("cap_button");
    for (std::int32_t row = 0; row < kPadRows; ++row) {
        const int physical = gamePad != nullptr ? gamePad->buttonMap(row) : input::GamePad::kUnassigned;
        // Raw buttons count from 0 but the label from 1: raw button 4 reads as the caption and 5.
        const std::string label = caption + " " + std::to_string(physical + 1);
        const bool assigned = (assignedRows >> row & 1) != 0;
        forEachRowButton(*layout, row, [&](tvn::gui::IGuiButtonComponent* button) {
            if (auto* node = dynamic_cast<tvn::gui::IGuiNode*>(button)) {
                node->forEachByTag(orlet::OlQID("text"),
                                   std::function<void(tvn::gui::IGuiTextNode*)>(
                                       [&label](tvn::gui::IGuiTextNode* text) { text->setText(label); }));
            }
            setInsideVisible(button, "check", assigned);
        });
    }
}

// Focuses the first button of the row that is a GuiNode, since the name may match several. Without
// a manager or such a button the focus stays where it is.
void MenuObject::focusPadRow(std::int32_t row)
{
    tvn::gui::GuiManager* manager = systemGui();
    if (manager == nullptr) {
        return;
    }
    tvn::gui::GuiNode* target = nullptr;
    forEachRowButton(*layout, row, [&target](tvn::gui::IGuiButtonComponent* button) {
        if (target == nullptr) {
            target = dynamic_cast<tvn::gui::GuiNode*>(button);
        }
    });
    if (target != nullptr) {
        manager->setFocus(target);
    }
}

// Runs one step per call and returns true once the screen is finished. The decision on OK or
// cancel comes first, then the choice of the current row, then at most one assignment, so a press
// in the same call as OK or cancel assigns nothing.
bool MenuObject::stepPadConfig()
{
    tvn::gui::GuiManager* manager = systemGui();
    switch (padStep) {
    case kFocusFirst:
        if (manager != nullptr) {
            manager->setFocusCursorFlag(true);
        }
        // The first step only sets the focus and returns, so no press is read before a row has it.
        focusPadRow(currentRow);
        padStep = kAssigning;
        return false;
    case kAssigning:
        break;
    case kSaving:
        // Holds the screen open while the requested save is running. Without a database there is
        // nothing to wait for.
        if (const db::Database* database = db::Database::getInstance(); database != nullptr && database->isBusy()) {
            return false;
        }
        padStep = kFinishing;
        return false;
    default:
        endFormInput(false);
        return true;
    }

    input::GamePad* gamePad = pad();
    if (decided == kPadOk) {
        // If the database or the pad is missing nothing is written, yet the step still moves on,
        // so OK can't get stuck.
        if (db::Database* database = db::Database::getInstance(); database != nullptr && gamePad != nullptr) {
            database->setInteger(input::GamePad::kPadTypeKey, gamePad->padType());
            if (gamePad->padType() == kEditablePadType) {
                for (int group = 0; group < 4; ++group) {
                    gamePad->saveButtonMap(group);
                }
            }
            // This only requests the save; the kSaving step waits for it to end.
            database->saveSystemSaveDataRequest();
        }
        padStep = kSaving;
        return false;
    }
    // Skips the database, but the setButtonMap calls already made stay in the pad.
    if (decided == kPadCancel) {
        padStep = kFinishing;
        return false;
    }
    const input::Input* input = input::Input::getInstance();
    const bool padPointer = input != nullptr && input->isMousePadMode();
    // Without a focus cursor, or with the pad moving the pointer, the focus doesn't tell which row
    // is meant, so the last decided row counts.
    if (manager == nullptr || !manager->getFocusCursorFlag() || padPointer) {
        currentRow = decided;
    } else if (const tvn::gui::GuiNode* focus = manager->getFocus()) {
        // The focused node's tag gives the row number. OK and cancel are matched too, which takes
        // currentRow out of the map's range and makes a press there assign nothing.
        for (std::int32_t n = 0; n < kButtonNames; ++n) {
            if (focus->getTag() == padName("btn_%d", n)) {
                currentRow = n;
                break;
            }
        }
    }
    // Past the last row `decided` is -1, and so is the row read from it:
    // only rows 0 to 11 have a map entry to write.
    const int button = gamePad != nullptr ? assignableButton(*gamePad) : -1;
    if (currentRow >= 0 && currentRow < kPadRows && button >= 0) {
        // gamePad can't be null here, because button stays -1 without a pad.
        gamePad->setButtonMap(currentRow, static_cast<std::uint8_t>(button));
        assignedRows |= 1 << currentRow;
        // Row 0 ends the fixed order, but the user may have jumped to it. With only rows 6 and 0
        // done the mask is 0x041, not 0xFFF, so the focus goes on to kNextRow[0], row 6, instead
        // of OK.
        if (currentRow == 0 && assignedRows == kAllRows) {
            currentRow = kPadOk;
            decided = -1;
        } else {
            // decided moves along with the row, or the next call in pointer mode would fall back
            // to the row just assigned.
            currentRow = decided = kNextRow[static_cast<std::size_t>(currentRow)];
        }
        refreshPadRows();
        focusPadRow(currentRow);
    }
    if (currentRow >= 0 && currentRow < kPadOk) {
        // Setting all twelve images turns the previous row's off in the same pass that turns the
        // current one on.
        for (std::int32_t row = 0; row < kPadRows; ++row) {
            layout->setNodesVisible(row == currentRow, padName("img_%d", row));
        }
    }
    return false;
}

} // namespace dravel::fw::menu
