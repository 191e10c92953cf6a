// The label, message, transform and text-colour keys, read from `TimeLine`
// layouts and played on recording nodes, listeners and effects.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../component/DialogTestSupport.h"
#include "CapturingSink.h"
#include "Fixtures.h"
#include "TimeLineTestSupport.h"
#include "../../../tvngui/src/timeline/AnimationTrack.h"
#include "../../../tvngui/src/component/DialogComponentNode.h"
#include "tvn/gui/GuiManager.h"

namespace {

using dravel::test::CapturingSink;
using dravel::test::LoadedTimeLine;
using dravel::test::qid;
using dravel::test::RecordingBehavior;
using dravel::test::RecordingEffect;
using dravel::test::RecordingNode;
using dravel::test::RecordingPlainNode;
using dravel::test::ScopedLogThreshold;
using dravel::test::xmlKey;
using dravel::test::xmlLabel;
using dravel::test::xmlList;
using dravel::test::xmlTimeLine;
using dravel::test::dialog::DialogScene;
using dravel::test::dialog::showText;
using tvn::gui::AnimationTrackKind;
using tvn::gui::LabelKey;
using tvn::gui::LabelType;
using tvn::gui::MessageCategory;
using tvn::gui::MessageKey;

// One track of `kind` from `keys` at 30 fps, on a timeline of its own for `node`.
struct KeyScene {
    // With an effect given, the timeline's effect keys share it. Without one, each effect key is
    // resolved while this constructor runs, so a test that checks the log must create its sink
    // first, and one that needs an owner must set it on the node first.
    explicit KeyScene(tvn::gui::GuiNode* node, std::uint32_t type, const std::vector<std::string>& keys,
                      const std::shared_ptr<tvn::gui::GuiEffect>& effect = nullptr)
        : loaded(xmlTimeLine({xmlList(type, keys)}), node, effect)
    {
    }

    // The timeline lends its tracks read-only; these tests drive one directly.
    tvn::gui::AnimationTrack& track() const
    {
        // The constructor wrote a single list, so index 0 is the only track. The cast only opens
        // the mutating calls on it; the timeline keeps ownership, and the reference must not
        // outlive this scene.
        return const_cast<tvn::gui::AnimationTrack&>(*loaded.timeLine.getTrack(0));
    }
    template <class Key>
    const Key& key(int index) const
    {
        // Nothing checks the cast: Key has to match the list type given to the constructor, since
        // a mismatch is undefined behaviour and not a test failure. Indices follow the key order
        // within the track.
        return static_cast<const Key&>(track().keyAt(index));
    }

