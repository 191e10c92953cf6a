#include "game/app/menu/MenuSoundPlayer.h"

#include "dravel/fw/media/SoundObject.h"

namespace mirel::app::menu {

MenuSoundPlayer& MenuSoundPlayer::instance()
{
    static MenuSoundPlayer player;
    return player;
}

void MenuSoundPlayer::stopMenuBgm(bool fade)
{
    if (menuBgm_) {
        menuBgm_->stop(fade ? kMusicFadeSeconds : 0.0f);
        menuBgm_.reset();
    }
}

} // namespace mirel::app::menu
