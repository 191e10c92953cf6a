#pragma once
// The player's shrine record: pocket money, the votive plaques bought and
// whether the shrine has been explained. It lives beside the product's
// system-wide progress (GameDataSystem::jinja) and travels inside that
// record's JSON as the member "jinja", so the save keys stay as they are.
#include <cstdint>
#include <vector>

struct json_t;

namespace mirel::app::gamedata::zym {

struct JinjaInfo {
    // What a save without a shrine record starts with.
    static constexpr std::int32_t kStartMoney = 1000;

    std::int32_t money_ = kStartMoney; // yen; the shrine never sets it below 0
    std::vector<std::int32_t> emaList_;
    bool known_ = false;

    // The record of the game-data root the frame set; null without one.
    static JinjaInfo* current();

    // {"money": N, "plaques": [N...], "known": B}; a new reference.
    json_t* toJson() const;
    // Overwrites the members the object holds; anything else is ignored.
    void loadJson(const json_t* object);
};

} // namespace mirel::app::gamedata::zym
