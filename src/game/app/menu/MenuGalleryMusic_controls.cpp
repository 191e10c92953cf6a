// The music page's decisions: list items, the players' buttons, the volume
// and seek sliders, and the button looks kept in step with the animations.
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuGalleryMusic.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/menu/UiSounds.h"
#include "game/app/util/DebugAssert.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiListComponent.h"
#include "tvn/gui/IGuiListItemComponent.h"

namespace mirel::app::menu {
namespace {

using tvn::gui::GuiNode;

// A null node matches no name, so callers may pass the result of a failed lookup.
bool named(const GuiNode* node, const char* name)
{
    return node != nullptr && node->getName() == orlet::OlQID(name);
}

// The focus markers under a button's "focus": those listed shown, the rest
// of `all` hidden.
void showFocusMarkers(GuiNode* button, std::initializer_list<const char*> all, const char* shown)
{
    GuiNode* focus = button != nullptr ? view::layoutnodes::findBelow(*button, orlet::OlQID("focus")) : nullptr;
    // Markers are compared by text, since equal literals need not share an address.
    for (const char* marker : all) {
        MenuApi::setVisible(focus, marker, std::string_view(marker) == shown);
    }
}

// The list node (an ancestor) the item belongs to.
GuiNode* listOfItem(GuiNode* item)
{
    for (GuiNode* node = item != nullptr ? item->getParent() : nullptr; node != nullptr; node = node->getParent()) {
        if (node->asListFace() != nullptr) {
            return node;
        }
    }
    return nullptr;
}

} // namespace

void MenuGalleryMusic::onItemCreated(tvn::gui::ListItemComponentNode*)
{
    // The item is filled when the page is set up (fillList).
}

void MenuGalleryMusic::onItemClicked(tvn::gui::ListItemComponentNode* item)
{
    tvn::gui::IGuiListItemComponent* face = tvn::gui::listItemFace(item);
    onListItemDecide(face != nullptr ? face->getNode() : nullptr);
}

// The old marker is hidden before the new one is shown, so a move from a row to itself, as when an
// ended track is chosen again, leaves the marker visible.
void MenuGalleryMusic::moveSelectMarker(const char* list, std::int32_t from, std::int32_t to)
{
    MenuApi::setVisible(listItem(list, from), "s_select", false);
    MenuApi::setVisible(listItem(list, to), "s_select", true);
}

// Records the choice and leaves starting the sound to the step machines. `bgmselect_` is the
// marked row and `bgmplay_` the row to play, negative for none; the effect fields pair up the same
// way. Choosing row 2 while row 0 plays sets both to 2 and raises `restart_`: stepMusic then ends
// the old track, comes back to idle and finds row 2 waiting. decideNeighbour also comes through
// here, so a skip behaves like a click.
void MenuGalleryMusic::onListItemDecide(GuiNode* item)
{
    GuiNode* list = listOfItem(item);
    MIREL_ASSERT(list);
    // listOfItem returns null for a null item, so past this check `item` can be dereferenced.
    if (list == nullptr) {
        return;
    }
    const tvn::gui::IGuiListItemComponent* face = item->asListItemFace();
    const std::int32_t i = face != nullptr ? face->getIndex() : -1;
    MenuSoundPlayer& sound = MenuSoundPlayer::instance();
    if (named(item, "lit_bgm") && i >= 0 && i < static_cast<std::int32_t>(bgmentries_.size())) {
        sound.playSe(uisound::kDecide);
        // Choosing the row that is already set to play only sounds the click; it neither restarts
        // the track nor lifts a pause.
        if (i == bgmplay_) {
            return;
        }
        // Must run before `bgmselect_` is overwritten, as it needs the old row to clear its
        // marker.
        moveSelectMarker("lst_bgm", bgmselect_, i);
        bgmselect_ = bgmplay_ = i;
        // A pause left over from the old track would make trackPlays count the new one as playing
        // while it is silent.
        paused_ = suspended_ = false;
        restart_ = true;
        bgmposition_ = 0.0f;
        showFocusMarkers(playbutton_, {"focus_pause", "focus_play"}, "focus_pause");
    } else if (named(item, "lit_se") && i >= 0 && i < static_cast<std::int32_t>(seentries_.size())) {
        sound.playSe(uisound::kDecide);
        if (i == seplay_) {
            return;
        }
        moveSelectMarker("lst_se", seselect_, i);
        showFocusMarkers(seplaybutton_, {"focus_stop", "focus_play"}, "focus_stop");
        seselect_ = seplay_ = i;
        // The effect's counterpart of `restart_`: stepSe ends the current effect, then idle starts
        // the row kept in `seplay_` and clears this flag.
        sestop_ = true;
    }
}

void MenuGalleryMusic::onButtonClicked(tvn::gui::IGuiButtonComponent*, const orlet::OlQID& param, std::int32_t,
                                       std::int32_t)
{
    onButtonSignal(param);
}

void MenuGalleryMusic::onButtonDown(tvn::gui::IGuiButtonComponent*, const orlet::OlQID& param, std::int32_t,
                                    std::int32_t)
{
    onButtonPressed(param);
}

void MenuGalleryMusic::onButtonPressed(const orlet::OlQID& signal)
{
    // Taking hold of the bar silences the track. `seekheld_` tells the starting step that the
    // missing sound is expected, so it waits instead of ending the track.
    if (signal == orlet::OlQID("sel_bgmseek") && !seeking_ && bgmplay_ >= 0) {
        seeking_ = seekheld_ = true;
        MenuSoundPlayer::instance().stopMusic();
    }
}

std::int32_t MenuGalleryMusic::neighbourEntry(std::int32_t direction) const
{
    const auto count = static_cast<std::int32_t>(bgmentries_.size());
    if (count == 0 || bgmselect_ < 0) {
        return -1;
    }
    for (std::int32_t step = 1; step <= count; ++step) {
        // The second modulo brings negative remainders back into range: with 5 rows, row 0
        // selected and direction -1, the first candidate is 4. The last step reaches the selected
        // row itself, so a list of one returns its own index.
        const std::int32_t candidate = ((bgmselect_ + direction * step) % count + count) % count;
        if (bgmentries_[static_cast<std::size_t>(candidate)].open) {
            return candidate;
        }
    }
    return -1;
}

void MenuGalleryMusic::decideNeighbour(std::int32_t direction)
{
    const std::int32_t target = neighbourEntry(direction);
    tvn::gui::IGuiListComponent* list = MenuApi::findListNode(rootnode_, "lst_bgm");
    // A target equal to the selection means there is no other open row. The item count is checked
    // as well, because the target was found among the entries and not among the list's items.
    if (target < 0 || target == bgmselect_ || list == nullptr || target >= list->getItemCount()) {
        return;
    }
    onListItemDecide(listItem("lst_bgm", target));
    list->setCursorIndex(target);
}

// Maps a button's signal to changes of the state that stepMusic and stepSe read on later frames.
// An unknown signal does nothing and makes no sound.
void MenuGalleryMusic::onButtonSignal(const orlet::OlQID& signal)
{
    MenuSoundPlayer& sound = MenuSoundPlayer::instance();
    if (signal == orlet::OlQID("to_back")) {
        // Leaving is refused while a seek is under way; `seeking_` has to be cleared first.
        if (seeking_) {
            return;
        }
        closeRequest = true;
        sound.stopMusic();
        sound.stopGallerySe();
        sound.playSe(uisound::kCancel);
    } else if (signal == orlet::OlQID("sel_play")) {
        if (bgmselect_ < 0) {
            setButtonLook(playbutton_, "on_start_play");
        } else {
            // Cleared before trackPlays is asked, so that only `paused_` can make a silent track
            // count as playing. After a seek made while paused, this press finds the track active,
            // flips `paused_` to false and resumes it.
            suspended_ = false;
            const auto& track = sound.galleryTrack();
            if (bgmplay_ >= 0 && track != nullptr && trackPlays()) {
                paused_ = !paused_;
                paused_ ? track->suspend() : track->resume();
                setButtonLook(playbutton_, paused_ ? "on_start_pause" : "on_start_play");
            } else {
                // The track has ended or was never started; naming the selected row again lets the
                // idle step start it.
                bgmplay_ = bgmselect_;
                setButtonLook(playbutton_, "on_start_play");
            }
        }
        sound.playSe(uisound::kDecide);
    } else if (signal == orlet::OlQID("sel_playback") || signal == orlet::OlQID("sel_playnext")) {
        sound.playSe(uisound::kDecide);
        decideNeighbour(signal == orlet::OlQID("sel_playback") ? -1 : 1);
    } else if (signal == orlet::OlQID("sel_repeat")) {
        // The modes cycle from off to all to one and back to off. Each label names the mode being
        // left, and onEndAnimation turns it into the look of the mode entered.
        if (repeatall_) {
            repeatall_ = false;
            repeatone_ = true;
            setButtonLook(repeatbutton_, "on_start_repeat");
        } else if (repeatone_) {
            repeatone_ = false;
            setButtonLook(repeatbutton_, "on_start_repone");
        } else {
            repeatall_ = true;
            setButtonLook(repeatbutton_, "on_start_off");
        }
        sound.playSe(uisound::kDecide);
    } else if (signal == orlet::OlQID("sel_play_se")) {
        const auto& sample = sound.gallerySample();
        if (seselect_ >= 0 && seplay_ >= 0 && sample != nullptr && sample->isPlaying()) {
            // Only the play index is dropped. `seselect_` stays, so the next press plays the same
            // effect again.
            seplay_ = -1;
            setButtonLook(seplaybutton_, "on_start_stop");
        } else {
            if (seselect_ >= 0) {
                seplay_ = seselect_;
            }
            setButtonLook(seplaybutton_, "on_start_play");
        }
        sound.playSe(uisound::kDecide);
    } else if (signal == orlet::OlQID("sel_bgm_min") || signal == orlet::OlQID("sel_bgm_plus")) {
        const float step = signal == orlet::OlQID("sel_bgm_min") ? -kVolumeStep : kVolumeStep;
        // `bgmvolume_` is not written here; it is stored in onSliderChanged, together with the
        // applied volume and the text, when the slider reports its new value.
        MenuApi::setSliderValue(bgmvolnode_, "sld_bgm_vol", bgmvolume_ + step);
        sound.playSe(uisound::kDecide);
    } else if (signal == orlet::OlQID("sel_se_min") || signal == orlet::OlQID("sel_se_plus")) {
        const float step = signal == orlet::OlQID("sel_se_min") ? -kVolumeStep : kVolumeStep;
        MenuApi::setSliderValue(sevolnode_, "sld_se_vol", sevolume_ + step);
        sound.playSe(uisound::kDecide);
    }
}

void MenuGalleryMusic::onSliderChanged(tvn::gui::IGuiSliderComponent* slider, float value)
{
    GuiNode* node = slider != nullptr ? slider->getNode() : nullptr;
    if (named(node, "sld_bgm_vol")) {
        bgmvolume_ = value;
        applyVolume(true, value);
        MenuApi::setText(bgmvolnode_, "txt_bgm", musicgallery::volumeText(value));
    } else if (named(node, "sld_se_vol")) {
        sevolume_ = value;
        applyVolume(false, value);
        MenuApi::setText(sevolnode_, "txt_se", musicgallery::volumeText(value));
    } else if (named(node, "sld_seek_bgm") && !seeking_ && bgmplay_ >= 0) {
        // Reached only with `seeking_` clear. The step code raises that flag around its own slider
        // updates, so following the track's position is not mistaken for the user's seek.
        seeking_ = true;
        MenuSoundPlayer::instance().stopMusic();
    }
}

void MenuGalleryMusic::onSliderDecided(tvn::gui::IGuiSliderComponent* slider, float value, bool)
{
    onSliderReleased(slider != nullptr ? slider->getNode() : nullptr, value);
}

// Volume bars need nothing on release, since onSliderChanged has applied each value already.
void MenuGalleryMusic::onSliderReleased(GuiNode* slider, float value)
{
    if (named(slider, "sld_seek_bgm")) {
        releaseSeek(value);
    }
}

void MenuGalleryMusic::setButtonLook(GuiNode* button, const char* look)
{
    if (button != nullptr) {
        button->playAnimation(orlet::OlQID(look));
    }
}

// Chains a button's transition to its resting look and moves the focus markers to match. Repeat
// looks are resolved through a small table; the play buttons also ask whether a row is selected.
void MenuGalleryMusic::onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label)
{
    auto* button = dynamic_cast<GuiNode*>(node);
    const auto is = [&label](const char* event) { return label == orlet::OlQID(event); };
    if (button == nullptr) {
        return;
    }
    if (named(button, "btn_play")) {
        // With a track selected the play button comes to rest on "off_pause", offering a pause.
        // When "off_pause" itself ends, the same marker is set again and no further animation
        // starts, so the chain stops there.
        const bool pauseLook = (is("on_start_play") && bgmselect_ >= 0) || is("off_pause");
        if (is("on_start_play")) {
            setButtonLook(button, bgmselect_ >= 0 ? "off_pause" : "off_play");
        } else if (is("on_start_pause")) {
            setButtonLook(button, "off_play");
        } else if (!is("off_play") && !is("off_pause")) {
            return;
        }
        showFocusMarkers(button, {"focus_pause", "focus_play"}, pauseLook ? "focus_pause" : "focus_play");
    } else if (named(button, "btn_repeat")) {
        struct Look {
            const char* event;
            const char* look;
            const char* marker;
        };
        for (const Look& row :
             {Look{"on_start_off", "on_repeat", "focus_repeat"}, Look{"on_start_repeat", "on_repone", "focus_repone"},
              Look{"on_start_repone", "off_repeat", "focus_off"}}) {
            if (is(row.event)) {
                setButtonLook(button, row.look);
                showFocusMarkers(button, {"focus_off", "focus_repeat", "focus_repone"}, row.marker);
            }
        }
    } else if (named(button, "btn_play_se")) {
        // Without a selected effect nothing will sound, so the button falls back to its play look
        // instead of offering a stop.
        const bool stopLook = is("on_start_play") && seselect_ >= 0;
        if (is("on_start_play")) {
            setButtonLook(button, seselect_ >= 0 ? "off_stop" : "off_play");
        } else if (is("on_start_stop")) {
            setButtonLook(button, "off_play");
        } else if (!is("off_play")) {
            return;
        }
        showFocusMarkers(button, {"focus_stop", "focus_play"}, stopLook ? "focus_stop" : "focus_play");
    }
}

} // namespace mirel::app::menu
