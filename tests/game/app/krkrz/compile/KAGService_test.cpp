// The KAG service object: the command-type table, the attribute readers,
// the reset callbacks of contexts made later, and what a jump's reset keeps
// of the looping sounds.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "CapturingSink.h"
#include "../KagHostFixture.h"
#include "../KagScriptedScenario.h"
#include "game/app/krkrz/compile/KAGJumpInfo.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/module/KagSound.h"
#include "FakeStorySound.h"

namespace dravel::test::kagservice {

using namespace mirel::app::krkrz;
using dravel::fw::timeline::HashedName;
using kag::ScriptedScenario;
using kag::spanOf;

// Looks names up in the singleton's table. A name without a type gives 0, which is why the used
// types are checked from 1 up.
TEST(KAGService, CommandTypes)
{
    const KAGService& service = KAGService::instance();
    // 186 pairs give 184 types by count, so a change to the table has to keep both numbers in
    // step.
    EXPECT_EQ(KAGService::commandTypePairCount(), 186u);
    EXPECT_EQ(service.commandTypeCount(), 184u);
    // No number from 1 to 122 may be left without a name. The loop variable stays an int so that a
    // failure prints a number; a uint8_t would be printed as a character.
    for (int type = 1; type <= 122; ++type) {
        EXPECT_TRUE(service.isCommandTypeUsed(static_cast<std::uint8_t>(type))) << type;
    }
    // Two spellings can share a type ("useweapon" and "useWeapon" both give 78), but case is not
    // folded in general: "Image" gives 0. "demomode_off" sits at 122, the upper end of the range
    // above.
    const std::pair<const char*, int> cases[] = {
        {"imageex", 10},       {"pasttime", 41},        {"useweapon", 78},  {"useWeapon", 78},
        {"unknownpatron", 78}, {"unknowpatronname", 0}, {"selectroute", 0}, {"link", 0},
        {"wait", 0},           {"demomode_off", 122},   {"_label", 1},      {"Image", 0},
    };
    for (const auto& [name, type] : cases) {
        EXPECT_EQ(service.commandType(HashedName(name)), type) << name;
    }
}

TEST(KAGService, InternedNames)
{
    const KAGService& service = KAGService::instance();
    const KAGService::Names& names = service.names();
    // Pinned where each group of the order starts and ends.
    const std::pair<std::size_t, const char*> pinned[] = {
        {0, "clonemover"}, {10, "haze"}, {12, "lf_"},  {37, "texton"},   {38, "4"},     {42, "3"},    {43, "all"},
        {44, "base"},      {46, ""},     {56, "quak"}, {57, "lb_4"},     {61, "lb_1"},  {62, "lf_4"}, {66, "lf_1"},
        {67, "txsp"},      {70, "haze"}, {88, "se_"},  {92, "cinescoU"}, {94, "black"},
    };
    // An index stands for a place in the order, not for a unique text: "haze" is found at both 10
    // and 70. Inserting a name in the middle moves every later index and breaks these pins.
    for (const auto& [index, text] : pinned) {
        EXPECT_EQ(names.at(index), HashedName(text)) << index;
    }
    // kCount is one past the last index, and at() must throw there instead of reading on.
    EXPECT_THROW(names.at(KAGService::Names::kCount), std::out_of_range);
    // Composed names hash as the text they spell.
    EXPECT_EQ(names.lb_3.hash(), dravel::fw::timeline::fnv1a64("lb_3"));

    // The position words and their layers.
    const std::pair<const char*, const char*> positions[] = {
        {"left", "0"}, {"leftcenter", "2"}, {"right", "1"}, {"rightcenter", "3"}, {"center", "4"}, {"l", "0"},
        {"r", "1"},    {"lc", "2"},         {"rc", "3"},    {"c", "4"},           {"all", "all"},
    };
    for (const auto& [word, layer] : positions) {
        const HashedName* found = service.positionLayer(HashedName(word));
        ASSERT_NE(found, nullptr) << word;
        EXPECT_EQ(found->name(), layer) << word;
    }
    // The lookup is case-sensitive ("Left" fails) and reports an unknown word as null, so a caller
    // has to test the pointer before it reads the name.
    for (const char* other : {"", "Left", "middle"}) {
        EXPECT_EQ(service.positionLayer(HashedName(other)), nullptr) << other;
    }
    // This second table knows fewer words than positionLayer: "all" and "left" give null here,
    // written as "-". The others join up as l=0, lc=2, c=4, rc=3, r=1, hence "02431--".
    std::string table;
    for (const char* word : {"l", "lc", "c", "rc", "r", "all", "left"}) {
        const char* layer = KAGService::positionTableLayer(word);
        table += layer != nullptr ? layer : "-";
    }
    EXPECT_EQ(table, "02431--");

    // The free layer codes are the number names, then the empty name.
    const auto& codes = freeLayerCodes();
    // Codes are indexed by their own number. The array holds one element more than
    // kFreeLayerCodeCount, so reading at that index is valid.
    for (std::size_t index = 0; index < kFreeLayerCodeCount; ++index) {
        EXPECT_EQ(codes[index], std::to_string(index));
    }
    EXPECT_EQ(codes[kFreeLayerCodeCount], "");
    EXPECT_STREQ(positionLayerName('R'), names.layer3.name().c_str());
    // EXPECT_EQ on two char pointers compares addresses, not text, so this holds only while the
    // function hands out the interned name's own buffer. The check for 'R' compares the text
    // alone.
    EXPECT_EQ(positionLayerName('L'), names.layer2.name().c_str()) << "the service's own text";
}

TEST(KAGService, AttributeReaders)
{
    // An absent time reads as -1, but one without leading digits ("abc") as 0, so the two stay
    // distinguishable. "250ms" stops at the letters and gives 250. Opacity is clamped to 0..255
    // (300 gives 255, -5 gives 0), while mode keeps the low eight bits: 258 - 256 = 2.
    const struct {
        KAGAttributeMap attributes;
        std::int32_t time;
        std::int32_t opacity;
        std::uint8_t mode;
        bool condsync;
    } cases[] = {
        {{}, -1, 255, 0, false},
        {{{"time", "250ms"}, {"opacity", "300"}, {"mode", "258"}, {"condsync", "true"}}, 250, 255, 2, true},
        {{{"time", "abc"}, {"opacity", "-5"}, {"mode", "-"}, {"condsync", "0"}}, 0, 0, 0, false},
        // Long digit runs saturate instead of overflowing.
        {{{"time", "99999999999999999999"}, {"opacity", "-99999999999999999999"}, {"condsync", "2"}},
         INT32_MAX,
         0,
         0,
         true},
        {{{"time", "-99999999999999999999"}, {"opacity", "128"}, {"condsync", "f"}}, INT32_MIN, 128, 0, false},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(KAGService::getTimeAttribute(item.attributes), item.time);
        EXPECT_EQ(KAGService::getOpacityAttribute(item.attributes), item.opacity);
        EXPECT_EQ(KAGService::getModeAttribute(item.attributes), item.mode);
        EXPECT_EQ(KAGService::getCondsyncAttribute(item.attributes), item.condsync);
    }
    EXPECT_EQ(KAGService::getSoundFileAttribute({{"storage", "rain.ogg"}}), "rain.fcd");
    // When both attributes are present "file" wins over "storage", and the name goes through the
    // same extension change as in the line before.
    EXPECT_EQ(KAGService::getSoundFileAttribute({{"storage", "rain"}, {"file", "wind"}}), "wind.fcd");
    EXPECT_EQ(KAGService::getSoundFileAttribute({}), "");
    // A missing background is a null pointer, not an empty text.
    EXPECT_EQ(KAGService::getBgAttribute({}), nullptr);
    EXPECT_STREQ(KAGService::getBgAttribute({{"bg", "sky"}}), "sky");
}

TEST(KAGService, MakeSoundFileName)
{
    // A name without a dot gets ".fcd" added; a last extension of ".ogg" or ".wav" is replaced, so
    // "d.x.wav" keeps its "d.x". Other names with a dot stay as they are: "c.OGG" because case
    // counts, and "dir.v2/g" because a dot in the directory part counts too. Empty stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},           {"a", "a.fcd"},     {"b.ogg", "b.fcd"},       {"d.x.wav", "d.x.fcd"}, {"c.OGG", "c.OGG"},
        {"e.fcd", "e.fcd"}, {"f.mp3", "f.mp3"}, {"dir.v2/g", "dir.v2/g"}, {".ogg", ".fcd"},
    };
    for (const auto& [name, file] : cases) {
        EXPECT_EQ(KAGService::makeSoundFileName(name), file) << name;
    }
}

