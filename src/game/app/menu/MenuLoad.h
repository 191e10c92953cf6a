#pragma once
// The load menu: the auto-save (while auto-saving is on and it holds a
// save), then the numbered saves, newest first; the quick-save is left to
// the quick-load question. A pick is only recorded; the owner asks and
// loads. The title embeds it on "loadgame"; MenuLoadH is the same menu on
// the story's layout "f_loadgame".
#include <cstdint>
#include <vector>

#include "game/app/menu/MenuSaveLoadBase.h"

namespace mirel::app::menu {

class MenuLoad : public MenuSaveLoadBase {
public:
    // Item nodes the list gets.
    static constexpr std::int32_t kItemNodes = 101;
    // The auto-save's context, the deletion target of its item.
    static constexpr std::int32_t kAutosaveContext = 101;

    // The title's "loadgame", or "f_loadgame" for the layout variant.
    explicit MenuLoad(bool layoutVariant = false)
        : MenuSaveLoadBase(layoutVariant ? "f_loadgame" : "loadgame"), layoutVariant_(layoutVariant)
    {
    }

    void onSetup() override;
    void onTerm() override;
    // Ends the current pick: input back on, no slot, no pick.
    void close() override;

    // The items of the manager's list, as initListInfo builds them, the
    // auto-save only with `autosaveOn`.
    static std::vector<SlotItem> listItems(const saveload::SaveloadManager& saves, bool autosaveOn, bool refresh);

    bool pickMade = false;
    // The story frame's load-title switch: shows "menu_title" and picks the
    // second view of "f_loadgame".
    bool titleSwitch = false;

protected:
    std::int32_t initListInfo(bool refresh) override;
    void setupListItem(tvn::gui::GuiNode* node, std::int32_t index) override;
    void onItemDecided(std::int32_t index) override;

private:
    bool inputFiltered() const override { return deletionTarget >= 0 || pickMade; }
    const char* viewName() const;

    bool layoutVariant_ = false;
};

class MenuLoadH : public MenuLoad {
public:
    MenuLoadH() : MenuLoad(true) {}
};

} // namespace mirel::app::menu
