/*
 * Queries return public flags that a test can set, and commands append a line of text to one list
 * in the order they arrive. Playing and stopping also change two of the flags, so later queries
 * agree with the last command. Two helpers build such a sound and wrap it in a list entry.
 */
#pragma once
// A story sound whose state a test sets and whose calls it reads back.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/app/krkrz/module/KagSound.h"

namespace dravel::test {

class FakeStorySound final : public mirel::app::krkrz::KagSound::StorySound {
public:
    bool resource = true;
    bool active = true;
    bool ready = true;
    bool playing = true;
    // "play 0x2", "volume 0.5 1", "stop 0", "stopImmediately", "suspend", "resume".
    std::vector<std::string> calls;

    bool hasResource() const override { return resource; }
    bool isActive() const override { return active; }
    bool isReady() const override { return ready; }
    bool isPlaying() const override { return playing; }
    // Neither resource nor ready is checked, so a sound marked not ready still turns active. The
    // flags are written in hexadecimal: 16 gives "play 0x10".
    void play(std::uint32_t flags) override
    {
        active = playing = true;
        char text[32];
        std::snprintf(text, sizeof text, "play 0x%x", flags);
        calls.emplace_back(text);
    }
    void setVolume(float volume, float seconds) override
    {
        char text[64];
        // %g drops trailing zeros and rounds to six significant digits, so 0.1f and 2.0f give
        // "volume 0.1 2".
        std::snprintf(text, sizeof text, "volume %g %g", volume, seconds);
        calls.emplace_back(text);
    }
    void stop(float seconds) override
    {
        // The flags drop at once whatever the fade time, so a test need not wait for it.
        active = playing = false;
        char text[32];
        std::snprintf(text, sizeof text, "stop %g", seconds);
        calls.emplace_back(text);
    }
    void stopImmediately() override
    {
        active = playing = false;
        calls.emplace_back("stopImmediately");
    }
    // The argument is not recorded and the flags stay as they are.
    void suspend(bool) override { calls.emplace_back("suspend"); }
    void resume(bool) override { calls.emplace_back("resume"); }
};

// Each call makes a new object, so entries built with the default argument do not share flags or
// calls.
inline std::shared_ptr<FakeStorySound> fakeSound()
{
    return std::make_shared<FakeStorySound>();
}

// A list entry playing `sound` under `name`, fading from `fadeStart` for
// `fadeDuration` ms when `fading`.
inline mirel::app::krkrz::KagSound::NamedSoundEntry namedSound(std::string name,
                                                               std::shared_ptr<FakeStorySound> sound = fakeSound(),
                                                               bool fading = false, std::int32_t fadeStart = 0,
                                                               std::int32_t fadeDuration = 0)
{
    mirel::app::krkrz::KagSound::NamedSoundEntry entry;
    entry.sound = std::move(sound);
    entry.fading = fading;
    entry.fadeStart = fadeStart;
    entry.fadeDuration = fadeDuration;
    entry.name = std::move(name);
    return entry;
}

} // namespace dravel::test