TEST(KAGService, LaterLayerContextsGetResets)
{
    KAGService& service = KAGService::instance();
    const auto manager = service.stateManager();
    manager->layerSet()->createLayer(nullptr, 1, "9");
    // The layer has to exist before the reset, or its absence at the end would prove nothing.
    ASSERT_NE(manager->getLayer("9", kForePage), nullptr);

    // Asking for a context creates it, and the reset is attached by its name. "xx_9" matches no
    // known prefix, so resetContext finds nothing to run and returns false.
    const auto* other = service.timelineBuilder()->getContext(HashedName("xx_9"));
    EXPECT_FALSE(service.resetContext(other));
    const auto* fore = service.timelineBuilder()->getContext(HashedName("lf_9"));
    EXPECT_TRUE(service.resetContext(fore));
    // Resetting "lf_9" removes the fore layer "9", which also leaves the shared service without
    // the test's layer.
    EXPECT_EQ(manager->getLayer("9", kForePage), nullptr);
}

TEST(KAGService, ResetAllContextsLogsEachContext)
{
    // A stage of its own: a script compiled before in the process may have
    // made a context for layer "7", whose reset would remove it.
    kag::FreshStage stage;
    KAGService& service = stage.service();
    // Sounds, story mode, blend mode and layers are all moved off their reset values first, so
    // that each later check can fail.
    KagSound::clearAll();
    KagSound::loopSeList() = {dravel::test::namedSound("rain.fcd")};
    service.setStoryMode(1);
    const auto manager = service.stateManager();
    manager->blendmode_ = 3;
    manager->layerSet()->createLayer(nullptr, 1, "cinescoU");
    manager->layerSet()->createLayer(nullptr, 1, "7");
    // The threshold of 100 lets the line written for each context through. The sink is made after
    // the setup, just before the reset.
    ScopedLogThreshold threshold(100);
    CapturingSink sink;
    service.resetAllContexts(nullptr);
    EXPECT_TRUE(sink.contains("[KAGService] Reset all context"));
    // A sample of the state contexts, plus one fore and one back layer context.
    for (const char* name : {"title", "voice", "cond", "cine", "haze", "noiz", "move", "sp", "bm", "lf_0", "lb_4"}) {
        EXPECT_TRUE(sink.contains(std::string("[KAGService] -> context ") + name)) << name;
    }
    EXPECT_TRUE(KagSound::loopSeList().empty()) << "no jump: every looping effect stops";
    EXPECT_EQ(manager->storymode_, 0);
    EXPECT_EQ(manager->blendmode_, 0);
    EXPECT_EQ(manager->getLayer("cinescoU", kForePage), nullptr);
    EXPECT_NE(manager->getLayer("7", kForePage), nullptr) << "no context of its own";
    // The reset left this layer standing, so the test takes it away itself.
    manager->removeLayer(manager->getLayer("7", kForePage));
    // The flag must be down again once the run is over.
    EXPECT_FALSE(service.isResetting());
}

