#pragma once
// The save manager as far as the `Kag` module's update uses it: whether a
// save is still being written, and the saves the module hands to it with
// their thumbnail records.
//
// Stand-in: the system menus' save manager plugs in here. Until it exists a
// save is recorded and, once the game main frame has created the manager
// over the save database, written there (game/app/menu/SaveloadManager.cpp);
// without one the busy state is what a caller (a test) sets.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mirel::app::menu {

// The fixed record that travels with a game save to the save database.
struct ThumbnailInfo {
    char title[128];
    char text[128];
    char routeInfo[128];
    // Seconds since 1970-01-01 00:00 UTC.
    std::uint64_t saveTime;
    const void* pixels;
    std::int32_t pixelBytes;
};

struct SaveRecord {
    // The numbered slot; -1 for the extra slot that `kind` names.
    std::int32_t slot = -1;
    // 0 automatic, 1 quick (the extra slot types), 2 numbered slot.
    std::int32_t kind = 0;
    ThumbnailInfo thumbnail{};
    bool withSystem = false;
    bool flush = false;
};

class SaveloadManager {
public:
    static bool isBusy();
    static void setBusy(bool busy);

    // Game data only, or game data and then system data; into the extra slot
    // of `type` or into a numbered slot. The record is copied.
    static void saveGameDataAsyncToExSlot(std::int32_t type, const ThumbnailInfo& info, bool flush);
    static void saveGameAndSystemDataAsyncToExSlot(std::int32_t type, const ThumbnailInfo& info, bool flush);
    static void saveGameDataAsync(std::int32_t slot, const ThumbnailInfo& info, bool flush);
    static void saveGameAndSystemDataAsync(std::int32_t slot, const ThumbnailInfo& info, bool flush);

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
    // The system and settings data the database holds into the game data;
    // false when the database did not answer in time (nothing applied).
    static bool getSystemDataToLoad();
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
    // The newest save of the list: (slot, 2) for a numbered slot, (-1, 0)
    // for the autosave, (-1, 1) for the quick save; a tie prefers the lower
    // numbered slot, then the autosave. (-1, -1) when the list holds none.
    static std::pair<std::int32_t, std::int32_t> getLatestSaveData();
    // The story's start loads a saved game: from a numbered slot, or from
    // the extra slot of `kind` (0 autosave, 1 quick save). Stand-in: the
    // save manager's game-data load plugs in here; until it exists the call
    // is recorded ("loadGameDataAsync <slot>", "loadGameDataAsyncFromExSlot
    // <kind>") and the play context stays as it is.
    static void loadGameDataAsync(std::int32_t slot);
    static void loadGameDataAsyncFromExSlot(std::int32_t kind);
    // The frame-facing calls above, by name, in call order.
    static const std::vector<std::string>& calls();

    // The numbered slots run from 0 to kSlotCount - 1; the extra slots of
    // type 0 (autosave) and 1 (quick save) are the database contexts below.
    static constexpr std::int32_t kSlotCount = 100;
    static constexpr std::int32_t kExSlotContexts[2] = {101, 102};
    // The lowest numbered slot without a save; -1 when all are used or the
    // list is not ready.
    static std::int32_t getEmptyContextNum();
    // Extra slot `type` holds a save; false before the list is ready.
    static bool hasExSlotData(std::int32_t type);

private:
    // A save handed to the manager into the save database (the game
    // contexts as JSON, then the request); nothing without a database.
    static void writeGameData(std::int32_t context, const ThumbnailInfo& info, bool withSystem, bool flush);
};

} // namespace mirel::app::menu
