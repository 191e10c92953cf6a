/*
 * Turns button signals, heard between onSetup and onTerm, into flags for the owner to poll:
 * "jmp_prologue" sets the prologue request, "to_back" the close request, and other signals change
 * nothing.
 */
#include "game/app/menu/MenuExtraMemory.h"

#include "game/app/menu/MenuSoundPlayer.h"
#include "tvn/gui/GuiMenu.h"

namespace mirel::app::menu {

MenuExtraMemory::~MenuExtraMemory()
{
    setListening(false);
}

void MenuExtraMemory::setListening(bool on)
{
    if (on == listening_ || layout() == nullptr) {
        return;
    }
    // Both calls pass the same default id, so the removal names the registration that was added.
    on ? layout()->addButtonBehavior(this, orlet::OlQID()) : layout()->removeButtonBehavior(this, orlet::OlQID());
    listening_ = on;
}

void MenuExtraMemory::onSetup()
{
    MenuSoundPlayer& sound = MenuSoundPlayer::instance();
    const MenuSoundPlayer::ScopedSeMute mute;
    setListening(true);
    sound.playMenuBgm(MenuSoundPlayer::kMenuBgmExtra);
}

void MenuExtraMemory::onTerm()
{
    setListening(false);
    // The request ends with the layout, so the owner must read it before onTerm; closeRequest is
    // not touched here.
    prologueRequest_ = false;
}

void MenuExtraMemory::onButtonClicked(tvn::gui::IGuiButtonComponent*, const orlet::OlQID& param, std::int32_t,
                                      std::int32_t)
{
    onButtonSignal(param);
}

void MenuExtraMemory::onButtonSignal(const orlet::OlQID& signal)
{
    if (signal == orlet::OlQID("jmp_prologue")) {
        prologueRequest_ = true;
    } else if (signal == orlet::OlQID("to_back")) {
        closeRequest = true;
    }
}

} // namespace mirel::app::menu
