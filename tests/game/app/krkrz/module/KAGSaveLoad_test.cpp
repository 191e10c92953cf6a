// The script position of a save: the one-line document, the thumbnail
// record and its label, the route number, the save kinds, and the restore
// of a stored position with the refusals of positions that name no script.
#include <jansson.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../../frame/FrameSaveDatabase.h"
#include "CapturingSink.h"
#include "Fixtures.h"
#include "../NavScenarioFixture.h"
#include "game/app/fw/backlog/BacklogManager.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/KAGSaveLoad.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/base/KagGameStatics.h"
#include "game/app/krkrz/module/KagJumpRequests.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/base/KagStoryFrame.h"

namespace dravel::test::kagsave {

namespace menu = mirel::app::menu;
using mirel::app::fw::backlog::BacklogManager;
namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
namespace KAGSaveLoad = mirel::app::krkrz::KAGSaveLoad;
using Scenario = mirel::app::krkrz::KagScenario;
using krkrz::StoryFrameState;
using krkrz::ThumbnailRouteInfo;

// Takes a running scenario's position to its JSON text and back, and checks the thumbnail texts
// stored with it. The fixture builds a backlog manager and a save database on top of the
// navigation fixture, and tears them down before it. Saving writes the text into the shared
// context's kagsavedata, and loading reads the same string, so the load tests put hand-written
// documents there. The running scenario, the return points and the pending jump are module state
// that the tests reach through Kag, which is why one load can see what an earlier one left.
class ScriptPosition : public kag::NavScenarioFixture {
protected:
    void SetUp() override
    {
        NavScenarioFixture::SetUp();
        BacklogManager::create();
        saves_.open();
    }
    void TearDown() override
    {
        // The save options outlive a test. The save-kind loop switches them per case, and a failed
        // ASSERT there can leave either one on.
        Kag::setSaveOptions(false, false);
        saves_.close();
        BacklogManager::destroy();
        NavScenarioFixture::TearDown();
    }

    FrameSaveDatabase saves_;

    static std::shared_ptr<Scenario> startAt(std::int32_t line) { return NavScenarioFixture::startAt("nav.ks", line); }

