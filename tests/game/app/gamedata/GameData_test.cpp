// The game-data facade: the start-up order over both roots, the two resets,
// and play-state snapshots stored and restored whole or not at all.
#include "game/app/gamedata/GameData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "CapturingSink.h"
#include "Fixtures.h"
#include "dravel/fw/util/Language.h"
#include "game/app/gamedata/GameDataJson.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"

namespace game_data_facade_test {

using dravel::test::CapturingSink;
namespace GameData = mirel::app::gamedata::GameData;
namespace cmn = mirel::app::gamedata::cmn;
namespace zym = mirel::app::gamedata::zym;

// These texts are compared as whole lines, so the tag, file name and number inside the brackets
// have to match the logged text as well.
constexpr const char* kLoadFailed = "[zym][debug][GameDataUtil.cpp:112]loadFlowData failed";
constexpr const char* kLoadSucceeded = "[zym][debug][GameDataUtil.cpp:136]loadFlowData success";

// Captured lines equal to `line` (a trailing line feed ignored).
int countLines(const CapturingSink& sink, const std::string& line)
{
    int count = 0;
    // The loop variable is a copy, so its line feed can be cut without touching the captured text.
    // One feed at most is removed: a line ending in two would not match.
    for (std::string text : sink.texts()) {
        if (!text.empty() && text.back() == '\n') text.pop_back();
        count += text == line ? 1 : 0;
    }
    return count;
}

// Both roots created, set as the global instances and reset by the facade,
// for one test; the engine language (the settings may switch it) and the log
// threshold are put back afterwards.
class Roots {
public:
    // Both instances are set before initialize() runs, because that call resets the roots through
    // them. Members are initialised in the order of their declaration, so the language is read
    // before either root is built.
    Roots()
        : language_(dravel::fw::getLanguage()),
          common(std::make_unique<cmn::GameDataRoot>()),
          product(std::make_unique<zym::GameDataRoot>())
    {
        cmn::GameDataRoot::setInstance(common.get());
        zym::GameDataRoot::setInstance(product.get());
        initialized_ = GameData::initialize();
    }
    ~Roots()
    {
        // The global pointers are cleared first; the roots themselves are freed after this body,
        // when the unique_ptr members are destroyed.
        cmn::GameDataRoot::setInstance(nullptr);
        zym::GameDataRoot::setInstance(nullptr);
        dravel::fw::setLanguage(language_);
    }
    Roots(const Roots&) = delete;
    Roots& operator=(const Roots&) = delete;

    // ASSERT macros cannot be used in a constructor, so the result is kept for a test to check.
    bool initialized() const { return initialized_; }

    // Both play contexts as their JSON texts.
    std::string contexts() const
    {
        // Comparing these texts covers whatever the two contexts save, without naming the fields
        // one by one.
        std::string commonText;
        common->context.saveJson(commonText);
        std::string productText;
        product->context.saveJson(productText);
        return commonText + "\n" + productText;
    }

