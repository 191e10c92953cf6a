// The picture tags: "image" through its loading layer onto fore and back
// targets (order, placement, bars, background, magnification, the logo
// rule, frames spent loading), and the commands "fadein" expands into.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../KagImageFolder.h"
#include "../KagStageSnapshot.h"
#include "../LayerStateAccess.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/loader/Loader.h"

namespace dravel::test::imagetag {
namespace {

using kag::KagStageSnapshot;
using mirel::app::krkrz::ComponentTexture;
using mirel::app::krkrz::KAGAttributeMap;
using mirel::app::krkrz::KAGLayer;
using mirel::app::krkrz::KagScenario;
using mirel::app::krkrz::KAGService;
using mirel::app::krkrz::KagStepRecord;
using LayerStateAccess = mirel::app::krkrz::KAGLayerStateTestAccess;
using mirel::app::krkrz::ScenarioData;
using mirel::app::krkrz::SubSchedule;
namespace kscmd = mirel::app::krkrz::kscmd;

constexpr std::int32_t kFore = 0;
constexpr std::int32_t kBack = 1;

// One command in a span of its own, run through a schedule with a budget
// of `budget` ms; `only` (when given) is the one command name the run calls,
// so that the commands a tag inserts stay unrun.
class TagRun {
public:
    // The schedule gets a bare pointer to the span, so both must live as long as this object. With
    // the default budget of 0, a tag is expected to finish without a time allowance, as the white
    // and black pictures do on the first call.
    TagRun(const char* name, KAGAttributeMap attributes, std::int64_t budget = 0, const char* only = nullptr)
        : command_(std::make_shared<ScenarioData>(name, std::move(attributes))),
          span_(std::make_unique<kscmd::HasTime>(10, command_, 0)),
          schedule_(span_.get(), false, budget)
    {
        if (only != nullptr) {
            // The filter keeps its own std::string copy of the name, so the caller's pointer need
            // not outlive the constructor. Commands with another name are refused, yet they stay
            // in the schedule's list, where a test can read them.
            schedule_.setFilter([only = std::string(only)](const ScenarioData& data) { return data.name == only; });
        }
    }

    // Runs one frame and returns 0 while the tag still works and 1 once it is done. The step
    // record and the running flag are new for each call, so whatever a tag carries from frame to
    // frame has to sit in the schedule, the scenario or the stage. Callers raise elapsed by 16 a
    // frame, in line with the 16 passed here.
    std::int32_t call(KagScenario& scenario, std::int32_t elapsed)
    {
        KagStepRecord step;
        bool running = false;
        return schedule_.exec(&step, scenario, nullptr, elapsed, 16, running);
    }

    SubSchedule& schedule() { return schedule_; }
    // This is the same object the span was built from, so a change the tag makes to its own
    // attributes shows here, such as fadein raising its time from "0" to "33".
    const ScenarioData& command() const { return *command_; }

private:
    // Members are built in this order and destroyed in reverse. The span needs the command and the
    // schedule needs the span's address, so moving one of these lines would hand on something not
    // built yet.
    std::shared_ptr<ScenarioData> command_;
    std::unique_ptr<kscmd::HasTime> span_;
    SubSchedule schedule_;
};

class ImageTag : public ::testing::Test {
protected:
    // Runs an image tag that must finish on its first call and leave no loading layer behind, then
    // looks up the layer it should have filled. Use it for pictures that are ready at once; one
    // that needs the loader would return 0 and fail the first check.
    std::shared_ptr<KAGLayer> image(KAGAttributeMap attributes)
    {
        // The attributes are copied into the run, so the lookups below still read what the caller
        // gave and not what the tag made of it.
        TagRun run("image", attributes);
        EXPECT_EQ(run.call(scenario_, 0), 1);
        EXPECT_EQ(scenario_.loadingLayer(), nullptr);
        const char* layer = mirel::app::krkrz::findAttribute(attributes, "layer");
        const char* page = mirel::app::krkrz::findAttribute(attributes, "page");
        // Mirrors the tag's own rule: a missing page, or a word other than "fore", means the back
        // page.
        const bool fore = page != nullptr && std::string(page) == "fore";
        return stage_.manager().getLayer(layer != nullptr ? layer : "", fore ? kFore : kBack);
    }