    LoadedTimeLine loaded;
};

// The texts are pasted in unescaped, so `<` or `&` in them would change the markup. `more` takes
// whole elements, such as ExtraData1, and puts them after the type and the message.
std::string xmlMessage(int frame, const std::string& type, const std::string& message, const std::string& more = {})
{
    return xmlKey(std::to_string(frame),
                  "<MessageType>" + type + "</MessageType><Message>" + message + "</Message>" + more);
}

// --- Label keys ----------------------------------------------------------------------

// A trigger fires when the clock passes it, also when a step lands on it,
// but not when the clock starts on it.
TEST(LabelKey, TriggerFiresOncePassingTime)
{
    RecordingNode node;
    RecordingBehavior behavior;
    // At 30 fps frame 15 is 0.5 s and frame 30 is 1 s. The trigger "zero" shares time 0 with the
    // Play label, which is where the clock starts.
    LoadedTimeLine loaded(xmlTimeLine({xmlList(dravel::test::kLabelType,
                                               {xmlLabel(0, "Play", "start"), xmlLabel(0, "Trigger", "zero"),
                                                xmlLabel(15, "Trigger", "half"), xmlLabel(30, "Stop", "end")})}),
                          &node);
    tvn::gui::NodeTimeLine& timeLine = loaded.timeLine;
    timeLine.addListener(&behavior);
    timeLine.prepare();

    timeLine.advance(0.016f);
    EXPECT_TRUE(behavior.events.empty()) << "0 → 0.016 fires nothing at 0";
    timeLine.setTime(0.49f);
    // The step is written as a difference because it is exact for two floats this close, so adding
    // it to 0.49f gives 0.5f to the bit. A step of 0.01f could stop just beside the key, and the
    // case of landing on it would go untested.
    timeLine.advance(0.5f - 0.49f);
    ASSERT_EQ(timeLine.getTime(), 0.5f);
    EXPECT_EQ(behavior.events, (std::vector<std::string>{"trigger half"})) << "0.49 → 0.5";
    // This step starts on the key that has just fired. A step covers the times after its start up
    // to and including its end, so neighbouring steps fire a trigger at their common border once,
    // not twice.
    timeLine.advance(0.01f);
    EXPECT_EQ(behavior.events, (std::vector<std::string>{"trigger half"})) << "0.5 → 0.51";
}

// Only the exact words count; a JumpLabel is read for a Jump only.
TEST(LabelKey, TypesAndJumpLabels)
{
    // The last three texts differ from a known word by case, by being empty and by a trailing
    // space. Each gives None, so the text is neither trimmed nor folded to one case.
    const struct {
        const char* text;
        LabelType type;
    } cases[] = {
        {"Play", LabelType::Play},       {"Stop", LabelType::Stop},       {"Jump", LabelType::Jump},
        {"Trigger", LabelType::Trigger}, {"Message", LabelType::Message}, {"play", LabelType::None},
        {"", LabelType::None},           {"Stop ", LabelType::None},
    };
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Each key gets a JumpLabel, whatever its type, so that the loop below can tell a target
        // that was ignored from one that was absent. The names k0 to k7 keep the keys apart
        // although all of them sit at frame 0.
        keys.push_back(xmlLabel(0, cases[i].text, "k" + std::to_string(i), "target"));
    }
    RecordingNode node;
    LoadedTimeLine loaded(xmlTimeLine({xmlList(dravel::test::kLabelType, keys)}), &node);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The lookup goes by the label's id and works here without a prepare() call; only the end
        // links are read after one.
        const LabelKey* key = loaded.timeLine.findLabel(qid(("k" + std::to_string(i)).c_str()));
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->labelType_, cases[i].type) << "\"" << cases[i].text << "\"";
        EXPECT_EQ(key->jumpLabel_, cases[i].type == LabelType::Jump ? qid("target") : orlet::OlQID()) << cases[i].text;
    }
}

