// The common root: start values, which frame values a reset sets and which
// it keeps, and that it resets the three records.
#include "game/app/gamedata/cmn/GameDataRoot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <tuple>
#include <vector>

#include "dravel/fw/util/Language.h"
#include "game/app/gamedata/ResidentEpk.h"

namespace game_data_root_test {

using mirel::app::gamedata::cmn::GameDataRoot;

// The settings' defaults may switch the engine language; put it back.
class KeptLanguage {
public:
    KeptLanguage() : language_(dravel::fw::getLanguage()) {}
    ~KeptLanguage() { dravel::fw::setLanguage(language_); }
    // Copying is refused because two holders would each put the language back, at different
    // moments.
    KeptLanguage(const KeptLanguage&) = delete;
    KeptLanguage& operator=(const KeptLanguage&) = delete;

private:
    std::int32_t language_;
};

// Every frame value, in member order, widened to int64.
std::vector<std::int64_t> frameValues(const GameDataRoot& r)
{
    std::vector<std::int64_t> values;
    // One generic lambda takes values of mixed integer types. The fold over the comma operator
    // pushes them from left to right, so the vector keeps the argument order, and the widening
    // leaves -1 as -1.
    const auto add = [&values](auto... value) { (values.push_back(static_cast<std::int64_t>(value)), ...); };
    add(r.frameValue1, r.frameValue2, r.frameValue3, r.frameValue4, r.frameValue5, r.frameValue6, r.frameValue7,
        r.frameValue8);
    // std::apply unpacks the array into arguments of the same lambda, so its elements join the
    // list one by one.
    std::apply(add, r.pendingPosition1);
    std::apply(add, r.pendingPosition2);
    add(r.frameValue9, r.frameValue10, r.frameValue11, r.frameValue12, r.frameValue13, r.frameValue14, r.frameValue15,
        r.frameValue16, r.frameValue17, r.frameValue18, r.frameValue19, r.frameValue20, r.frameValue21, r.frameValue22,
        r.frameValue23, r.frameValue24, r.frameValue25, r.frameValue26, r.reservedWord, r.facadeCounter);
    return values;
}

// Joins the groups end to end, so an expected list can be written in blocks while the comparison
// still covers one flat list, its length included.
std::vector<std::int64_t> joined(std::initializer_list<std::vector<std::int64_t>> groups)
{
    std::vector<std::int64_t> values;
    for (const auto& group : groups) {
        values.insert(values.end(), group.begin(), group.end());
    }
    return values;
}

// Sets every frame value to 7.
void fill(GameDataRoot& root)
{
    // An initializer list holds one pointer type, so the bytes and the 32-bit values need separate
    // loops. A new frame value has to be added to the list of its type and to frameValues, or the
    // checks do not see it.
    for (std::uint8_t* value : {&root.frameValue1, &root.frameValue5, &root.frameValue6, &root.frameValue10,
                                &root.frameValue11, &root.frameValue13, &root.frameValue14, &root.frameValue15,
                                &root.frameValue16, &root.frameValue17, &root.frameValue18, &root.frameValue19,
                                &root.frameValue23, &root.frameValue24, &root.frameValue25, &root.frameValue26}) {
        *value = 7;
    }
    for (std::int32_t* value : {&root.frameValue2, &root.frameValue3, &root.frameValue4, &root.frameValue7,
                                &root.frameValue8, &root.frameValue9, &root.frameValue12, &root.frameValue20,
                                &root.frameValue21, &root.frameValue22, &root.facadeCounter}) {
        *value = 7;
    }
    root.pendingPosition1.fill(7);
    root.pendingPosition2.fill(7);
    root.reservedWord = 7;
}

TEST(GameDataRoot, ResetSetsSomeFrameValuesAndKeepsTheOthers)
{
    // The textfont check at the end expects the built-in default, so the test stops here if an
    // instance is still installed.
    ASSERT_EQ(mirel::app::gamedata::ResidentEpk::instance(), nullptr) << "the defaults are the built-in ones";
    KeptLanguage language;
    const auto root = std::make_unique<GameDataRoot>();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(root.get()) % 16, 0u);

    // Groups: values 1 to 8 | pending positions 1 and 2 | values 9 to 19 |
    // values 20 to 22 | values 23 to 26 | reserved word, facade counter.
    EXPECT_EQ(frameValues(*root), joined({{0, 0, 0, 0, 0, 0, 0, 0},
                                          {-1, -1, -1, -1, -1, -1, -1},
                                          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                          {-1, -1, -1},
                                          {0, 0, 0, 0},
                                          {0, 0}}));

    // 7 differs from 0 and -1, the values a fresh root holds and a reset writes, so a remaining 7
    // marks a value the reset did not touch.
    fill(*root);
    root->system.setGameFlag("gSeen", 1);
    root->context.reset();
    root->context.setLocalFlag("", "flag", 3);
    root->config.textfont = 99;
    root->reset();

    // A reset is not a return to the start state: values 2 and 3 start at 0 but are reset to -1,
    // while values 20 to 22 start at -1 and here keep their 7.
    EXPECT_EQ(frameValues(*root), joined({{0, -1, -1, 0, 0, 7, 0, 0},
                                          {7, 7, 7, -1, -1, 0, 0},
                                          {0, 0, 0, 0, 0, 7, 7, 7, 7, 7, 7},
                                          {7, 7, 7},
                                          {7, 7, 7, 7},
                                          {7, 7}}));
    EXPECT_TRUE(root->system.kaggameflags.empty());
    EXPECT_EQ(root->context.getLocalFlag("flag"), 0);
    EXPECT_EQ(root->config.textfont, 7) << "the built-in default";
}

} // namespace game_data_root_test
