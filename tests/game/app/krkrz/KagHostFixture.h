#pragma once
// Hosts and stages for tests of the KAG runtime, in the way the null GL
// backend stands in for GL. `RecordingKagHost` is a host of the test's own:
// its own story state record and game data, every switch recorded by name,
// no frame behind it. `StoryHostScope` installs the story frame's own host
// for the life of a fixture: tests of tags that drive the real play
// controller, title card, main frame or lock word hold one. `FreshStage`
// installs a service of its own: its contexts start from the fixed ones,
// whatever the tests before it compiled. `KagStageFixture` is the set-up the
// stage tests share: the Kag module initialised on the null GL backend with
// a recording host (or the story frame's) and a fresh service, in place of
// resetting the process's records.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/app/frame/story/StoryKagHost.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/base/KagStoryFrame.h"

namespace dravel::test::kag {

class RecordingKagHost final : public mirel::app::krkrz::KagHost {
public:
    RecordingKagHost()
    {
        common_.reset();
        product_.reset();
    }

    // The switches asked for, in order (the record accessors are not
    // listed).
    const std::vector<std::string>& calls() const { return calls_; }
    TitleState title = TitleState::idle;
    bool fadeLocked = false;

    mirel::app::krkrz::StoryFrameState& storyState() override { return story_; }
    mirel::app::gamedata::cmn::GameDataRoot* commonData() override { return &common_; }
    mirel::app::gamedata::zym::GameDataRoot* productData() override { return &product_; }

    bool isFastOrRewind() const override
    {
        record("isFastOrRewind");
        return false;
    }
    void stopFastMode() override { record("stopFastMode"); }
    bool endRewind() override
    {
        record("endRewind");
        return false;
    }
    void disablePlayModes() override { record("disablePlayModes"); }
    void enablePlayModes() override { record("enablePlayModes"); }

    TitleState titleState() const override
    {
        record("titleState");
        return title;
    }
    void showTitle(TitleKind kind, std::int32_t route, const std::string& text) override
    {
        record("showTitle " + std::to_string(static_cast<int>(kind)) + " " + std::to_string(route) + " " + text);
    }
    void requestTitleEnd() override { record("requestTitleEnd"); }
    void skipTitle() override { record("skipTitle"); }

    mirel::app::media::MediaManager* movies() override
    {
        record("movies");
        return nullptr;
    }
    void setInputLocked(bool locked) override { record(locked ? "lockInput" : "unlockInput"); }
    void requestMovieExit() override { record("requestMovieExit"); }
    bool isFadeLocked() const override
    {
        record("isFadeLocked");
        return fadeLocked;
    }
    void endCrossfade() override { record("endCrossfade"); }
    void postSystemMessage(const std::string& key, bool, float) override { record("message " + key); }
    void requestEnding(std::int32_t ending) override { record("ending " + std::to_string(ending)); }
    void setSelectLocks(bool select, bool yesNo) override
    {
        record(std::string("selectLocks ") + (select ? "1" : "0") + (yesNo ? "1" : "0"));
    }

private:
    void record(std::string call) const { calls_.push_back(std::move(call)); }

    mirel::app::krkrz::StoryFrameState story_;
    mirel::app::gamedata::cmn::GameDataRoot common_;
    mirel::app::gamedata::zym::GameDataRoot product_;
    mutable std::vector<std::string> calls_;
};

class StoryHostScope {
public:
    StoryHostScope() { mirel::app::krkrz::KagHost::install(&mirel::app::frame::story::storyKagHost()); }
    ~StoryHostScope() { mirel::app::krkrz::KagHost::install(nullptr); }
    StoryHostScope(const StoryHostScope&) = delete;
    StoryHostScope& operator=(const StoryHostScope&) = delete;
};

class FreshStage {
public:
    FreshStage() { mirel::app::krkrz::KAGService::install(&service_); }
    ~FreshStage() { mirel::app::krkrz::KAGService::install(nullptr); }
    FreshStage(const FreshStage&) = delete;
    FreshStage& operator=(const FreshStage&) = delete;

    mirel::app::krkrz::KAGService& service() { return service_; }

private:
    mirel::app::krkrz::KAGService service_;
};

class KagStageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        mirel::app::krkrz::GlBackend::install(nullptr);
        mirel::app::krkrz::NullGlBackend::instance().reset();
        mirel::app::krkrz::RendererGLSL::loadShaderTable();
        if (shareGameData_) {
            mirel::app::gamedata::cmn::GameDataRoot::setInstance(recording_.commonData());
            mirel::app::gamedata::zym::GameDataRoot::setInstance(recording_.productData());
        }
        if (host_ != &recording_) {
            host_->storyState().reset();
        }
        ASSERT_EQ(mirel::app::krkrz::Kag::initialize(*host_), 1);
    }
    void TearDown() override
    {
        mirel::app::krkrz::Kag::terminate();
        mirel::app::krkrz::RendererGLSL::destroyShaderTable();
        mirel::app::krkrz::NullGlBackend::instance().reset();
        if (shareGameData_) {
            mirel::app::gamedata::zym::GameDataRoot::setInstance(nullptr);
            mirel::app::gamedata::cmn::GameDataRoot::setInstance(nullptr);
        }
    }

    // Both called before SetUp. Code outside the runtime (the game data's
    // saves, the game frames) reads the process's game data: the test's
    // records stand in for it while the test runs.
    void shareGameData() { shareGameData_ = true; }
    // For tags that drive the story frame's real play controller, title card
    // or main frame: the story frame's host, over the process's state record
    // (reset first) and the test's game data.
    void useStoryHost()
    {
        host_ = &mirel::app::frame::story::storyKagHost();
        shareGameData();
    }

    RecordingKagHost& recordingHost() { return recording_; }
    mirel::app::gamedata::cmn::GameDataRoot& common() { return *recording_.commonData(); }
    mirel::app::gamedata::zym::GameDataRoot& product() { return *recording_.productData(); }
    mirel::app::krkrz::StoryFrameState& story() { return host_->storyState(); }
    mirel::app::krkrz::KAGService& service() { return stage_.service(); }

private:
    RecordingKagHost recording_;
    FreshStage stage_;
    mirel::app::krkrz::KagHost* host_ = &recording_;
    bool shareGameData_ = false;
};

} // namespace dravel::test::kag