    // Compares shared pointers, so it asks for this very layer object and not for one with the
    // same name.
    bool inSet(const std::shared_ptr<KAGLayer>& layer) const
    {
        const auto& layers = stage_.manager().layerSet()->layers();
        return std::find(layers.begin(), layers.end(), layer) != layers.end();
    }

    KagStageSnapshot stage_;
    KagScenario scenario_{"image.ks", KagScenario::kNoStartLine, {}};
};

TEST_F(ImageTag, LoadingChargesNoTime)
{
    kag::KagImageFolder folder;
    // A picture name of a colour condition ('i'): a background.
    folder.addWebp("ich_a", kag::KagImageFolder::plain(8, 4, 200, 10, 10), 8, 4);
    // A loader whose worker starts only later, so the picture is still
    // loading on the frames in between.
    const auto loader = std::make_shared<mirel::app::loader::Loader>();
    // The worker of this loader does not run until startWorker succeeds further down, which holds
    // the picture in its loading state for the first three frames.
    mirel::app::loader::Loader::setInstance(loader);

    // Layer 7 has no default index, so a background's order 0 shows.
    mirel::app::krkrz::Kag::createLayer("7")->setZ(123.0f);
    // Counted after layer 7 is made, so an equal count at the end shows that the loading layer has
    // gone and that the picture left no extra layer in the set.
    const std::size_t before = stage_.manager().layerSet()->layers().size();
    TagRun run("image", {{"storage", "ich_a"}, {"layer", "7"}}, 1000);
    // While loading, the picture sits on a layer of its own that is already in the set but hidden,
    // so nothing half loaded is drawn.
    EXPECT_EQ(run.call(scenario_, 0), 0);
    const auto loading = scenario_.loadingLayer();
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loading->isVisible());
    EXPECT_TRUE(inSet(loading));
    EXPECT_EQ(run.call(scenario_, 16), 0);
    EXPECT_EQ(run.call(scenario_, 32), 0);
    // Three frames have passed, at 0, 16 and 32 ms, and the budget is still the full 1000: waiting
    // for the loader is not charged to the schedule.
    EXPECT_EQ(run.schedule().remaining(), 1000);
    // The same layer object serves the whole load. A tag that began again each frame would put a
    // new one here.
    EXPECT_EQ(scenario_.loadingLayer(), loading);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // startWorker may refuse at first, so it is tried again each millisecond, with 20 seconds as
    // the limit that keeps a stuck loader from hanging the test.
    while (!loader->startWorker()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::int32_t result = 0;
    // Frames go on from 48 because 0, 16 and 32 are used up. The short sleep gives the worker
    // thread time to deliver the picture between calls.
    for (std::int32_t elapsed = 48; result == 0 && std::chrono::steady_clock::now() < deadline; elapsed += 16) {
        result = run.call(scenario_, elapsed);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(scenario_.loadingLayer(), nullptr);
    EXPECT_FALSE(inSet(loading));
    const auto target = stage_.manager().getLayer("7", kBack);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target->getTexture(0), nullptr);
    EXPECT_EQ(target->getTexture(0)->width(), 8);
    // The order was set to 123 before the run, so 0 can only come from the background rule being
    // applied when the picture arrived.
    EXPECT_FLOAT_EQ(target->z(), 0.0f) << "still a background when the picture came frames later";
    EXPECT_EQ(stage_.manager().layerSet()->layers().size(), before);
    while (!loader->stopWorker() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A picture that does not exist ends the load without one: the tag
// finishes and its layer shows nothing.
TEST_F(ImageTag, MissingPictureStillFinishes)
{
    kag::KagImageFolder folder;
    folder.start();
    TagRun run("image", {{"storage", "no_such_picture"}, {"layer", "2"}, {"page", "fore"}});
    // The failed load may be known on the first call or some frames later, so both this result and
    // the loop below can end the wait.
    std::int32_t result = run.call(scenario_, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (std::int32_t elapsed = 16; result == 0 && std::chrono::steady_clock::now() < deadline; elapsed += 16) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        result = run.call(scenario_, elapsed);
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(scenario_.loadingLayer(), nullptr);
    const auto target = stage_.manager().getLayer("2", kFore);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getTexture(0), nullptr);
    EXPECT_TRUE(target->isVisible());
}

// An order not given follows from the layer number: layer 3 gets 4000 here and layer 1 gets 2000
// in the fore page test, which fits (number + 1) * 1000. A back layer stays hidden after the load.
TEST_F(ImageTag, BackLayerTakesNumberOrderThenIndex)
{
    const auto three = image({{"storage", "white"}, {"layer", "3"}});
    ASSERT_NE(three, nullptr);
    EXPECT_TRUE(three->isBack());
    EXPECT_FALSE(three->isVisible());
    EXPECT_EQ(three->getTexture(0), ComponentTexture::makeWhite());
    EXPECT_FLOAT_EQ(three->z(), 4000.0f);
    EXPECT_EQ(three->opacity(), 255);
    // An index replaces the number order for this tag alone. The next tag on the layer gives none,
    // and the order goes back from 10 to 4000. Each call returns the same object, so a layer is
    // reused and not replaced.
    EXPECT_EQ(image({{"storage", "white"}, {"layer", "3"}, {"index", "10"}, {"opacity", "300"}}), three);
    EXPECT_FLOAT_EQ(three->z(), 10.0f);
    EXPECT_EQ(image({{"storage", "black"}, {"layer", "3"}, {"opacity", "-2"}}), three);
    EXPECT_FLOAT_EQ(three->z(), 4000.0f);
    // The opacity of -2 given above is held at the lower bound, 0.
    EXPECT_EQ(three->opacity(), 0);
    EXPECT_EQ(three->storage(), "black");
}

TEST_F(ImageTag, ForePageShowsAtOnceUnlessHidden)
{
    const auto shown = image({{"storage", "white"}, {"layer", "1"}, {"page", "fore"}, {"opacity", "128"}});
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->isBack());
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->opacity(), 128);
    EXPECT_FLOAT_EQ(shown->z(), 2000.0f);
    // Hiding does not stop the load: the texture is set and just the visible flag stays off.
    const auto hidden = image({{"storage", "white"}, {"layer", "2"}, {"page", "fore"}, {"visible", "false"}});
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->getTexture(0), ComponentTexture::makeWhite());
    EXPECT_FALSE(hidden->isVisible());
    // Only the exact word: "True" hides too.
    EXPECT_FALSE(image({{"storage", "white"}, {"layer", "2"}, {"page", "fore"}, {"visible", "True"}})->isVisible());
    EXPECT_FALSE(shown->isLayerFore());
    EXPECT_TRUE(image({{"storage", "white"}, {"layer", "3"}, {"page", "fore"}, {"layerfore", "true"}})->isLayerFore());
    EXPECT_TRUE(image({{"storage", "white"}, {"layer", "4"}, {"page", "back"}, {"layerfore", "true"}})->isLayerFore());
}

TEST_F(ImageTag, PlacementByCoordinatesOrPosition)
{
    // One coordinate is enough to choose placement by coordinates: the missing top counts as 0,
    // and the position code is cleared to 0.
    const auto left = image({{"storage", "white"}, {"layer", "4"}, {"left", "100"}});
    EXPECT_FLOAT_EQ(left->x(), 100.0f);
    EXPECT_FLOAT_EQ(left->y(), 0.0f);
    EXPECT_EQ(left->placementMode(), 2);
    EXPECT_EQ(left->positionCode(), 0);
    const struct {
        const char* pos;
        std::uint16_t code;
    } cases[] = {{"rc", 'R'}, {"l", 'l'}, {"Center", 'c'}, {nullptr, 'c'}};
    // Layer 0 is used for each case, so the tag has to overwrite the code the case before left.
    // "Center" gives 'c' in spite of its capital, "rc" has the code 'R', and no position at all
    // means centre.
    for (const auto& c : cases) {
        KAGAttributeMap attributes{{"storage", "white"}, {"layer", "0"}};
        // A null entry leaves the attribute out altogether, which is a different input from an
        // empty value.
        if (c.pos != nullptr) {
            attributes.insert_or_assign("pos", c.pos);
        }
        EXPECT_EQ(image(attributes)->positionCode(), c.code) << (c.pos ? c.pos : "none");
    }
}

TEST_F(ImageTag, BackBaseBackground)
{
    const auto base = stage_.manager().backBase();
    // The order and the colour matrix are first set to values a background must not keep, so that
    // the reset by the tag can be seen.
    base->setZ(50.0f);
    layerLocal(*base).colormatrices_[0].fill(0.5f);
    // The name "base" on the back page leads to the stage's own base layer, so the tag fills that
    // one and makes no new layer.
    EXPECT_EQ(image({{"storage", "black"}, {"layer", "base"}, {"isbg", "true"}}), base);
    EXPECT_FLOAT_EQ(base->z(), 0.0f);
    EXPECT_EQ(layerLocal(*base).colormatrices_[0], mirel::app::krkrz::kIdentityColorMatrix);
    EXPECT_EQ(base->getTexture(0), ComponentTexture::makeBlack());
    // "file" wins over "storage".
    image({{"file", "white"}, {"storage", "black"}, {"layer", "base"}});
    EXPECT_EQ(base->storage(), "white");
}

TEST_F(ImageTag, SuperposeAndLetterboxBars)
{
    EXPECT_EQ(image({{"storage", "white"}, {"layer", "superpose"}})->positionCode(), 's');
    // The bars have a fixed place: the left of 7 is ignored and x comes out as 400, under a
    // position code of their own.
    for (const char* bar : {"cinescoU", "cinesco0"}) {
        const auto layer = image({{"storage", "black"}, {"layer", bar}, {"left", "7"}});
        EXPECT_EQ(layer->positionCode(), 'a') << bar;
        EXPECT_FLOAT_EQ(layer->x(), 400.0f) << bar;
        EXPECT_EQ(layer->placementMode(), 2) << bar;
    }
}

TEST_F(ImageTag, MagnifyFlipAndLogo)
{
    const auto layer = image({{"storage", "white"}, {"layer", "2"}, {"magnify", "1.5"}, {"fliplr", "true"}});
    EXPECT_FLOAT_EQ(layer->zoom(), 1.5f);
    EXPECT_EQ(layer->magnify().flags, 1);
    // Bit 0 of the mesh parameter is the left-right flip. The fadein reload test sets the same bit
    // by hand and expects "fliplr" from it.
    EXPECT_EQ(layer->getMeshParam() & 1, 1);

    const auto dead = stage_.add("9", kFore);
    dead->setStorageName("dead");
    KAGService::instance().setBrandPictureStorage("logo_card");
    // An ordinary picture on another layer leaves the "dead" layer visible; the same tag with the
    // brand picture hides it. The two calls differ in nothing but the storage name.
    image({{"storage", "black"}, {"layer", "2"}});
    EXPECT_TRUE(dead->isVisible());
    image({{"storage", "logo_card"}, {"layer", "2"}});
    // The name lives in a shared service, so it is taken out before the check and does not reach
    // later tests.
    KAGService::instance().setBrandPictureStorage("");
    EXPECT_FALSE(dead->isVisible());
}

// Lists the schedule in play order: the tag that ran comes first, then the commands it inserted,
// which the filter kept from running.
std::vector<std::string> commandNames(SubSchedule& schedule)
{
    std::vector<std::string> names;
    for (const auto& command : schedule.commands()) {
        names.push_back(command->name);
    }
    return names;
}

// Returns a reference, so the text for a missing key has to be static. "<absent>" also keeps a
// missing attribute apart from one that is there but empty.
const std::string& attribute(const ScenarioData& command, const char* key)
{
    static const std::string absent = "<absent>";
    const auto found = command.attributes().find(std::string_view(key));
    return found != command.attributes().end() ? found->second : absent;
}

TEST_F(ImageTag, FadeinExpandsIntoClearImageAndTransition)
{
    // Just fadein itself may run. The three commands it inserts stay as written, so their
    // attributes can be compared.
    TagRun run("fadein", {{"storage", "bg_blue"}, {"time", "0"}, {"imcond", "o-(dusk)"}}, 0, "fadein");
    EXPECT_EQ(run.call(scenario_, 0), 1);
    EXPECT_EQ(commandNames(run.schedule()), (std::vector<std::string>{"fadein", "cl_notrans", "imageex", "transex_w"}));
    // A time of "0" is raised to "33" in the tag's own attributes, and both the picture and the
    // transition below carry the raised value.
    EXPECT_EQ(attribute(run.command(), "time"), "33");
    const auto& commands = run.schedule().commands();
    const ScenarioData& clear = **std::next(commands.begin());
    EXPECT_TRUE(clear.attributes().empty());
    const ScenarioData& picture = **std::next(commands.begin(), 2);
    // The picture command gets the tag's own attributes together with the ones that send it to the
    // back base layer as a background.
    for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{{"page", "back"},
                                                                                     {"layer", "base"},
                                                                                     {"isbg", "true"},
                                                                                     {"tvnclef", "1"},
                                                                                     {"storage", "bg_blue"},
                                                                                     {"time", "33"},
                                                                                     {"imcond", "o-(dusk)"}}) {
        EXPECT_EQ(attribute(picture, key), value) << key;
    }
    const ScenarioData& transition = **std::next(commands.begin(), 3);
    EXPECT_EQ(attribute(transition, "time"), "33");
    // What is added for the picture must not leak into the transition, which would otherwise be
    // tied to one layer.
    EXPECT_EQ(attribute(transition, "layer"), "<absent>");