    static std::string positionText()
    {
        // The caller owns the reference returned here. The text is a separate std::string, so it
        // stays valid after the document is released.
        json_t* document = KAGSaveLoad::makeScriptJson();
        std::string text = KAGSaveLoad::formatScriptJson(document);
        json_decref(document);
        return text;
    }
};

TEST_F(ScriptPosition, CallStackOldestFirst)
{
    startAt(12)->setReadPosition(2, 0, false);
    Kag::pushReturnPoint({nullptr, "outer.ks", 3});
    Kag::pushReturnPoint({nullptr, "inner/ä.ks", 7});
    EXPECT_EQ(positionText(),
              "{\"file\": \"nav.ks\", \"page\": 2, \"line\": 12, \"callstack\": "
              "[{\"file\": \"outer.ks\", \"line\": 3}, {\"file\": \"inner/ä.ks\", \"line\": 7}]}");

    // Without a track the line is 0; a name that is not UTF-8 is left out;
    // the page is written unsigned.
    Kag::clearPendingScenarios();
    auto unnamed = std::make_shared<Scenario>("\xff.ks", Scenario::kNoStartLine, nullptr);
    // Page -1 stored as a 32-bit unsigned number is 2^32 - 1, hence the 4294967295 below.
    unnamed->setReadPosition(-1, 0, false);
    Kag::setRunningScenario(unnamed);
    EXPECT_EQ(positionText(), "{\"page\": 4294967295, \"line\": 0, \"callstack\": []}");
}

TEST_F(ScriptPosition, RouteInfoTable)
{
    struct Case {
        const char* name;
        std::int32_t route;
        bool solo;
        std::int32_t expected;
    };
    // Routes 0 to 5 come back unchanged and 6 gives 5, while 7 and -1 give -1. The name hint.ks
    // turns route 2 into 5. The solo flag turns route 1 into 0, even for hint.ks, but leaves route
    // 2 alone.
    const Case cases[] = {
        {"hint.ks", 2, false, 5}, {"a.ks", 0, false, 0},   {"a.ks", 4, false, 4},   {"a.ks", 5, false, 5},
        {"a.ks", 6, false, 5},    {"a.ks", 7, false, -1},  {"a.ks", -1, false, -1}, {"a.ks", 1, false, 1},
        {"a.ks", 1, true, 0},     {"hint.ks", 1, true, 0}, {"a.ks", 2, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " route " + std::to_string(c.route) + (c.solo ? " solo" : ""));
        // Written for the non-solo cases too, because the flag map lives through the whole loop
        // and would carry a 1 into the next case.
        common_.context.kaglocalflags["ソロ"] = c.solo ? 1 : 0;
        ThumbnailRouteInfo info;
        info.scenarioName = c.name;
        info.route = c.route;
        EXPECT_EQ(KAGSaveLoad::getRouteInfo(info), c.expected);
    }
}

TEST_F(ScriptPosition, ThumbnailLabelTitleAndText)
{
    std::string label = "old";
    // The text comes back both as the return value and in label, replacing what label held. Day
    // and index are padded to two digits, the route is not.
    EXPECT_STREQ(KAGSaveLoad::formatThumbnailLabel(5, 1, 2, label), "05day_1route_02");
    EXPECT_EQ(label, "05day_1route_02");
    // One negative number is enough for a refusal. On the first pass label still holds
    // 05day_1route_02, so that pass shows that a refusal also clears it.
    for (const auto& [day, route, index] : {std::tuple{-1, 1, 2}, {5, -1, 2}, {5, 1, -1}}) {
        EXPECT_EQ(KAGSaveLoad::formatThumbnailLabel(day, route, index, label), nullptr);
        EXPECT_TRUE(label.empty());
    }
    // The line is padded to four digits, 12 becoming 0012. In a dated save the word date takes its
    // place.
    EXPECT_EQ(KAGSaveLoad::positionLabel(5, 1, 2, 12, false), "05day_1route_02_0012");
    EXPECT_EQ(KAGSaveLoad::positionLabel(5, 1, 2, 12, true), "05day_1route_02_date");

    struct Case {
        std::size_t titleLength;
        std::size_t textLength;
        bool dated;
        bool labelled;
        bool named;
    };
    // The position label is added to an undated title of 29 bytes but not to one of 28 or 30,
    // while a dated title gets it at 28. The scenario name is added to a text of 28 bytes but not
    // 27 or 29. The neighbouring lengths show that a longer text does not qualify.
    const Case cases[] = {
        {29, 28, false, true, true}, {28, 27, false, false, false}, {30, 29, false, false, false},
        {28, 0, true, true, false},  {0, 28, false, false, true},
    };
    ThumbnailRouteInfo route;
    route.scenarioName = "prologue-00.ks";
    route.route = 1;
    route.day = 5;
    route.index = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.titleLength) + "/" + std::to_string(c.textLength));
        // Set in every case because the mark sits in a singleton. The last case leaves it false
        // for the checks after the loop.
        StoryFrameState::instance().dateSaveMark = c.dated;
        route.title.assign(c.titleLength, 't');
        route.currentText.assign(c.textLength, 'x');
        dravel::fw::db::ThumbnailInfo info;
        KAGSaveLoad::composeThumbnailInfo(info, route, 12);
        const std::string suffix = c.dated ? "05day_1route_02_date" : "05day_1route_02_0012";
        EXPECT_EQ(std::string(info.text1), route.title + (c.labelled ? suffix : ""));
        // The scenario name is added without its .ks ending.
        EXPECT_EQ(std::string(info.text2), route.currentText + (c.named ? "prologue-00" : ""));
        EXPECT_STREQ(info.text3, "1");
        EXPECT_GT(info.time, 1700000000);
        EXPECT_EQ(info.pixels, nullptr);
    }

    // Long texts are cut to 127 bytes and a terminating NUL, and never
    // inside a character: 200 three-byte characters keep 42 of them (126
    // bytes), a two-byte one after 126 ASCII bytes goes whole.
    route.title.assign(300, 't');
    dravel::fw::db::ThumbnailInfo info;
    KAGSaveLoad::composeThumbnailInfo(info, route, 0);
    EXPECT_EQ(std::strlen(info.text1), 127u);
    route.title.clear();
    for (int i = 0; i < 200; ++i) route.title += "あ";
    // The é would need bytes 127 and 128, one more than fits, so it is dropped whole and 126 bytes
    // remain.
    route.currentText = std::string(126, 'x') + "é and more";
    KAGSaveLoad::composeThumbnailInfo(info, route, 0);
    EXPECT_EQ(std::string(info.text1), route.title.substr(0, 126));
    EXPECT_EQ(std::string(info.text2), std::string(126, 'x'));
}

