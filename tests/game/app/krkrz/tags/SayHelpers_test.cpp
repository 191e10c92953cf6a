// The say-tag helpers: the recent voices kept at 101, the speaker's window
// picture name cut on a character boundary and loaded into the text window,
// and the em-dash split of a column text, also over broken UTF-8.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../KagImageFolder.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/tags/KAGSayHelpers.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/loader/Loader.h"

namespace dravel::test::sayhelpers {
namespace {

namespace Kag = mirel::app::krkrz::Kag;
using mirel::app::krkrz::DashSegment;
using mirel::app::krkrz::KagExecContext;
using mirel::app::krkrz::KagScenario;
using mirel::app::krkrz::speakerWindowPictureName;
using mirel::app::krkrz::splitAtDashes;

// The em dash as its three UTF-8 bytes. Spelling out the bytes lets the table below count how many
// of them a broken lead byte in front swallows.
const std::string kDash = "\xE2\x80\x94";

// A push drops the oldest entry only when the list already holds more than 100, so the size
// settles at 101 and not at 100. Pushing v0 to v103 makes 104 entries; three are dropped, which
// leaves v3 at the front.
TEST(SayHelpers, RecentVoicesStayAt101)
{
    KagScenario scenario("say.ks", KagScenario::kNoStartLine, {});
    scenario.pushRecentVoice("v0");
    ASSERT_EQ(scenario.recentVoices().size(), 1u);
    EXPECT_EQ(scenario.recentVoices().front().page, scenario.page());
    EXPECT_EQ(scenario.recentVoices().front().voice, "v0");

    // With v0 already in, these 99 pushes bring the list to exactly 100, the last size at which a
    // push still drops nothing.
    for (int voice = 1; voice < 100; ++voice) {
        scenario.pushRecentVoice("v" + std::to_string(voice));
    }
    ASSERT_EQ(scenario.recentVoices().size(), 100u);
    scenario.pushRecentVoice("v100");
    EXPECT_EQ(scenario.recentVoices().size(), 101u) << "100 entries grow to 101";
    EXPECT_EQ(scenario.recentVoices().front().voice, "v0");
    for (int voice = 101; voice < 104; ++voice) {
        scenario.pushRecentVoice("v" + std::to_string(voice));
        EXPECT_EQ(scenario.recentVoices().size(), 101u);
    }
    EXPECT_EQ(scenario.recentVoices().front().voice, "v3") << "the oldest go first";
    EXPECT_EQ(scenario.recentVoices().back().voice, "v103");
}

// A segment is a piece of text and the number of dashes that follow it. Leading dashes get a
// segment with empty text, but only if text comes after them: dashes alone give no segment.
TEST(SayHelpers, SplitAtDashesTable)
{
    // The broken rows depend on how far each lead byte reaches. In "\xC3" plus a dash, C3 takes
    // two bytes and so eats E2; the 80 left over reads as a two-byte character and takes 94, so no
    // dash is ever seen. FC with its five continuation bytes is one whole six-byte character, so
    // the dash behind it counts again.
    const std::pair<std::string, std::vector<DashSegment>> cases[] = {
        {"a" + kDash + kDash + "b", {{"a", 2}, {"b", 0}}},
        {kDash + kDash + "b", {{"", 2}, {"b", 0}}},
        {"ab" + kDash + kDash, {{"ab", 2}}},
        {kDash + kDash, {}},
        {"", {}},
        {"plain", {{"plain", 0}}},
        {"一" + kDash + "二" + kDash + kDash + kDash + "三", {{"一", 1}, {"二", 3}, {"三", 0}}},
        // Dashes after a finished segment and no text: dropped.
        {"a" + kDash + "b" + kDash, {{"a", 1}, {"b", 1}}},
        // A lead byte near the end takes only what is left.
        {"a\xE2\x80", {{"a\xE2\x80", 0}}},
        {"a" + kDash + "\xFC", {{"a", 1}, {"\xFC", 0}}},
        {"\xF0\x9F", {{"\xF0\x9F", 0}}},
        // A lone continuation byte reads as a two-byte character; a lead byte
        // swallows a dash that starts inside its length.
        {"\x80" + kDash + "x", {{"\x80\xE2\x80\x94x", 0}}},
        {"\xC3" + kDash, {{"\xC3\xE2\x80\x94", 0}}},
        {"\xFC\x80\x80\x80\x80\x80" + kDash + "z", {{"\xFC\x80\x80\x80\x80\x80", 1}, {"z", 0}}},
    };
    for (const auto& [text, expected] : cases) {
        // The entry put in beforehand shows that the split appends and neither clears nor changes
        // what is there. It is erased before the comparison, so the expected lists name only the
        // new segments.
        std::vector<DashSegment> segments{{"kept", 9}};
        splitAtDashes(segments, text);
        ASSERT_FALSE(segments.empty());
        EXPECT_EQ(segments.front(), (DashSegment{"kept", 9})) << "appends to the list";
        segments.erase(segments.begin());
        EXPECT_EQ(segments, expected) << testing::PrintToString(text);
    }
}

// The whole name holds at most 31 bytes. The prefix takes 4, which leaves 27 for the speaker. With
// "a" in front of three-byte kana, 1 + 8 * 3 = 25 bytes fit and a ninth kana would make 28, so
// eight stay.
TEST(SayHelpers, SpeakerPictureNameCutsOnCharacterBoundaries)
{
    const std::string forty(40, 'n');
    const std::string kana = "あいうえおかきくけこ"; // 30 bytes
    // An empty name gets a full-width question mark. The name with a zero byte is built with its
    // length, since a plain literal would already end there; the result stops at that byte. A run
    // of continuation bytes offers no boundary to cut on, so only the prefix is left.
    const std::pair<std::string, std::string> cases[] = {
        {"", "twj_\xEF\xBC\x9F"},
        {"hes", "twj_hes"},
        {forty, "twj_" + forty.substr(0, 27)},
        // 4 + 27 bytes would end inside the tenth character: nine stay.
        {kana, "twj_" + kana.substr(0, 27)},
        {"a" + kana, "twj_a" + kana.substr(0, 24)},
        {std::string("ab\0cd", 5), "twj_ab"},
        {std::string(200, '\x80'), "twj_"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(speakerWindowPictureName(name), expected) << testing::PrintToString(name);
    }
}

// The function is its own poll: it answers false while the picture loads and true once it is in
// the window, so the caller repeats the same call.
TEST(SayHelpers, SpeakerPictureWaitsForItsLoad)
{
    kag::KagImageFolder folder;
    folder.addWebp("twj_hes", kag::KagImageFolder::plain(16, 8, 90, 90, 90), 16, 8);
    // The worker starts later, so the picture is still on its way at first.
    const auto loader = std::make_shared<mirel::app::loader::Loader>();
    mirel::app::loader::Loader::setInstance(loader);
    KagScenario scenario("say.ks", KagScenario::kNoStartLine, {});
    KagExecContext context(nullptr, nullptr, nullptr, 16);

    EXPECT_FALSE(scenario.setSpeakerWindowImage(&context, "hes"));
    // A call that has to wait leaves kFirstCall set in its context.
    EXPECT_NE(context.flags & KagExecContext::kFirstCall, 0);
    const std::shared_ptr<mirel::app::krkrz::KAGLayer> window = Kag::windowImageLayer();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(scenario.loadingLayer(), window);
    // Asking again during the load is still false, and works without a context.
    EXPECT_FALSE(scenario.setSpeakerWindowImage(nullptr, "hes"));

    // One deadline bounds all three loops, so a load that never ends fails the check on shown and
    // does not hang the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!loader->startWorker() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        shown = scenario.setSpeakerWindowImage(nullptr, "hes");
    }
    // The worker is stopped before the results are checked, so it is also stopped when the picture
    // never came.
    while (!loader->stopWorker() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(scenario.loadingLayer(), nullptr);
    EXPECT_EQ(Kag::windowImageLayer(), window) << "the window keeps its picture";
    EXPECT_EQ(window->storage(), "twj_hes");
    // These layers belong to the module state, which outlives the test; left in place, the next
    // test would find them.
    Kag::moduleState().textLayer.reset();
    Kag::moduleState().windowLayer.reset();
}

} // namespace
} // namespace dravel::test::sayhelpers