    // A time that is not zero stays.
    TagRun slow("fadein", {{"storage", "bg_blue"}, {"time", "500"}}, 0, "fadein");
    slow.call(scenario_, 0);
    EXPECT_EQ(attribute(slow.command(), "time"), "500");
}

TEST_F(ImageTag, FadeinToEpilogueOnlyLeavesTheInterlude)
{
    for (const char* file : {"ev_epilogue_in_01", "mirel_title"}) {
        TagRun run("fadein", {{"file", file}, {"time", "0"}}, 0, "fadein");
        EXPECT_EQ(run.call(scenario_, 0), 1);
        EXPECT_EQ(commandNames(run.schedule()), (std::vector<std::string>{"fadein", "interlude_out"}));
        EXPECT_EQ(attribute(**std::next(run.schedule().commands().begin()), "title"), file);
        // The time keeps its "0" here, so raising it to "33" belongs to the path with a picture
        // and a transition.
        EXPECT_EQ(attribute(run.command(), "time"), "0");
    }
}

TEST_F(ImageTag, FadeinWithoutClearReloadsBackLayersUnderNewCondition)
{
    const auto flipped = stage_.add("1", kBack);
    flipped->setStorageName("ch_a");
    // Bit 0 alone is set, so the reload must carry "fliplr" and leave "flipud" out.
    flipped->setMeshParam(1);
    const auto plain = stage_.add("2", kBack);
    plain->setStorageName("ch_b");
    LayerStateAccess::setNoCondition(*plain, true);
    stage_.add("3", kBack)->setStorageName("dead");

    TagRun run("fadein", {{"storage", "o-(night)"}, {"noclear", "1"}}, 0, "fadein");
    EXPECT_EQ(run.call(scenario_, 0), 1);
    auto names = commandNames(run.schedule());
    const auto reloads = std::count(names.begin(), names.end(), "ld_notrans");
    EXPECT_EQ(names.front(), "fadein");
    EXPECT_EQ(std::count(names.begin(), names.end(), "cl_notrans"), 0);
    // With the tag first and these two last, the reloads must lie between them: the back layers
    // are renewed before the new picture and the transition.
    EXPECT_EQ(names[names.size() - 2], "imageex");
    EXPECT_EQ(names.back(), "transex_w");
    // Every live back picture: the two of this case.
    EXPECT_EQ(reloads, 2);
    bool sawFlipped = false;
    bool sawPlain = false;
    for (const auto& command : run.schedule().commands()) {
        if (command->name != "ld_notrans") {
            continue;
        }
        EXPECT_EQ(attribute(*command, "page"), "back");
        EXPECT_EQ(attribute(*command, "replace"), "1");
        // The two reloads are told apart by layer, since their order among themselves is not part
        // of the rule.
        if (attribute(*command, "layer") == "1") {
            sawFlipped = true;
            EXPECT_EQ(attribute(*command, "storage"), "ch_a");
            EXPECT_EQ(attribute(*command, "fliplr"), "1");
            EXPECT_EQ(attribute(*command, "flipud"), "<absent>");
            EXPECT_EQ(attribute(*command, "nocondition"), "<absent>");
        } else if (attribute(*command, "layer") == "2") {
            sawPlain = true;
            EXPECT_EQ(attribute(*command, "nocondition"), "1");
        }
        EXPECT_NE(attribute(*command, "storage"), "dead");
    }
    EXPECT_TRUE(sawFlipped && sawPlain);

    // The same condition again is no change: nothing to reload.
    TagRun again("fadein", {{"storage", "o-(night)"}, {"noclear", "true"}}, 0, "fadein");
    // No command but fadein ran the first time, so it is fadein that remembers the condition,
    // without waiting for the picture command. This run also shows that "true" works for noclear
    // as "1" does.
    again.call(scenario_, 0);
    EXPECT_EQ(commandNames(again.schedule()), (std::vector<std::string>{"fadein", "imageex", "transex_w"}));
}

} // namespace
} // namespace dravel::test::imagetag
