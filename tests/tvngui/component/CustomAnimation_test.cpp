/*
 * Exercises the animation table and its built-in callbacks: a slide that bounces in from one side,
 * and a reveal that shows a panel line by line. The callbacks are driven directly, without a
 * player. CallbackRun holds the state and offsets that must survive from one call to the next, and
 * the bounce tests choose the elapsed times. The table tests read records back through find after
 * registerDefaults or setEntry. They recognize a callback by what its first call does, since two
 * std::function objects cannot be compared. The reveal tests count calls instead of time, because
 * each step passes zero elapsed.
 */
#include "../../../tvngui/src/component/CustomAnimation.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../support/CapturingSink.h"
#include "ComponentSceneSupport.h"
#include "../../../tvngui/src/component/CustomComponentNode.h"
#include "../../../tvngui/src/node/TextNode.h"

namespace dravel::test {
namespace {

using tvn::gui::CucstomAnimationCallbackParam;
using tvn::gui::CustomAnimation;
using tvn::gui::CustomAnimationRecord;
using tvn::gui::GuiNode;
using tvn::gui::WidgetStyleState;

// One call of a callback at `elapsed`, the moved offsets carried over from
// the call before as the widget node's player carries them.
struct CallbackRun {
    // Progress of the callback across calls. Tests also read step and count from it afterwards to
    // see which phase was reached.
    WidgetStyleState state;
    GuiNode* node;
    float offsetX = 0.0f;
    float offsetY = 0.0f;

    // Only the address is kept, so the node must outlive the run.
    explicit CallbackRun(GuiNode& target) : node(&target) {}

