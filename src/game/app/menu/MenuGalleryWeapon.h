#pragma once
// The weapon gallery: the weapons seen so far as a list of title pictures
// and, for the decided one, a page with its picture, name and reading,
// owner and one or two description pages. The gallery's page reads the
// system-wide progress ("weapon"), the story's form the current play's
// ("f_weapon"). The game's input stays locked while a page animates.
#include <cstdint>
#include <vector>

#include "game/app/gamedata/ResidentEpkPacks.h"
#include "game/app/menu/MenuFocusView.h"
#include "game/app/menu/MenuGalleryPages.h"
#include "tvn/gui/IGuiAnimationBehavior.h"
#include "tvn/gui/IGuiButtonBehavior.h"
#include "tvn/gui/IGuiListComponent.h"

namespace tvn::gui {
class GuiNode;
class IGuiElement;
} // namespace tvn::gui

namespace mirel::app::menu {

class MenuGalleryWeapon : public MenuGalleryPage,
                          public tvn::gui::IGuiButtonBehavior,
                          public tvn::gui::IGuiListBehavior,
                          public tvn::gui::IGuiAnimationBehavior {
public:
    static constexpr std::int32_t kWeaponCount = 17;

    MenuGalleryWeapon() : MenuGalleryWeapon("weapon") {}
    ~MenuGalleryWeapon() override;

    void onLoaded() override { hideFocus(); }
    void onSetup() override;
    void onTerm() override;
    void setLocalizedTextures(bool on) override;
    void onInputBegin() override { guardTime = 0.0f; }
    // A quick back release: closes a shown page, else asks the gallery to
    // close (a repeated back is taken silently).
    bool onInputEnd(std::int32_t count, std::int32_t type) override;
    // The cancel key is a back press too, which closes a shown page first.
    void closeOnCancel() override { takeCancelAsBack(); }

    void showWeaponInfo(std::int32_t position);
    void closeWeaponInfo();

    void onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;
    void onButtonSignal(const orlet::OlQID& signal);
    void onItemCreated(tvn::gui::ListItemComponentNode* item) override;
    void onItemClicked(tvn::gui::ListItemComponentNode* item) override;
    void onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label) override;
    void onAnimationTrigger(tvn::gui::IGuiNode*, const orlet::OlQID&) override {}
    void onAnimationMessage(tvn::gui::IGuiNode*, const orlet::OlQID&, const char*) override {}
    void onFocusChanged(tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next);

    // The listed weapons' numbers, in list order.
    std::vector<std::int32_t> listedNumbers() const;
    std::int32_t selectIndex() const { return selectindex_; }
    bool infoFocused() const { return infofocused_; }

protected:
    explicit MenuGalleryWeapon(const char* layoutName) : MenuGalleryPage(layoutName) {}

private:
    struct Entry {
        gamedata::WeaponDataPack::Row row;
        tvn::gui::GuiNode* info = nullptr;
    };

    bool inPlay() const;
    void collectOpenWeapons();
    void fillPage(tvn::gui::GuiNode& info, const dravel::epk::autogen::EpkWeaponData& row);
    void fillDescription(tvn::gui::GuiNode& content, const dravel::epk::autogen::EpkWeaponData& row);
    tvn::gui::GuiNode* itemNode(std::int32_t index);
    tvn::gui::IGuiListComponent* list();
    void setBehaviors(bool on);

    std::int32_t selectindex_ = -1;
    bool infofocused_ = false;
    bool mutefocussound_ = false;
    MenuFocusView view_;
    std::vector<Entry> entrylist_;
    tvn::gui::GuiNode* originnode_ = nullptr;
    bool behaviorsOn_ = false;
};

// The story's form: the same menu over "f_weapon" and the current play.
class MenuGalleryWeaponH : public MenuGalleryWeapon {
public:
    MenuGalleryWeaponH() : MenuGalleryWeapon("f_weapon") {}
};

} // namespace mirel::app::menu