    // Changes something in both play contexts.
    void play(std::int32_t value)
    {
        // The value reaches both contexts, so a test can see whether either was reset or restored.
        // Odd values mark entry 0 as encountered and even ones do not: play(3) sets it, play(6)
        // clears it. A negative odd value would clear it too, since its remainder is -1.
        common->context.setLocalFlag("a.ks", "f", value);
        product->context.route = value;
        product->context.setTalvekEncountered(0, value % 2 == 1);
    }

private:
    std::int32_t language_;
    // Declared ahead of the roots, so the threshold holds from before they are built until after
    // they are destroyed.
    dravel::test::ScopedLogThreshold threshold_{orlet::OlLogLevel::Debug};
    bool initialized_ = false;

public:
    std::unique_ptr<cmn::GameDataRoot> common;
    std::unique_ptr<zym::GameDataRoot> product;
};

TEST(GameData, InitializeResetsBothRoots)
{
    // With a resident instance left over from elsewhere, the settings could take their values from
    // its tables and the expected numbers below would not hold.
    ASSERT_EQ(mirel::app::gamedata::ResidentEpk::instance(), nullptr) << "the settings' built-in defaults";
    Roots roots;
    ASSERT_TRUE(roots.initialized());
    // The values set from here on differ from those expected after the reset; a field that the
    // reset skipped would show.
    roots.play(3);
    roots.common->facadeCounter = 4;
    roots.common->system.gameclear = 1;
    roots.product->system.openAllForDebug();
    roots.product->autosave.autosave = 0;
    roots.product->frameValue11 = 7;
    roots.product->frameValue17 = 7;

    // The fixture has already called this once, so this also covers a second call on roots that
    // have been used.
    EXPECT_TRUE(GameData::initialize());
    EXPECT_EQ(roots.common->facadeCounter, 0);
    EXPECT_EQ(roots.common->system.gameclear, 0u);
    EXPECT_TRUE(roots.common->context.kaglocalflags.empty());
    // The expected text comes from a separate object that was just reset, so the whole system
    // record is compared and not a few chosen fields.
    zym::GameDataSystem resetSystem;
    resetSystem.reset();
    std::string expected;
    resetSystem.saveJson(expected);
    std::string actual;
    roots.product->system.saveJson(actual);
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(roots.product->context.route, 0);
    EXPECT_FALSE(roots.product->context.statusChara[0].statusopen);
    EXPECT_EQ(roots.product->autosave.autosave, 1023);
    EXPECT_EQ(roots.product->frameValue11, -1) << "the product root's own reset";
    EXPECT_EQ(roots.product->frameValue17, 7) << "which keeps value 17";
}

TEST(GameData, ResetsOfContextAndSettings)
{
    Roots roots;
    // Taken straight after the fixture's initialize(), this is the text of two contexts in their
    // reset state.
    const std::string fresh = roots.contexts();
    roots.play(3);
    roots.product->autosave.enableautosaveall = false;
    roots.common->config.textfont = 99;

    GameData::resetContext();
    EXPECT_EQ(roots.contexts(), fresh);
    EXPECT_FALSE(roots.product->autosave.enableautosaveall) << "the settings are not the context's";
    EXPECT_EQ(roots.common->config.textfont, 99);

    // The contexts are changed again, since contexts still in their reset state would look the
    // same whether or not resetConfig() touched them.
    roots.play(5);
    const std::string played = roots.contexts();
    GameData::resetConfig();
    EXPECT_TRUE(roots.product->autosave.enableautosaveall);
    EXPECT_EQ(roots.common->config.textfont, 7);
    EXPECT_EQ(roots.contexts(), played);
}

TEST(GameData, SnapshotRestoresBothContexts)
{
    Roots roots;
    roots.play(1);
    // The same name is saved twice, with routes 1 and 3. The load below must give 3, which shows
    // that the later snapshot replaces the earlier one.
    GameData::saveContext("b.ks");
    roots.play(3);
    GameData::saveContext("b.ks");
    const std::string atEntry = roots.contexts();
    // The switch is recorded after the snapshot, so the snapshot's history
    // does not hold the file entered.
    roots.common->context.recordScenarioFlow("a.ks", "b.ks", false);
    // Route 6 and a cleared encounter differ from the saved state, so the load has something to
    // undo in both contexts.
    roots.play(6);

    // at() throws when no snapshot was stored under the name, which fails the test instead of
    // adding an empty entry.
    const std::string& text = roots.common->system.contextsavemap.at("b.ks");
    const auto snapshot = mirel::app::gamedata::parseJsonObject(text);
    ASSERT_NE(snapshot, nullptr) << text;
    // json_object_get() lends its result, so nothing is released here. For an absent key it gives
    // NULL, which json_is_string() answers with false.
    EXPECT_EQ(json_object_size(snapshot.get()), 2u);
    EXPECT_TRUE(json_is_string(json_object_get(snapshot.get(), "cmncontext"))) << "held as text, not as an object";
    EXPECT_TRUE(json_is_string(json_object_get(snapshot.get(), "titlecontext")));
    EXPECT_EQ(text.find('\n'), std::string::npos);

    // Created after the saves, so the counts below concern the load alone.
    CapturingSink sink;
    EXPECT_TRUE(GameData::loadContext("b.ks"));
    EXPECT_EQ(roots.contexts(), atEntry) << "the second snapshot under the name";
    EXPECT_EQ(roots.product->context.route, 3);
    // The switch from "a.ks" to "b.ks" was recorded after the save, so the load takes it out of
    // the history again.
    EXPECT_TRUE(roots.common->context.flowlogger.readscenario.empty());
    EXPECT_EQ(countLines(sink, kLoadSucceeded), 1);
    EXPECT_EQ(countLines(sink, kLoadFailed), 0);
}

TEST(GameData, SnapshotRestoresOnlyTheContextsItHolds)
{
    Roots roots;
    auto& snapshots = roots.common->system.contextsavemap;
    snapshots["both.ks"] = dravel::test::readFixture("gamedata/snapshot_both.json");
    snapshots["common.ks"] = dravel::test::readFixture("gamedata/snapshot_without_title.json");
    snapshots["none.ks"] = "{}";

    // This sets the local flag "f" to 5 and the route to 5. After the first load the flag reads 0
    // while the route is still 5: a context is reset only if the snapshot holds it.
    roots.play(5);
    ASSERT_TRUE(GameData::loadContext("common.ks"));
    EXPECT_EQ(roots.common->context.getLocalFlag("fA"), 3);
    EXPECT_EQ(roots.common->context.getLocalFlag("f"), 0) << "the common context was reset first";
    EXPECT_EQ(roots.common->context.ls_k, "k.ks");
    EXPECT_EQ(roots.product->context.route, 5) << "no \"titlecontext\": the product context stays";

    ASSERT_TRUE(GameData::loadContext("both.ks"));
    const zym::GameDataContext& product = roots.product->context;
    EXPECT_EQ(product.route, 2);
    EXPECT_EQ(product.weaponlist, 8u);
    EXPECT_TRUE(product.statusChara[0].statusopen);
    EXPECT_EQ(product.getCurrentPatron(0), 4);
    EXPECT_EQ(product.getCurrentPatron(1), 0) << "entries the snapshot lacks";

    // An object with neither context is a success that changes nothing, unlike the empty text in
    // the next test, which fails.
    const std::string before = roots.contexts();
    EXPECT_TRUE(GameData::loadContext("none.ks")) << "an empty snapshot object";
    EXPECT_EQ(roots.contexts(), before);
}

TEST(GameData, UnparsableSnapshotFails)
{
    Roots roots;
    // The contexts must not be in their reset state, or a load that reset them before failing
    // would go unnoticed.
    roots.play(3);
    const std::string before = roots.contexts();
    // The texts fail at different depths: the outer text does not parse or is no object, a context
    // is not held as text, or its inner text is no valid object. Several pair a bad context with a
    // good one holding route or flag 9; the played value is 3, so half a restore would show. A
    // "titlecontext" of null is refused, though leaving the key out is allowed.
    const char* texts[] = {
        "",
        "not json",
        R"(["cmncontext", "{}"])",
        R"({"cmncontext": "{}")",
        R"({"cmncontext": {"kf": {"f": 9}}, "titlecontext": "{\"route\": 9}"})",
        R"({"cmncontext": "{\"kf\": {\"f\": 9}}", "titlecontext": 9})",
        R"({"cmncontext": "not json", "titlecontext": "{\"route\": 9}"})",
        R"({"titlecontext": "[{\"route\": 9}]"})",
        R"({"titlecontext": null})",
        "{\"cmncontext\": \"{\\\"ls_k\\\": \\\"\xff\\\"}\"}",
    };
    for (const char* text : texts) {
        roots.common->system.contextsavemap["c.ks"] = text;
        // A fresh sink for each text keeps the counts at one instead of adding up over the loop.
        CapturingSink sink;
        EXPECT_FALSE(GameData::loadContext("c.ks")) << text;
        EXPECT_EQ(roots.contexts(), before) << text;
        EXPECT_EQ(countLines(sink, kLoadFailed), 1) << text;
        EXPECT_EQ(countLines(sink, kLoadSucceeded), 0) << text;
    }

    CapturingSink sink;
    // A name that was never stored fails in the same way as a bad text, with one logged line and
    // both contexts untouched.
    EXPECT_FALSE(GameData::loadContext("never.ks"));
    EXPECT_EQ(countLines(sink, kLoadFailed), 1);
    EXPECT_EQ(roots.contexts(), before);
}

} // namespace game_data_facade_test
