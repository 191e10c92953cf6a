// The mover tags: what "move" inserts, the mover "_move" chooses and where
// an affine move starts, its targets, the "affine" groups, "wm" ending with
// the first mover, "loopmove" (spline word, "&no", mover names),
// "stopmove", and the path or cross-fade "movefg" makes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <jansson.h>

#include "../KagStageSnapshot.h"
#include "../KagTagRun.h"
#include "game/app/krkrz/motion/AffinePath.h"
#include "game/app/krkrz/stage/AffineMover.h"
#include "game/app/krkrz/stage/GravityMover.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/LinearMovers.h"
#include "game/app/krkrz/motion/MovePath.h"
#include "game/app/krkrz/stage/RestiveMovers.h"

namespace dravel::test::movertags {
namespace {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
using kag::KagStageSnapshot;
using kag::KagTagRun;
using krkrz::KAGAttributeMap;
using krkrz::KAGLayer;
using LayerRef = std::shared_ptr<KAGLayer>;
using Inserted = std::vector<std::pair<std::string, KAGAttributeMap>>;

// Runs one stage command at a time and checks what it leaves behind: a layer's place, opacity and
// mover, or the commands it queued. Tests reach the commands through run(), which answers the
// command's result, or inserted(), which answers the queue; both hold the run to the named tag, so
// what it queues stays unrun. Time is the Kag clock, pinned to kStart before each test and set
// forward by hand where a half-finished move is wanted. Layers come from add(), and moverClass()
// turns a layer's mover into a word that the case tables can compare.
constexpr std::int32_t kStart = 100000;

class MoverTags : public ::testing::Test {
protected:
    // The clock is shared by the whole process, so TearDown puts it back to 0; a test that moved
    // it forward leaves nothing behind for the next one.
    void SetUp() override { Kag::setNow(kStart); }
    void TearDown() override { Kag::setNow(0); }

    // Answers 1 when the command is done and 0 when it still waits. An `elapsed` of 0 is a first
    // call, while a larger one resumes a command already begun, which "wm" and "loopmove" treat
    // differently.
    std::int32_t run(const char* tag, KAGAttributeMap attributes, std::int32_t elapsed = 0)
    {
        KagTagRun command(tag, std::move(attributes));
        command.only(tag);
        return command.call(scenario_, elapsed);
    }

    // Runs only `tag` itself and answers the commands it inserted.
    Inserted inserted(const char* tag, KAGAttributeMap attributes)
    {
        KagTagRun command(tag, std::move(attributes));
        command.only(tag);
        // The inserting commands must finish on their first call. The check does not stop the
        // test, so the commands are answered even when it fails.
        EXPECT_EQ(command.call(scenario_, 0), 1);
        return command.insertedCommands();
    }

    // Page 0 is the fore page and 1 the back page. The layer gets a 64 by 32 texture of its own,
    // so no image has to be loaded.
    static LayerRef add(const char* name, std::int32_t page = 0)
    {
        const LayerRef layer = KagStageSnapshot::add(name, page);
        layer->setImageTexture(std::make_shared<krkrz::ComponentTexture>(name, 64, 32), 0, 0);
        return layer;
    }

    // typeid compares the exact class, so a mover derived from another one in the list is not
    // taken for its base, and the order of the tests does not matter. The null check has to come
    // first, since the reference below needs a real object.
    static std::string moverClass(const LayerRef& layer)
    {
        if (layer->mover() == nullptr) {
            return "none";
        }
        const krkrz::IMover& mover = *layer->mover();
        if (typeid(mover) == typeid(krkrz::SplineMover)) return "spline";
        if (typeid(mover) == typeid(krkrz::LinearMover)) return "linear";
        if (typeid(mover) == typeid(krkrz::LinearMoverWithAffine)) return "affine";
        if (typeid(mover) == typeid(krkrz::GravityMover)) return "gravity";
        if (typeid(mover) == typeid(krkrz::RestiveMover)) return "RestiveMover";
        if (typeid(mover) == typeid(krkrz::AttachRestiveMover)) return "AttachRestiveMover";
        if (typeid(mover) == typeid(krkrz::AttachRestiveMover2)) return "AttachRestiveMover2";
        return "other";
    }

