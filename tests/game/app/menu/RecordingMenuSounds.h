#pragma once
// A menu sound library that writes its calls into a log instead of
// playing, and a scope that hands it to the menu sound player and gives the
// player's own back at its end.
#include <cstdio>
#include <map>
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
        Sound(std::string name, Lines& log, float total) : name_(std::move(name)), log_(log), total_(total) {}
        void play(const tvn::sound::SoundPlayInfo& info) override
        {
            char text[160];
            std::snprintf(text, sizeof text, "play %s 0x%x %g %g %g", name_.c_str(), info.flags, info.fadeIn,
                          info.fadeOut, info.startTime);
            log_.push_back(text);
            playing_ = active_ = true;
            time_ = info.startTime;
        }
        void stop(float fadeSeconds) override
        {
            char text[96];
            std::snprintf(text, sizeof text, "stop %s %g", name_.c_str(), fadeSeconds);
            log_.push_back(text);
            playing_ = active_ = false;
        }
        void suspend() override
        {
            log_.push_back("suspend " + name_);
            playing_ = false;
        }
        void resume() override
        {
            log_.push_back("resume " + name_);
            playing_ = active_;
        }
        bool isPlaying() const override { return playing_; }
        bool isActive() const override { return active_; }
        float playingTime() const override { return time_; }
        float totalTime() const override { return active_ ? total_ : 0.0f; }

        void setTime(float seconds) { time_ = seconds; }
        // The sound ran out by itself.
        void finish() { playing_ = active_ = false; }
        const std::string& name() const { return name_; }

    private:
        std::string name_;
        Lines& log_;
        float total_;
        bool playing_ = false;
        bool active_ = false;
        float time_ = 0.0f;
    };

    explicit RecordingLibrary(Lines& log) : log_(log) {}
    std::shared_ptr<Library::Sound> create(const std::string& name, tvn::sound::SoundCategory category) override
    {
        log_.push_back("create " + name + " " + std::to_string(category));
        if (!givesSounds) {
            return nullptr;
        }
        const auto length = lengths.find(name);
        return std::make_shared<Sound>(name, log_, length != lengths.end() ? length->second : 0.0f);
    }
    void setCategoryVolume(tvn::sound::SoundCategory category, float volume) override
    {
        char text[64];
        std::snprintf(text, sizeof text, "volume %d %g", category, volume);
        log_.push_back(text);
    }

    bool givesSounds = true;
    std::map<std::string, float> lengths;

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
        library_ = library.get();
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

    RecordingLibrary& library() { return *library_; }
    // Every call since the last take or lines.
    std::vector<std::string> lines() { return std::exchange(log_, {}); }

private:
    std::vector<std::string> log_;
    RecordingLibrary* library_ = nullptr;
    std::unique_ptr<mirel::app::menu::MenuSoundPlayer::Library> previous_;
};

} // namespace dravel::test::menusound
