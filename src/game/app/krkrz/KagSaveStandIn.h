#pragma once
// The save manager as far as the `Kag` module's update uses it: whether a
// save is still being written, and the saves the module hands to it.
//
// Stand-in: the system menus' save manager plugs in here. Until it exists a
// save is recorded, never written, and the busy state is what a caller (a
// test) sets.
#include <cstdint>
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
};

} // namespace mirel::app::menu