    KagStageSnapshot stage_;
    // One scenario serves all calls of a test, though each run() builds a new KagTagRun. A wait
    // spread over several calls therefore cannot rely on the command object to remember how it
    // began.
    krkrz::KagScenario scenario_{"movers.ks", krkrz::KagScenario::kNoStartLine, {}};
};

TEST_F(MoverTags, MoveInsertsPictureBeforeMove)
{
    const Inserted plain = inserted("move", {{"layer", "0"}, {"path", "(1,2,255)"}});
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].first, "_move");
    EXPECT_EQ(plain[0].second.at("path"), "(1,2,255)");

    // The attributes mix some that the picture needs with some that only the move needs, to show
    // how "move" shares them out.
    const KAGAttributeMap withBase{{"base", "a01"},       {"layer", "2"},       {"fliplr", "1"},
                                   {"nocorrect", "true"}, {"condsync", "true"}, {"path", "(1,2,255)"}};
    const Inserted outside = inserted("move", withBase);
    ASSERT_EQ(outside.size(), 2u);
    EXPECT_EQ(outside[0].first, "imageex");
    // The whole map is compared, so an extra key fails too: "base" arrives as "storage", "page" is
    // filled in as "fore", and "path" and "nocorrect" stay out. The "_move" after it gets all the
    // attributes unchanged.
    EXPECT_EQ(
        outside[0].second,
        (KAGAttributeMap{{"page", "fore"}, {"layer", "2"}, {"storage", "a01"}, {"fliplr", "1"}, {"condsync", "true"}}));
    EXPECT_EQ(outside[1].first, "_move");
    EXPECT_EQ(outside[1].second, withBase);

    Kag::setPlayMode(1);
    const Inserted inPlay = inserted("move", withBase);
    ASSERT_EQ(inPlay.size(), 2u);
    EXPECT_EQ(inPlay[0].second.at("nocorrect"), "true") << "nocorrect passes only in the play modes";
}

TEST_F(MoverTags, MoveChoosesMoverByAttributes)
{
    struct Case {
        KAGAttributeMap attributes;
        const char* mover;
    };
    // A path with "affine" beside it gives the linear mover even when "spline" is on; "affine"
    // needs to stand without a path to give its own mover. "spline" accepts "2" as on and "false"
    // as off, unlike "loopmove" below. "anglespeed" keeps "gravity" from giving a mover, and a
    // time alone gives none.
    const std::vector<Case> cases{
        {{{"path", "(10,0,255)"}}, "linear"},
        {{{"path", "(10,0,255)"}, {"spline", "true"}}, "spline"},
        {{{"path", "(10,0,255)"}, {"spline", "2"}}, "spline"},
        {{{"path", "(10,0,255)"}, {"spline", "false"}}, "linear"},
        {{{"path", "(10,0,255)"}, {"affine", "(1,1)"}, {"spline", "true"}}, "linear"},
        {{{"affine", "(1,1)"}}, "affine"},
        {{{"gravity", "0.01"}, {"vx", "1"}}, "gravity"},
        {{{"gravity", "0.01"}, {"anglespeed", "true"}}, "none"},
        {{{"time", "100"}}, "none"},
    };
    for (const Case& c : cases) {
        const LayerRef layer = add("0");
        KAGAttributeMap attributes = c.attributes;
        attributes.insert_or_assign("layer", "0");
        attributes.insert_or_assign("time", "100");
        // The command answers 1 also in the rows where no mover is chosen, so the result alone
        // does not tell whether anything moves.
        EXPECT_EQ(run("_move", attributes), 1);
        EXPECT_EQ(moverClass(layer), c.mover) << testing::PrintToString(c.attributes);
        // Each row starts with a new layer; a mover left from the row before would hide a "none".
        KagStageSnapshot::manager().removeLayer(layer);
    }
}

