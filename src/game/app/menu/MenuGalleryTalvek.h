#pragma once
// The companion encyclopedia: a column of up to eleven buttons, one per
// companion the reader has met (the wide companion, id 7, on two), and for
// the chosen one an information page of four tabs: status, description,
// skills and signature abilities, each shown only as far as the story has
// revealed it. The gallery's page reads the system-wide progress
// ("talvek"), the story's form the current play's ("f_talvek").
//
// Sources: MenuGalleryTalvek.cpp (set-up, list, buttons, input),
// MenuGalleryTalvek_entry.cpp (opening and closing an entry, its pictures
// and animations), MenuGalleryTalvek_status.cpp (the status and description
// pages), MenuGalleryTalvek_skills.cpp (the skill and ability pages),
// MenuGalleryTalvek_progress.cpp (the progress tests and table rules).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/gamedata/ResidentEpkPacks.h"
#include "game/app/menu/MenuFocusView.h"
#include "game/app/menu/MenuGalleryPages.h"
#include "tvn/gui/GuiNodeFaces.h"
#include "tvn/gui/IGuiAnimationBehavior.h"
#include "tvn/gui/IGuiButtonBehavior.h"
#include "tvn/gui/IGuiButtonSetComponent.h"
#include "tvn/gui/IGuiTabComponent.h"

namespace tvn::gui {
class GuiNode;
class IGuiElement;
class IGuiNode;
} // namespace tvn::gui

namespace mirel::app::menu {
namespace talvek {
struct SkillColumns;
struct QuarnelColumns;
} // namespace talvek

class MenuGalleryTalvek : public MenuGalleryPage,
                          public tvn::gui::IGuiButtonBehavior,
                          public tvn::gui::IGuiButtonSetBehavior,
                          public tvn::gui::IGuiTabBehavior,
                          public tvn::gui::IGuiGaugeBehavior,
                          public tvn::gui::IGuiAnimationBehavior {
public:
    using Row = gamedata::TalvekDataPack::Row;

    // Companion slots of the progress, and the information nodes and
    // buttons of the layout (ten entries and the wide one's second).
    static constexpr std::int32_t kSlots = 10;
    static constexpr std::int32_t kInfoNodes = 11;
    // The gauges "gauge1" … "gauge7"; a rank outside the table shows none.
    static constexpr std::int32_t kNoRank = 0;
    static constexpr std::int32_t kRankLevels = 7;

    MenuGalleryTalvek() : MenuGalleryTalvek("talvek") {}
    ~MenuGalleryTalvek() override;

    // --- progress tests (the debug switch "debug_open_gallery_talvek" is
    // read afresh each time the progress alone says no) --------------------
    static bool isStatusOpen(bool inPlay, std::int32_t slot);
    // Slot 7 also knows its hidden name once slot 0 does.
    static bool isHiddenNameKnown(bool inPlay, std::int32_t slot);
    // A negative bit is false without the switch.
    static bool isSkillUsed(bool inPlay, std::int32_t slot, std::int32_t bit);
    static bool isUnlockPictureOpen(const char* picture);
    // A skill's picture: the unlocked one once its unlocking picture is open.
    static const char* skillPicture(const talvek::SkillColumns& skill);
    // --- table rules --------------------------------------------------------
    // 1 "E" … 4 "B", 5 "A", "A+", "A++", 6 "??", 7 "EX"; kNoRank otherwise.
    static std::int32_t rankLevel(std::string_view rank);
    // The progress slot of a row: its id as a decimal number, minus 1.
    static std::int32_t slotOf(const dravel::epk::autogen::TALVEK_DATA& row);
    // The tarot card of a slot: its own, but slots 7 to 9 (ids 8 to 10) share
    // the cards 0, 5 and 1.
    static std::int32_t cardNumber(std::int32_t slot);

    // --- menu slots -----------------------------------------------------------
    void onLoaded() override { hideFocus(); }
    void onSetup() override;
    void onTerm() override;
    void setLocalizedTextures(bool on) override;
    void update(float dt) override;
    void onInputBegin() override { guardTime = 0.0f; }
    // The back input: a quick back release closes an open entry, else asks
    // the encyclopedia to close (a repeated back is taken silently); none is
    // taken while an entry opens.
    bool onInputEnd(std::int32_t count, std::int32_t type) override;
    void closeOnCancel() override { takeCancelAsBack(); }

    // --- entries ----------------------------------------------------------------
    void changeTalvek(std::int32_t position);
    void closeDetail();
    // Page 0 status, 1 description, 2 skills, 3 signature abilities.
    void setupDetail(std::int32_t page, tvn::gui::GuiNode* pageNode);
    void setupSkill(tvn::gui::GuiNode* page);
    void setupQuarnel(tvn::gui::GuiNode* page);

    // --- GUI callbacks ----------------------------------------------------------
    void onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;
    void onButtonSignal(const orlet::OlQID& signal);
    void onButtonSetChanged(tvn::gui::IGuiNode* set, std::int32_t oldIndex, std::int32_t newIndex) override;
    void onTabChanged(tvn::gui::IGuiNode* tab, std::int32_t oldIndex, std::int32_t newIndex) override;
    void onGaugeChanged(tvn::gui::GuiNode* gauge, float value) override;
    void onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label) override;
    void onAnimationTrigger(tvn::gui::IGuiNode*, const orlet::OlQID&) override {}
    void onAnimationMessage(tvn::gui::IGuiNode*, const orlet::OlQID&, const char*) override {}
    void onFocusChanged(tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next);