// Each range starts at its label and ends at the first Stop or Jump after
// it; one with neither is logged. A copy links to its own keys.
TEST(LabelKey, EndLabelsAndEquality)
{
    // Created before the load so that it catches whatever loading and preparing write. The exact
    // comparison below then also proves that the four closed ranges log nothing.
    CapturingSink sink;
    RecordingNode node;
    LoadedTimeLine loaded(
        xmlTimeLine({xmlList(dravel::test::kLabelType,
                             {xmlLabel(0, "Play", "a"), xmlLabel(5, "Trigger", "t"), xmlLabel(10, "Jump", "j", "a"),
                              xmlLabel(20, "Stop", "s"), xmlLabel(30, "Play", "open")})}),
        &node);
    // The end links are read after this call. The search for an end begins at the label itself:
    // "a" at frame 0 passes the Trigger at 5 and stops at the Jump at 10, while the Jump and the
    // Stop are their own ends. "open" has nothing after it and keeps a null end, which users of
    // endKey_ must expect.
    loaded.timeLine.prepare();
    const LabelKey* a = loaded.timeLine.findLabel(qid("a"));
    const LabelKey* trigger = loaded.timeLine.findLabel(qid("t"));
    const LabelKey* jump = loaded.timeLine.findLabel(qid("j"));
    const LabelKey* stop = loaded.timeLine.findLabel(qid("s"));
    const LabelKey* open = loaded.timeLine.findLabel(qid("open"));
    EXPECT_EQ(a->endKey_, jump);
    EXPECT_EQ(trigger->endKey_, jump);
    EXPECT_EQ(jump->endKey_, jump);
    EXPECT_EQ(stop->endKey_, stop);
    EXPECT_EQ(open->endKey_, nullptr);
    EXPECT_EQ(sink.texts(), (std::vector<std::string>{"未解決： 終了ラベルのないデータ\n"}));

    std::unique_ptr<tvn::gui::NodeTimeLine> copy = loaded.timeLine.cloneFrom(&node, nullptr);
    const LabelKey* copiedA = copy->findLabel(qid("a"));
    // The link has to point into the copy. A pointer carried over from the source would dangle
    // once the source timeline is gone.
    EXPECT_EQ(copiedA->endKey_, copy->findLabel(qid("j")));
    // The two keys hold different endKey_ pointers and are still equal, so equality does not
    // compare the links by address.
    EXPECT_TRUE(copiedA->equals(*a));
    EXPECT_FALSE(a->equals(*trigger));
    // Only the jump target is changed in this copy, which shows that the target alone is enough to
    // make two keys unequal.
    LabelKey otherJump = *jump;
    otherJump.jumpLabel_ = qid("b");
    EXPECT_FALSE(jump->equals(otherJump));
}

// --- Message keys ----------------------------------------------------------------------

TEST(MessageKey, TypesAndExtraData)
{
    RecordingNode node;
    // The keys lie on frames 0 to 3 in the order written, so the indices used below match the
    // frames. The Anime key carries ExtraData on purpose, to show that its triggers stay 0.
    KeyScene scene(&node, dravel::test::kMessageType,
                   {xmlMessage(0, "Anime", "walk", "<ExtraData1>5</ExtraData1><ExtraData2>6</ExtraData2>"),
                    xmlMessage(1, "System", "save", "<FilePath>fx/x.vfxb</FilePath><AutoKill>false</AutoKill>"),
                    xmlMessage(2, "Effect", "spark", "<ExtraData1>12</ExtraData1><ExtraData2>34</ExtraData2>"),
                    xmlMessage(3, "effect", "odd", "<ExtraData1>7</ExtraData1>")});
    const auto& anime = scene.key<MessageKey>(0);
    const auto& system = scene.key<MessageKey>(1);
    const auto& effect = scene.key<MessageKey>(2);
    const auto& odd = scene.key<MessageKey>(3);
    EXPECT_EQ(anime.category_, MessageCategory::Anime);
    EXPECT_EQ(anime.messageType_, qid("Anime"));
    EXPECT_EQ(anime.startTrigger_, 0) << "ExtraData belongs to effects only";
    EXPECT_EQ(anime.endTrigger_, 0);
    // No AutoKill element was given for this key, so true is the default; the System key turns it
    // off explicitly.
    EXPECT_TRUE(anime.autoKill_);
    EXPECT_EQ(system.category_, MessageCategory::System);
    EXPECT_EQ(system.filePath_, "fx/x.vfxb");
    EXPECT_FALSE(system.autoKill_);
    EXPECT_EQ(effect.category_, MessageCategory::Effect);
    EXPECT_EQ(effect.messageType_, qid("Effect"));
    EXPECT_EQ(effect.startTrigger_, 12);
    EXPECT_EQ(effect.endTrigger_, 34);
    // "effect" misses "Effect" by its case alone. The category is None and the type id stays
    // empty, but the label is still read.
    EXPECT_EQ(odd.category_, MessageCategory::None);
    EXPECT_EQ(odd.messageType_, orlet::OlQID());
    EXPECT_EQ(odd.label_, "odd");
}

