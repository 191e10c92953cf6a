// The sound-effect and voice tags: how "se" reads its attributes, waits
// for data and keeps from doubling an effect on the way to a jump target;
// "sestop" and "fadese"; "say" finding its speakers through the voice key,
// their switches and volumes, the unnamed speaker's slot, the silent modes
// and a load that never finishes; "wsay".
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CapturingSink.h"
#include "../StorySoundFixture.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/tags/KAGSoundTagRules.h"
#include "game/app/krkrz/module/Kag.h"
#include "RecordingTimeline.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagSound.h"

namespace dravel::test::storysound {
namespace {

namespace Kag = mirel::app::krkrz::Kag;
namespace KagSound = mirel::app::krkrz::KagSound;
using kag::KagTagRun;
using mirel::app::krkrz::KAGAttributeMap;
using mirel::app::krkrz::KagScenario;

using Calls = std::vector<std::string>;

// Each row runs one "se" and compares the whole call list of the sound it made. The volume
// attribute is a percentage of the 0.5 an effect has here, so 40 gives 0.2, and "loud", which is
// no number, gives 0. A time of 500 ms starts the sound at 0 and raises it to 0.5 over 0.5 s.
TEST_F(StorySound, SeAttributesSetVolumesFlagsAndList)
{
    struct Case {
        KAGAttributeMap attributes;
        const char* created;
        // The order is part of the check: the first volume is set when the sound is created, the
        // second just before play, which is why an effect that never gets its data shows a single
        // volume call. A looping effect is played with 0x3, a one-shot with 0x2.
        Calls calls;
        bool looping;
    };
    const Case cases[] = {
        {{{"storage", "se01"}}, "se01.fcd", {"volume 0.5 0", "volume 0.5 0", "play 0x2"}, false},
        {{{"storage", "se01"}, {"volume", "40"}}, "se01.fcd", {"volume 0.2 0", "volume 0.2 0", "play 0x2"}, false},
        {{{"storage", "se01"}, {"time", "500"}}, "se01.fcd", {"volume 0 0", "volume 0.5 0.5", "play 0x2"}, false},
        {{{"storage", "se01"}, {"volume", "loud"}}, "se01.fcd", {"volume 0 0", "volume 0 0", "play 0x2"}, false},
        {{{"storage", "se01"}, {"loop", "true"}}, "se01.fcd", {"volume 0.5 0", "volume 0.5 0", "play 0x3"}, true},
        {{{"storage", "se01"}, {"loop", "2"}}, "se01.fcd", {"volume 0.5 0", "volume 0.5 0", "play 0x3"}, true},
        {{{"storage", "se01"}, {"loop", "yes"}}, "se01.fcd", {"volume 0.5 0", "volume 0.5 0", "play 0x2"}, false},
        // "storage" wins over "file", each named as a sound file.
        {{{"file", "a.wav"}, {"storage", "b.ogg"}}, "b.fcd", {"volume 0.5 0", "volume 0.5 0", "play 0x2"}, false},
        {{{"file", "a.wav"}}, "a.fcd", {"volume 0.5 0", "volume 0.5 0", "play 0x2"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.created + std::string(" ") + c.calls.back());
        KagSound::clearAll();
        // Several rows share the name se01.fcd, so the fakes are dropped along with the lists; a
        // fake that was kept would still carry the calls of the row before and the list comparison
        // would fail.
        library_->sounds.clear();
        library_->created.clear();
        EXPECT_EQ(run("se", c.attributes), 1);
        EXPECT_EQ(library_->created, Calls{c.created + std::string(" 6")});
        EXPECT_EQ(soundOf(c.created).calls, c.calls);
        // The loop attribute decides which list takes the new entry. The other list must stay
        // empty, since the two are searched and swept as separate sets.
        const auto& list = c.looping ? KagSound::loopSeList() : KagSound::seList();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].name, c.created);
        EXPECT_FALSE(list[0].fading);
        EXPECT_TRUE((c.looping ? KagSound::seList() : KagSound::loopSeList()).empty());
        EXPECT_EQ(scenario_.seObject(), nullptr);
    }
}

// An effect waits only if nowait does not read as true and the effect does not loop. The value "1"
// waits as well, because nowait accepts just the word "true", and leaving the attribute out counts
// as true.
TEST_F(StorySound, SeWaitsForDataOnlyWithNowaitFalseAndNoLoop)
{
    struct Case {
        KAGAttributeMap attributes;
        bool waits;
    };
    const Case cases[] = {
        {{{"storage", "se01"}}, false},
        {{{"storage", "se01"}, {"nowait", "true"}}, false},
        {{{"storage", "se01"}, {"nowait", "false"}}, true},
        {{{"storage", "se01"}, {"nowait", "1"}}, true},
        {{{"storage", "se01"}, {"nowait", "false"}, {"loop", "true"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waits);
        KagSound::clearAll();
        // The fake is put in place before the tag runs, so that the library hands out a sound
        // whose data is still missing. A fresh one for each row keeps earlier calls out of the
        // check on the last call.
        library_->sounds["se01.fcd"] = fakeSound();
        FakeStorySound& sound = soundOf("se01.fcd");
        sound.resource = sound.ready = false;
        // The same command object is called again and again, because a wait belongs to the command
        // that began it; a second command would create a sound of its own.
        KagTagRun command("se", c.attributes);
        if (c.waits) {
            EXPECT_EQ(command.call(scenario_, 0), 0);
            EXPECT_EQ(command.call(scenario_, 16), 0);
            // During the wait the scenario holds the sound and the one-shot list stays empty. The
            // sound enters the list only when it is started, on the first call that finds its
            // data.
            EXPECT_NE(scenario_.seObject(), nullptr);
            EXPECT_TRUE(KagSound::seList().empty());
            sound.resource = sound.ready = true;
            EXPECT_EQ(command.call(scenario_, 32), 1);
        } else {
            EXPECT_EQ(command.call(scenario_, 0), 1);
        }
        // Searching with rfind from position 0 is a prefix test, so both play flags pass. The rows
        // that do not wait are played although their data has not arrived.
        EXPECT_EQ(sound.calls.back().rfind("play", 0), 0u);
        EXPECT_EQ(KagSound::seList().size() + KagSound::loopSeList().size(), 1u);
        EXPECT_EQ(scenario_.seObject(), nullptr);
    }
}

// If the next "se" took over the sound left in the scenario, se01 would be heard in place of se02.
// So a new command has to start from creation, whether its name differs from the abandoned one or
// repeats it.
TEST_F(StorySound, AbandonedEffectWaitIsNotHandedOn)
{
    library_->sounds["se01.fcd"] = fakeSound();
    soundOf("se01.fcd").resource = soundOf("se01.fcd").ready = false;
    EXPECT_EQ(run("se", {{"storage", "se01"}, {"nowait", "false"}}), 0);
    // A jump leaves that command waiting; the next effect is its own.
    EXPECT_EQ(run("se", {{"storage", "se02"}}), 1);
    EXPECT_EQ(library_->created, (Calls{"se01.fcd 6", "se02.fcd 6"}));
    EXPECT_EQ(soundOf("se02.fcd").calls.back(), "play 0x2");
    // This is the volume set at creation and nothing else: the abandoned sound was never played
    // and is in no list.
    EXPECT_EQ(soundOf("se01.fcd").calls, Calls{"volume 0.5 0"});
    ASSERT_EQ(KagSound::seList().size(), 1u);
    EXPECT_EQ(KagSound::seList()[0].name, "se02.fcd");
    EXPECT_EQ(scenario_.seObject(), nullptr);

    // The same name starts over too: its own first call, its own sound.
    EXPECT_EQ(run("se", {{"storage", "se01"}, {"nowait", "false"}}), 0);
    EXPECT_EQ(run("se", {{"storage", "se01"}, {"nowait", "false"}}), 0);
    EXPECT_EQ(library_->created, (Calls{"se01.fcd 6", "se02.fcd 6", "se01.fcd 6", "se01.fcd 6"}));
}

// During a jump, which the last argument of run marks, an effect already in the list of its own
// kind is not created again. Only its volume is brought up to date: 40 percent of 0.5 is 0.2 and
// 60 percent is 0.3.
TEST_F(StorySound, SeNotDoubledOnJump)
{
    const ScopedLogThreshold info(orlet::OlLogLevel::Info);
    CapturingSink log;
    const std::shared_ptr<FakeStorySound> looping = listed(KagSound::loopSeList(), "se01.fcd");
    const std::shared_ptr<FakeStorySound> oneShot = listed(KagSound::seList(), "se02.fcd");

    EXPECT_EQ(run("seloop", {{"storage", "se01"}, {"volume", "40"}}, true), 1);
    EXPECT_EQ(run("se", {{"storage", "se02"}, {"volume", "60"}}, true), 1);
    EXPECT_TRUE(library_->created.empty());
    EXPECT_EQ(looping->calls, Calls{"volume 0.2 0"});
    EXPECT_EQ(oneShot->calls, Calls{"volume 0.3 0"});
    EXPECT_TRUE(log.contains("se: cancel loop se01.fcd"));
    EXPECT_TRUE(log.contains("se: cancel play se02.fcd"));
    EXPECT_EQ(KagSound::loopSeList().size(), 1u);
    EXPECT_EQ(KagSound::seList().size(), 1u);

    // A one-shot of a name only the loop list holds, and any effect outside a
    // jump, start anew.
    EXPECT_EQ(run("se", {{"storage", "se01"}}, true), 1);
    EXPECT_EQ(run("seloop", {{"storage", "se01"}}), 1);
    // Names may repeat within a list. The loop list now holds the old and the new se01, the
    // one-shot list se02 and se01, so code looking for a name has to expect several entries.
    EXPECT_EQ(library_->created, (Calls{"se01.fcd 6", "se01.fcd 6"}));
    EXPECT_EQ(KagSound::loopSeList().size(), 2u);
    EXPECT_EQ(KagSound::seList().size(), 2u);
}

// The tag forces looping by overwriting the attribute in the command itself: the "false" given
// here reads "true" afterwards, and the sound is played with the looping flag.
TEST_F(StorySound, SeloopWritesLoopIntoItsCommand)
{
    KagTagRun command("seloop", {{"storage", "se01"}, {"loop", "false"}});
    EXPECT_EQ(command.call(scenario_, 0), 1);
    const char* loop = mirel::app::krkrz::findAttribute(command.command().attributes(), "loop");
    ASSERT_NE(loop, nullptr);
    EXPECT_STREQ(loop, "true");
    EXPECT_EQ(soundOf("se01.fcd").calls.back(), "play 0x3");
}

TEST_F(StorySound, StuckEffectAndVoiceLoadsTimeOut)
{
    const ScopedLogThreshold warn(orlet::OlLogLevel::Warn);
    CapturingSink log;
    // Still loading after 10 s: the effect is given up, the story goes on.
    library_->sounds["se01.fcd"] = fakeSound();
    soundOf("se01.fcd").resource = soundOf("se01.fcd").ready = false;
    KagTagRun effect("se", {{"storage", "se01"}, {"nowait", "false"}});
    EXPECT_EQ(effect.call(scenario_, 0), 0);
    // The limit itself still counts as waiting; only a call past it gives up. Giving up returns 1
    // like a normal end, but the sound enters no list and the scenario lets go of it.
    EXPECT_EQ(effect.call(scenario_, KagSound::kLoadTimeoutMs), 0);
    EXPECT_EQ(effect.call(scenario_, KagSound::kLoadTimeoutMs + 1), 1);
    EXPECT_TRUE(log.contains("sound wait timeout se01.fcd"));
    EXPECT_TRUE(KagSound::seList().empty());
    EXPECT_EQ(scenario_.seObject(), nullptr);

    // A read that ended without data ends the wait at once, for effects and
    // voices alike; the voice still playing goes on.
    library_->sounds["se02.fcd"] = fakeSound();
    // Here ready stays true while resource is false, which is how a fake shows a read that is over
    // and brought nothing. A sound still loading has both false.
    soundOf("se02.fcd").resource = false;
    EXPECT_EQ(run("se", {{"storage", "se02"}, {"nowait", "false"}}), 1);
    EXPECT_TRUE(KagSound::seList().empty());
    const std::shared_ptr<FakeStorySound> previous = playingVoice("v_k_0000.fcd");
    library_->sounds["v_k_0001.fcd"] = fakeSound();
    soundOf("v_k_0001.fcd").resource = false;
    EXPECT_EQ(run("say", {{"storage", "v_k_0001"}}), 1);
    // The voice before is stopped only once the new one has data, so a failed load does not touch
    // it. The failed name keeps an entry with a null sound, which code walking the voice map must
    // expect.
    EXPECT_TRUE(previous->calls.empty());
    EXPECT_EQ(KagSound::voiceMap().at("v_k_0001.fcd").sound, nullptr);

    // A voice still loading waits, then times out the same way.
    library_->sounds["v_k_0002.fcd"] = fakeSound();
    soundOf("v_k_0002.fcd").resource = soundOf("v_k_0002.fcd").ready = false;
    KagTagRun voice("say", {{"storage", "v_k_0002"}});
    EXPECT_EQ(voice.call(scenario_, 0), 0);
    EXPECT_EQ(voice.call(scenario_, KagSound::kLoadTimeoutMs + 1), 1);
    EXPECT_TRUE(log.contains("sound wait timeout v_k_0002.fcd"));
    EXPECT_TRUE(soundOf("v_k_0002.fcd").calls.empty());
}

TEST_F(StorySound, SestopAndFadeseByNameOrAll)
{
    const std::shared_ptr<FakeStorySound> loopA = listed(KagSound::loopSeList(), "a.fcd");
    const std::shared_ptr<FakeStorySound> loopB = listed(KagSound::loopSeList(), "b.fcd");
    // A second loop of the same name, together with the one-shot below, checks that a name reaches
    // all its entries in both lists and not just the first one found.
    const std::shared_ptr<FakeStorySound> loopA2 = listed(KagSound::loopSeList(), "a.fcd");
    const std::shared_ptr<FakeStorySound> oneShotA = listed(KagSound::seList(), "a.fcd");

    // Without a name "fadese" changes nothing and still returns 1, unlike "sestop", which then
    // takes every effect.
    EXPECT_EQ(run("fadese", {{"time", "100"}, {"volume", "50"}}), 1);
    EXPECT_TRUE(loopA->calls.empty() && loopB->calls.empty() && oneShotA->calls.empty());
    EXPECT_EQ(run("fadese", {{"storage", "a"}, {"time", "100"}, {"volume", "50"}}), 1);
    for (const auto& sound : {loopA, loopA2, oneShotA}) {
        EXPECT_EQ(sound->calls, Calls{"volume 0.25 0.1"});
    }
    EXPECT_TRUE(loopB->calls.empty());

    EXPECT_EQ(run("sestop", {{"file", "a.wav"}, {"time", "300"}}), 1);
    EXPECT_EQ(loopA->calls.back(), "volume 0 0.3");
    EXPECT_EQ(oneShotA->calls.back(), "volume 0 0.3");
    EXPECT_TRUE(loopB->calls.empty());
    EXPECT_FALSE(KagSound::loopSeList()[1].fading);
    for (const KagSound::NamedSoundEntry* entry : KagSound::findSeEntries("a.fcd")) {
        EXPECT_TRUE(entry->fading);
        // The fade starts at the story clock of the moment the tag ran, 1000 here. With a duration
        // of 300 it ends at 1300.
        EXPECT_EQ(entry->fadeStart, 1000);
        EXPECT_EQ(entry->fadeDuration, 300);
    }

    // Without a name every effect fades; a time no clock reaches is never
    // over (the sweep compares the end in 64 bits).
    Kag::setNow(2000);
    EXPECT_EQ(run("sestop", {{"time", "2147483647"}}), 1);
    EXPECT_EQ(loopB->calls.back(), "volume 0 2.14748e+06");
    for (const KagSound::NamedSoundEntry* entry : KagSound::findSeEntries("b.fcd")) {
        EXPECT_TRUE(entry->fading);
        EXPECT_EQ(entry->fadeStart, 2000);
        EXPECT_EQ(entry->fadeDuration, INT32_MAX);
    }
    // The end is 2000 + 2147483647 = 2147485647, past the largest 32-bit time, so no sweep can
    // reach it; a 32-bit sum would overflow. That three loops remain also shows that the nameless
    // "sestop" marked the a.fcd entries afresh, as their earlier fade would have been over at
    // 1300.
    KagSound::sweep(INT32_MAX);
    EXPECT_EQ(KagSound::loopSeList().size(), 3u);
}

// The readers differ in what they accept. Loop takes "true" or a leading number other than 0, so
// "12ms" counts; nowait takes only "true"; canskip is true unless the value is "false" or "0", so
// even an empty text passes. "TRUE" is not "true" for loop and nowait.
TEST_F(StorySound, SoundAttributeReadings)
{
    using mirel::app::krkrz::readCanskipAttribute;
    using mirel::app::krkrz::readLoopAttribute;
    using mirel::app::krkrz::readNowaitAttribute;
    struct Case {
        const char* value;
        bool loop;
        bool nowait;
        bool canskip;
    };
    const Case cases[] = {
        {"true", true, true, true},   {"false", false, false, false}, {"0", false, false, false},
        {"1", true, false, true},     {"-3", true, false, true},      {"12ms", true, false, true},
        {"TRUE", false, false, true}, {"", false, false, true},       {"no", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const KAGAttributeMap attributes{{"loop", c.value}, {"nowait", c.value}, {"canskip", c.value}};
        EXPECT_EQ(readLoopAttribute(attributes), c.loop);
        EXPECT_EQ(readNowaitAttribute(attributes), c.nowait);
        EXPECT_EQ(readCanskipAttribute(attributes), c.canskip);
    }
    const KAGAttributeMap none;
    // A missing attribute is not the same as an empty one: nowait is true when missing but false
    // when empty.
    EXPECT_FALSE(readLoopAttribute(none));
    EXPECT_TRUE(readNowaitAttribute(none));
    EXPECT_TRUE(readCanskipAttribute(none));
}

TEST_F(StorySound, SayKeyFromSecondField)
{
    const ScopedLogThreshold warn(orlet::OlLogLevel::Warn);
    CapturingSink log;
    root_.config.charavoicelist[1] = 0.8f;
    root_.config.charavoicelist[2] = 0.6f;
    struct Case {
        KAGAttributeMap attributes;
        const char* plays;
        std::int32_t speaker;
        const char* volume;
        // The voice storage with ".fcd" appended, as the latest voices keep it.
        const char* latest;
    };
    const Case cases[] = {
        {{{"storage", "v_abc_0001"}}, "v_abc_0001.fcd", 2, "volume 0.3 0", "v_abc_0001.fcd"},
        {{{"storage", "v_abc_0001"}, {"chg_storage", "v_xyz_0002"}},
         "v_xyz_0002.fcd",
         1,
         "volume 0.4 0",
         "v_xyz_0002.fcd"},
        {{{"storage", "v__k__0003.ogg"}}, "v__k__0003.fcd", 1, "volume 0.4 0", "v__k__0003.ogg.fcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plays);
        library_->created.clear();
        // Cleared for each row so that the exact comparison below sees only the bit of this row's
        // speaker, for example 0b100 for speaker 2.
        root_.system.charavoice = 0;
        EXPECT_EQ(run("say", c.attributes), 1);
        EXPECT_EQ(library_->created, Calls{c.plays + std::string(" 5")});
        // A voice is played first and given its volume afterwards, the reverse of an effect.
        EXPECT_EQ(soundOf(c.plays).calls, (Calls{"play 0x42", c.volume}));
        EXPECT_EQ(root_.system.charalatestvoice.at(c.speaker), c.latest);
        EXPECT_EQ(root_.system.charavoice, std::uint64_t{1} << c.speaker);
        ASSERT_FALSE(scenario_.recentVoices().empty());
        EXPECT_EQ(scenario_.recentVoices().back().voice, c.plays);
    }
    EXPECT_FALSE(log.contains("voice data not found"));

    // One field, an empty key or no storage: a warning and nothing more.
    library_->created.clear();
    for (const KAGAttributeMap& attributes :
         {KAGAttributeMap{{"storage", "vabc"}}, KAGAttributeMap{{"storage", "v__"}}, KAGAttributeMap{{"name", "x"}},
          KAGAttributeMap{{"chg_storage", "v_k_0001"}}}) {
        // Emptied each time so that every attribute set has to bring its own warning.
        log.clear();
        EXPECT_EQ(run("say", attributes), 1);
        EXPECT_TRUE(log.contains("warning: voice data not found in @say - tag"));
    }
    EXPECT_TRUE(library_->created.empty());
}

// One key can stand for several speakers. Each gets a bit in charavoice, 0b110 for speakers 1 and
// 2, and a latest voice, while the sound has a single volume, taken from the last speaker who is
// switched on: 0.6 * 0.5 = 0.3, or 0.8 * 0.5 = 0.4 once speaker 2 is off.
TEST_F(StorySound, SayStopsTheOtherVoiceAndRecordsEverySpeaker)
{
    const std::shared_ptr<FakeStorySound> previous = playingVoice("v_k_0000.fcd");
    root_.config.charavoicelist[1] = 0.8f;
    root_.config.charavoicelist[2] = 0.6f;
    EXPECT_EQ(run("say", {{"storage", "v_ky_0001"}}), 1);
    EXPECT_EQ(previous->calls, Calls{"stopImmediately"});
    ASSERT_EQ(KagSound::voiceMap().size(), 1u);
    EXPECT_EQ(KagSound::voiceMap().begin()->first, "v_ky_0001.fcd");
    // Both speakers heard; the later one's volume.
    EXPECT_EQ(soundOf("v_ky_0001.fcd").calls.back(), "volume 0.3 0");
    EXPECT_EQ(root_.system.charavoice, 0b110u);
    EXPECT_EQ(root_.system.charalatestvoice.at(1), "v_ky_0001.fcd");
    EXPECT_EQ(root_.system.charalatestvoice.at(2), "v_ky_0001.fcd");

    // A later speaker switched off leaves the earlier one's volume.
    root_.config.voiceonoff &= ~std::int64_t{0b100};
    EXPECT_EQ(run("say", {{"storage", "v_ky_0002"}}), 1);
    EXPECT_EQ(soundOf("v_ky_0002.fcd").calls.back(), "volume 0.4 0");
}

// A speaker who is switched off or has volume 0 makes the tag end before a sound is created and
// before the playing voice is stopped. The records are kept all the same.
TEST_F(StorySound, DisabledOrSilentSpeakerLeavesThePlayingVoice)
{
    const std::shared_ptr<FakeStorySound> previous = playingVoice("v_k_0000.fcd");
    root_.config.voiceonoff &= ~std::int64_t{0b10};
    EXPECT_EQ(run("say", {{"storage", "v_k_0001"}}), 1);
    // All bits set means every speaker is on again, so that the second run is silent because of
    // the volume alone.
    root_.config.voiceonoff = -1;
    root_.config.charavoicelist[1] = 0.0f;
    EXPECT_EQ(run("say", {{"storage", "v_k_0002"}}), 1);
    EXPECT_TRUE(library_->created.empty());
    EXPECT_TRUE(previous->calls.empty());
    EXPECT_EQ(KagSound::voiceMap().size(), 1u);
    // The speaker is still heard and its latest voice recorded.
    EXPECT_EQ(root_.system.charalatestvoice.at(1), "v_k_0002.fcd");
    EXPECT_EQ(root_.system.charavoice, 0b10u);
}

// Slot 27 supplies the volume, the switch and the latest voice for a key without a speaker, but it
// never sets a bit in charavoice, which stays 0 throughout.
TEST_F(StorySound, UnknownSpeakerUsesSlot27)
{
    root_.config.charavoicelist[27] = 0.8f;
    EXPECT_EQ(run("say", {{"storage", "v_x_0001"}}), 1);
    EXPECT_EQ(soundOf("v_x_0001.fcd").calls, (Calls{"play 0x42", "volume 0.4 0"}));
    EXPECT_EQ(root_.system.charalatestvoice.at(27), "v_x_0001.fcd");
    EXPECT_EQ(root_.system.charavoice, 0u);
    // A key the configuration lacks names nobody either.
    EXPECT_EQ(run("say", {{"storage", "v_none_0001"}}), 1);
    EXPECT_EQ(soundOf("v_none_0001.fcd").calls.back(), "volume 0.4 0");

    root_.config.voiceonoff &= ~(std::int64_t{1} << 27);
    library_->created.clear();
    EXPECT_EQ(run("say", {{"storage", "v_x_0002"}}), 1);
    EXPECT_TRUE(library_->created.empty());
    EXPECT_EQ(root_.system.charalatestvoice.at(27), "v_x_0002.fcd");
    EXPECT_EQ(root_.system.charavoice, 0u);
}

TEST_F(StorySound, SayIsSilentWhileSkippingOrCapturing)
{
    std::optional<dravel::test::RecordingTimeline> recording;
    const std::vector<std::pair<const char*, std::function<void(bool)>>> modes = {
        {"fast", [this](bool on) { scenario_.setSkipMode(on); }},
        {"rewind", [](bool on) { Kag::setReverseMode(on); }},
        {"page skip", [](bool on) { Kag::setSkipRequest(on ? 1 : 0); }},
        {"recorder", [&recording](bool on) { on ? void(recording.emplace()) : recording.reset(); }},
    };
    for (const auto& [name, mode] : modes) {
        SCOPED_TRACE(name);
        mode(true);
        EXPECT_EQ(run("say", {{"storage", "v_k_0001"}}), 1);
        // Each mode is switched off before the next begins, so each has to silence the voice by
        // itself. The jump is checked separately below, as it is an argument of the run and not a
        // global state.
        mode(false);
    }
    EXPECT_EQ(run("say", {{"storage", "v_k_0001"}}, true), 1);
    EXPECT_TRUE(library_->created.empty());
    // A recorder whose jobs are all done lets voices play.
    recording.emplace();
    recording->finishAll();
    ASSERT_FALSE(recording->recorder().isRecording());
    EXPECT_EQ(run("say", {{"storage", "v_k_0001"}}), 1);
    EXPECT_EQ(library_->created, Calls{"v_k_0001.fcd 5"});
}

// When the library returns null, "say" asks it for one dump and keeps the name in the voice map
// without a sound. "se" adds nothing to its list and tries anew each time: one voice and two
// effects make three creations.
TEST_F(StorySound, SayWithoutObjectDumpsTheLibrary)
{
    library_->refuse = true;
    EXPECT_EQ(run("say", {{"storage", "v_k_0001"}}), 1);
    EXPECT_EQ(library_->dumps, 1);
    EXPECT_EQ(KagSound::voiceMap().count("v_k_0001.fcd"), 1u);
    EXPECT_FALSE(KagSound::isVoicePlaying());
    // The effect's step starts over after a failed creation.
    EXPECT_EQ(run("se", {{"storage", "se01"}}), 1);
    EXPECT_EQ(run("se", {{"storage", "se01"}}), 1);
    EXPECT_EQ(library_->created.size(), 3u);
    EXPECT_TRUE(KagSound::seList().empty());
}

TEST_F(StorySound, WsayCanskipFalseWaitsWhileSkipping)
{
    const std::shared_ptr<FakeStorySound> voice = playingVoice("v_k_0001.fcd");
    // Indexing the map adds an entry without a sound, so the tag also has to cope with a null one
    // while it looks for a playing voice.
    KagSound::voiceMap()["v_k_0000.fcd"];
    scenario_.setSkipMode(true);
    EXPECT_EQ(run("wsay", {{"canskip", "false"}}), 0);
    EXPECT_EQ(run("wsay", {{"canskip", "0"}}), 0);
    // While skipping, the default lets the tag pass although the voice still plays; only canskip
    // "false" or "0" holds it. Outside skipping the default waits too, until the voice is no
    // longer active.
    EXPECT_EQ(run("wsay", {}), 1);
    scenario_.setSkipMode(false);
    EXPECT_EQ(run("wsay", {}), 0);
    voice->active = false;
    EXPECT_EQ(run("wsay", {{"canskip", "false"}}), 1);
}

} // namespace
} // namespace dravel::test::storysound
