/*
 * A click on the strip goes from onButtonClicked to onSignal, which changes the play state in the
 * script engine directly, so this menu holds no copy of the current mode. The behaviour registered
 * in onSetup is taken back once, by onTerm or else by the destructor, with behaviorOn_ recording
 * which is still due.
 */
#include "game/app/menu/MenuStoryPlayer.h"

#include <memory>

#include "game/app/krkrz/base/KagStageValues.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"

namespace mirel::app::menu {
namespace {

constexpr const char* kStripTextures[] = {"icon_savelavel"};

// The running scenario when it lets the player strip switch its modes.
std::shared_ptr<krkrz::KagScenario> switchableScenario()
{
    std::shared_ptr<krkrz::KagScenario> scenario = krkrz::Kag::runningScenario();
    // A locked scenario gives null just like a missing one, so callers need a single test for
    // both.
    return scenario != nullptr && !scenario->switchLock() ? scenario : nullptr;
}

} // namespace

MenuStoryPlayer::~MenuStoryPlayer()
{
    if (layout() != nullptr && behaviorOn_) {
        layout()->removeButtonBehavior(this, orlet::OlQID());
    }
}

void MenuStoryPlayer::onSetup()
{
    // The mute lasts as long as this local lives, so it covers the whole setup and ends on return.
    const MenuSoundPlayer::ScopedSeMute mute;
    layout()->addButtonBehavior(this, orlet::OlQID());
    behaviorOn_ = true;
    setSignalNode(findChild("menu_signal"));
    arrangeSignals();
    if (tvn::gui::GuiNode* signals = signalNode()) {
        signals->show(true);
    }
}

void MenuStoryPlayer::onTerm()
{
    if (layout() != nullptr && behaviorOn_) {
        layout()->removeButtonBehavior(this, orlet::OlQID());
    }
    behaviorOn_ = false;
}

void MenuStoryPlayer::setLocalizedTextures(bool on)
{
    swapLocalizedTextures(on, kStripTextures, 1);
}

void MenuStoryPlayer::onButtonClicked(tvn::gui::IGuiButtonComponent*, const orlet::OlQID& param, std::int32_t,
                                      std::int32_t)
{
    onSignal(param);
}

void MenuStoryPlayer::onSignal(const orlet::OlQID& name)
{
    if (name == orlet::OlQID("auto")) {
        // Unlike the two modes below, auto play is switched even when no scenario runs or the
        // scenario is locked.
        krkrz::Kag::switchAutoPlay(krkrz::Kag::autoPlay() ? 0 : 1);
    } else if (name == orlet::OlQID("fast")) {
        if (const auto scenario = switchableScenario()) {
            scenario->setSkipMode(!scenario->skipMode());
        }
    } else if (name == orlet::OlQID("skip")) {
        if (const auto scenario = switchableScenario()) {
            // This only sets the flag, so a second click does not take the skip back.
            scenario->setSkipNext(true);
        }
    }
}

} // namespace mirel::app::menu