// Keys built from templates in code take the category from the type text.
TEST(MessageKey, InitFromTemplateTakesTheCategoryFromTheTypeText)
{
    // The negative trigger matters for "Effect" only: -3 turns it into EffectStop, while "System"
    // with -1 stays System.
    const struct {
        const char* type;
        std::int32_t startTrigger;
        MessageCategory category;
    } cases[] = {
        {"Anime", 0, MessageCategory::Anime},   {"System", -1, MessageCategory::System},
        {"Effect", 0, MessageCategory::Effect}, {"Effect", -3, MessageCategory::EffectStop},
        {"Other", 0, MessageCategory::None},
    };
    for (const auto& c : cases) {
        MessageKey::Template source;
        source.messageType = qid(c.type);
        source.label = "spark";
        source.startTrigger = c.startTrigger;
        source.endTrigger = 9;
        source.frame = 15.0f;
        MessageKey key;
        // There is no owning timeline to give a rate, so the default of 30 applies and frame 15
        // becomes 15 / 30 = 0.5 s.
        key.initFrom(source, nullptr);
        EXPECT_EQ(key.category_, c.category) << c.type << " " << c.startTrigger;
        EXPECT_EQ(key.label_, "spark");
        EXPECT_EQ(key.filePath_, "");
        // The end trigger is taken over for each category here, unlike a layout, where an Anime
        // key ignores its ExtraData.
        EXPECT_EQ(key.endTrigger_, 9);
        EXPECT_EQ(key.time, 0.5f) << "frame 15 at the default 30 a second";
    }
}

// Left open by the format: a trigger that is no 32-bit decimal number reads
// as 0 and says so.
TEST(MessageKey, ExtraDataThatIsNoNumberWarns)
{
    // The two limits of the range are accepted, and 2147483648, one past the upper limit, gives 0
    // and is not clamped. The whole text must be a number: "12abc" is not read as 12, nor "1.5" as
    // 1, and a leading plus sign is refused.
    const struct {
        const char* text;
        std::int32_t value;
        bool warned;
    } cases[] = {
        {"-2147483648", std::numeric_limits<std::int32_t>::min(), false},
        {"2147483647", std::numeric_limits<std::int32_t>::max(), false},
        {"x", 0, true},
        {"12abc", 0, true},
        {"2147483648", 0, true},
        {"1.5", 0, true},
        {"+7", 0, true},
    };
    for (const auto& c : cases) {
        // A new sink for each case, so that a warning from one text cannot satisfy the check of
        // the next.
        CapturingSink sink;
        RecordingNode node;
        // ExtraData2 can hold the lowest negative value as a plain number; in ExtraData1 a
        // negative value would also turn the key into a stop.
        KeyScene scene(&node, dravel::test::kMessageType,
                       {xmlMessage(0, "Effect", "", std::string("<ExtraData2>") + c.text + "</ExtraData2>")});
        EXPECT_EQ(scene.key<MessageKey>(0).endTrigger_, c.value) << c.text;
        EXPECT_EQ(sink.contains("[tvngui] ExtraData2 is not a 32-bit decimal number : "), c.warned) << c.text;
    }
}