    std::int32_t call(const std::function<std::int32_t(CucstomAnimationCallbackParam&)>& callback, float elapsed)
    {
        // The callback moves the offsets inside param, so they are copied back below. Without
        // that, each call would be handed zero offsets again.
        CucstomAnimationCallbackParam param{state, node, offsetX, offsetY, 1.0f, 1.0f, elapsed};
        const std::int32_t result = callback(param);
        offsetX = param.offsetX;
        offsetY = param.offsetY;
        return result;
    }
};

TEST(CustomAnimation, BounceStages)
{
    CustomAnimation table;
    GuiNode node;
    // With x at 100 and a width of 50, the node is just off the left side at −(100 + 50) = −150,
    // the D of the frames below.
    node.setPosition(100.0f, 0.0f);
    node.setSize(50.0f, 20.0f);
    CallbackRun run(node);
    auto bounce = [&table](CucstomAnimationCallbackParam& param) { return table.slideInBounce(1, param); };

    // Elapsed time, offset after the call, result. The swings: +10 at the end
    // of the sweep, then 6 to -4, 0 to 4 and 4 to 0.
    struct Frame {
        float elapsed;
        float offset;
        std::int32_t result;
    };
    // The stages end at 0.52, 0.76, 0.88, 0.96 and 1.0 s. A call past an end still gives that
    // stage's last value, and the next stage counts from the nominal end, not from the late call.
    // So 0.89 gives −4, and 0.90 is 0.02 s into the next swing: 4 × 0.02 / 0.08 = 1.
    const Frame frames[] = {
        {0.0f, -150.0f, 0}, {0.3f, -150.0f, 0}, {0.52f, -150.0f, 0}, // held off screen
        {0.64f, -65.0f, 0},                                          // the sweep halfway: D / 2 + 10
        {0.76f, 10.0f, 0},  {0.79f, 3.5f, 0},   {0.85f, -1.5f, 0},   // 6 → -4 over 0.12 s
        {0.89f, -4.0f, 0},  {0.90f, 1.0f, 0},   {0.94f, 3.0f, 0},    // 0 → 4 over 0.08 s
        {0.97f, 4.0f, 0},   {0.98f, 2.0f, 0},                        // 4 → 0 over 0.04 s
        {1.0f, 0.0f, 1},
    };
    // The order of the frames matters: the stage reached is carried in the run, so a frame tested
    // alone would give another offset.
    for (const Frame& frame : frames) {
        EXPECT_EQ(run.call(bounce, frame.elapsed), frame.result) << frame.elapsed;
        EXPECT_NEAR(run.offsetX, frame.offset, 1e-3f) << frame.elapsed;
        EXPECT_EQ(run.offsetY, 0.0f);
    }
    // Done: later calls change nothing.
    EXPECT_EQ(run.call(bounce, 1.5f), 0);
    EXPECT_EQ(run.offsetX, 0.0f);
}

TEST(CustomAnimation, BounceStartsJustOffTheSideItComesFrom)
{
    ComponentScene scene;
    // The far sides are measured from the screen: from the right the start is 1280 − 100 = 1180,
    // from below 720 − 10 = 710.
    scene.manager->setScreenSize(1280, 720, 0, 0);
    GuiNode node(scene.widget.get(), nullptr);
    // Taller than its distance from the top: a start of screen height minus
    // node height from below would leave it on screen.
    node.setPosition(100.0f, 10.0f);
    node.setSize(50.0f, 100.0f);
    CustomAnimation table;

    struct Side {
        std::int32_t direction;
        float startX, startY;
        float overshootX, overshootY;
    };
    // The near sides use the node's own size: −(100 + 50) = −150 and −(10 + 100) = −110. The
    // overshoot has the opposite sign to the start, because the node runs 10 pixels past its place
    // before it swings back.
    const Side sides[] = {
        {1, -150.0f, 0.0f, 10.0f, 0.0f},
        {2, 1180.0f, 0.0f, -10.0f, 0.0f},
        {3, 0.0f, -110.0f, 0.0f, 10.0f},
        {4, 0.0f, 710.0f, 0.0f, -10.0f},
    };
    for (const Side& side : sides) {
        // A fresh run for each side, so that no stage or offset is left over from the side before.
        CallbackRun run(node);
        auto bounce = [&](CucstomAnimationCallbackParam& param) { return table.slideInBounce(side.direction, param); };
        run.call(bounce, 0.0f);
        EXPECT_EQ(run.offsetX, side.startX) << side.direction;
        EXPECT_EQ(run.offsetY, side.startY) << side.direction;
        // A call completes the stage it is in before the next one begins, so the hold is ended at
        // 0.52 first. The sweep then ends at 0.76, on the overshoot.
        run.call(bounce, 0.52f);
        run.call(bounce, 0.76f);
        EXPECT_EQ(run.offsetX, side.overshootX) << side.direction;
        EXPECT_EQ(run.offsetY, side.overshootY) << side.direction;
    }

    // The values on either side of the valid range 1 to 4. The first call already answers 1, so a
    // player would not wait for a slide that cannot happen, and the node is not moved.
    for (std::int32_t direction : {0, 5}) {
        CallbackRun run(node);
        EXPECT_EQ(run.call([&](auto& param) { return table.slideInBounce(direction, param); }, 0.0f), 1);
        EXPECT_EQ(run.state.step, -1);
        EXPECT_EQ(run.offsetX, 0.0f);
    }
}

TEST(CustomAnimation, MissingSetLogged)
{
    CustomAnimation table;
    table.registerDefaults();
    // The miss is logged at Info, so the threshold has to let that level through before the
    // lookup.
    ScopedLogThreshold threshold(orlet::OlLogLevel::Info);
    CapturingSink sink;
    EXPECT_EQ(table.find(7, 0), nullptr);
    ASSERT_EQ(sink.entries().size(), 1u);
    EXPECT_EQ(sink.entries()[0].level, orlet::OlLogLevel::Info);
    EXPECT_EQ(sink.entries()[0].text, "[tvngui] アニメーションセットNG 7:0\n");

    sink.clear();
    // A miss in the none set is silent. The sink was cleared just before, so the single line
    // expected below can only come from 1:7.
    EXPECT_EQ(table.find(CustomAnimation::kNoneSet, 3), nullptr);
    EXPECT_EQ(table.find(1, 7), nullptr) << "set 1 ends at index 6";
    EXPECT_EQ(sink.texts(), std::vector<std::string>{"[tvngui] アニメーションセットNG 1:7\n"});
}

// Codes of the built-in records: i instant, f fade, < > ^ v slides left,
// right, up and down, z zoom, 1 to 4 the bounce from that side, l lines.
struct BuiltInRecord {
    char code;
    std::int32_t type;
    std::int32_t offsetX, offsetY;
    bool fade;
    float startScale;
};
constexpr BuiltInRecord kBuiltInRecords[] = {
    {'i', 0, 0, 0, false, 0.0f},  {'f', 0, 0, 0, true, 0.0f},    {'<', 1, -200, 0, true, 0.0f},
    {'>', 1, 200, 0, true, 0.0f}, {'^', 1, 0, -200, true, 0.0f}, {'v', 1, 0, 200, true, 0.0f},
    {'z', 0, 0, 0, true, 0.3f},   {'1', 2, 0, 0, false, 0.0f},   {'2', 2, 0, 0, false, 0.0f},
    {'3', 2, 0, 0, false, 0.0f},  {'4', 2, 0, 0, false, 0.0f},   {'l', 2, 0, 0, false, 0.0f},
};

// Which built-in callback a record carries, by what its first call does to
// a node at (100, 60) sized 50 × 40 without a screen: a bounce moves it off
// the side its number names, the line reveal makes it opaque.
char callbackCode(const CustomAnimationRecord& record)
{
    GuiNode node;
    // These numbers keep the four starts apart. Without a screen its width and height count as 0,
    // which gives −(100 + 50) = −150 and 0 − 100 = −100 across, and −(60 + 40) = −100 and 0 − 60 =
    // −60 down.
    node.setPosition(100.0f, 60.0f);
    node.setSize(50.0f, 40.0f);
    // Half opaque, so that a reveal setting alpha to 1 differs from a callback that leaves alpha
    // alone.
    node.setAlpha(0.5f);
    CallbackRun run(node);
    run.call(record.callback, 0.0f);
    if (run.offsetX == -150.0f) {
        return '1';
    }
    if (run.offsetX == -100.0f) {
        return '2';
    }
    if (run.offsetY == -100.0f) {
        return '3';
    }
    if (run.offsetY == -60.0f) {
        return '4';
    }
    // '?' is no code of the table, so an unrecognized callback fails the comparison in the caller.
    return node.getAlpha() == 1.0f && run.offsetX == 0.0f && run.offsetY == 0.0f ? 'l' : '?';
}

void expectBuiltInRecord(const CustomAnimationRecord& record, char code, const std::string& where)
{
    const BuiltInRecord* expected = nullptr;
    for (const BuiltInRecord& candidate : kBuiltInRecords) {
        expected = candidate.code == code ? &candidate : expected;
    }
    // Stops before a null record is read. An ASSERT leaves only this helper, so the loop of the
    // calling test goes on.
    ASSERT_NE(expected, nullptr) << code;
    EXPECT_EQ(record.type, expected->type) << where;
    EXPECT_EQ(record.offsetX, expected->offsetX) << where;
    EXPECT_EQ(record.offsetY, expected->offsetY) << where;
    EXPECT_EQ(record.fade, expected->fade) << where;
    EXPECT_EQ(record.startScale, expected->startScale) << where;
    const bool callback = expected->type == CustomAnimationRecord::kTypeCallback;
    // The instant record also carries 0.3 and easing 1; only the callback records leave both at
    // zero, as they keep their own timing.
    EXPECT_EQ(record.duration, callback ? 0.0f : 0.3f) << where;
    EXPECT_EQ(record.easing, callback ? 0 : 1) << where;
    EXPECT_EQ(static_cast<bool>(record.callback), callback) << where;
    if (callback) {
        EXPECT_EQ(callbackCode(record), code) << where;
    }
}

TEST(CustomAnimation, BuiltInTable)
{
    // Per set, index 0 to 6: show code and hide code.
    struct Set {
        std::int32_t set;
        const char* pairs;
    };
    // For example, "1<" shows with the bounce from side 1 and hides with a slide to the left, and
    // "lf" shows line by line and hides with a fade.
    const Set sets[] = {
        {CustomAnimation::kNoneSet, "ii"},
        {1, "ff << >> ^^ vv zz ff"},
        {0, "ff 1< 2f 3^ 4v zz ff"},
        {2, "ff 1< 2f 3^ 4v zz lf"},
    };
    CustomAnimation table;
    table.registerDefaults();
    for (const Set& set : sets) {
        std::int32_t index = 0;
        // Steps over two codes and a space. The last pair is followed by the terminator instead,
        // so a step of 2 lands exactly on it and ends the loop.
        for (const char* pair = set.pairs; *pair != '\0'; pair += pair[2] == ' ' ? 3 : 2, ++index) {
            const std::string where = std::to_string(set.set) + ":" + std::to_string(index);
            const tvn::gui::CustomAnimationPair* found = table.find(set.set, index);
            ASSERT_NE(found, nullptr) << where;
            expectBuiltInRecord(found->show, pair[0], where + " show");
            expectBuiltInRecord(found->hide, pair[1], where + " hide");
        }
        // The index is now one past the last pair: 1 for the none set, 7 for the others.
        EXPECT_EQ(table.find(set.set, index), nullptr) << set.set;
    }

    table.clear();
    EXPECT_TRUE(table.isEmpty());
}

TEST(CustomAnimation, SetEntryReplacesBothRecords)
{
    CustomAnimation table;
    CustomAnimationRecord show;
    // This duration and the slide type below differ from the defaults, so they would show up later
    // if the second setEntry merged records instead of replacing them.
    show.duration = 0.5f;
    CustomAnimationRecord hide;
    hide.type = CustomAnimationRecord::kTypeSlide;
    table.setEntry(9, 2, show, hide);

    CustomAnimationRecord newShow;
    newShow.fade = true;
    CustomAnimationRecord newHide;
    newHide.startScale = 0.5f;
    table.setEntry(9, 2, newShow, newHide);

    const tvn::gui::CustomAnimationPair* pair = table.find(9, 2);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->show.duration, 0.0f);
    EXPECT_TRUE(pair->show.fade);
    EXPECT_EQ(pair->hide.type, CustomAnimationRecord::kTypeNone);
    EXPECT_EQ(pair->hide.startScale, 0.5f);
}

// A panel with the parts a dialog reveals: a background, a title with a
// text, and the components tagged "line1" to "line8" (made by `make`).
// The title's text node remembers the interval it was last typed with.
struct TypedTextNode : tvn::gui::TextNode {
    using TextNode::TextNode;
    float typedInterval = 0.0f;

