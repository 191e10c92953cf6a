// The account-link choice and its warning: the title and comments of link or
// transfer, one row per offered provider with its caution line and a button
// that answers the provider's code.
#include <cstdio>
#include <functional>
#include <string>

#include "dravel/fw/menu/MenuObject.h"
#include "dravel/fw/menu/SystemStrings.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiNode.h"
#include "tvn/gui/IGuiTextNode.h"

namespace dravel::fw::menu {
namespace {

// Marks a row whose provider isn't offered; it can't collide with a real code, since the codes
// double as bit numbers.
constexpr std::int32_t kNoProvider = -1;
constexpr std::int32_t kMakerAccount = 8;
constexpr std::int32_t kGameCenter = 9;

// Names codes 8 to 12, though setupAccount passes just 8 and 9. An unknown code gives an empty
// string, not null, so a std::string can be built from the result.
const char* providerLabel(std::int32_t code)
{
    switch (code) {
    case 8:
        return "tolvan ID";
    case 9:
        return "Game Center";
    case 10:
        return "Google Play Games";
    case 11:
        return "Facebook";
    case 12:
        return "Twitter";
    default:
        return "";
    }
}

orlet::OlQID rowName(const char* format, std::int32_t row)
{
    // The longest name built here, "txt_caution_" with one digit, takes 13 characters and the
    // terminator. snprintf would cut a longer one short, and the lookup would then use the wrong
    // name.
    char name[24];
    std::snprintf(name, sizeof name, format, row);
    return orlet::OlQID(name);
}

void setSystemText(tvn::gui::GuiMenu& layout, const char* name, const char* key)
{
    const std::string text = SystemStrings::getSystemString(key);
    layout.forEachText(orlet::OlQID(name), [&text](tvn::gui::IGuiTextNode* node) { node->setText(text); });
}

} // namespace

void MenuObject::setupAccount()
{
    layout->setNodesVisible(false, orlet::OlQID("data_1"));
    layout->setNodesVisible(false, orlet::OlQID("data_2"));
    layout->setNodesVisible(true, orlet::OlQID("data_1"));
    if (transferMode) {
        setSystemText(*layout, "title_top", "msg_dtt_title");
        setSystemText(*layout, "win_comment", "msg_dtt_select");
        const std::string explain = SystemStrings::getSystemString("msg_dtt_explain");
        layout->forEachText(orlet::OlQID("win_comment2"), [&explain](tvn::gui::IGuiTextNode* node) {
            node->setText(explain);
            node->setColorBytes(236, 108, 140);
        });
    } else {
        setSystemText(*layout, "title_top", "msg_dtc_title");
        setSystemText(*layout, "win_comment", "msg_dtc_select");
        setSystemText(*layout, "win_comment2", "msg_dtc_explain");
    }
    // Each test reads the bit numbered by the code. With providerBits 0x300 the rows are 8 and 9;
    // with 0x200 they are -1 and 9, so row 1 is hidden and Game Center stays in row 2.
    const std::int32_t providers[2] = {(providerBits >> kMakerAccount & 1u) != 0 ? kMakerAccount : kNoProvider,
                                       (providerBits >> kGameCenter & 1u) != 0 ? kGameCenter : kNoProvider};
    for (std::int32_t row = 1; row <= 2; ++row) {
        const std::int32_t code = providers[row - 1];
        const orlet::OlQID caution = rowName("txt_caution_%d", row);
        const orlet::OlQID buttons = rowName("00_button_%d", row);
        if (code == kNoProvider) {
            layout->setNodesVisible(false, caution);
            layout->setNodesVisible(false, buttons);
            continue;
        }
        // The caution follows the same bit numbering: cautionMask 0x100 shows it for code 8 only.
        layout->setNodesVisible((cautionMask >> code & 1) != 0, caution);
        setSystemText(*layout, caution.c_str(), "msg_dtc_linkage");
        const std::string label = providerLabel(code);
        // The parameter carries the provider code, not the row: row 2 with Game Center answers
        // "select_9". Whatever reads the choice depends on this form.
        const orlet::OlQID select(("select_" + std::to_string(code)).c_str());
        layout->forEachButton(buttons, [&](tvn::gui::IGuiButtonComponent* button) {
            button->setActionParam(select);
            // The button interface gives no access to the texts inside, hence the cast to a node;
            // a button that isn't a node keeps its own label.
            if (auto* node = dynamic_cast<tvn::gui::IGuiNode*>(button)) {
                node->forEachByTag(orlet::OlQID(),
                                   std::function<void(tvn::gui::IGuiTextNode*)>(
                                       [&label](tvn::gui::IGuiTextNode* text) { text->setText(label); }));
            }
        });
    }
}

void MenuObject::setupAccountWarning()
{
    // The title is the one from the transfer texts whatever transferMode says; the comment comes
    // from the link texts.
    setSystemText(*layout, "title_top", "msg_dtt_title");
    setSystemText(*layout, "win_comment", "msg_dtc_warn");
}

} // namespace dravel::fw::menu
