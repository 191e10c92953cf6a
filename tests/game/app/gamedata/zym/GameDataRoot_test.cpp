// The product root: start values, which frame values a reset sets and which
// it keeps, and that a reset leaves the three records alone.
#include "game/app/gamedata/zym/GameDataRoot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zym_game_data_root_test {

using mirel::app::gamedata::zym::GameDataRoot;

// Every frame value in member order, widened to int64; texts as their length.
std::vector<std::int64_t> frameValues(const GameDataRoot& r)
{
    std::vector<std::int64_t> values;
    const auto add = [&values](auto... value) { (values.push_back(static_cast<std::int64_t>(value)), ...); };
    add(r.frameValue1, r.frameValue2, r.frameValue3, r.frameValue4, r.frameValue5, r.frameValue6, r.frameValue7,
        r.frameText1.size(), r.frameValue8, r.frameValue9, r.frameValue10, r.frameValue11, r.frameValue12,
        r.frameValue13, r.frameText2.size(), r.frameText3.size(), r.frameText4.size(), r.frameValue14, r.frameValue15,
        r.frameValue16, r.frameText5.size(), r.frameValue17, r.frameValue18, r.frameValue19, r.frameValue20);
    return values;
}

// Sets every frame value to 7 and every text to "seven".
void fill(GameDataRoot& r)
{
    for (std::uint8_t* value : {&r.frameValue1, &r.frameValue2, &r.frameValue3, &r.frameValue4, &r.frameValue5,
                                &r.frameValue8, &r.frameValue9, &r.frameValue10}) {
        *value = 7;
    }
    for (std::int32_t* value :
         {&r.frameValue6, &r.frameValue7, &r.frameValue11, &r.frameValue12, &r.frameValue13, &r.frameValue14,
          &r.frameValue15, &r.frameValue16, &r.frameValue17, &r.frameValue18, &r.frameValue19, &r.frameValue20}) {
        *value = 7;
    }
    for (std::string* text : {&r.frameText1, &r.frameText2, &r.frameText3, &r.frameText4, &r.frameText5}) {
        *text = "seven";
    }
}

TEST(ProductRoot, StartValuesAndReset)
{
    const auto root = std::make_unique<GameDataRoot>();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(root.get()) % 16, 0u);
    // Values 11 to 13 and 18 to 20 wait for the first reset.
    EXPECT_EQ(frameValues(*root), (std::vector<std::int64_t>{0, 0, 0, 0, 0,  -1, -1, 0, 0, 0, 0, 0, 0,
                                                             0, 0, 0, 0, -1, -1, -1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(root->system.getCurrentPatron(0), 9);
    EXPECT_FALSE(root->system.prologueflag);
    EXPECT_EQ(root->context.statusChara[9].currentpatron, 9);
    EXPECT_EQ(root->context.route, 0);

    fill(*root);
    root->system.prologueflag = true;
    root->autosave.autosave = 5;
    root->context.route = 2;
    root->reset();
    // Kept: value 7, text 2, values 15 and 16, text 5 and value 17.
    EXPECT_EQ(frameValues(*root), (std::vector<std::int64_t>{0, 0, 0, 0, 0,  -1, 7, 0, 0, 0,  0,  -1, 1,
                                                             0, 5, 0, 0, -1, 7,  7, 5, 7, -1, -1, -1}));
    EXPECT_EQ(root->frameText2, "seven");
    EXPECT_TRUE(root->system.prologueflag);
    EXPECT_EQ(root->autosave.autosave, 5);
    EXPECT_EQ(root->context.route, 2);
}

} // namespace zym_game_data_root_test