TEST_F(ScriptPosition, SaveKindsAndIgnoredSave)
{
    // No scenario: nothing is stored or saved.
    {
        ScopedLogThreshold threshold(100);
        CapturingSink log;
        Kag::saveState(3, 2);
        EXPECT_TRUE(log.contains("Ignore save"));
        EXPECT_TRUE(common_.context.kagsavedata.empty());
        EXPECT_TRUE(FrameSaveDatabase::takeRequests().empty());
    }

    startAt(22);
    struct Case {
        std::int32_t slot;
        std::int32_t kind;
        bool withSystem;
        bool flush;
        std::int32_t context;
    };
    // Kinds 0 and 1 ignore the slot: slot 9 goes to 101 and 102. Kinds 2 and 5 save under the slot
    // itself. The four rows also cover each combination of the two save options.
    const Case cases[] = {
        {9, 0, true, false, 101},
        {9, 1, false, true, 102},
        {7, 2, true, true, 7},
        {4, 5, false, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Kag::setSaveOptions(c.withSystem, c.flush);
        Kag::saveState(c.slot, c.kind);
        EXPECT_EQ(FrameSaveDatabase::takeRequests(),
                  FrameSaveDatabase::gameSaveRequests(c.context, c.withSystem, c.flush));
        const auto record = FrameSaveDatabase::record(c.context);
        // Must stop the test here, since reading through an empty optional is undefined.
        ASSERT_TRUE(record.has_value());
        EXPECT_GT(record->time, 1700000000);
    }
    EXPECT_EQ(common_.context.kagsavedata, "{\"file\": \"nav.ks\", \"page\": 0, \"line\": 22, \"callstack\": []}");
}

TEST_F(ScriptPosition, LoadRestoresInOrder)
{
    // Neither page nor call stack is given. The load still succeeds, with the page logged as -1
    // and no return points.
    common_.context.kagsavedata = "{\"file\": \"nav.ks\", \"line\": 40}";
    BacklogManager::instance()->addText("old.ks", "old text", "", 0);
    // This return point and the backlog entry stand for an earlier play. Both must be gone after
    // the load.
    Kag::pushReturnPoint({nullptr, "old.ks", 1});
    CapturingSink log;
    ASSERT_TRUE(KAGSaveLoad::load());
    const std::vector<std::string> texts = log.texts();
    // Gives the index of the first log text containing the needle, or -1. The ASSERT_GE below is
    // needed because a missing load message would otherwise pass the order check, -1 being less
    // than any index.
    const auto at = [&texts](const char* needle) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (texts[i].find(needle) != std::string::npos) {
                return static_cast<std::ptrdiff_t>(i);
            }
        }
        return std::ptrdiff_t{-1};
    };
    ASSERT_GE(at("Load Script(nav.ks, -1, 40)"), 0);
    EXPECT_LT(at("Load Script(nav.ks, -1, 40)"), at("Backlog(0) log clear."));
    EXPECT_EQ(BacklogManager::instance()->entryCount(), 0u);
    ASSERT_NE(Kag::runningScenario(), nullptr);
    EXPECT_EQ(Kag::runningScenario()->ksname(), "nav.ks");
    EXPECT_TRUE(Kag::pendingScenarios().empty());
    const auto jump = std::dynamic_pointer_cast<krkrz::ToLineRequest>(Kag::jumpRequest());
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->line(), 40);

    // A call stack comes back oldest first; a negative line jumps to 0. The
    // first load's jump, still pending, gives way to the second's.
    common_.context.kagsavedata =
        "{\"file\": \"nav.ks\", \"page\": \"x\", \"line\": -5, \"callstack\": "
        "[{\"file\": \"a.ks\", \"line\": 3}, {\"file\": \"b.ks\", \"line\": 9}]}";
    log.clear();
    ASSERT_TRUE(KAGSaveLoad::load());
    // A page that is present but not a number reads as 0, unlike an absent one, which gives -1.
    // The line is logged as stored, before it is raised to 0 for the jump.
    EXPECT_TRUE(log.contains("Load Script(nav.ks, 0, -5)"));
    ASSERT_EQ(Kag::pendingScenarios().size(), 2u);
    EXPECT_EQ(Kag::pendingScenarios()[0].fileName, "a.ks");
    // For a restored return point, mode carries the line of its call stack entry.
    EXPECT_EQ(Kag::pendingScenarios()[1].mode, 9);
    EXPECT_EQ(std::dynamic_pointer_cast<krkrz::ToLineRequest>(Kag::jumpRequest())->line(), 0);
}