// An effect key whose start trigger is negative stops the effect: its
// category becomes 4, it resolves with start 0, and firing stops rather
// than starts, when the manager's handler agrees.
TEST(MessageKey, NegativeStartTriggerStops)
{
    ScopedLogThreshold debug(orlet::OlLogLevel::Debug);
    const std::string key = xmlMessage(3, "Effect", "spark", "<ExtraData1>-1</ExtraData1><ExtraData2>3</ExtraData2>");
    {
        // First part: no owner and no shared effect, so only the loading is observed. The key
        // keeps its -1 although the resolution is logged with start 0, and the label serves as the
        // path.
        CapturingSink sink;
        RecordingNode node;
        KeyScene scene(&node, dravel::test::kMessageType, {key});
        EXPECT_EQ(scene.key<MessageKey>(0).category_, MessageCategory::EffectStop);
        EXPECT_EQ(scene.key<MessageKey>(0).startTrigger_, -1);
        EXPECT_TRUE(sink.contains("[tvngui] load effect label : spark path : spark startTrigger : 0 endTrigger : 3"));
        EXPECT_EQ(scene.key<MessageKey>(0).effect_, nullptr) << "the loader answers no effect";
    }

    DialogScene world;
    std::vector<std::string> asked;
    bool agree = false;
    // The handler reads `agree` by reference, so the test can change the answer between two
    // firings without setting a new handler.
    world.manager->setEffectMessageHandler([&](const char* label, bool start) {
        asked.push_back(std::string(label) + (start ? " start" : " stop"));
        return agree;
    });
    RecordingNode node;
    // The message key reaches the manager, and with it the handler set above, through the node's
    // owner.
    node.setOwnerRecursive(world.widget.get());
    auto effect = std::make_shared<RecordingEffect>();
    KeyScene scene(&node, dravel::test::kMessageType, {key}, effect);
    auto& messages = scene.track();

    // The late pass compares times exactly, so the time is formed as frame over rate, 3 / 30, and
    // not typed as a rounded decimal.
    const float keyTime = 3.0f / 30.0f;
    // 0.2 s is past the key at 0.1 s, and nothing is asked: the late pass does not catch up on
    // keys that were stepped over.
    messages.keyAtTimeLate(&node, 0.0f, 0.2f);
    messages.settleKeys(&node);
    EXPECT_TRUE(asked.empty()) << "only at the key's exact time";
    messages.keyAtTimeLate(&node, 0.0f, keyTime);
    // A key that has fired stays quiet until the track settles. Without this call the next attempt
    // at the same time would be skipped and the handler would not be asked again.
    messages.settleKeys(&node);
    EXPECT_TRUE(effect->calls.empty()) << "the handler declined";
    agree = true;
    messages.keyAtTimeLate(&node, 0.0f, keyTime);
    EXPECT_EQ(asked, (std::vector<std::string>{"spark stop", "spark stop"}));
    ASSERT_EQ(effect->calls.size(), 1u);
    // Only the beginning is compared: the word and the node's scale of 1 by 1. The placement that
    // follows is left open here.
    EXPECT_EQ(effect->calls[0].rfind("stop 1 1 ", 0), 0u) << effect->calls[0];
}

