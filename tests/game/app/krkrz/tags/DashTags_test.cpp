// The dash tags (what "dash" and "dashcombo" insert, the target, picture and
// companions "dash_init" chooses, its single start during "wait", "wdash"
// and "stopdash"), the spline move tags (what "splinemove" inserts and
// clears, the layer "_splinemove" moves, its order, the pending picture,
// "wsplinemove") and the "cl" they insert.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../KagImageFolder.h"
#include "../KagStageSnapshot.h"
#include "../KagTagRun.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/tags/KAGDashTagRules.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGJumpInfo.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/loader/Loader.h"

namespace dravel::test::dashtags {
namespace {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
using kag::KagStageSnapshot;
using kag::KagTagRun;
using krkrz::KAGAttributeMap;
using krkrz::KAGLayer;
using krkrz::KagScenario;
using LayerRef = std::shared_ptr<KAGLayer>;
using Inserted = std::vector<std::pair<std::string, KAGAttributeMap>>;

// The clock value every case starts from. Later moments are written as offsets from it, so a 300
// ms dash begun here is checked at kStart + 300 and kStart + 301.
constexpr std::int32_t kStart = 604800000;

// Shared fixture of both suites through the two aliases below. The googletest runner builds a new
// object per case, so each one begins with its own stage snapshot and scenario.
class DashStage : public ::testing::Test {
protected:
    void SetUp() override { Kag::setNow(kStart); }
    // The colour condition is static state that some cases change, so it is put back here or it
    // would carry over into the next case.
    void TearDown() override { krkrz::KAGColorCondition::resetCurrent(); }

    std::int32_t run(const char* tag, KAGAttributeMap attributes, std::int32_t elapsed = 0)
    {
        // Each call builds a new command, so nothing that an earlier run remembered reaches this
        // one. An elapsed value of 16 therefore asks how a command meeting a later frame behaves
        // without a first call before it.
        KagTagRun command(tag, std::move(attributes));
        return command.call(scenario_, elapsed);
    }

    // Runs only `tag` itself and answers the commands it inserted.
    Inserted inserted(const char* tag, KAGAttributeMap attributes)
    {
        KagTagRun command(tag, std::move(attributes));
        command.only(tag);
        // An EXPECT, because a fatal ASSERT needs a function returning void and this one has to
        // return the list.
        EXPECT_EQ(command.call(scenario_, 0), 1);
        return command.insertedCommands();
    }

    // Drops the attributes, so a case can compare just which commands were inserted and in what
    // order.
    static std::vector<std::string> names(const Inserted& commands)
    {
        std::vector<std::string> list;
        for (const auto& command : commands) {
            list.push_back(command.first);
        }
        return list;
    }

    static LayerRef fore() { return KagStageSnapshot::manager().foreBase(); }
    static LayerRef back() { return KagStageSnapshot::manager().backBase(); }

    // Compares by pointer, not by name: a case that still holds a layer can tell that this very
    // object has left the stage, even if another layer of the same name exists.
    static bool inStage(const LayerRef& layer)
    {
        const auto& layers = KagStageSnapshot::manager().layerSet()->layers();
        return std::find(layers.begin(), layers.end(), layer) != layers.end();
    }

    // Makes a new texture object on each call, even for a repeated name, so equal texture pointers
    // in a case prove that one layer took over the texture of another.
    static std::shared_ptr<krkrz::ComponentTexture> picture(const char* name)
    {
        return std::make_shared<krkrz::ComponentTexture>(name, 64, 32);
    }

    // A picture layer `name` on `page` showing the picture `storage`.
    static LayerRef showing(const char* name, std::int32_t page, const char* storage)
    {
        const LayerRef layer = KagStageSnapshot::add(name, page);
        layer->setImageTexture(picture(storage), 0, 0);
        layer->setStorageName(storage);
        return layer;
    }

