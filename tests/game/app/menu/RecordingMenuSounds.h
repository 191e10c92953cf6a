#pragma once
// A menu sound library that writes its calls into a log instead of
// playing, and a scope that hands it to the menu sound player and gives the
// player's own back at its end.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/app/menu/MenuClock.h"
#include "game/app/menu/MenuSoundPlayer.h"

namespace dravel::test::menusound {

// Writes every call into one log: "create NAME CATEGORY", "play NAME 0xFLAGS
// FADEIN FADEOUT START", "stop NAME FADE", "suspend NAME", "volume CATEGORY V".
class RecordingLibrary final : public mirel::app::menu::MenuSoundPlayer::Library {
public:
    using Library = mirel::app::menu::MenuSoundPlayer::Library;
    using Lines = std::vector<std::string>;

    class Sound final : public Library::Sound {
    public:
        Sound(std::string name, Lines& log) : name_(std::move(name)), log_(log) {}
        void play(const tvn::sound::SoundPlayInfo& info) override
        {
            char text[160];
            std::snprintf(text, sizeof text, "play %s 0x%x %g %g %g", name_.c_str(), info.flags, info.fadeIn,
                          info.fadeOut, info.startTime);
            log_.push_back(text);
            playing_ = true;
            time_ = info.startTime;
        }
        void stop(float fadeSeconds) override
        {
            char text[96];
            std::snprintf(text, sizeof text, "stop %s %g", name_.c_str(), fadeSeconds);
            log_.push_back(text);
            playing_ = false;
        }
        void suspend() override
        {
            log_.push_back("suspend " + name_);
            playing_ = false;
        }
        bool isPlaying() const override { return playing_; }
        float playingTime() const override { return time_; }

    private:
        std::string name_;
        Lines& log_;
        bool playing_ = false;
        float time_ = 0.0f;
    };

    explicit RecordingLibrary(Lines& log) : log_(log) {}
    std::shared_ptr<Library::Sound> create(const std::string& name, tvn::sound::SoundCategory category) override
    {
        log_.push_back("create " + name + " " + std::to_string(category));
        if (!givesSounds) {
            return nullptr;
        }
        return std::make_shared<Sound>(name, log_);
    }
    void setCategoryVolume(tvn::sound::SoundCategory category, float volume) override
    {
        char text[64];
        std::snprintf(text, sizeof text, "volume %d %g", category, volume);
        log_.push_back(text);
    }

    bool givesSounds = true;

private:
    Lines& log_;
};

// The recording library installed for a scope, effects past their repeat
// guard at each `take`.
class ScopedRecordingSounds {
public:
    ScopedRecordingSounds()
    {
        auto library = std::make_unique<RecordingLibrary>(log_);
        previous_ = mirel::app::menu::MenuSoundPlayer::instance().setLibrary(std::move(library));
    }
    ~ScopedRecordingSounds()
    {
        mirel::app::menu::MenuSoundPlayer::instance().stopMenuBgm(false);
        mirel::app::menu::MenuSoundPlayer::instance().setLibrary(std::move(previous_));
    }
    ScopedRecordingSounds(const ScopedRecordingSounds&) = delete;
    ScopedRecordingSounds& operator=(const ScopedRecordingSounds&) = delete;

    // The sounds made since the last take ("create NAME CATEGORY"); the
    // clock moves past the guards.
    std::vector<std::string> take()
    {
        mirel::app::menu::advanceMenuClock(1.0f);
        std::vector<std::string> made;
        for (const std::string& line : std::exchange(log_, {})) {
            if (line.rfind("create ", 0) == 0) {
                made.push_back(line);
            }
        }
        return made;
    }

private:
    std::vector<std::string> log_;
    std::unique_ptr<mirel::app::menu::MenuSoundPlayer::Library> previous_;
};

} // namespace dravel::test::menusound