// Resolution: a timeline's effect is shared; otherwise the host's resolver
// names the path and triggers, and in preview the key's file path stands in
// for a label that is no effect file.
TEST(MessageKey, EffectResolutionSteps)
{
    ScopedLogThreshold debug(orlet::OlLogLevel::Debug);
    const std::string key =
        xmlMessage(0, "Effect", "spark", "<FilePath>fx/preview.vfxb</FilePath><ExtraData1>2</ExtraData1>");
    // The key itself says start 2 and the file fx/preview.vfxb. A resolver that answers overrides
    // both, in preview too; if it declines, the key's triggers stay and the path is the file in
    // preview or the label otherwise.
    struct Case {
        const char* name;
        bool preview;
        bool resolverAnswers;
        const char* line;
    } const cases[] = {
        {"resolver", false, true,
         "[tvngui] load effect label : spark path : fx/r.vfxb startTrigger : 7 endTrigger : 0"},
        {"preview fallback", true, false,
         "[tvngui] load effect label : spark path : fx/preview.vfxb startTrigger : 2 endTrigger : 0"},
        {"no preview", false, false, "[tvngui] load effect label : spark path : spark startTrigger : 2 endTrigger : 0"},
        {"resolved in preview", true, true,
         "[tvngui] load effect label : spark path : fx/r.vfxb startTrigger : 7 endTrigger : 0"},
    };
    for (const Case& c : cases) {
        DialogScene world(c.preview);
        world.manager->setEffectResolver(
            [&c](const char* label, std::string& path, std::string& start, std::string& end) {
                if (!c.resolverAnswers) {
                    // Written although the answer is no: the expected lines show that a path left
                    // behind by a declining resolver is dropped.
                    path = "ignored";
                    return false;
                }
                path = std::string("fx/r.vfxb");
                // Triggers come back as text. "7" replaces the key's own 2, and the empty end
                // trigger reads as 0.
                start = "7";
                end = "";
                return std::string(label) == "spark";
            });
        RecordingNode node;
        // This must come before the scene is built, because the resolver is asked during loading
        // and is found through the owner.
        node.setOwnerRecursive(world.widget.get());
        CapturingSink sink;
        KeyScene scene(&node, dravel::test::kMessageType, {key});
        EXPECT_EQ(sink.texts(), (std::vector<std::string>{std::string(c.line) + "\n"})) << c.name;
        // The manager notes the use of effects in all four cases, even where the resolver
        // declined.
        EXPECT_TRUE(world.manager->areEffectsUsed()) << c.name;
    }

    CapturingSink sink;
    RecordingNode node;
    auto effect = std::make_shared<RecordingEffect>();
    // The effect is passed in, so no "load effect" line may appear. Two keys but a single "get
    // effect" line: the Anime key does not resolve at all.
    KeyScene shared(&node, dravel::test::kMessageType, {key, xmlMessage(1, "Anime", "walk")}, effect);
    EXPECT_EQ(sink.texts(), (std::vector<std::string>{"[tvngui] get effect\n"}));
    EXPECT_EQ(shared.key<MessageKey>(0).effect_, effect);
    EXPECT_EQ(shared.key<MessageKey>(1).effect_, nullptr) << "only effect keys resolve";

    // A copy shares the effect and binds it to its own timeline's node.
    RecordingNode other;
    // The null effect argument does not clear anything: the copy keeps the effect of its source.
    std::unique_ptr<tvn::gui::NodeTimeLine> copy = shared.loaded.timeLine.cloneFrom(&other, nullptr);
    EXPECT_EQ(copy->getCurrentEffect(), effect);
    EXPECT_EQ(effect->calls, (std::vector<std::string>{"bind node"}));
}

// Messages go to the listeners at exactly their time, once until the track
// settles; an effect key then starts its effect placed by the node's screen
// centre: ((SW / 2 − cx) / (90 s), (SH / 2 − cy) / (90 s)).
TEST(MessageKey, FireSendsMessageAndStartsEffect)
{
    DialogScene world;
    RecordingNode node;
    node.setOwnerRecursive(world.widget.get());
    node.setScale(2.0f, 3.0f);
    // This is the s in the placement formula; at 1 the divisor is simply 90.
    ASSERT_EQ(node.getWidgetScale(), 1.0f);
    auto effect = std::make_shared<RecordingEffect>();
    RecordingBehavior behavior;
    KeyScene scene(&node, dravel::test::kMessageType,
                   {xmlMessage(15, "Effect", "spark", "<ExtraData1>1</ExtraData1>"), xmlMessage(30, "System", "save")},
                   effect);
    scene.loaded.timeLine.addListener(&behavior);
    auto& messages = scene.track();
    // Drops whatever was recorded while loading, so the counts below cover the firing only.
    effect->calls.clear();

    messages.keyAtTimeLate(&node, 0.0f, 0.5f);
    messages.keyAtTimeLate(&node, 0.0f, 0.5f);
    // Time 1.0 is where the "save" key lies, yet nothing is sent: the list still holds the one
    // message from the first late call.
    messages.apply(&node, 0.0f, 1.0f);
    EXPECT_EQ(behavior.events, (std::vector<std::string>{"message Effect spark"}));
    // Allows the track to fire again. 0.75 then lies between the two keys and sends nothing, and
    // 1.0 hits the second key exactly.
    messages.settleKeys(&node);
    messages.keyAtTimeLate(&node, 0.0f, 0.75f);
    messages.keyAtTimeLate(&node, 0.0f, 1.0f);
    EXPECT_EQ(behavior.events, (std::vector<std::string>{"message Effect spark", "message System save"}));

    // The node's screen bounds are (0, 0, 1, 1) before its first update.
    ASSERT_EQ(effect->calls.size(), 1u);
    char expected[128];
    // The centre of those bounds is (0.5, 0.5), and 640 and 360 are half the screen's size. That
    // gives 639.5 / 90 = 7.10556 and 359.5 / 90 = 3.99444, after the node's scale of 2 and 3.
    std::snprintf(expected, sizeof expected, "start 2 3 %g %g", (640.0f - 0.5f) / 90.0f, (360.0f - 0.5f) / 90.0f);
    EXPECT_EQ(effect->calls[0], expected);

    // A running effect is noted when the track settles and stopped by a refresh.
    effect->running = true;
    messages.settleKeys(&node);
    messages.setKeysState(&node, false);
    ASSERT_EQ(effect->calls.size(), 2u);
    EXPECT_EQ(effect->calls[1].rfind("stop 2 3 ", 0), 0u);
    messages.setKeysState(&node, false);
    EXPECT_EQ(effect->calls.size(), 2u) << "stopped once";
}