    void setTextTyping(const std::string& text, float interval) override
    {
        // Noted before the base types the text, so the text itself still changes as in a plain
        // text node.
        typedInterval = interval;
        TextNode::setTextTyping(text, interval);
    }
};

template <class Component>
struct RevealPanel {
    GuiNode root;
    std::vector<Component*> lines;
    GuiNode* background;
    TypedTextNode* titleText;
    CustomAnimation table;
    // Points at this panel's own root and keeps the reveal's stage from one step to the next.
    CallbackRun run{root};

    RevealPanel(int lineCount)
    {
        background = add(new GuiNode(nullptr, &root), "bg");
        GuiNode* title = add(new GuiNode(nullptr, &root), "title");
        titleText = new TypedTextNode(nullptr, title);
        title->appendChild(titleText, false);
        titleText->setText("Options");
        for (int line = 1; line <= lineCount; ++line) {
            lines.push_back(add(new Component(nullptr, &root), ("line" + std::to_string(line)).c_str()));
        }
        // Starts transparent so that a test can see the first step make the panel opaque.
        root.setAlpha(0.0f);
    }

    template <class Node>
    Node* add(Node* node, const char* tag)
    {
        node->setTag(orlet::OlQID(tag));
        root.appendChild(node, false);
        return node;
    }