TEST_F(MoverTags, AffineMoveStartsFromItsOwnPoint)
{
    const LayerRef layer = add("1");
    // The group names only x (300) and opacity (0). With mag 2 and the centre at (10,5), the layer
    // is first placed at 100 - 2 x 10 = 80 and 50 - 2 x 5 = 40.
    run("_move", {{"layer", "1"},
                  {"affine", "(300,,,,0)"},
                  {"px", "100"},
                  {"py", "50"},
                  {"mag", "2"},
                  {"cx", "10"},
                  {"cy", "5"},
                  {"deg", "90"},
                  {"opacity", "128"},
                  {"time", "1000"}});
    ASSERT_EQ(moverClass(layer), "affine");
    EXPECT_FLOAT_EQ(layer->x(), 80.0f) << "px - mag x cx";
    EXPECT_FLOAT_EQ(layer->y(), 40.0f) << "py - mag x cy";
    EXPECT_EQ(layer->placementMode(), 3);
    EXPECT_TRUE(layer->isAffine());
    EXPECT_FLOAT_EQ(layer->affineOrigin().x, 10.0f);
    EXPECT_FLOAT_EQ(layer->affineOrigin().scale, 2.0f);
    // The tag takes degrees, but the origin holds radians, so 90 arrives as half of pi.
    EXPECT_NEAR(layer->affineOrigin().angle, std::numbers::pi_v<float> / 2, 1e-6f);
    EXPECT_EQ(layer->opacity(), 128);

    // Halfway the layer is between the start and the group, which kept
    // every field it left empty.
    Kag::setNow(kStart + 500);
    EXPECT_TRUE(layer->mover()->apply(*layer));
    // Half of the 1000 has passed: x is (100 + 300) / 2 = 200, counted from px and not from the 80
    // where the layer was first put, which would give 190. Opacity is likewise (128 + 0) / 2 = 64.
    EXPECT_FLOAT_EQ(layer->x(), 200.0f);
    EXPECT_FLOAT_EQ(layer->affineOrigin().scale, 2.0f);
    EXPECT_EQ(layer->opacity(), 64);
}

TEST_F(MoverTags, MoveTargetsByNameBothPagesOrStorage)
{
    const LayerRef fore = add("0");
    const LayerRef back = add("0", 1);
    // Both layers carry the same name and differ only in page, so "both" is what lets a single
    // command reach the two.
    run("_move", {{"layer", "0"}, {"both", "true"}, {"path", "(5,5,255)"}});
    EXPECT_NE(fore->mover(), nullptr);
    EXPECT_NE(back->mover(), nullptr);

    // By storage: the fore page first, else the back page.
    const LayerRef shown = add("4", 1);
    shown->setStorageName("chara_b02");
    // "b02" is only the end of the storage name "chara_b02", so a part of the name is enough to
    // find the layer. No fore layer has such a storage name, which leaves the one on the back
    // page.
    run("_move", {{"storage", "b02"}, {"path", "(5,5,255)"}, {"time", "100"}});
    EXPECT_NE(shown->mover(), nullptr);

    // Nothing to move: done, and no layer gets a mover.
    Kag::clearAllMovers();
    EXPECT_EQ(run("_move", {{"layer", "9"}, {"path", "(5,5,255)"}}), 1);
    for (const LayerRef& layer : KagStageSnapshot::manager().layerSet()->layers()) {
        EXPECT_EQ(layer->mover(), nullptr) << layer->name();
    }
}