// --- Transform and text colour keys ----------------------------------------------------

std::string xmlTransform(int frame, const std::string& position, const std::string& rotate, const std::string& scale)
{
    // Each argument is the inner markup of its element, such as `<X>0</X><Y>10</Y>`. The
    // interpolation is fixed to Linear, so half way between two keys gives the mean of their
    // values.
    const std::string values =
        "<Position>" + position + "</Position><Rotate>" + rotate + "</Rotate><Scale>" + scale + "</Scale>";
    return xmlKey(std::to_string(frame), "<InterpolationType>Linear</InterpolationType>" + values);
}

// Position, rotation, then scale, unless the node locks its scale; a dialog
// adds the move it made to fit its text.
TEST(TransformKey, SetsPositionRotationAndScaleUnlessLocked)
{
    const std::vector<std::string> keys{
        xmlTransform(0, "<X>0</X><Y>10</Y>", "<X>0</X><Y>0</Y>", "<X>1</X><Y>1</Y>"),
        xmlTransform(30, "<X>100</X><Y>20</Y>", "<X>0</X><Y>90</Y>", "<X>3</X><Y>0.5</Y>")};
    // The dialog's layout is read before in-memory files stand in for the file system.
    DialogScene world;
    tvn::gui::DialogComponentNode* dialog =
        world.load(dravel::test::fixturePath("gui/dialog/components/message.gutb.gut"));
    ASSERT_NE(dialog, nullptr);
    showText(*dialog, 260.0f, 130.0f);
    // Asserted first because the expected position below depends on it: the text shown above moves
    // the dialog by (-50, -25).
    ASSERT_EQ(dialog->getPositionChangePair(), (tvn::gui::IGuiNode::Pair{-50.0f, -25.0f}));
    KeyScene onDialog(dialog, dravel::test::kTransformType, keys);
    onDialog.track().apply(dialog, 0.0f, 0.5f);
    // Half way the keys give (50, 15); with the move added the dialog ends at (0, -10). Without
    // it, playing a transform would undo the fitting.
    EXPECT_EQ(dialog->getPosition(), (tvn::gui::IGuiNode::Pair{50.0f - 50.0f, 15.0f - 25.0f}));

    RecordingNode node;
    KeyScene scene(&node, dravel::test::kTransformType, keys);
    auto& track = scene.track();
    track.apply(&node, 0.0f, 0.5f);
    node.setScaleLocked(true);
    track.apply(&node, 0.0f, 1.0f);
    // At 0.5 s the scale is (1 + 3) / 2 = 2 and (1 + 0.5) / 2 = 0.75. The second pass runs with
    // the scale locked and makes two calls, not three; position and rotation still arrive.
    EXPECT_EQ(node.calls, (std::vector<std::string>{"position 50 15", "rotation 0 45", "scale 2 0.75",
                                                    "position 100 20", "rotation 0 90"}));
    // The late pass only moves the timeline's effect (there is none).
    node.calls.clear();
    track.keyAtTimeLate(&node, 0.0f, 0.25f);
    EXPECT_TRUE(node.calls.empty());
}