    // Declared before the scenario, so the stage is set up first and is destroyed after it.
    KagStageSnapshot stage_;
    KagScenario scenario_{"dash.ks", KagScenario::kNoStartLine, {}};
};

using DashTags = DashStage;
using SplineMoveTags = DashStage;

// Reads one value through both option readers side by side, since they agree on everything in the
// table except the word "false".
TEST_F(DashTags, OptionsOnlyDigitLedValuesTurnOff)
{
    struct Case {
        const char* value; // null: absent
        bool textoff;
        bool hidefg;
    };
    // "00x" begins with a digit and reads as zero, so both options go off, while "2" stays on. "
    // 0" begins with a blank, so it is not digit-led and stays on. "false" switches off hidefg
    // alone, and "no" switches off neither.
    for (const Case c :
         {Case{nullptr, true, true}, Case{"0", false, false}, Case{"00x", false, false}, Case{"2", true, true},
          Case{"false", true, false}, Case{"true", true, true}, Case{"no", true, true}, Case{" 0", true, true}}) {
        KAGAttributeMap attributes;
        // For the null entry the map stays empty, which tests the default; the label below needs
        // the same check because a string cannot be made from a null pointer.
        if (c.value != nullptr) {
            attributes = {{"textoff", c.value}, {"hidefg", c.value}};
        }
        const std::string label = c.value != nullptr ? c.value : "(absent)";
        EXPECT_EQ(krkrz::readTextoffOption(attributes), c.textoff) << label;
        EXPECT_EQ(krkrz::readHidefgOption(attributes), c.hidefg) << label;
    }
}

TEST_F(DashTags, DashPreparesConditionPicturesOnTheBackBase)
{
    const Inserted withCondition =
        inserted("dash", {{"storage", "a01"}, {"time", "500"}, {"fliplr", "1"}, {"imcond", "i-(x)"}, {"mode", "4"}});
    // Fatal on a mismatch, because the lines below index both entries.
    ASSERT_EQ(names(withCondition), (std::vector<std::string>{"imageex", "dash_init"}));
    EXPECT_EQ(withCondition[0].second,
              (KAGAttributeMap{
                  {"page", "back"}, {"layer", "base"}, {"storage", "a01"}, {"fliplr", "1"}, {"imcond", "i-(x)"}}))
        << "the animation's own attributes stay with the dash";
    EXPECT_EQ(withCondition[1].second.size(), 5u) << "dash_init gets every attribute";

    // With no condition to prepare, or no storage at all, the picture step is left out and the
    // start is the single inserted command.
    EXPECT_EQ(names(inserted("dash", {{"storage", "x01"}})), std::vector<std::string>{"dash_init"});
    EXPECT_EQ(names(inserted("dash", {})), std::vector<std::string>{"dash_init"});

    auto& condition = KagStageSnapshot::manager().colorCondition();
    // Emptied first, so that the text can only come from the "resetcond" handling: "yes" must
    // leave it empty and "true" must fill it with the storage name.
    condition.text_.clear();
    inserted("dash", {{"storage", "x01"}, {"resetcond", "yes"}});
    EXPECT_EQ(condition.text_, "") << "only the exact word evaluates the condition";
    inserted("dash", {{"storage", "x01"}, {"resetcond", "true"}});
    EXPECT_EQ(condition.text_, "x01");

    // The order matters: the dash has to be inserted ahead of the command that waits for it.
    EXPECT_EQ(names(inserted("dashcombo", {{"storage", "x01"}})), (std::vector<std::string>{"dash", "wdash"}));
}

// Without storage the first call only waits; the next frame starts the dash
// on the fore base with the picture layers gone from the stage; later
// frames of the wait choose the target again but never restart the dash.
TEST_F(DashTags, StartedOnceDuringWait)
{
    const LayerRef base = fore();
    const LayerRef character = showing("1", krkrz::kForePage, "hes_a");
    // The wait is much longer than the dash, so the dash ends while the command is still being
    // called. Were the two equal, a wrong second start could not be told from the first.
    KagTagRun command("dash_init", {{"wait", "500"}, {"time", "100"}});

    // The same command object is called throughout, because the record of having started belongs
    // to its run.
    EXPECT_EQ(command.call(scenario_, 0), 0);
    EXPECT_EQ(base->runningDash(), nullptr);
    EXPECT_TRUE(inStage(character));

    // The clock and the elapsed argument are separate inputs and are moved together, as they would
    // be in a real frame.
    Kag::setNow(kStart + 16);
    EXPECT_EQ(command.call(scenario_, 16), 0);
    EXPECT_TRUE(base->isDashRunning()) << "started on the first frame after the first call";
    EXPECT_FALSE(inStage(character)) << "hidefg by default";

    // The dash began at 16 and lasts 100 ms, so it is over by 116. At 216 a running dash could
    // only be a second one.
    Kag::setNow(kStart + 216);
    EXPECT_EQ(command.call(scenario_, 216), 0) << "still within its wait";
    EXPECT_FALSE(base->isDashRunning()) << "the 100 ms dash was not started again";

    // 516 is past the 500 ms wait whether that is counted from the first call or from the start at
    // 16.
    Kag::setNow(kStart + 516);
    EXPECT_EQ(command.call(scenario_, 516), 1);

    // A new run of the command clears the started flag.
    KagTagRun again("dash_init", {{"time", "100"}, {"hidefg", "false"}});
    // Without "wait" the command still needs its first call, then finishes on the same frame that
    // starts the dash.
    EXPECT_EQ(again.call(scenario_, 0), 0);
    EXPECT_EQ(again.call(scenario_, 16), 1);
    EXPECT_TRUE(base->isDashRunning());
}

TEST_F(DashTags, JumpDropsThePendingPicture)
{
    kag::KagImageFolder folder;
    // The worker of this loader is never started here, so the load stays pending until the jump.
    mirel::app::loader::Loader::setInstance(std::make_shared<mirel::app::loader::Loader>());
    KagTagRun command("dash_init", {{"storage", "x_missing"}});
    EXPECT_EQ(command.call(scenario_, 0), 0);
    ASSERT_NE(scenario_.loadingLayer(), nullptr) << "the picture loads into the pending slot";
    // The jump has an empty cursor: it leads nowhere, and the case looks only at what applying it
    // does to the loading slot.
    scenario_.applyJumpInfo(std::make_shared<krkrz::JumpInfo>(krkrz::JumpInfo::Cursor(nullptr, nullptr)), nullptr);
    EXPECT_EQ(scenario_.loadingLayer(), nullptr) << "a later command must not take the abandoned load";
    // The loader instance is shared by the whole process, so it is taken out again before the next
    // case.
    mirel::app::loader::Loader::setInstance(nullptr);
}

TEST_F(DashTags, NamedLayerOrBaseWithoutStorage)
{
    const LayerRef character = showing("1", krkrz::kForePage, "hes_a");
    // No "hidefg" is given, so its default of on applies. The character still stays below because
    // clearing belongs to a dash on the base.
    KagTagRun named("dash_init", {{"layer", "1"}, {"time", "100"}});
    EXPECT_EQ(named.call(scenario_, 0), 0);
    EXPECT_EQ(named.call(scenario_, 16), 1);
    EXPECT_TRUE(character->isDashRunning());
    EXPECT_EQ(fore()->runningDash(), nullptr);
    EXPECT_TRUE(inStage(character)) << "a named target clears nothing";

    // A name the page lacks falls back to the page's base.
    const LayerRef backCharacter = showing("2", krkrz::kBackPage, "tov_a");
    // "hidefg" is off here because the dash falls back to the base, which would otherwise clear
    // the back page and take the character with it.
    KagTagRun missing("dash_init", {{"layer", "7"}, {"page", "back"}, {"time", "100"}, {"hidefg", "0"}});
    EXPECT_EQ(missing.call(scenario_, 0), 0);
    EXPECT_EQ(missing.call(scenario_, 16), 1);
    EXPECT_TRUE(back()->isDashRunning());
    EXPECT_TRUE(inStage(backCharacter));
}

// A picture the back page shows already: no load; the back base takes its
// picture and screen position.
TEST_F(DashTags, BackPagePictureAlreadyShown)
{
    const LayerRef shown = showing("1", krkrz::kBackPage, "x01");
    shown->setScreenPosition(123.0f, 45.0f);
    // Counted before the run, so that a hidden loading layer added on the way would show up as a
    // difference.
    const std::size_t layers = KagStageSnapshot::manager().layerSet()->layers().size();

    // Finishes on its very first call, unlike a dash without storage, which needs a second frame.
    EXPECT_EQ(run("dash_init", {{"storage", "x01"}, {"page", "back"}, {"hidefg", "false"}, {"time", "300"}}), 1);
    EXPECT_EQ(scenario_.loadingLayer(), nullptr);
    EXPECT_EQ(KagStageSnapshot::manager().layerSet()->layers().size(), layers) << "nothing loaded";
    // The same texture object, not merely one of the same name, so the base took it from the layer
    // that showed it.
    EXPECT_EQ(back()->getTexture(0), shown->getTexture(0));
    EXPECT_EQ(back()->screenX(), 123.0f);
    EXPECT_EQ(back()->screenY(), 45.0f);
    EXPECT_TRUE(back()->isDashRunning());
    EXPECT_TRUE(inStage(shown)) << "hidefg false";
}

// A picture no layer shows loads into a hidden layer; once it is there the
// fore base shows it and dashes, and the hidden layer is gone.
TEST_F(DashTags, PendingPictureGoesToTheForeBase)
{
    kag::KagImageFolder folder;
    const auto loader = std::make_shared<mirel::app::loader::Loader>();
    mirel::app::loader::Loader::setInstance(loader);
    // A matrix other than the identity, so the reset checked at the end of the case can be seen.
    krkrz::KAGColorCondition::setColorMatrix(krkrz::KAGColorCondition::ColorMatrix{0.5f}, 1, false);

    KagTagRun command("dash_init", {{"storage", "x_missing"}, {"time", "300"}, {"layer", "all2"}});
    EXPECT_EQ(command.call(scenario_, 0), 0) << "the worker has not started";
    // This reference keeps the layer alive after it leaves the stage, so the case can still ask
    // whether it is there.
    const LayerRef loading = scenario_.loadingLayer();
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loading->isVisible());
    EXPECT_EQ(fore()->runningDash(), nullptr);

