/*
 * Builds the music page's lists and its two player panels, keeps their texts, bars and volumes in
 * step with the chosen entry, and takes them down again on leaving. onSetup reads the volumes and
 * the entries first, then fills the lists, looks up the panel nodes, draws both panels with no
 * entry, attaches the listeners and the focus, and resets the player state last. One index ties
 * everything together: entry i fills list item i, and the same i given to updateBgmView or
 * updateSeView picks the title, with -1 standing for no entry. Node pointers and entries are valid
 * from onSetup until onTerm, which clears them.
 */
#include "game/app/menu/MenuGalleryMusic.h"

#include <algorithm>
#include <chrono>
#include <iterator>

#include "dravel/fw/view/View.h"
#include "game/app/util/GameLog.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/media/MediaManager.h"
#include "game/app/media/VolumeSettings.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuListWorkers.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/menu/UiSounds.h"
#include "game/app/services/GameFrameServices.h"
#include "game/app/view/ViewBase.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiListItemComponent.h"
#include "tvn/gui/IGuiTextNode.h"

namespace mirel::app::menu {
namespace {

using tvn::gui::GuiNode;

constexpr const char* kLocalizedTextures[] = {"setxt01", "setxt02", "mustxt", "mustxtsel"};
// Both seek bars get this range whatever the track's length, so a bar value is a share of the bar
// and not a time in seconds.
constexpr float kSeekBarRange = 1000.0f;

// A null parent gives null, so lookups can be chained: if "music_player" is missing, "bgm" and the
// nodes looked up below it simply come out null.
GuiNode* musicNode(GuiNode* parent, const char* name)
{
    return parent != nullptr ? view::layoutnodes::findBelow(*parent, orlet::OlQID(name)) : nullptr;
}

// A key without a row is shown as the text itself, so a gap in the table appears on screen as,
// say, "m_musc_bgm".
std::string musicText(const char* key)
{
    const auto row = gamedata::GameDataUtil::findUistring(key);
    return row != nullptr ? std::string(row->string()) : std::string(key);
}

// A key without a row gives 0. For the music that means silence, since applyVolume multiplies the
// master by this rate.
float musicRate(const char* key)
{
    const auto row = gamedata::GameDataUtil::findUiconst(key);
    return row != nullptr ? row->float_value() : 0.0f;
}

} // namespace

// Takes the listeners off if the page goes away while they are still attached; after onTerm the
// flag is already down and this does nothing.
MenuGalleryMusic::~MenuGalleryMusic()
{
    setBehaviors(false);
}

void MenuGalleryMusic::onLoaded()
{
    startWorker([this] { listworkers::prepareMusicLists(*this, this); });
}

void MenuGalleryMusic::setLocalizedTextures(bool on)
{
    swapLocalizedTextures(on, kLocalizedTextures, static_cast<std::int32_t>(std::size(kLocalizedTextures)));
}

// behaviorsOn_ keeps a repeated call from registering the page twice. Without a layout the call
// returns before touching the flag, so the flag records what was really attached.
void MenuGalleryMusic::setBehaviors(bool on)
{
    if (on == behaviorsOn_ || layout() == nullptr) {
        return;
    }
    view::layoutnodes::setButtonAndAnimationBehavior(layout(), this, this, on);
    view::layoutnodes::forEachNamed(layout(), orlet::OlQID(), [this, on](GuiNode& node) {
        if (tvn::gui::IGuiSliderComponent* slider = node.asSliderFace()) {
            on ? slider->addListener(this) : slider->removeListener(this);
        }
        // Lists are handled here for removal alone, because fillList adds the page to each list it
        // fills. A list filled by that method is thus released by this walk over the layout.
        if (!on) {
            if (tvn::gui::IGuiListComponent* list = node.asListFace()) {
                list->removeBehavior(this);
            }
        }
    });
    behaviorsOn_ = on;
}

void MenuGalleryMusic::setLayoutInput(bool enabled)
{
    if (layout() != nullptr) {
        layout()->setInputEnabled(enabled);
    }
}

// The two kinds take the master differently. With a master of 0.5 and a rate of 0.8, music is
// given the finished product 0.4, while effects are given 0.5 as the base and 0.8 as a separate
// volume.
void MenuGalleryMusic::applyVolume(bool music, float rate)
{
    MenuSoundPlayer& sound = MenuSoundPlayer::instance();
    if (music) {
        sound.setGalleryMusicVolume(master_ * rate);
    } else {
        sound.setGallerySeBaseVolume(master_);
        sound.setGallerySeVolume(rate);
    }
}

void MenuGalleryMusic::onSetup()
{
    const auto started = std::chrono::steady_clock::now();
    {
        // Lives until the end of the inner block, so it covers the whole set-up, including the
        // first focus, and ends before the time is measured.
        const MenuSoundPlayer::ScopedSeMute mute;
        hideFocus();
        MenuSoundPlayer::instance().stopMenuBgm(false);
        // Clamped so that a stored value outside 0 to 1 cannot push the page's own volumes past
        // their rates.
        master_ = std::clamp(media::volumes::get("mastervolume"), 0.0f, 1.0f);
        rootnode_ = backnode_ = playernode_ = bgmnode_ = senode_ = nullptr;
        // The rates must be read before applyVolume and before the two update calls below, which
        // put them on the volume sliders and texts.
        bgmvolume_ = musicRate("cnf_nml_soundbgm");
        sevolume_ = musicRate("cnf_nml_soundse");
        applyVolume(true, bgmvolume_);
        applyVolume(false, sevolume_);
        rootnode_ = findChild("menu_root");
        backnode_ = findChild("com_back");
        bgmentries_ = musicgallery::musicEntries();
        seentries_ = musicgallery::seEntries();
        fillList("lst_se", seentries_, false);
        fillList("lst_bgm", bgmentries_, true);
        findPlayerNodes();
        updateBgmView(-1);
        updateSeView(-1);
        setBehaviors(true);
        const bool found = view_.attach("music", [this](tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next) {
            onFocusChanged(previous, next);
        });
        if (found) {
            // Raised before the focus call below, so that the page's own first focus makes no
            // sound; onFocusChanged lowers it again.
            mutefocussound_ = true;
            if (auto* view =
                    dynamic_cast<view::ViewBase*>(services::GameFrameServices::installed()->findView("music").get())) {
                view->setElementInputHandler([this](tvn::gui::IGuiElement* element, const view::ViewBase::InputValue&) {
                    // An element that is not a GuiNode casts to null, which onListMove declines.
                    return onListMove(dynamic_cast<GuiNode*>(element));
                });
            }
            view_.focus(listItem("lst_bgm", 0));
        }
        // Arms the one jump from the music list to the effect list that onListMove makes on each
        // visit.
        firstmove_ = true;
        resetPlayers();
        setLayoutInput(true);
    }
    const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (took > 1.0) {
        MIREL_LOG_DEBUG("<music::onSetup> %g ms", took);
    }
}

// -1 means no entry selected or playing, and step 0 is where both players start. closeRequest must
// be cleared too, as onInputEnd ignores a back release while it is set. The last call restarts the
// input timer, so a press made earlier does not count towards a quick release here.
void MenuGalleryMusic::resetPlayers()
{
    bgmselect_ = bgmplay_ = seselect_ = seplay_ = -1;
    paused_ = repeatone_ = repeatall_ = false;
    bgmtotal_ = bgmposition_ = 0.0f;
    seeking_ = restart_ = suspended_ = seekheld_ = false;
    bgmstep_ = 0;
    sestop_ = false;
    sestep_ = 0;
    setotal_ = 0.0f;
    closeRequest = false;
    onInputBegin();
}

// Walks the items the list already has, not the entries: with 10 items and 7 entries, items 0 to 6
// are filled and 7 to 9 are hidden. A missing list is passed over, and an item without a node is
// skipped without shifting the entries after it.
void MenuGalleryMusic::fillList(const char* name, const std::vector<musicgallery::Entry>& entries, bool music)
{
    tvn::gui::IGuiListComponent* list = MenuApi::findListNode(rootnode_, name);
    if (list == nullptr) {
        return;
    }
    list->addBehavior(this);
    const std::int32_t count = list->getItemCount();
    for (std::int32_t i = 0; i < count; ++i) {
        tvn::gui::IGuiListItemComponent* item = list->getItem(i);
        GuiNode* node = item != nullptr ? item->getNode() : nullptr;
        if (node == nullptr) {
            continue;
        }
        if (i >= static_cast<std::int32_t>(entries.size())) {
            node->hide(true);
            continue;
        }
        const musicgallery::SoundRow& row = entries[static_cast<std::size_t>(i)].row;
        // Title pictures count from 0 and their sources from 1: music row id 1 takes picture 0,
        // and an effect numbered 5 in its finename takes picture 4. A negative result leaves the
        // item's picture as it is.
        const std::int32_t pattern = music ? row.id - 1 : musicgallery::effectNumber(row.finename) - 1;
        if (pattern >= 0) {
            MenuApi::setImageIndex(node, music ? "img_bgm_title" : "img_se_title", pattern);
        }
        // Both marks start off because a fresh page has no selection; the first focus is set later
        // in onSetup.
        MenuApi::setVisible(node, "s_select", false);
        MenuApi::setVisible(node, "focus", false);
        node->show(true);
    }
    list->relayoutItems();
    // Items made after the layout's own relayout take their hit areas only
    // from one of their own.
    if (GuiNode* node = list->getNode()) {
        node->relayoutRecursive();
    }
    list->setListFlag(false);
    list->scrollToItem(0);
}

// Goes from parent to child, since the later lookups use the nodes found first. The buttons are
// put in their stopped look here, each with one focus picture visible and its alternatives hidden,
// to agree with the player state resetPlayers sets.
void MenuGalleryMusic::findPlayerNodes()
{
    playernode_ = musicNode(rootnode_, "music_player");
    bgmnode_ = musicNode(playernode_, "bgm");
    senode_ = musicNode(playernode_, "se");
    bgmseek_ = MenuApi::findSliderNode(bgmnode_, "sld_seek_bgm");
    bgmtime_ = musicNode(bgmnode_, "text_time");
    playbutton_ = musicNode(bgmnode_, "btn_play");
    if (playbutton_ != nullptr) {
        playbutton_->playAnimation(orlet::OlQID("off_play"));
        GuiNode* focus = musicNode(playbutton_, "focus");
        MenuApi::setVisible(focus, "focus_pause", false);
        MenuApi::setVisible(focus, "focus_play", true);
    }
    repeatbutton_ = musicNode(bgmnode_, "btn_repeat");
    if (repeatbutton_ != nullptr) {
        repeatbutton_->playAnimation(orlet::OlQID("off_repeat"));
        GuiNode* focus = musicNode(repeatbutton_, "focus");
        MenuApi::setVisible(focus, "focus_off", true);
        MenuApi::setVisible(focus, "focus_repeat", false);
        MenuApi::setVisible(focus, "focus_repone", false);
    }
    bgmvolnode_ = musicNode(playernode_, "bgm_vol");
    seseek_ = MenuApi::findSliderNode(senode_, "sld_seek_se");
    setime_ = musicNode(senode_, "text_time");
    seplaybutton_ = musicNode(senode_, "btn_play_se");
    if (seplaybutton_ != nullptr) {
        seplaybutton_->playAnimation(orlet::OlQID("off_play"));
        GuiNode* focus = musicNode(seplaybutton_, "focus");
        MenuApi::setVisible(focus, "focus_stop", false);
        MenuApi::setVisible(focus, "focus_play", true);
    }
    sevolnode_ = musicNode(playernode_, "se_vol");
}

void MenuGalleryMusic::setSliderValue(tvn::gui::IGuiSliderComponent* slider, float value)
{
    if (slider != nullptr) {
        slider->setValue(value);
    }
}

// An index outside the entries is treated as -1 and shows the general heading. The track's length
// and position go back to 0 on every redraw, so a caller that needs them must set them afterwards.
void MenuGalleryMusic::updateBgmView(std::int32_t entry)
{
    if (rootnode_ == nullptr) {
        return;
    }
    if (entry < 0 || entry >= static_cast<std::int32_t>(bgmentries_.size())) {
        entry = -1;
    }
    bgmtotal_ = bgmposition_ = 0.0f;
    // Held true while the bar and the volume slider are set from code, then put back to its
    // earlier value rather than to false, so a redraw during a seek does not end that seek.
    const bool seeking = std::exchange(seeking_, true);
    MenuApi::setText(bgmnode_, "txt_music_title",
                     entry < 0 ? musicText("m_musc_bgm") : bgmentries_[static_cast<std::size_t>(entry)].row.title);
    if (bgmseek_ != nullptr) {
        bgmseek_->setRange(0.0f, kSeekBarRange);
        bgmseek_->setValue(0.0f);
        // Depends on bgmplay_, not on the entry shown, so bgmplay_ has to be set before this call
        // for the bar to accept input.
        bgmseek_->setEnabled(bgmplay_ >= 0);
    }
    MenuApi::setText(bgmnode_, "text_time", musicgallery::formatTime(0.0f));
    MenuApi::setText(bgmvolnode_, "txt_title", musicText("m_musc_bgmvol"));
    MenuApi::setSliderValue(bgmvolnode_, "sld_bgm_vol", bgmvolume_);
    MenuApi::setText(bgmvolnode_, "txt_bgm", musicgallery::volumeText(bgmvolume_));
    seeking_ = seeking;
}

void MenuGalleryMusic::updateSeView(std::int32_t entry)
{
    if (rootnode_ == nullptr) {
        return;
    }
    if (entry < 0 || entry >= static_cast<std::int32_t>(seentries_.size())) {
        entry = -1;
    }
    MenuApi::setText(senode_, "txt_se_title",
                     entry < 0 ? musicText("m_musc_se") : seentries_[static_cast<std::size_t>(entry)].row.title);
    if (seseek_ != nullptr) {
        seseek_->setRange(0.0f, kSeekBarRange);
        seseek_->setValue(0.0f);
        // Disabled whatever the entry: this bar shows progress and takes no seeking, unlike the
        // music one.
        seseek_->setEnabled(false);
    }
    MenuApi::setText(senode_, "text_time", musicgallery::formatTime(0.0f));
    MenuApi::setText(sevolnode_, "txt_title", musicText("m_musc_sevol"));
    MenuApi::setSliderValue(sevolnode_, "sld_se_vol", sevolume_);
    MenuApi::setText(sevolnode_, "txt_se", musicgallery::volumeText(sevolume_));
    setotal_ = 0.0f;
}

// The sounds stop before the media manager applies its volumes again, and the listeners come off
// before the pointers are cleared. The player state is reset last, so a later onSetup draws its
// panels with bgmplay_ at -1 and the seek bar disabled.
void MenuGalleryMusic::onTerm()
{
    MenuSoundPlayer& sound = MenuSoundPlayer::instance();
    sound.stopMusic();
    sound.stopGallerySe();
    if (services::GameFrameServices* game = services::GameFrameServices::installed();
        game != nullptr && game->mediaManager() != nullptr) {
        game->mediaManager()->applyVolumes();
    }
    setBehaviors(false);
    view_.detach();
    rootnode_ = backnode_ = playernode_ = bgmnode_ = senode_ = nullptr;
    bgmseek_ = seseek_ = nullptr;
    bgmtime_ = setime_ = bgmvolnode_ = sevolnode_ = nullptr;
    playbutton_ = repeatbutton_ = seplaybutton_ = nullptr;
    bgmentries_.clear();
    seentries_.clear();
    resetPlayers();
    setLayoutInput(false);
}

void MenuGalleryMusic::onInputBegin()
{
    MenuBase::onInputBegin();
}

bool MenuGalleryMusic::onInputEnd(std::int32_t count, std::int32_t type)
{
    // The closeRequest test lets one release ask for the close; a second quick one before the page
    // goes would otherwise play the cancel sound again.
    if (count > 0 && type == kInputBack && isQuickRelease() && !closeRequest) {
        closeRequest = true;
        MenuSoundPlayer::instance().playSe(uisound::kCancel);
    }
    return true;
}

// Sounds for a move between two different elements, so gaining a first focus or losing the last is
// silent. The mute is spent by whichever change comes next, even one that would have made no
// sound.
void MenuGalleryMusic::onFocusChanged(tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next)
{
    if (!mutefocussound_ && previous != nullptr && next != nullptr && previous != next) {
        MenuSoundPlayer::instance().playSe(uisound::kFocus);
    }
    mutefocussound_ = false;
}

// False leaves the input untaken. The flag drops only after the jump, so if the effect list has no
// first item, a later input on the music list tries again.
bool MenuGalleryMusic::onListMove(GuiNode* node)
{
    if (!firstmove_ || node == nullptr || node->getName() != orlet::OlQID("lst_bgm")) {
        return false;
    }
    GuiNode* first = listItem("lst_se", 0);
    if (first == nullptr) {
        return false;
    }
    view_.focus(first);
    firstmove_ = false;
    return true;
}

// An index of -1, the mark for no entry, gives null, as does one at or past the item count. That
// count includes the items fillList has hidden.
GuiNode* MenuGalleryMusic::listItem(const char* list, std::int32_t index) const
{
    tvn::gui::IGuiListComponent* found = MenuApi::findListNode(rootnode_, list);
    if (found == nullptr || index < 0 || index >= found->getItemCount()) {
        return nullptr;
    }
    tvn::gui::IGuiListItemComponent* item = found->getItem(index);
    return item != nullptr ? item->getNode() : nullptr;
}

} // namespace mirel::app::menu