// The text is one hexadecimal number whose lowest byte becomes the first channel, so FF8000 is
// stored as 00, 80, FF, the reverse of the written order.
TEST(TextColorKey, HexLowestByteFirst)
{
    using Bytes = std::array<std::uint8_t, 3>;
    // Seven digits do not fit three bytes and give black; the excess is not masked off, which
    // would leave 67, 45, 23. A missing element is a different case and leaves the key white.
    const struct {
        const char* element;
        Bytes color;
    } cases[] = {
        {"<TextColorValue>FF8000</TextColorValue>", {0x00, 0x80, 0xFF}},
        {"<TextColorValue>123456</TextColorValue>", {0x56, 0x34, 0x12}},
        {"<TextColorValue>0</TextColorValue>", {0, 0, 0}},
        {"<TextColorValue>1234567</TextColorValue>", {0, 0, 0}},
        {"", {255, 255, 255}},
    };
    for (const auto& c : cases) {
        RecordingNode node;
        KeyScene scene(&node, dravel::test::kTextColorType, {xmlKey("0", c.element)});
        EXPECT_EQ(scene.key<tvn::gui::TextColorKey>(0).color_, c.color) << c.element;
    }
}

// Bytes blend in floating point and truncate (0 → 255 at half way is 127);
// only text nodes take the colour.
TEST(TextColorKey, InterpolatesTextNodesOnly)
{
    const std::vector<std::string> keys{
        xmlKey("0", "<InterpolationType>Linear</InterpolationType><TextColorValue>000000</TextColorValue>"),
        xmlKey("30", "<TextColorValue>FF8001</TextColorValue>")};
    RecordingNode text;
    KeyScene scene(&text, dravel::test::kTextColorType, keys);
    auto& track = scene.track();
    track.apply(&text, 0.0f, 0.5f);
    track.apply(&text, 0.0f, 1.0f);
    // FF8001 is stored as 01, 80, FF. Half way from black that is 0.5, 64 and 127.5, cut to 00, 40
    // and 7f; rounding would give 01 and 80 at the ends. At 1.0 s the second key's bytes arrive
    // unchanged.
    EXPECT_EQ(text.calls, (std::vector<std::string>{"text 00407f", "text 0180ff"}));

    RecordingPlainNode plain;
    // The same track as above, given a node that takes no text colour: it is passed over without
    // any call.
    track.apply(&plain, 0.0f, 0.5f);
    EXPECT_TRUE(plain.calls.empty());

    // Templates given in code hold each channel as 0 or 1.
    tvn::gui::TextColorKey made;
    tvn::gui::TextColorKey::Template channels;
    channels.channels = {1, 0, 1};
    channels.frame = 7.5f;
    made.initFrom(channels, nullptr);
    EXPECT_EQ(made.color_, (std::array<std::uint8_t, 3>{255, 0, 255}));
    // No owner again, so the default rate applies: 7.5 / 30 = 0.25 s. A template's frame need not
    // be a whole number.
    EXPECT_EQ(made.time, 0.25f);
    // With 1 standing for 255, a 2 would mean 510, which wraps to 254 in a byte; the key has to
    // hold 255. The key is filled a second time here, and the new channels replace the old ones.
    channels.channels = {2, 0, 0};
    made.initFrom(channels, nullptr);
    EXPECT_EQ(made.color_[0], 255) << "out of a byte's range saturates";
}

} // namespace