TEST(KAGService, ResetLoopSoundsKeepsPathSe)
{
    // The second argument is the command type: 43 for music, 45 for a looping effect. "rain.ogg"
    // and the bare "rain" both become "rain.fcd", so the first path below names one sound twice.
    const auto music = spanOf(ScriptedScenario::command("play", {{"storage", "theme.ogg"}}), 43);
    const auto rain = spanOf(ScriptedScenario::command("seloop", {{"storage", "rain.ogg"}}), 45);
    const auto rainAgain = spanOf(ScriptedScenario::command("seloop", {{"file", "rain"}}), 45);
    const auto text = spanOf(ScriptedScenario::command("_parseText"), 2);
    const struct {
        std::vector<ScenarioSpan*> path;
        bool musicKept;
        std::vector<std::string> loops;
        int keptLines;
    } cases[] = {
        {{text.get(), rain.get(), music.get(), rainAgain.get()}, true, {"rain.fcd"}, 1},
        {{rain.get()}, false, {"rain.fcd"}, 1},
        {{text.get()}, false, {}, 0},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.path.size());
        KagSound::clearAll();
        // Keyed by the converted name, which is how "theme.ogg" on the path finds it.
        KagSound::bgmMap()["theme.fcd"].sound = dravel::test::fakeSound();
        // The kept sound sits between two that must go, so removal is tried on both sides of it.
        KagSound::loopSeList() = {dravel::test::namedSound("wind.fcd"), dravel::test::namedSound("rain.fcd"),
                                  dravel::test::namedSound("fire.fcd")};
        auto path = std::make_shared<JumpInfo::Path>();
        for (ScenarioSpan* span : item.path) {
            // The cursor is given a plain pointer, so the spans are owned outside the loop and
            // outlive the jump.
            path->push_back(JumpInfo::Cursor(nullptr, span));
        }
        const JumpInfo jump(JumpInfo::Cursor(nullptr, text.get()), path);
        CapturingSink sink;
        KAGService::resetLoopSounds(&jump);
        // Music survives only if the path plays it: the second path has rain alone, and the music
        // map ends up empty.
        EXPECT_EQ(KagSound::bgmMap().empty(), !item.musicKept);
        std::vector<std::string> loops;
        for (const KagSound::NamedSoundEntry& entry : KagSound::loopSeList()) {
            loops.push_back(entry.name);
        }
        EXPECT_EQ(loops, item.loops);
        int keptLines = 0;
        for (const std::string& line : sink.texts()) {
            keptLines += line.find("KAGService: No reset loop se rain.fcd") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(keptLines, item.keptLines) << "a name is kept once";
    }
    // The sound lists are global; without this the fake sounds would reach later tests.
    KagSound::clearAll();
}

} // namespace dravel::test::kagservice