TEST_F(MoverTags, AffineGroupsInheritEmptyFieldsAndSkipBadOnes)
{
    // Seven different values, so that a field inherited from the wrong place shows up at once.
    const krkrz::AffineKey start{1, 2, 3, 4, 5, 6, 7};
    struct Case {
        std::string text;
        std::vector<krkrz::AffineKey> appended;
    };
    // A single field of 1024 digits, far longer than a real number, to make a group that is passed
    // over.
    const std::string huge = "(" + std::string(1024, '1') + ")";
    // A field left empty or missing is taken from the key before, not always from the start: in
    // "(10)(,20)" the second group keeps x 10 from the first. An eighth field is ignored, and x
    // 7.9 is cut to 7. The overlong group adds no key and is not inherited from, so "(9)" after it
    // still takes its other fields from the start. A group without its closing bracket is dropped.
    const std::vector<Case> cases{
        {"(10,20,45.5,1.5,200,30,40)", {{10, 20, 45.5f, 1.5f, 200, 30, 40}}},
        {"(,,,,,,)", {start}},
        {"(10)(,20)", {{10, 2, 3, 4, 5, 6, 7}, {10, 20, 3, 4, 5, 6, 7}}},
        {"(10,20,30,40,50,60)", {{10, 20, 30, 40, 50, 60, 7}}},
        {"(1,2,3,4,5,6,7,8)", {{1, 2, 3, 4, 5, 6, 7}}},
        {"(7.9,-3)", {{7, -3, 3, 4, 5, 6, 7}}},
        {huge + "(9)", {{9, 2, 3, 4, 5, 6, 7}}},
        {"(9)(8,8", {{9, 2, 3, 4, 5, 6, 7}}},
        {"no groups", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        // The list must already hold the start key, because the first group inherits from it; the
        // new keys follow at index 1.
        std::vector<krkrz::AffineKey> keys{start};
        krkrz::appendAffinePoints(c.text, keys);
        // This has to stop the test, since the loop below reads keys[i + 1] without a check of its
        // own.
        ASSERT_EQ(keys.size(), c.appended.size() + 1);
        for (std::size_t i = 0; i < c.appended.size(); ++i) {
            const krkrz::AffineKey& got = keys[i + 1];
            const krkrz::AffineKey& want = c.appended[i];
            EXPECT_EQ(got.x, want.x);
            EXPECT_EQ(got.y, want.y);
            EXPECT_FLOAT_EQ(got.angle, want.angle);
            EXPECT_FLOAT_EQ(got.scale, want.scale);
            EXPECT_EQ(got.opacity, want.opacity);
            EXPECT_EQ(got.pivotx, want.pivotx);
            EXPECT_EQ(got.pivoty, want.pivoty);
        }
    }
}

TEST_F(MoverTags, WmEndsWithFirstMover)
{
    const LayerRef a = add("0");
    const LayerRef b = add("1");
    const LayerRef c = add("2", 1);
    const LayerRef looping = add("3");
    // Two movers on the fore page and one on the back page: all three count for the wait.
    for (const LayerRef& layer : {a, b, c}) {
        run("_move", {{"layer", layer->name()}, {"page", layer->isBack() ? "back" : "fore"}, {"path", "(5,5,255)"}});
    }
    run("loopmove", {{"layer", "3"}, {"mover", "RestiveMover"}, {"path", "(0,0)(5,5)"}, {"time", "100"}});
    ASSERT_NE(looping->mover(), nullptr);

    // The first call starts the wait with three movers running. At 16 there are still three, so it
    // holds; once c has lost its mover there are two, and the call at 32 ends it.
    EXPECT_EQ(run("wm", {}), 0);
    EXPECT_EQ(run("wm", {}, 16), 0);
    c->clearMover();
    EXPECT_EQ(run("wm", {}, 32), 1) << "the first of the three to end ends the wait";
    EXPECT_EQ(run("wm", {}), 0) << "a new wait counts the two still running";
    a->clearMover();
    b->clearMover();
    EXPECT_EQ(run("wm", {}, 16), 1);
    EXPECT_EQ(run("wm", {}), 1) << "looping movers are never waited for";
}

TEST_F(MoverTags, LoopmoveSplineOffOnlyForZero)
{
    // Three points, so that a spline loop leaves the straight lines.
    const std::string path = "(0,0,255)(100,100,255)(200,0,255)";
    // Works out the expected place from a RestiveMover built directly, so no coordinates are
    // written down here. The mover is made at kStart and applied 300 into its 1000. The lambda
    // leaves the clock at kStart + 300, so a caller must set it again before starting another
    // mover.
    const auto positionAt = [&path](bool spline) {
        std::vector<krkrz::MovePoint> points;
        std::vector<std::uint32_t> colours;
        krkrz::parseMovePath(points, colours, path);
        Kag::setNow(kStart);
        krkrz::RestiveMover reference(points, colours, 0.0f, 1000, 0, spline, {});
        KAGLayer layer(1, "ref");
        Kag::setNow(kStart + 300);
        reference.apply(layer);
        return std::pair(layer.x(), layer.y());
    };
    struct Case {
        const char* spline; // null: absent
        bool on;
    };
    // Only a missing attribute or the exact text "0" gives straight lines. "00" and even "false"
    // switch the spline on, so the value is read neither as a number nor as a truth word.
    for (const Case c :
         {Case{nullptr, false}, Case{"0", false}, Case{"false", true}, Case{"1", true}, Case{"00", true}}) {
        SCOPED_TRACE(c.spline != nullptr ? c.spline : "(absent)");
        const LayerRef layer = add("5");
        KAGAttributeMap attributes{{"layer", "5"}, {"mover", "RestiveMover"}, {"path", path}, {"time", "1000"}};
        if (c.spline != nullptr) {
            attributes.emplace("spline", c.spline);
        }
        // Needed in each round, as the round before left the clock 300 later and the loop would
        // start from there.
        Kag::setNow(kStart);
        run("loopmove", attributes);
        ASSERT_EQ(moverClass(layer), "RestiveMover");
        Kag::setNow(kStart + 300);
        layer->mover()->apply(*layer);
        const auto expected = positionAt(c.on);
        EXPECT_FLOAT_EQ(layer->x(), expected.first);
        EXPECT_FLOAT_EQ(layer->y(), expected.second);
        KagStageSnapshot::manager().removeLayer(layer);
    }
    EXPECT_NE(positionAt(true), positionAt(false)) << "the path tells the two apart";
}

TEST_F(MoverTags, LoopmoveNamesAndFoundLayer)
{
    const LayerRef found = add("6");
    const LayerRef other = add("7");
    // "&no" stands for the name kept here, both as the layer to move and as the mover's target.
    KagStageSnapshot::manager().foundlayer_ = "6";
    const char* path = "(0,0)(5,5)";
    struct Case {
        const char* mover;
        const char* expected;
    };
    for (const Case c :
         {Case{"Restive", "none"}, Case{"RestiveMover", "RestiveMover"},
          Case{"AttachRestiveMover", "AttachRestiveMover"}, Case{"AttachRestiveMover2", "AttachRestiveMover2"}}) {
        // Without this, a name that is refused would still show the mover of an earlier row.
        found->clearMover();
        run("loopmove", {{"layer", "&no"}, {"mover", c.mover}, {"path", path}, {"target", "&no"}});
        EXPECT_EQ(moverClass(found), c.expected);
    }
    // The last row left its AttachRestiveMover2 on the layer, and that is the mover described
    // below.
    ASSERT_NE(found->mover(), nullptr);
    json_t* described = json_object();
    found->mover()->describe(described);
    // The description holds the resolved name "6", not the "&no" that was written. The lookups
    // only borrow from `described`, and the string lives inside it, so it is released after the
    // comparison.
    EXPECT_STREQ(json_string_value(json_object_get(json_object_get(described, "params"), "target")), "6");
    json_decref(described);

    run("loopmove", {{"layer", "7"}, {"mover", "RestiveMover"}});
    EXPECT_EQ(other->mover(), nullptr) << "without a path";
    // An elapsed time of 16 marks a resumed call; the loop is set up only on a first call, though
    // the path is now there.
    run("loopmove", {{"layer", "7"}, {"mover", "RestiveMover"}, {"path", path}}, 16);
    EXPECT_EQ(other->mover(), nullptr) << "not when resumed";

    EXPECT_EQ(run("stopmove", {}), 1);
    EXPECT_EQ(found->mover(), nullptr);
}

TEST_F(MoverTags, MovefgMovesToThePositionOrKeepsPlace)
{
    const LayerRef layer = add("2");
    layer->setPosCode('l', 0.0f, false);
    // Keeps the x that the position code gave and sets y to 30, so that a kept y can be told from
    // one that fell back to 0.
    layer->setCoordinates(layer->x(), 30.0f);
    struct Case {
        KAGAttributeMap attributes;
        const char* path; // null: nothing inserted
    };
    // What a row leaves out is taken from the layer's place, and a missing opacity counts as 255:
    // the fourth row keeps (200,30) and only changes the opacity. An opacity of 300 is held to
    // 255. A time of 0 with nothing else to change inserts no command, while the same time with an
    // opacity still does.
    const std::vector<Case> cases{
        {{{"pos", "left"}, {"top", "50"}}, "(200,0,255)"},
        {{{"pos", "right"}}, "(200,30,255)"},
        {{{"left", "123"}, {"top", "7"}, {"opacity", "300"}}, "(123,7,255)"},
        {{{"opacity", "100"}, {"accel", "2"}, {"time", "0"}}, "(200,30,100)"},
        {{{"time", "0"}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.attributes));
        KAGAttributeMap attributes{{"layer", "2"}, {"time", "300"}};
        for (const auto& [key, value] : c.attributes) {
            // The row wins over the defaults, which is how the last two rows replace the time of
            // 300 with 0.
            attributes.insert_or_assign(key, value);
        }
        const Inserted commands = inserted("movefg", attributes);
        if (c.path == nullptr) {
            EXPECT_TRUE(commands.empty());
            continue;
        }
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].first, "move");
        EXPECT_EQ(commands[0].second.at("path"), c.path);
    }
    // No place is given here, yet the time of 300 is enough for a "move"; "wait" adds the "wm"
    // behind it, so the wait begins once the mover exists.
    const Inserted waited = inserted("movefg", {{"layer", "2"}, {"time", "300"}, {"wait", "true"}});
    ASSERT_EQ(waited.size(), 2u);
    EXPECT_EQ(waited[1].first, "wm");
    EXPECT_TRUE(inserted("movefg", {{"layer", "8"}, {"time", "300"}}).empty()) << "no such layer";
}