TEST_F(ScriptPosition, LoadRefusesPositionsWithoutScript)
{
    // Kept to compare the pointer after each refusal: a refused position must leave the running
    // scenario, the jump and the backlog as they were.
    const auto running = startAt(3);
    BacklogManager::instance()->addText("nav.ks", "kept", "", 0);
    // These cover unreadable text, a missing or non-string name, a wrong ending, an ending with no
    // name before it, a parent step, an absolute path, an embedded NUL and a document that is not
    // an object.
    const char* refused[] = {
        "",
        "not json",
        "{\"line\": 4}",
        "{\"file\": 12, \"line\": 4}",
        "{\"file\": \"nav.txt\"}",
        "{\"file\": \".ks\"}",
        "{\"file\": \"../nav.ks\"}",
        "{\"file\": \"/etc/nav.ks\"}",
        "{\"file\": \"nav\\u0000.ks\"}",
        "[\"nav.ks\"]",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        common_.context.kagsavedata = text;
        EXPECT_FALSE(KAGSaveLoad::load());
        EXPECT_EQ(Kag::runningScenario(), running);
        EXPECT_EQ(Kag::jumpRequest(), nullptr);
        EXPECT_EQ(BacklogManager::instance()->entryCount(), 1u);
    }

    // A stack deeper than any real one is cut, with a warning.
    std::string stack;
    for (int i = 0; i < 10000; ++i) {
        stack += std::string(i == 0 ? "" : ", ") + "{\"file\": \"c" + std::to_string(i) + ".ks\", \"line\": 1}";
    }
    // The line is beyond the 32-bit range and is held at the maximum, 2147483647, instead of
    // wrapping.
    common_.context.kagsavedata = "{\"file\": \"nav.ks\", \"line\": 99999999999, \"callstack\": [" + stack + "]}";
    CapturingSink log;
    EXPECT_TRUE(KAGSaveLoad::load());
    EXPECT_TRUE(log.contains("Load Script(nav.ks, -1, 2147483647)"));
    EXPECT_TRUE(log.contains("call stack of 10000 entries: only the first 64 are restored"));
    ASSERT_EQ(Kag::pendingScenarios().size(), KAGSaveLoad::kMaxRestoredCalls);
    // Entries count from c0, so the 64th is c63. The list is oldest first, so the innermost calls
    // are the ones dropped.
    EXPECT_EQ(Kag::pendingScenarios().back().fileName, "c63.ks");
}

} // namespace dravel::test::kagsave
