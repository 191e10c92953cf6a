#pragma once
// The save menu: a new-save entry while fewer than 100 slots hold a save,
// then the numbered saves, newest first. A pick is only recorded (choice
// state and chosen slot); the story frame asks, saves and refreshes.
// MenuSaveH is the same menu on the story's layout "f_savegame".
#include <cstdint>
#include <vector>

#include "game/app/menu/MenuSaveLoadBase.h"

namespace mirel::app::menu {

class MenuSave : public MenuSaveLoadBase {
public:
    // Choice states.
    static constexpr std::int32_t kChoiceNew = 0;
    static constexpr std::int32_t kChoiceExisting = 1;
    static constexpr std::int32_t kChoiceNone = 2;
    // Item nodes the list gets.
    static constexpr std::int32_t kItemNodes = 100;

    MenuSave() : MenuSave("savegame") {}

    void onSetup() override;
    void onTerm() override;
    // Ends the current pick: input back on, no slot, no choice.
    void close() override;

    // The items of the manager's list, as initListInfo builds them.
    static std::vector<SlotItem> listItems(const saveload::SaveloadManager& saves, bool refresh);

    std::int32_t choice = kChoiceNone;
    // The story frame's save-title switch: shows "menu_title" and picks the
    // second view of "f_savegame".
    bool titleSwitch = false;

protected:
    explicit MenuSave(const char* layoutName) : MenuSaveLoadBase(layoutName) {}
    virtual const char* viewName() const { return "savegame"; }
    std::int32_t initListInfo(bool refresh) override;
    void setupListItem(tvn::gui::GuiNode* node, std::int32_t index) override;
    void onItemDecided(std::int32_t index) override;

private:
    bool inputFiltered() const override { return deletionTarget >= 0 || choice != kChoiceNone; }
};

class MenuSaveH : public MenuSave {
public:
    MenuSaveH() : MenuSave("f_savegame") {}

protected:
    const char* viewName() const override { return titleSwitch ? "f_savegame2" : "f_savegame"; }
};

} // namespace mirel::app::menu
