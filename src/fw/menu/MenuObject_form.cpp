// The login forms (the live service, a second provider, the maker's
// account): their texts and fields, the decision that hands the typed
// address and password to the caller, and the form input with its own
// pointer cursor that the forms and the pad configuration share.
#include <string>

#include "dravel/fw/frame/DrawCursor.h"
#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/menu/MenuHost.h"
#include "dravel/fw/menu/MenuObject.h"
#include "dravel/fw/menu/SystemStrings.h"
#include "fw/menu/MenuModule.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNodeFaces.h"
#include "tvn/gui/GuiSystem.h"
#include "tvn/gui/IGuiTextNode.h"

namespace dravel::fw::menu {
namespace {

// The string ids of one provider's form: kinds 10, 11 and 12 in turn.
struct LoginTexts {
    const char* title;
    const char* login;
    const char* forget;
    const char* withdrawal;
    const char* comment;
    const char* signup;
    const char* address;
    const char* password;
};
// The row order must follow the kind values, because setupLogin indexes with kind minus kKuvLogin:
// kind 11 gives row 1, the msg_sec texts. A new login kind needs its row at the matching place.
constexpr LoginTexts kLoginTexts[] = {
    {"msg_kuv_lgn0", "msg_kuv_lgn1", "msg_kuv_lgn2", "msg_kuv_acdel", "msg_kuv_lgn3", "msg_kuv_lgn4", "cap_kuvid",
     "cap_kuvps"},
    {"msg_sec_lgn0", "msg_sec_lgn1", "msg_sec_lgn2", "msg_sec_acdel", "msg_sec_lgn3", "msg_sec_lgn4", "cap_secid",
     "cap_secps"},
    {"msg_tvn_lgn0", "msg_tvn_lgn1", "msg_tvn_lgn2", "msg_tvn_acdel", "msg_tvn_lgn3", "msg_tvn_lgn4", "cap_tvnid",
     "cap_tvnps"},
};

void setSystemTexts(tvn::gui::GuiMenu& layout, const char* name, const char* key)
{
    const std::string text = SystemStrings::getSystemString(key);
    layout.forEachText(orlet::OlQID(name), [&text](tvn::gui::IGuiTextNode* node) { node->setText(text); });
}

void setButtonLabels(tvn::gui::GuiMenu& layout, const char* name, const char* key)
{
    // The string is fetched once and captured by reference, which serves every button of the name
    // while this call lasts.
    const std::string text = SystemStrings::getSystemString(key);
    layout.forEachButton(orlet::OlQID(name), [&text](tvn::gui::IGuiButtonComponent* button) {
        if (auto* node = dynamic_cast<tvn::gui::IGuiNode*>(button)) {
            node->forEachByTag(orlet::OlQID(), std::function<void(tvn::gui::IGuiTextNode*)>(
                                                   [&text](tvn::gui::IGuiTextNode* label) { label->setText(text); }));
        }
    });
}

// The last field of the name that holds text; several exist when the
// landscape and portrait sections both have one.
std::string lastText(tvn::gui::GuiMenu& layout, const char* name)
{
    // Empty fields are passed over, so a form filled in one section still answers when the other
    // is blank: "a" then "" gives "a". If all are empty, or none exists, the result is "".
    std::string text;
    layout.forEachInputText(orlet::OlQID(name), [&text](tvn::gui::IGuiInputTextComponent* field) {
        if (!field->getText().empty()) {
            text = field->getText();
        }
    });
    return text;
}

// An engine input that doesn't exist yet counts as no pad.
bool padConnected()
{
    const input::Input* input = input::Input::getInstance();
    return input != nullptr && input->isPadPresent();
}

} // namespace

// Null without a host, so callers must check the result before use.
tvn::gui::GuiManager* MenuObject::systemGui() const
{
    return module::host() != nullptr ? module::host()->systemGuiManager() : nullptr;
}

// Fills the form from the text row of its kind, then starts form input. The true passed to
// beginFormInput pairs with the true in decideLogin's endFormInput; the two calls must agree on
// padCheck.
void MenuObject::setupLogin()
{
    const LoginTexts& texts = kLoginTexts[kind - kKuvLogin];
    setSystemTexts(*layout, "title_top", texts.title);
    setButtonLabels(*layout, "btn_login", texts.login);
    setButtonLabels(*layout, "btn_forget", texts.forget);
    setButtonLabels(*layout, "btn_withdrawal", texts.withdrawal);
    setSystemTexts(*layout, "win_comment2", texts.comment);
    setButtonLabels(*layout, "btn_signup", texts.signup);
    setSystemTexts(*layout, "text_mail", texts.address);
    setSystemTexts(*layout, "text_pass", texts.password);
    layout->setNodesVisible(showClose, orlet::OlQID("btn_close"));
    const std::string addressHint = SystemStrings::getSystemString(texts.address);
    layout->forEachInputText(orlet::OlQID("inpt_adress"), [&](tvn::gui::IGuiInputTextComponent* field) {
        field->setTitle(addressHint);
        field->setText(presetAddress);
        if (kind == kTolvanLogin) {
            // The maker's account takes a mail address: the dialog's
            // address keyboard.
            field->setOption1(true);
        }
    });
    layout->setNodesVisible(true, orlet::OlQID("subtitle"));
    const std::string passwordHint = SystemStrings::getSystemString(texts.password);
    layout->forEachInputText(orlet::OlQID("inpt_pass"), [&](tvn::gui::IGuiInputTextComponent* field) {
        field->setTitle(passwordHint);
        field->setMasked(true);
        field->setText(presetPassword);
    });
    beginFormInput(true);
}

// Copies both texts out of the layout first, hands them to the callback if one is set, and ends
// the form input in either case. The callback must leave this object alive, because endFormInput
// still works on its members.
void MenuObject::decideLogin()
{
    const std::string address = lastText(*layout, "inpt_adress");
    const std::string password = lastText(*layout, "inpt_pass");
    if (loginCallback) {
        loginCallback(address, password);
    }
    endFormInput(true);
}

// Switches the pad's pointer mode off and, where a cursor is needed and can be made, gives the
// system GUI one of its own. savedPadPointer, hostCursor, formCursor and ownsInput record what was
// done, so that endFormInput can undo just that.
void MenuObject::beginFormInput(bool padCheck)
{
    // Set ahead of the early returns below: even a form that gets no cursor has changed the
    // pointer mode, and endFormInput restores it only when this flag is set.
    formInput_ = true;
    input::Input* input = input::Input::getInstance();
    // Must be read before the mode is switched off, or the old setting would be lost.
    savedPadPointer = input != nullptr && input->isMousePadMode();
    if (input != nullptr) {
        input->setMousePadMode(false);
    }
    if (padCheck && !padConnected()) {
        return;
    }
    const tvn::gui::GuiSystem* gui = tvn::gui::GuiSystem::instance();
    // A cursor the host already has is kept, and the flag stops endFormInput from taking it away.
    hostCursor = gui != nullptr && gui->hasCursor();
    if (hostCursor) {
        return;
    }
    const frame::MainFrame* root = frame::mainFrameInstance();
    tvn::gui::GuiManager* manager = systemGui();
    if (root == nullptr || manager == nullptr) {
        return;
    }
    formCursor = std::make_shared<frame::DrawCursor>(root->dataDirectory(), frame::DrawCursor::kConfigName,
                                                     root->gameScreenWidth(), root->gameScreenHeight());
    // A cursor with nothing to draw is dropped before the manager sees it.
    if (!formCursor->hasVisual()) {
        formCursor.reset();
        return;
    }
    manager->setCursor(formCursor);
    manager->relayout();
    // Before the engine's input exists (a form shown by a tool) the form
    // starts it, and shuts it down again at its end.
    if (input == nullptr) {
        input::Input::createInstance()->initialize();
        ownsInput = true;
    }
}

void MenuObject::endFormInput(bool padCheck)
{
    // Makes a second call do nothing; otherwise it would put back an outdated pointer mode.
    if (!formInput_) {
        return;
    }
    formInput_ = false;
    if (input::Input* input = input::Input::getInstance()) {
        input->setMousePadMode(savedPadPointer);
    }
    if ((padCheck && !padConnected()) || hostCursor) {
        return;
    }
    // The manager lets go of the cursor before formCursor is reset below.
    if (tvn::gui::GuiManager* manager = systemGui()) {
        manager->setFocusCursorFlag(false);
        manager->setCursor(nullptr);
    }
    if (formCursor) {
        // Only an Input started by beginFormInput is destroyed. Clearing the flag keeps a later
        // form from destroying an Input it didn't create.
        if (ownsInput) {
            input::Input::destroyInstance();
            ownsInput = false;
        }
        formCursor.reset();
    }
}

} // namespace dravel::fw::menu
