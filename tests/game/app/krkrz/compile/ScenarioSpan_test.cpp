/*
 * Checks how a scenario span gets its class from the command type, works out its duration,
 * compares itself with others and recognises page labels. Most tests put a span on a track of its
 * own, because the attributes reach the span through the track's insert. Durations of timed and
 * move commands come from those attributes, and for a timed span the first answer is kept, so the
 * insert has to come before the first request. Text spans instead ask the current text layer every
 * time, which is why that test installs a layer and takes it away again.
 */
#include "game/app/krkrz/compile/ScenarioSpan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "../TextLayerFixture.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace tl = dravel::fw::timeline;

namespace {

using mirel::app::krkrz::ScenarioSpan;
namespace kscmd = mirel::app::krkrz::kscmd;

// Lets a table row name the expected class as a plain value; Plain means that none of the other
// classes matched.
enum class ScenarioSpanClass { Plain, Label, Text, Call, HasTime, Move };

// The first matching cast decides. Since HasTime is tried before Move, a type expected as Move
// must not derive from HasTime, although its duration also depends on "time".
ScenarioSpanClass scenarioSpanClassOf(const ScenarioSpan& span)
{
    if (dynamic_cast<const kscmd::Label*>(&span) != nullptr) {
        return ScenarioSpanClass::Label;
    }
    if (dynamic_cast<const kscmd::Text*>(&span) != nullptr) {
        return ScenarioSpanClass::Text;
    }
    if (dynamic_cast<const kscmd::Call*>(&span) != nullptr) {
        return ScenarioSpanClass::Call;
    }
    if (dynamic_cast<const kscmd::HasTime*>(&span) != nullptr) {
        return ScenarioSpanClass::HasTime;
    }
    if (dynamic_cast<const kscmd::Move*>(&span) != nullptr) {
        return ScenarioSpanClass::Move;
    }
    return ScenarioSpanClass::Plain;
}

// One span of `type` on a track of its own, with `attributes` as its
// parameters.
struct ScenarioSpanOnTrack {
    // The span is created first and gets its attributes only by the insert. Keeping the track
    // beside the span makes both live equally long.
    ScenarioSpanOnTrack(std::uint8_t type, tl::ReadonlyKeyValueStore attributes, std::int32_t line = 0)
        : span(ScenarioSpan::create(type, nullptr, line))
    {
        track.insert(span, std::move(attributes));
    }

    tl::TlTrack track;
    std::shared_ptr<ScenarioSpan> span;
};

} // namespace

// The rows lie mostly at the edges where the class changes, such as 13 and 14, 26 and 27 or 35 to
// 41, and end at 255, the highest value the type's byte can hold.
TEST(ScenarioSpan, ClassFollowsCommandType)
{
    struct Row {
        // An int rather than a byte, so that the failure message prints a number and not a
        // character.
        int type;
        ScenarioSpanClass expected;
    };
    const Row rows[] = {
        {0, ScenarioSpanClass::Plain},     {1, ScenarioSpanClass::Label},    {2, ScenarioSpanClass::Text},
        {3, ScenarioSpanClass::Plain},     {13, ScenarioSpanClass::Plain},   {14, ScenarioSpanClass::HasTime},
        {15, ScenarioSpanClass::HasTime},  {24, ScenarioSpanClass::HasTime}, {25, ScenarioSpanClass::HasTime},
        {26, ScenarioSpanClass::HasTime},  {27, ScenarioSpanClass::Plain},   {28, ScenarioSpanClass::Plain},
        {29, ScenarioSpanClass::HasTime},  {35, ScenarioSpanClass::HasTime}, {36, ScenarioSpanClass::Plain},
        {37, ScenarioSpanClass::Move},     {38, ScenarioSpanClass::Plain},   {39, ScenarioSpanClass::Call},
        {40, ScenarioSpanClass::Plain},    {41, ScenarioSpanClass::HasTime}, {57, ScenarioSpanClass::HasTime},
        {78, ScenarioSpanClass::Plain},    {82, ScenarioSpanClass::HasTime}, {83, ScenarioSpanClass::HasTime},
        {87, ScenarioSpanClass::Plain},    {88, ScenarioSpanClass::HasTime}, {91, ScenarioSpanClass::HasTime},
        {92, ScenarioSpanClass::Plain},    {102, ScenarioSpanClass::Plain},  {103, ScenarioSpanClass::HasTime},
        {108, ScenarioSpanClass::HasTime}, {109, ScenarioSpanClass::Plain},  {112, ScenarioSpanClass::HasTime},
        {113, ScenarioSpanClass::Plain},   {255, ScenarioSpanClass::Plain},
    };
    for (const Row& row : rows) {
        const auto span = ScenarioSpan::create(static_cast<std::uint8_t>(row.type), nullptr, 7);
        EXPECT_EQ(scenarioSpanClassOf(*span), row.expected) << "type " << row.type;
        EXPECT_EQ(span->type(), row.type);
        EXPECT_EQ(span->line(), 7);
        // A span fresh from create() is on no track yet, so it has no states and no predecessor.
        EXPECT_TRUE(span->states().empty());
        EXPECT_EQ(span->prev(), nullptr);
    }
}