    std::int32_t step()
    {
        // Elapsed time stays at 0, so the reveal can advance only by the number of calls and by
        // the masks being finished.
        return run.call([this](CucstomAnimationCallbackParam& param) { return table.revealLines(param); }, 0.0f);
    }
    std::vector<bool> shownLines() const
    {
        std::vector<bool> shown;
        for (const Component* line : lines) {
            shown.push_back(line->isVisible());
        }
        return shown;
    }
};

TEST(CustomAnimation, RevealLinesWithoutFirstLineKeepsWaiting)
{
    RevealPanel<tvn::gui::CustomComponentNode> panel(0);
    panel.add(new tvn::gui::CustomComponentNode(nullptr, &panel.root), "line2");
    // The first call hides the children and the second shows the background. The remaining calls
    // find no line1 to wait for and must stay in the same stage without ending the animation.
    for (int call = 0; call < 8; ++call) {
        EXPECT_EQ(panel.step(), 0);
    }
    EXPECT_EQ(panel.run.state.count, 0) << "stage";
    EXPECT_EQ(panel.run.state.step, 2) << "waiting phase";
    EXPECT_TRUE(panel.background->isVisible());
    EXPECT_FALSE(panel.root.getLastChild()->isVisible()) << "line2 waits for line1";
}

TEST(CustomAnimation, RevealLinesShowsStageByStage)
{
    using Shown = std::vector<bool>;
    RevealPanel<tvn::gui::CustomComponentNode> panel(8);

    EXPECT_EQ(panel.step(), 0);
    EXPECT_EQ(panel.root.getAlpha(), 1.0f);
    EXPECT_FALSE(panel.background->isVisible()) << "every child hidden first";
    EXPECT_EQ(panel.shownLines(), Shown(8, false));

    EXPECT_EQ(panel.step(), 0);
    EXPECT_TRUE(panel.background->isVisible());
    EXPECT_TRUE(panel.titleText->getParent()->isVisible());
    EXPECT_EQ(panel.titleText->getText(), "Options");
    EXPECT_EQ(panel.titleText->typedInterval, 0.05f) << "the title is typed again";
    EXPECT_EQ(panel.shownLines(), Shown({true, false, false, false, false, false, false, false}));

    // Each stage: a wait (the stand-in's masks are finished at once), then the
    // next tags shown; lines 3 and 6, 4 and 7, 5 and 8 go together.
    const Shown after[] = {
        {true, true, false, false, false, false, false, false},
        {true, true, true, false, false, true, false, false},
        {true, true, true, true, false, true, true, false},
        {true, true, true, true, true, true, true, true},
    };
    // The first call of each pair ends the wait and the second shows the next tags. A whole reveal
    // takes 2 + 4 × 2 + 2 = 12 calls, the last of which returns 1.
    for (const Shown& shown : after) {
        EXPECT_EQ(panel.step(), 0);
        EXPECT_EQ(panel.step(), 0);
        EXPECT_EQ(panel.shownLines(), shown);
    }
    EXPECT_EQ(panel.step(), 0) << "the wait after line 5";
    EXPECT_EQ(panel.step(), 1);
    EXPECT_EQ(panel.run.state.step, 3);
    EXPECT_EQ(panel.step(), 0) << "done";
}

// A component whose mask runs until the test finishes it, recording the
// durations it was started with.
class HeldMaskComponent : public tvn::gui::CustomComponentNode {
public:
    using CustomComponentNode::CustomComponentNode;
    void setupMask() override { ++setups; }
    void startMask(float duration) override { starts.push_back(duration); }
    bool isMaskFinished() const override { return finished; }

    int setups = 0;
    std::vector<float> starts;
    bool finished = false;
};

TEST(CustomAnimation, RevealLinesWaitsForTheRunningMask)
{
    RevealPanel<HeldMaskComponent> panel(2);
    panel.step();
    // The masks of all lines are set up by the first call, while the lines are still hidden;
    // starting them comes later, one stage at a time.
    EXPECT_EQ(panel.lines[0]->setups, 1);
    EXPECT_EQ(panel.lines[1]->setups, 1);
    panel.step();
    EXPECT_EQ(panel.lines[0]->starts, std::vector<float>{0.15f});
    for (int call = 0; call < 3; ++call) {
        panel.step();
    }
    EXPECT_FALSE(panel.lines[1]->isVisible()) << "line 1's mask still runs";

    panel.lines[0]->finished = true;
    panel.step();
    panel.step();
    EXPECT_TRUE(panel.lines[1]->isVisible());
    EXPECT_EQ(panel.lines[1]->starts, std::vector<float>{0.15f});
}

} // namespace
} // namespace dravel::test
