#pragma once
// The save manager as far as the `Kag` module's update uses it: whether a
// save is still being written, and the saves the module hands to it.
//
// Stand-in: the system menus' save manager plugs in here. Until it exists a
// save is recorded, never written, and the busy state is what a caller (a
// test) sets.
#include <cstdint>
#include <string>
#include <vector>

#include "game/app/krkrz/KagGameStatics.h"

namespace mirel::app::menu {

struct SaveRecord {
    // -1: the quick-save or automatic slot that `kind` names.
    std::int32_t slot = -1;
    // 0 automatic, 1 quick, 2 numbered slot.
    std::int32_t kind = 0;
    krkrz::ThumbnailRouteInfo thumbnail;
    bool withSystem = false;
    bool flush = false;
};

class SaveloadManager {
public:
    static bool isBusy();
    static void setBusy(bool busy);

    static void save(const SaveRecord& record);
    static const std::vector<SaveRecord>& saves();
    // Forgets the recorded saves and the busy state.
    static void clear();

    // What the game main frame uses (game/app/menu/SaveloadManager.cpp), over
    // the engine's save database; each does nothing without one. Busy while
    // a request it made is pending; update collects the finished ones.
    static void create();
    static void destroy();
    static bool exists();
    static void update();
    // The system and settings data the database holds into the game data.
    static void getSystemDataToLoad();
    // The game data's system and settings data into the database, saved
    // (and with `flush` committed to disk).
    static void saveSystemDataAsync(bool flush);
    // Requests the save-slot list; listReady once it has arrived.
    static void initGameDataList();
    static void deinitGameDataList();
    // Removes every slot of the list.
    static void removeAllGameData();
    static bool listReady();
    static const std::vector<std::int32_t>& savedSlots();
    // The frame-facing calls above, by name, in call order.
    static const std::vector<std::string>& calls();
};

} // namespace mirel::app::menu
