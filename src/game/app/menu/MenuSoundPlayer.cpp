#include "game/app/menu/MenuSoundPlayer.h"

#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/media/SoundObject.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"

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
    menuBgmKind_ = kMenuBgmNone;
}

void MenuSoundPlayer::playMenuBgm(std::int32_t kind)
{
    if (kind == menuBgmKind_) {
        return;
    }
    stopMenuBgm(false);
    if (kind != kMenuBgmExtra) {
        return;
    }
    constexpr const char* kExtraMusic = "bgm28.fcd";
    // The menu music's sound category and play flags.
    constexpr tvn::sound::SoundCategory kMenuMusicCategory = 4;
    constexpr std::uint32_t kMenuMusicFlags = 0x02;
    if (tvn::sound::SoundManager* sounds = tvn::sound::SoundManager::getInstance()) {
        menuBgm_ = sounds->create({kExtraMusic}, kMenuMusicCategory);
    }
    if (menuBgm_) {
        menuBgm_->play({kMenuMusicFlags});
        menuBgmKind_ = kind;
    }
    if (auto* common = gamedata::cmn::GameDataRoot::instance()) {
        common->system.openBgm(kExtraMusic);
    }
}

} // namespace mirel::app::menu
