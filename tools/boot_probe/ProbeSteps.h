#pragma once
// The probe's scripted run: the conditions --until and "until:" wait for,
// and the steps of --steps, parsed from their text. What a condition means
// in the running game is ProbeConditions.h.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boot_probe {

struct Condition {
    enum class Kind {
        Ready,  // "ready": the game frame has started
        View,   // "view=NAME": the view service's current view is NAME
        Page,   // "page": a page wait with its text complete
        Text,   // "text": the story's message window shows a page's first glyphs
        Select, // "select": a choice waits
        Idle,   // "idle": no save or load pending, no transition, text complete, GUI pictures loaded
        Scene,  // "scene=N": the game frame's scene state is N
        Log,    // "log:TEXT": a log line held TEXT
        Notice, // "notice": a system notice is shown and counts down
        Quiet,  // "quiet": no system notice is queued
    };
    Kind kind = Kind::Ready;
    std::string text;        // View and Log
    std::int32_t number = 0; // Scene
};

// Nothing for a text that is no condition.
std::optional<Condition> parseCondition(std::string_view text);

struct Step {
    enum class Kind {
        Until,  // "until:COND" or "until:COND within N"
        Key,    // "key:NAME": pressed for one frame, released the next
        Click,  // "click:X,Y" ("rclick:X,Y"): the left (right) button at window point (X, Y), pressed for one frame
        Frames, // "frames:N": N game frames
        Shot,   // "shot:FILE": the frame as a binary PPM (PNG for a ".png" FILE)
        Utc,    // "utc:YYYY-MM-DDTHH:MM:SS": the stepped wall clock (--utc) reads that time now
        Resize, // "resize:WxH": the desktop window's client area becomes W x H
    };
    Kind kind = Kind::Until;
    Condition condition;
    int glfwKey = 0;
    int x = 0;      // Click; Resize: the width
    int y = 0;      // Click; Resize: the height
    int button = 0; // Click: 0 left, 1 right
    int frames = 0;
    // Until: the most game frames the condition may take to hold; 0 for no
    // bound.
    int within = 0;
    std::string file;
    std::int64_t utcMs = 0; // Utc: milliseconds since 1970
};

// "STEP; STEP; ..." (blanks around a step ignored). False with `error`
// naming the first bad step.
bool parseSteps(std::string_view text, std::vector<Step>& steps, std::string& error);
// A file of steps, one a line; blank lines and lines starting with '#' are
// skipped.
bool loadStepsFile(const std::string& path, std::vector<Step>& steps, std::string& error);

// The GLFW key code of a key name as X11 spells it ("Return", "Escape",
// "F6", "a", "period", "space", "Up"...); -1 for a name not known.
int glfwKeyByName(std::string_view name);

} // namespace boot_probe
