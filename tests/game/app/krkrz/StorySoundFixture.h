#pragma once
// The story sound tests' stage: a library that hands out test sounds, a
// configuration naming two speakers, a game-data root with every voice on
// at half volume and the clock at 1000. Two test files share the fixture, so
// it lives in a named namespace: GoogleTest takes a suite's fixture class to be
// one type across the executable.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FakeStorySound.h"
#include "KagTagRun.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagSound.h"

namespace dravel::test::storysound {

namespace Kag = mirel::app::krkrz::Kag;
namespace KagSound = mirel::app::krkrz::KagSound;
using kag::KagTagRun;
using mirel::app::krkrz::KAGAttributeMap;
using mirel::app::krkrz::KagScenario;

// Hands out the sound a test prepared for a name (a fresh playing-ready one
// otherwise) and records what was asked of it.
class TestLibrary final : public KagSound::StorySoundLibrary {
public:
    std::shared_ptr<KagSound::StorySound> create(const std::string& fileName, int category) override
    {
        created.push_back(fileName + " " + std::to_string(category));
        if (refuse) {
            return nullptr;
        }
        std::shared_ptr<FakeStorySound>& sound = sounds[fileName];
        if (sound == nullptr) {
            sound = fakeSound();
            sound->active = sound->playing = false;
        }
        return sound;
    }
    void dump() override { ++dumps; }

    std::map<std::string, std::shared_ptr<FakeStorySound>> sounds;
    std::vector<std::string> created;
    bool refuse = false;
    int dumps = 0;
};

// "charactors" kestle (1) and yunn (2); voice keys naming one, both, or
// nobody the list knows.
inline constexpr const char* kConfig = R"({"charactors": ["kestle", "yunn"],
    "voicekey": {"k": "kestle", "abc": "yunn", "xyz": "kestle", "ky": "kestle&yunn", "x": "stranger"}})";

class StorySound : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto library = std::make_unique<TestLibrary>();
        library_ = library.get();
        KagSound::setLibrary(std::move(library));
        KagSound::clearAll();
        root_.reset();
        root_.config.voiceonoff = -1;
        root_.config.charavoicelist.fill(0.5f);
        mirel::app::gamedata::cmn::GameDataRoot::setInstance(&root_);
        mirel::app::krkrz::KAGConfig::loadText(kConfig, "KAGConfig.json");
        Kag::setNow(1000);
        // No text window: a suite before may have left one, and whether
        // skipping may pass "wsay" depends on its last glyph.
        Kag::setTextLayer(nullptr);
        Kag::setSkipRequest(0);
    }
    void TearDown() override
    {
        mirel::app::krkrz::KAGConfig::release();
        mirel::app::gamedata::cmn::GameDataRoot::setInstance(nullptr);
        KagSound::clearAll();
        KagSound::setLibrary(nullptr);
        Kag::setReverseMode(false);
        Kag::setSkipRequest(0);
        Kag::setTextLayer(nullptr);
        Kag::setNow(0);
    }

    std::int32_t run(const char* tag, KAGAttributeMap attributes, bool jumping = false, std::int32_t elapsed = 0)
    {
        KagTagRun command(tag, std::move(attributes), jumping);
        return command.call(scenario_, elapsed);
    }

    // A playing list entry of `name` whose sound the test keeps.
    std::shared_ptr<FakeStorySound> listed(std::vector<KagSound::NamedSoundEntry>& list, const std::string& name)
    {
        std::shared_ptr<FakeStorySound> sound = fakeSound();
        list.push_back(namedSound(name, sound));
        return sound;
    }

    std::shared_ptr<FakeStorySound> playingVoice(const std::string& name)
    {
        std::shared_ptr<FakeStorySound> sound = fakeSound();
        KagSound::voiceMap()[name].sound = sound;
        return sound;
    }

    FakeStorySound& soundOf(const std::string& name) { return *library_->sounds.at(name); }

    TestLibrary* library_ = nullptr;
    mirel::app::gamedata::cmn::GameDataRoot root_;
    KagScenario scenario_{"sound.ks", KagScenario::kNoStartLine, {}};
};

} // namespace dravel::test::storysound
