#pragma once
// The gallery's music page: the heard tracks and sound effects in two lists,
// a music player (play and pause, previous, next, repeat, a seek bar, the
// position and a volume) and a sound-effect player (play and stop, a
// progress bar and a volume). The page's volumes are the configured master
// times its own rates; leaving gives the categories the reader's volumes
// back.
//
// Sources: MenuGalleryMusic.cpp set-up, lists and panels;
// MenuGalleryMusic_controls.cpp decisions, buttons, sliders and looks;
// MenuGalleryMusic_players.cpp the two players' step machines and the seek.
#include <cstdint>
#include <string>
#include <vector>

#include "game/app/menu/MenuFocusView.h"
#include "game/app/menu/MenuGalleryMusicEntries.h"
#include "game/app/menu/MenuGalleryPages.h"
#include "tvn/gui/IGuiAnimationBehavior.h"
#include "tvn/gui/IGuiButtonBehavior.h"
#include "tvn/gui/IGuiListComponent.h"
#include "tvn/gui/IGuiSliderComponent.h"

namespace tvn::gui {
class GuiNode;
class IGuiElement;
} // namespace tvn::gui

namespace mirel::app::menu {

class MenuGalleryMusic : public MenuGalleryPage,
                         public tvn::gui::IGuiListBehavior,
                         public tvn::gui::IGuiButtonBehavior,
                         public tvn::gui::IGuiSliderBehavior,
                         public tvn::gui::IGuiAnimationBehavior {
public:
    // A seek released this close to the end ends the track instead.
    static constexpr float kSeekEndMargin = 0.2f;
    static constexpr float kVolumeStep = 0.01f;

    MenuGalleryMusic() : MenuGalleryPage("music") {}
    ~MenuGalleryMusic() override;

    void onLoaded() override;
    void onSetup() override;
    void onTerm() override;
    void setLocalizedTextures(bool on) override;
    void update(float dt) override;
    // The press was seen: the input timer starts again; always taken.
    void onInputBegin() override;
    // A quick back release closes the page; every release is taken.
    bool onInputEnd(std::int32_t count, std::int32_t type) override;

    void onItemCreated(tvn::gui::ListItemComponentNode* item) override;
    void onItemClicked(tvn::gui::ListItemComponentNode* item) override;
    void onListItemDecide(tvn::gui::GuiNode* item);
    void onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;
    void onButtonDown(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                      std::int32_t y) override;
    void onButtonSignal(const orlet::OlQID& signal);
    void onButtonPressed(const orlet::OlQID& signal);
    void onSliderChanged(tvn::gui::IGuiSliderComponent* slider, float value) override;
    void onSliderDecided(tvn::gui::IGuiSliderComponent* slider, float value, bool fromTrack) override;
    void onSliderReleased(tvn::gui::GuiNode* slider, float value);
    void onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label) override;
    void onAnimationTrigger(tvn::gui::IGuiNode*, const orlet::OlQID&) override {}
    void onAnimationMessage(tvn::gui::IGuiNode*, const orlet::OlQID&, const char*) override {}
    void onFocusChanged(tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next);
    // The music view's list input on "lst_bgm": the first one goes to the
    // first sound effect; true when taken.
    bool onListMove(tvn::gui::GuiNode* node);

    void updateBgmView(std::int32_t entry);
    void updateSeView(std::int32_t entry);
    // Plays the track of `bgmplay_` from `start` seconds; false (and nothing
    // to play) outside the entries.
    bool playBgm(float start);

    const std::vector<musicgallery::Entry>& bgmEntries() const { return bgmentries_; }
    const std::vector<musicgallery::Entry>& seEntries() const { return seentries_; }
    std::int32_t bgmSelect() const { return bgmselect_; }
    std::int32_t bgmPlay() const { return bgmplay_; }
    std::int32_t bgmStep() const { return bgmstep_; }
    std::int32_t seStep() const { return sestep_; }
    std::int32_t sePlay() const { return seplay_; }
    bool paused() const { return paused_; }
    float bgmVolume() const { return bgmvolume_; }
    float seVolume() const { return sevolume_; }
    float bgmTotal() const { return bgmtotal_; }
    float bgmPosition() const { return bgmposition_; }

private:
    void fillList(const char* name, const std::vector<musicgallery::Entry>& entries, bool music);
    void findPlayerNodes();
    void resetPlayers();
    void setBehaviors(bool on);
    void setLayoutInput(bool enabled);
    void stepMusic();
    void stepSe();
    void runMusicPlaying();
    void releaseSeek(float value);
    void decideNeighbour(std::int32_t direction);
    std::int32_t neighbourEntry(std::int32_t direction) const;
    bool trackPlays() const;
    void setButtonLook(tvn::gui::GuiNode* button, const char* look);
    void moveSelectMarker(const char* list, std::int32_t from, std::int32_t to);
    tvn::gui::GuiNode* listItem(const char* list, std::int32_t index) const;
    void setSliderValue(tvn::gui::IGuiSliderComponent* slider, float value);
    void applyVolume(bool music, float rate);

    tvn::gui::GuiNode* rootnode_ = nullptr;
    tvn::gui::GuiNode* backnode_ = nullptr;
    tvn::gui::GuiNode* playernode_ = nullptr;
    tvn::gui::GuiNode* bgmnode_ = nullptr;
    tvn::gui::GuiNode* senode_ = nullptr;
    std::vector<musicgallery::Entry> bgmentries_;
    tvn::gui::IGuiSliderComponent* bgmseek_ = nullptr;
    tvn::gui::GuiNode* bgmtime_ = nullptr;
    tvn::gui::GuiNode* bgmvolnode_ = nullptr;
    tvn::gui::GuiNode* playbutton_ = nullptr;
    tvn::gui::GuiNode* repeatbutton_ = nullptr;
    std::int32_t bgmselect_ = -1;
    std::int32_t bgmplay_ = -1;
    bool paused_ = false;
    bool repeatone_ = false;
    bool repeatall_ = false;
    float bgmtotal_ = 0.0f;
    float bgmposition_ = 0.0f;
    bool seeking_ = false;
    bool restart_ = false;
    std::int32_t bgmstep_ = 0;
    bool suspended_ = false;
    bool seekheld_ = false;
    bool firstmove_ = false;
    std::vector<musicgallery::Entry> seentries_;
    tvn::gui::IGuiSliderComponent* seseek_ = nullptr;
    tvn::gui::GuiNode* setime_ = nullptr;
    tvn::gui::GuiNode* sevolnode_ = nullptr;
    tvn::gui::GuiNode* seplaybutton_ = nullptr;
    std::int32_t seselect_ = -1;
    std::int32_t seplay_ = -1;
    bool sestop_ = false;
    std::int32_t sestep_ = 0;
    float setotal_ = 0.0f;
    bool mutefocussound_ = false;
    float bgmvolume_ = 0.0f;
    float sevolume_ = 0.0f;
    float master_ = 1.0f;
    MenuFocusView view_;
    bool behaviorsOn_ = false;
};

} // namespace mirel::app::menu