// A place from a script may be any real: the path holds it saturated.
TEST_F(MoverTags, MovefgKeepsAFarPlaceSaturated)
{
    const LayerRef layer = add("2");
    // Both values lie far outside 32 bits, where a plain cast from float to integer is undefined
    // in C++. The path gets the nearest limit on each side instead.
    layer->setCoordinates(1e30f, -1e30f);
    const Inserted commands = inserted("movefg", {{"layer", "2"}, {"time", "300"}});
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].second.at("path"), "(2147483647,-2147483648,255)");
}

TEST_F(MoverTags, MovefgTransitionFadesTheNamedLayerOfTheOtherPage)
{
    add("1");
    // This shared pointer keeps the layer alive even if it leaves the stage, so its opacity can be
    // read at the end whatever happens to the back page.
    const LayerRef unrelated = add("7", 1);
    unrelated->setStorageName("bg_sky");
    const Inserted commands =
        inserted("movefg", {{"layer", "1"}, {"trans", "true"}, {"opacity", "100"}, {"time", "500"}});
    // The cross-fade takes the place of the "move", so it is the only command inserted. The
    // opacity of 100 goes to the back page's layer "1", which the fade then brings in.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].first, "transex_w");
    EXPECT_EQ(commands[0].second.at("method"), "crossfade");
    EXPECT_EQ(commands[0].second.at("time"), "500");
    EXPECT_EQ(commands[0].second.at("vague"), "128");
    EXPECT_EQ(commands[0].second.at("ignoretextoff"), "1");
    const LayerRef backCopy = KagStageSnapshot::manager().getLayer("1", 1);
    ASSERT_NE(backCopy, nullptr) << "the stage was copied to the back page";
    EXPECT_EQ(backCopy->opacity(), 100);
    EXPECT_EQ(unrelated->opacity(), 255);
    EXPECT_EQ(backCopy->mover(), nullptr) << "the layer is not moved";
}

} // namespace
} // namespace dravel::test::movertags