// A timed span reads "time" as blanks, a sign and digits up to the first other character. A move
// multiplies that by the number of closed outer parenthesis groups in its path: 500 with three
// points gives 1500. Results beyond 64 bits stop at the limit instead of wrapping.
TEST(ScenarioSpan, DurationTable)
{
    struct Row {
        const char* what;
        int type;
        tl::ReadonlyKeyValueStore attributes;
        std::int64_t expected;
    };
    // For a move, path goes before affine even if it is shorter: one group against three gives
    // 100, not 300. With neither, the time counts once, but a path without groups gives 0. In
    // "(a(b)c)(d" the inner pair and the unclosed group do not count, so 10 stays 10.
    const Row rows[] = {
        {"timed", 15, {{"time", "500"}}, 500},
        {"blanks and sign", 29, {{"time", " \t-200"}}, -200},
        {"digits up to a unit", 24, {{"time", "+12ms"}}, 12},
        {"no digits", 83, {{"time", "abc"}}, 0},
        {"no time", 112, {}, 0},
        {"beyond 64 bits saturates", 14, {{"time", "99999999999999999999"}}, INT64_MAX},
        {"move over three points", 37, {{"time", "500"}, {"path", "(0,0,255)(10,10,255)(20,20,255)"}}, 1500},
        {"move without time", 37, {{"path", "(0,0)(1,1)"}}, 0},
        {"move path before affine", 37, {{"time", "100"}, {"path", "(1)"}, {"affine", "(1)(2)(3)"}}, 100},
        {"move affine", 37, {{"time", "100"}, {"affine", "(1)(2)(3)"}}, 300},
        {"move time alone", 37, {{"time", "250"}}, 250},
        {"move without groups", 37, {{"time", "250"}, {"path", "0,0"}}, 0},
        {"inner parentheses count once", 37, {{"time", "10"}, {"path", "(a(b)c)(d"}}, 10},
        {"huge move saturates", 37, {{"time", "-9223372036854775807"}, {"path", "(1)(2)"}}, INT64_MIN},
        {"plain command", 3, {{"time", "500"}}, 0},
        {"label", 1, {{"time", "500"}}, 0},
        {"call", 39, {{"time", "500"}}, 0},
        {"text without a text layer", 2, {{"text", "hello"}}, 0},
    };
    for (const Row& row : rows) {
        ScenarioSpanOnTrack made(static_cast<std::uint8_t>(row.type), row.attributes);
        EXPECT_EQ(made.span->duration(), row.expected) << row.what;
    }
}

TEST(ScenarioSpan, DurationIsComputedOnce)
{
    // Asked before its parameters exist, the span keeps that answer.
    const auto span = ScenarioSpan::create(15, nullptr, 0);
    EXPECT_EQ(span->duration(), 0);
    tl::TlTrack track;
    track.insert(span, tl::ReadonlyKeyValueStore{{"time", "500"}});
    // The 0 from before the insert stays, although the attributes now say 500.
    EXPECT_EQ(span->duration(), 0);
}

TEST(ScenarioSpan, CompareByLineAndPageLabels)
{
    ScenarioSpanOnTrack early(1, {{"label", "page3"}}, 3);
    ScenarioSpanOnTrack sameLine(14, {}, 3);
    ScenarioSpanOnTrack late(2, {}, 5);
    EXPECT_LT(early.span->compare(*late.span), 0);
    EXPECT_GT(late.span->compare(*early.span), 0);
    EXPECT_EQ(early.span->compare(*sameLine.span), 0);

    struct Row {
        tl::ReadonlyKeyValueStore attributes;
        bool page;
    };
    const Row rows[] = {
        {{{"label", "page3"}}, true}, {{{"label", "mypage2"}}, true}, {{{"label", "Page3"}}, false},
        {{{"label", "pag"}}, false},  {{{"title", "page"}}, false},   {{}, false},
    };
    for (const Row& row : rows) {
        ScenarioSpanOnTrack made(1, row.attributes);
        // The last row has no attributes, so there is no first entry to print for it.
        EXPECT_EQ(made.span->isPageLabel(), row.page) << (row.attributes.empty() ? "" : row.attributes.begin()->second);
    }
}

TEST(TextSpan, DurationFromTextLayer)
{
    // The current text layer's display time, asked at every request so that
    // it follows the layer and its speed.
    struct CurrentTextLayer {
        CurrentTextLayer()
        {
            mirel::app::krkrz::Renderer::setWindowSize(1280, 720);
            layer = std::make_shared<kag_text_layer_fixture::FixedTextLayer>();
            mirel::app::krkrz::Kag::setTextLayer(layer);
        }
        // Runs at the end of the inner block, so the last check finds no layer. The layer and the
        // window size are set for the whole process and would otherwise reach later tests.
        ~CurrentTextLayer()
        {
            mirel::app::krkrz::Kag::setTextLayer(nullptr);
            mirel::app::krkrz::Renderer::setWindowSize(800, 600);
        }
        std::shared_ptr<kag_text_layer_fixture::FixedTextLayer> layer;
    };
    // The same three spans are asked before, during and after the layer's life, so an answer of 0
    // kept from the first request would fail the later checks.
    ScenarioSpanOnTrack text(2, {{"text", "0123456789"}});
    ScenarioSpanOnTrack withTag(2, {{"text", "ab[r]c"}});
    ScenarioSpanOnTrack noText(2, {});
    EXPECT_EQ(text.span->duration(), 0) << "no text layer yet";
    {
        CurrentTextLayer current;
        // Speed 35: three 16 ms frames a glyph; tags take no time.
        EXPECT_EQ(text.span->duration(), 480);
        // Only a, b and c count as glyphs: 3 times 48 ms is 144.
        EXPECT_EQ(withTag.span->duration(), 3 * 48);
        EXPECT_EQ(noText.span->duration(), 0);
        // At 70 a glyph takes five frames of 16 ms, so ten glyphs take 800 ms instead of 480.
        current.layer->revealStyle().speedOverride = 70;
        EXPECT_EQ(text.span->duration(), 10 * 5 * 16) << "not cached: follows the speed";
    }
    EXPECT_EQ(text.span->duration(), 0) << "the layer is gone";
}