    // --- read by tools and tests -------------------------------------------
    // The listed companions' ids, in list order.
    std::vector<std::int32_t> listedIds() const;
    std::int32_t currentIndex() const { return currentindex_; }
    bool detailOpen() const { return detailopen_; }
    bool backLocked() const { return backlock_; }
    // One more than the wide entry's button position; -1 without one.
    std::int32_t wideIndex() const { return wideindex_; }
    bool visited(std::int32_t position) const;
    // The button of a list position and the list position of a button,
    // around the wide entry's second button.
    std::int32_t buttonOfPosition(std::int32_t position) const;
    std::int32_t positionOfButton(std::int32_t button) const;

protected:
    explicit MenuGalleryTalvek(const char* layoutName) : MenuGalleryPage(layoutName) {}

private:
    struct Entry {
        Row row;
        tvn::gui::GuiNode* info = nullptr;
    };

    bool inPlay() const;
    void setBehaviors(bool on);
    void collectEntries();
    void assignInfoNodes(tvn::gui::GuiNode& container);
    void arrangeButtons();
    tvn::gui::GuiNode* buttonGroup() const;
    void hideSelectMarkers();
    // Closes the open entry back to the list.
    void leaveEntry();
    // Shows the entry's page and, when it has its opening animation, keeps
    // input locked until it ends.
    void openInfo(Entry& entry);
    void releaseOpeningLock(tvn::gui::GuiNode* info);
    void registerPictures(const dravel::epk::autogen::TALVEK_DATA& row, std::int32_t slot);
    void registerAsset(const std::string& name, const std::string& file);
    void markVisited();
    // The information node of the shown entry; null when none is shown.
    tvn::gui::GuiNode* shownInfo() const;
    bool shownVisited() const;
    std::int32_t shownSlot() const;

    void setupStatus(tvn::gui::GuiNode& page);
    void setupGauge(tvn::gui::GuiNode& page, std::int32_t set, const char* rank);
    void setupDescription(tvn::gui::GuiNode& page);
    // One item of the skill or ability page copied from `origin` at height
    // y, sized to what it holds; null without the template.
    tvn::gui::GuiNode* addSkillItem(tvn::gui::GuiNode& content, tvn::gui::GuiNode* origin, float y,
                                    const talvek::SkillColumns& skill);
    tvn::gui::GuiNode* addQuarnelItem(tvn::gui::GuiNode& content, tvn::gui::GuiNode* origin, float y,
                                      const talvek::QuarnelColumns& ability);

    std::int32_t currentindex_ = -1;
    bool detailopen_ = false;
    Row currentdata_;
    std::vector<Entry> entrylist_;
    tvn::gui::GuiNode* quarnelpage_ = nullptr;
    std::array<bool, kSlots> visited_{};
    std::int32_t wideindex_ = -1;
    bool mutefocussound_ = false;
    bool backlock_ = false;
    bool tabreset_ = false;
    // The opening entry holds the game's input and the layout's until its
    // "in_start" ends.
    bool openingLock_ = false;
    // The view's focus lies inside the button group "grp_btn".
    bool focusOnButtons_ = false;
    MenuFocusView view_;
    bool behaviorsOn_ = false;
};

// The story's form: the same menu over "f_talvek" and the current play.
class MenuGalleryTalvekH : public MenuGalleryTalvek {
public:
    MenuGalleryTalvekH() : MenuGalleryTalvek("f_talvek") {}
};

} // namespace mirel::app::menu
