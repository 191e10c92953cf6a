/*
 * Turns the text of a scripted run into Step and Condition values. parseSteps cuts its text at
 * semicolons and loadStepsFile reads line by line; both trim a piece and pass it to addStep, which
 * has parseStep read it and then either appends the step or fills in the error. An "until" step
 * gets its condition from parseCondition, a "key" step its code from glfwKeyByName. Steps are
 * appended to the caller's vector, and those read before a bad one stay in it.
 */
#include "ProbeSteps.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <array>
#include <charconv>
#include <fstream>
#include <utility>

#include "ProbeWallClock.h"

namespace boot_probe {
namespace {

constexpr std::string_view kViewPrefix = "view=";
constexpr std::string_view kScenePrefix = "scene=";
constexpr std::string_view kLogPrefix = "log:";
// The blanks on both sides belong to the mark, so "within" inside a longer word does not count.
constexpr std::string_view kWithin = " within ";

// Named keys beyond letters, digits and F1-F25.
constexpr std::array<std::pair<std::string_view, int>, 26> kNamedKeys = {{
    {"Return", GLFW_KEY_ENTER},
    {"Escape", GLFW_KEY_ESCAPE},
    {"space", GLFW_KEY_SPACE},
    {"Tab", GLFW_KEY_TAB},
    {"BackSpace", GLFW_KEY_BACKSPACE},
    {"Delete", GLFW_KEY_DELETE},
    {"Insert", GLFW_KEY_INSERT},
    {"Home", GLFW_KEY_HOME},
    {"End", GLFW_KEY_END},
    {"Prior", GLFW_KEY_PAGE_UP},
    {"Next", GLFW_KEY_PAGE_DOWN},
    {"Up", GLFW_KEY_UP},
    {"Down", GLFW_KEY_DOWN},
    {"Left", GLFW_KEY_LEFT},
    {"Right", GLFW_KEY_RIGHT},
    {"period", GLFW_KEY_PERIOD},
    {"comma", GLFW_KEY_COMMA},
    {"minus", GLFW_KEY_MINUS},
    {"slash", GLFW_KEY_SLASH},
    {"semicolon", GLFW_KEY_SEMICOLON},
    {"Shift_L", GLFW_KEY_LEFT_SHIFT},
    {"Shift_R", GLFW_KEY_RIGHT_SHIFT},
    {"Control_L", GLFW_KEY_LEFT_CONTROL},
    {"Control_R", GLFW_KEY_RIGHT_CONTROL},
    {"Alt_L", GLFW_KEY_LEFT_ALT},
    {"Alt_R", GLFW_KEY_RIGHT_ALT},
}};

// The whole text has to be one decimal number that fits an int. "12" and "-3" pass; an empty text,
// "+5", " 5" and "12a" fail. Look at out only on success: "12a" has already stored 12 when the
// leftover letter is found.
bool parseCount(std::string_view text, int& out)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// The result is a view into the caller's text and must not outlive it.
std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::optional<Step> parseStep(std::string_view text)
{
    // The kind ends at the first colon, so the value may hold more of them, as "until:log:TEXT"
    // and the times of "utc" do. Blanks after the colon stay in the value, which makes "key: a" a
    // bad step.
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view kind = text.substr(0, colon);
    const std::string_view value = text.substr(colon + 1);
    Step step;
    if (kind == "until") {
        // A bound is a count after the last " within "; a log text may hold
        // the words itself.
        std::string_view conditionText = value;
        int bound = 0;
        // Searching from the end keeps earlier uses of the word in the condition: "log:a within b
        // within 30" gives the condition "log:a within b" and the bound 30. In "log:look within
        // reach" no count follows, so the whole text stays the condition and within stays 0.
        if (const auto within = value.rfind(kWithin);
            within != std::string_view::npos && parseCount(value.substr(within + kWithin.size()), bound)) {
            // A written bound of 0 is refused, because 0 in the step stands for no bound at all.
            if (bound <= 0) {
                return std::nullopt;
            }
            step.within = bound;
            conditionText = value.substr(0, within);
        }
        const std::optional<Condition> condition = parseCondition(conditionText);
        if (!condition) {
            return std::nullopt;
        }
        step.kind = Step::Kind::Until;
        step.condition = *condition;
    } else if (kind == "key") {
        step.kind = Step::Kind::Key;
        step.glfwKey = glfwKeyByName(value);
        if (step.glfwKey < 0) {
            return std::nullopt;
        }
    } else if (kind == "click" || kind == "rclick") {
        step.kind = Step::Kind::Click;
        step.button = kind == "rclick" ? 1 : 0;
        const auto comma = value.find(',');
        // Both halves must be plain numbers, so "10, 20" with its blank fails. Negative
        // coordinates are accepted here, while "resize" below demands positive sides.
        if (comma == std::string_view::npos || !parseCount(value.substr(0, comma), step.x) ||
            !parseCount(value.substr(comma + 1), step.y)) {
            return std::nullopt;
        }
    } else if (kind == "frames") {
        step.kind = Step::Kind::Frames;
        if (!parseCount(value, step.frames) || step.frames <= 0) {
            return std::nullopt;
        }
    } else if (kind == "utc") {
        step.kind = Step::Kind::Utc;
        if (!parseUtcTime(value, step.utcMs)) {
            return std::nullopt;
        }
    } else if (kind == "resize") {
        step.kind = Step::Kind::Resize;
        const auto times = value.find('x');
        if (times == std::string_view::npos || !parseCount(value.substr(0, times), step.x) ||
            !parseCount(value.substr(times + 1), step.y) || step.x <= 0 || step.y <= 0) {
            return std::nullopt;
        }
    } else if (kind == "shot") {
        step.kind = Step::Kind::Shot;
        // The name is taken as written, blanks inside it included. One with a ';' can come only
        // from a steps file, as parseSteps cuts there first.
        step.file = std::string(value);
        if (step.file.empty()) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    return step;
}

bool addStep(std::string_view text, std::vector<Step>& steps, std::string& error)
{
    const std::optional<Step> step = parseStep(text);
    if (!step) {
        error = "bad step: " + std::string(text);
        return false;
    }
    steps.push_back(*step);
    return true;
}

} // namespace

std::optional<Condition> parseCondition(std::string_view text)
{
    Condition condition;
    if (text == "ready") {
        condition.kind = Condition::Kind::Ready;
    } else if (text == "page") {
        condition.kind = Condition::Kind::Page;
    } else if (text == "text") {
        condition.kind = Condition::Kind::Text;
    } else if (text == "select") {
        condition.kind = Condition::Kind::Select;
    } else if (text == "idle") {
        condition.kind = Condition::Kind::Idle;
    } else if (text == "notice") {
        condition.kind = Condition::Kind::Notice;
    } else if (text == "quiet") {
        // "view=" and "log:" with nothing after them fall through to the refusal at the end.
        // "scene=" needs no such length test, since parseCount refuses an empty text.
        condition.kind = Condition::Kind::Quiet;
    } else if (text.starts_with(kViewPrefix) && text.size() > kViewPrefix.size()) {
        condition.kind = Condition::Kind::View;
        condition.text = std::string(text.substr(kViewPrefix.size()));
    } else if (text.starts_with(kScenePrefix)) {
        condition.kind = Condition::Kind::Scene;
        int scene = 0;
        if (!parseCount(text.substr(kScenePrefix.size()), scene)) {
            return std::nullopt;
        }
        condition.number = scene;
    } else if (text.starts_with(kLogPrefix) && text.size() > kLogPrefix.size()) {
        condition.kind = Condition::Kind::Log;
        condition.text = std::string(text.substr(kLogPrefix.size()));
    } else {
        return std::nullopt;
    }
    return condition;
}

bool parseSteps(std::string_view text, std::vector<Step>& steps, std::string& error)
{
    while (!text.empty()) {
        const auto end = text.find(';');
        // Without a ';' end is npos, and substr then takes all the rest as the last step.
        const std::string_view step = trimmed(text.substr(0, end));
        // A trailing ';' leaves nothing behind it.
        if (!step.empty() && !addStep(step, steps, error)) {
            return false;
        }
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    // This looks at the whole vector, so steps the caller had put there before also count; a text
    // of only blanks and semicolons fails only if it was empty.
    if (steps.empty()) {
        error = "no steps";
        return false;
    }
    return true;
}

bool loadStepsFile(const std::string& path, std::vector<Step>& steps, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        // Trimming also drops the '\r' that getline leaves on lines ending in CR LF.
        const std::string_view step = trimmed(line);
        // A '#' counts only at the start of the trimmed line; after a step it is part of that
        // step's value. Semicolons do not separate steps here either.
        if (step.empty() || step.front() == '#') {
            continue;
        }
        if (!addStep(step, steps, error)) {
            return false;
        }
    }
    if (steps.empty()) {
        error = "no steps in " + path;
        return false;
    }
    return true;
}

int glfwKeyByName(std::string_view name)
{
    // GLFW numbers the letters and the digits consecutively, so 'c' is GLFW_KEY_A + 2. Capital
    // letters are not matched and end at -1.
    if (name.size() == 1) {
        const char c = name.front();
        if (c >= 'a' && c <= 'z') {
            return GLFW_KEY_A + (c - 'a');
        }
        if (c >= '0' && c <= '9') {
            return GLFW_KEY_0 + (c - '0');
        }
    }
    int function = 0;
    // "F6" gives GLFW_KEY_F1 + 5. A number outside 1 to 25, such as "F26", goes on to the table,
    // matches nothing there and yields -1.
    if (name.size() > 1 && name.front() == 'F' && parseCount(name.substr(1), function) && function >= 1 &&
        function <= 25) {
        return GLFW_KEY_F1 + function - 1;
    }
    for (const auto& [keyName, key] : kNamedKeys) {
        if (name == keyName) {
            return key;
        }
    }
    return -1;
}

} // namespace boot_probe