    // One limit for all three polling loops, so a loader that never answers makes the case fail
    // after 20 seconds instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Asked again until it reports true, as the worker may not be up at the first request.
    while (!loader->startWorker()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::int32_t result = 0;
    // Calls the same command as successive frames would, pausing between calls so the worker
    // thread can get on. If the deadline passes first, the result is still 0 and the check below
    // fails.
    while (result == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        result = command.call(scenario_, 16);
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(scenario_.loadingLayer(), nullptr);
    EXPECT_FALSE(inStage(loading));
    EXPECT_TRUE(fore()->isDashRunning());
    EXPECT_EQ(krkrz::KAGColorCondition::colorMatrix(), krkrz::kIdentityColorMatrix)
        << "dscondoff resets the condition for a picture not starting with i or o";
    // Stopping is also a request that has to be repeated until it reports true.
    while (!loader->stopWorker() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST_F(DashTags, WdashWaitsForTheForeBaseDash)
{
    KagTagRun wait("wdash", {});
    krkrz::KagStepRecord step;
    bool running = false;
    // Goes through the schedule instead of run() in order to read the step record: frameStep stays
    // 0 when the command finishes at once and becomes 1 when it has to be called again next frame.
    EXPECT_EQ(wait.schedule().exec(&step, scenario_, nullptr, 0, 16, running), 1) << "no dash";
    EXPECT_EQ(step.frameStep, 0);

    fore()->startDash(nullptr, {{"time", "300"}});
    KagTagRun waiting("wdash", {});
    // The dash started at kStart with 300 ms. At exactly 300 it still counts as running, and at
    // 301 it is over, so the end itself belongs to the dash.
    Kag::setNow(kStart + 300);
    EXPECT_EQ(waiting.schedule().exec(&step, scenario_, nullptr, 300, 16, running), 0) << "its end is the clock";
    EXPECT_EQ(step.frameStep, 1);
    Kag::setNow(kStart + 301);
    EXPECT_EQ(waiting.schedule().exec(&step, scenario_, nullptr, 301, 16, running), 1);

    fore()->startDash(nullptr, {{"time", "300"}});
    EXPECT_EQ(run("wdash", {}, 16), 0);
    EXPECT_EQ(run("stopdash", {}), 1);
    EXPECT_EQ(run("wdash", {}, 16), 1) << "a stopped dash is over";
    // A stop must not outlive the dash it was meant for, or this new dash would be skipped by the
    // wait.
    fore()->startDash(nullptr, {{"time", "300"}});
    EXPECT_EQ(run("wdash", {}, 16), 0) << "the stop request was for the earlier dash";
}

// The transition is chosen by comparing the textures of the fore base's meshes. A second mesh
// alone is not enough, which the middle case shows.
TEST_F(DashTags, StopdashTwoTexturesInsertsTransition)
{
    struct Case {
        const char* label;
        bool secondMesh;
        bool otherTexture;
        bool transition;
    };
    for (const Case c : {Case{"one mesh", false, false, false}, Case{"a shared texture", true, false, false},
                         Case{"two textures", true, true, true}}) {
        // Removes the second mesh left by the previous case, so each one starts with a single
        // mesh.
        fore()->releaseTransitionMesh();
        fore()->setImageTexture(picture("bg_a"), 0, 0);
        if (c.secondMesh) {
            fore()->addTransitionMesh(nullptr);
        }
        if (c.otherTexture) {
            // Index 1 exists because the one case that sets this flag also adds the second mesh
            // above.
            fore()->meshes()[1]->setTexture(picture("bg_b"), 0);
        }
        // The back base gets a second mesh and a running dash in every case, to show that both go
        // whatever the fore base decides.
        back()->setImageTexture(picture("bg_c"), 0, 0);
        back()->addTransitionMesh(nullptr);
        back()->startDash(nullptr, {{"time", "300"}});

        KagTagRun command("stopdash", {{"rule", "r1"}});
        command.only("stopdash");
        EXPECT_EQ(command.call(scenario_, 0), 1) << c.label;
        const std::vector<std::string> expected =
            c.transition ? std::vector<std::string>{"stopdash", "transex_w"} : std::vector<std::string>{"stopdash"};
        EXPECT_EQ(command.commandNames(), expected) << c.label;
        if (c.transition) {
            // The command had no "time", so 400 is filled in. The "rule" it was given passes
            // through unchanged.
            const KAGAttributeMap withTime{{"rule", "r1"}, {"time", "400"}};
            EXPECT_EQ(command.command().attributes(), withTime) << "written into the command";
            EXPECT_EQ(command.schedule().commands().back()->attributes(), withTime) << c.label;
        } else {
            EXPECT_EQ(command.command().attributes(), (KAGAttributeMap{{"rule", "r1"}})) << c.label;
        }
        EXPECT_EQ(back()->meshes().size(), 1u) << c.label << ": the back base's transition mesh goes";
        EXPECT_EQ(back()->runningDash(), nullptr) << c.label;
    }
}

TEST_F(SplineMoveTags, SplinemoveExpansions)
{
    struct Case {
        const char* label;
        KAGAttributeMap attributes;
        std::vector<std::string> commands;
        bool foreCleared;
    };
    // The last column says whether "splinemove" itself empties the fore page. It does so only for
    // the fore page with "hidefg" on and no "hidefg2"; for other pages a "cl" is inserted instead.
    const Case cases[] = {
        {"path only", {{"path", "(0,0,1)(400,0,0.5)"}}, {"_splinemove"}, true},
        {"hidefg2 leaves it to the move", {{"hidefg2", "1"}}, {"_splinemove"}, false},
        {"hidefg false", {{"hidefg", "false"}}, {"_splinemove"}, false},
        {"the back page", {{"page", "back"}}, {"cl", "_splinemove"}, false},
        {"any other page word", {{"page", "left"}}, {"cl", "_splinemove"}, false},
        {"no picture condition", {{"storage", "x01"}}, {"_splinemove"}, true},
        {"a picture condition", {{"storage", "i01"}, {"opacity", "128"}}, {"imageex", "_splinemove"}, true},
    };
    for (const Case& c : cases) {
        // Added anew for each case, because some cases remove it from the stage.
        const LayerRef character = showing("1", krkrz::kForePage, "hes_a");
        const Inserted commands = inserted("splinemove", c.attributes);
        EXPECT_EQ(names(commands), c.commands) << c.label;
        EXPECT_EQ(inStage(character), !c.foreCleared) << c.label;
        // The move comes last in every list and gets the attributes exactly as they were written,
        // including those also passed to the picture.
        EXPECT_EQ(commands.back().second, c.attributes) << c.label;
        if (c.commands.front() == "cl") {
            EXPECT_EQ(commands.front().second, (KAGAttributeMap{{"page", "back"}})) << c.label;
        }
        // Cases that keep the character would otherwise leave a second layer "1" for the next one.
        Kag::clearLayersOfKind(krkrz::kPictureLayerKind, krkrz::kForePage);
    }

    // What the picture's "imageex" gets: "nocondition" only in play mode.
    const KAGAttributeMap attributes{{"storage", "b02"},   {"opacity", "128"},   {"index", "3"},
                                     {"nocondition", "1"}, {"condsync", "true"}, {"time", "500"}};
    // "page" and "layer" are supplied by the tag. "time" is left out since it belongs to the move,
    // and "nocondition" is left out until play mode is on.
    const KAGAttributeMap image{{"page", "back"},   {"layer", "base"}, {"storage", "b02"},
                                {"opacity", "128"}, {"index", "3"},    {"condsync", "true"}};
    EXPECT_EQ(inserted("splinemove", attributes).front().second, image);
    // Switched on only after the first comparison, as the same attributes must give a different
    // result on each side of it.
    Kag::setPlayMode(1);
    KAGAttributeMap playImage = image;
    playImage.insert_or_assign("nocondition", "1");
    EXPECT_EQ(inserted("splinemove", attributes).front().second, playImage);

    EXPECT_EQ(names(inserted("splinemovecombo", {{"path", "(0,0,1)(1,1,1)"}})),
              (std::vector<std::string>{"splinemove", "wsplinemove"}));
}

TEST_F(SplineMoveTags, IndexMinusOneIsHuge)
{
    struct Case {
        const char* index;
        float order;
    };
    // -1 read as unsigned 32 bits is 4294967295, which a float rounds up.
    for (const Case c : {Case{"-1", 4294967296.0f}, Case{"7", 7.0f}, Case{"x", 0.0f}}) {
        // A value none of the cases expects, so each match proves that the index was written, even
        // the 0 that "x" gives.
        fore()->setZ(5.0f);
        // Set on every call, with or without a path.
        EXPECT_EQ(run("_splinemove", {{"index", c.index}}, 16), 1) << c.index;
        EXPECT_EQ(fore()->z(), c.order) << c.index;
        EXPECT_EQ(fore()->runningDash(), nullptr) << c.index << ": no path, no move";
    }
}

TEST_F(SplineMoveTags, TargetChoiceOpacityAndCompanions)
{
    // "hes_a" is also contained in "hes_a_smile", so the exact and the partial search have to end
    // on different layers.
    const LayerRef exact = showing("1", krkrz::kForePage, "hes_a");
    const LayerRef partial = showing("2", krkrz::kForePage, "hes_a_smile");
    const LayerRef bar = showing("cinescoU", krkrz::kForePage, "black");
    // The bar lies on the page that "hidefg2" clears at the end, and is expected to remain there.
    bar->setPositionCode('a');
    const LayerRef backLayer = showing("1", krkrz::kBackPage, "tov_a");
    const KAGAttributeMap path{{"path", "(0,0,1)(400,0,0.5)"}, {"time", "300"}};

    struct Case {
        const char* label;
        KAGAttributeMap attributes;
        LayerRef target;
    };
    // Layer "1" exists on both pages, so the first case also shows that "page" decides which one
    // is meant. The last two end on the fore base for want of any match.
    const Case cases[] = {
        {"named on the back page", {{"layer", "1"}, {"page", "back"}}, backLayer},
        {"exact picture", {{"storage", "hes_a"}}, exact},
        {"partial picture", {{"storage", "smile"}}, partial},
        {"named layer missing", {{"layer", "9"}, {"storage", "nobody"}}, fore()},
        {"nothing", {}, fore()},
    };
    for (const Case& c : cases) {
        // Ends the dash of the previous case on every possible target; otherwise a layer still
        // moving from before could pass for the one chosen now.
        for (const LayerRef& layer : {exact, partial, backLayer, fore()}) {
            layer->releaseTransitionMesh();
        }
        KAGAttributeMap attributes = c.attributes;
        // insert keeps keys that are already there, so the path and time are added without
        // replacing anything the case set itself.
        attributes.insert(path.begin(), path.end());
        attributes.insert_or_assign("opacity", "128");
        EXPECT_EQ(run("_splinemove", attributes), 1) << c.label;
        EXPECT_TRUE(c.target->isDashRunning()) << c.label;
        // Opacity is the top byte of the colour, so shifting right by 24 bits gives back the 128
        // that was asked for.
        EXPECT_EQ(c.target->color() >> 24, 128u) << c.label;
    }
    EXPECT_TRUE(inStage(exact) && inStage(partial)) << "without hidefg2 the move clears nothing";

    // The last case left the fore base at opacity 128, so the 255 below shows that a move without
    // "opacity" sets it again instead of keeping the old value.
    EXPECT_EQ(run("_splinemove", {{"path", "(0,0,1)(1,1,1)"}, {"hidefg2", "1"}}), 1);
    EXPECT_EQ(fore()->color() >> 24, 255u) << "opaque without an opacity";
    EXPECT_FALSE(inStage(exact) || inStage(partial)) << "hidefg2 clears the page after the start";
    EXPECT_TRUE(inStage(bar));
}

// With "layer" the storage loads into a hidden layer first; that layer is
// never taken for the one showing the picture, so without a layer of that
// name the fore base shows the picture and moves.
TEST_F(SplineMoveTags, LayerLoadsThePictureFirst)
{
    // The picture "white" is ready at once, so loading, handing over and starting all happen
    // within the first call and no loader is needed.
    KagTagRun command("_splinemove", {{"layer", "4"}, {"storage", "white"}, {"path", "(0,0,1)(1,1,1)"}});
    EXPECT_EQ(command.call(scenario_, 0), 1);
    EXPECT_EQ(scenario_.loadingLayer(), nullptr);
    EXPECT_EQ(fore()->getTexture(0), krkrz::ComponentTexture::makeWhite());
    EXPECT_TRUE(fore()->isDashRunning());
    EXPECT_EQ(KagStageSnapshot::manager().layerSet()->layers().size(), 2u) << "only the two page bases";

    // A later frame of a load that took longer: the hidden layer shows the
    // storage's name by now, and is still not the target.
    const LayerRef loading = showing(nullptr, krkrz::kForePage, "tov_b");
    loading->setVisible(false);
    // Puts the scenario by hand into the state of a load begun on an earlier frame; the elapsed 16
    // below then enters the command as a later call.
    scenario_.setLoadingLayer(loading);
    EXPECT_EQ(run("_splinemove", {{"layer", "4"}, {"storage", "tov_b"}, {"path", "(0,0,1)(1,1,1)"}}, 16), 1);
    EXPECT_FALSE(inStage(loading));
    // The hidden layer has left the stage but is still held here, so its texture can be compared
    // with the one the base took over.
    EXPECT_EQ(fore()->getTexture(0), loading->getTexture(0));
    EXPECT_EQ(loading->runningDash(), nullptr);

    // With a layer "4" now on the page, the same kind of command gives the picture to it and not
    // to the fore base.
    const LayerRef named = showing("4", krkrz::kForePage, "hes_a");
    EXPECT_EQ(run("_splinemove", {{"layer", "4"}, {"storage", "black"}, {"path", "(0,0,1)(1,1,1)"}}), 1);
    EXPECT_EQ(named->getTexture(0), krkrz::ComponentTexture::makeBlack());
    EXPECT_TRUE(named->isDashRunning());
}

TEST_F(SplineMoveTags, WsplinemoveWaitsForEveryForeMove)
{
    KagTagRun idle("wsplinemove", {});
    krkrz::KagStepRecord step;
    bool running = false;
    EXPECT_EQ(idle.schedule().exec(&step, scenario_, nullptr, 16, 16, running), 1);
    EXPECT_EQ(step.frameStep, 0);

    const LayerRef backLayer = showing("1", krkrz::kBackPage, "tov_a");
    // This dash is still running through the checks below, so the wait has to tell the pages apart
    // and not just look for any move.
    backLayer->startDash(nullptr, {{"time", "300"}});
    EXPECT_EQ(run("wsplinemove", {}, 16), 1) << "back-page moves do not count";

    fore()->startDash(nullptr, {{"time", "300"}});
    KagTagRun waiting("wsplinemove", {});
    EXPECT_EQ(waiting.schedule().exec(&step, scenario_, nullptr, 16, 16, running), 0) << "a dash on the fore base";
    EXPECT_EQ(step.frameStep, 1);
    // One millisecond past the end of the 300 ms dash, the same limit as for "wdash".
    Kag::setNow(kStart + 301);
    EXPECT_EQ(run("wsplinemove", {}, 16), 1);
}

// The module's text window, fading in, for the cases that wait on it; gone
// again when the case ends.
class FadingTextWindow {
public:
    // Builds the window through the module and marks its fade-in as starting at kStart. The case
    // using it never moves the clock, so the fade cannot run out by itself.
    FadingTextWindow()
    {
        Kag::setTextWindowImage("", nullptr);
        // A plain pointer that does not own the layer; the module state does. It stays null when
        // no layer was made, which the case checks before using it.
        text_ = Kag::textLayer().get();
        if (text_ != nullptr) {
            text_->setOpacity(255);
            layerLocal(*text_).fadeinstart_ = kStart;
        }
    }
    // Both layers live in module-wide state, so they are released here, which also happens when a
    // failed ASSERT leaves the case early.
    ~FadingTextWindow()
    {
        Kag::moduleState().textLayer.reset();
        Kag::moduleState().windowLayer.reset();
    }
    // A copy would release the module's layers a second time, while the first object is still in
    // use.
    FadingTextWindow(const FadingTextWindow&) = delete;
    FadingTextWindow& operator=(const FadingTextWindow&) = delete;

    krkrz::KAGTextLayer* text() const { return text_; }

private:
    krkrz::KAGTextLayer* text_ = nullptr;
};

// Both tags wait while the window still fades, unless a numeric textoff
// says no; the move also leaves the window of the bonus corner alone.
TEST_F(SplineMoveTags, TextWindowHoldsTheStartUnlessLeftAlone)
{
    const FadingTextWindow window;
    ASSERT_NE(window.text(), nullptr);
    const KAGAttributeMap path{{"path", "(0,0,1)(400,0,0.5)"}, {"time", "300"}};

    KagTagRun dash("dash_init", {{"time", "300"}});
    EXPECT_EQ(dash.call(scenario_, 0), 0);
    // The first call returns 0 with or without a window, so only this second one shows that the
    // fade holds the dash back.
    EXPECT_EQ(dash.call(scenario_, 16), 0);
    EXPECT_EQ(fore()->runningDash(), nullptr) << "the window is still fading";
    KagTagRun dashTextOn("dash_init", {{"time", "300"}, {"textoff", "0"}});
    EXPECT_EQ(dashTextOn.call(scenario_, 0), 0);
    EXPECT_EQ(dashTextOn.call(scenario_, 16), 1);
    EXPECT_TRUE(fore()->isDashRunning());
    // Ends the dash, so that the next check for no running dash speaks about the spline move
    // alone.
    fore()->releaseTransitionMesh();

    EXPECT_EQ(run("_splinemove", path, 16), 0);
    EXPECT_EQ(fore()->runningDash(), nullptr);
    KAGAttributeMap textOn = path;
    textOn.insert_or_assign("textoff", "0");
    EXPECT_EQ(run("_splinemove", textOn, 16), 1);
    EXPECT_TRUE(fore()->isDashRunning());
    fore()->releaseTransitionMesh();

    // In text mode 2 the move starts with the default textoff although the window is still fading.
    window.text()->setTextMode(2);
    EXPECT_EQ(run("_splinemove", path, 16), 1) << "bonus corner";
    EXPECT_TRUE(fore()->isDashRunning());
    EXPECT_NE(layerLocal(*window.text()).fadeinstart_, 0) << "its fade-in goes on untouched";
}

// The "cl" that "splinemove" inserts for the back page clears, then runs
// the transition with the defaults where the command has none.
TEST_F(SplineMoveTags, ClClearsThenCrossfades)
{
    const Inserted plain = inserted("cl", {{"layer", "1"}, {"page", "back"}});
    ASSERT_EQ(names(plain), (std::vector<std::string>{"cl_notrans", "transex_w"}));
    EXPECT_EQ(plain[0].second, (KAGAttributeMap{{"layer", "1"}, {"page", "back"}}));
    // The command's own attributes come along, and method, time and vague are filled in because it
    // gave none of them.
    EXPECT_EQ(plain[1].second,
              (KAGAttributeMap{
                  {"layer", "1"}, {"page", "back"}, {"method", "crossfade"}, {"time", "300"}, {"vague", "128"}}));

    const Inserted named = inserted("cl", {{"method", "universal"}});
    // A method that is given stays as it is, while the two missing values still get their
    // defaults.
    EXPECT_EQ(named[1].second, (KAGAttributeMap{{"method", "universal"}, {"time", "300"}, {"vague", "128"}}));
}

} // namespace
} // namespace dravel::test::dashtags
