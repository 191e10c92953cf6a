/*
 * Prints what the game reports as single lines on stdout, limited to the topics that
 * parseTraceTopics has switched on from a comma-separated list. The handlers share topics_ and
 * print only if their own topic is set. Two values outlive a call: the latest story state, and the
 * count of dialogs without text that printSummary reports at the end. Findings about drawn texts
 * take another way in, through a sink that the constructor sets and the destructor removes.
 */
#include "ProbeTrace.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "tvn/gui/GuiSystem.h"

namespace boot_probe {
namespace {

// Flushed at once so that the lines keep their order with a run that ends
// in a crash.
void printTraceLine(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string sizeText(float width, float height)
{
    // Rounds to whole numbers, halves away from zero: 12.5 by 7.2 reads "13x7".
    return std::to_string(std::lround(width)) + "x" + std::to_string(std::lround(height));
}

void printAuditFinding(const tvn::gui::DrawAudit::Finding& finding)
{
    using Kind = tvn::gui::DrawAudit::Finding::Kind;
    // For an empty label the path says it all; the sizes and the text are used only for the other
    // kind of finding.
    if (finding.kind == Kind::EmptyButtonLabel) {
        printTraceLine("empty button label " + finding.path);
        return;
    }
    // One line a finding: a text's line breaks show as " / ".
    std::string text;
    for (const char c : finding.text) {
        text += c == '\n' ? std::string(" / ") : std::string(1, c);
    }
    printTraceLine("text outside its box " + finding.path + " glyphs " +
                   sizeText(finding.textWidth, finding.textHeight) + " box " +
                   sizeText(finding.boxWidth, finding.boxHeight) + ": " + text);
}

} // namespace

ProbeTrace::ProbeTrace(const TraceTopics& topics) : topics_(topics)
{
    // The sink is a free function that holds no pointer to this object. It is set only for the
    // texts topic, and the destructor tests the same flag, so a trace without that topic leaves
    // the audit's sink untouched.
    if (topics_.texts) {
        tvn::gui::DrawAudit::setSink(printAuditFinding);
    }
}

ProbeTrace::~ProbeTrace()
{
    if (topics_.texts) {
        tvn::gui::DrawAudit::setSink({});
    }
}

bool parseTraceTopics(std::string_view list, TraceTopics& topics, std::string& error)
{
    // The body runs at least once and takes an empty item as a bad topic, so "" and "saves," both
    // fail. Flags are only ever set, never cleared: a repeated topic does no harm, and the topics
    // before a bad one stay on even though the result is false.
    while (true) {
        const auto comma = list.find(',');
        // With no comma left, substr takes the whole remainder as the last topic.
        const std::string_view topic = list.substr(0, comma);
        if (topic == "scenes") {
            topics.scenes = true;
        } else if (topic == "frames") {
            topics.frames = true;
        } else if (topic == "saves") {
            topics.saves = true;
        } else if (topic == "messages") {
            topics.messages = true;
        } else if (topic == "story") {
            topics.story = true;
        } else if (topic == "sounds") {
            topics.sounds = true;
        } else if (topic == "achievements") {
            topics.achievements = true;
        } else if (topic == "endings") {
            topics.endings = true;
        } else if (topic == "memory") {
            topics.memory = true;
        } else if (topic == "dialogs") {
            topics.dialogs = true;
        } else if (topic == "texts") {
            topics.texts = true;
        } else {
            error = "bad trace: " + std::string(topic);
            return false;
        }
        if (comma == std::string_view::npos) {
            return true;
        }
        list.remove_prefix(comma + 1);
    }
}

void ProbeTrace::onQuickSave(std::string_view file, std::int32_t page)
{
    if (topics_.saves) {
        printTraceLine("quick save " + std::string(file) + " " + std::to_string(page));
    }
}

void ProbeTrace::onQuickLoad()
{
    if (topics_.saves) {
        printTraceLine("quick load");
    }
}

void ProbeTrace::onAutoSave(std::string_view file, std::int32_t page)
{
    if (topics_.saves) {
        printTraceLine("autosave " + std::string(file) + " " + std::to_string(page));
    }
}

void ProbeTrace::onSlotSave(std::int32_t slot)
{
    if (topics_.saves) {
        printTraceLine("slot save " + std::to_string(slot));
    }
}

void ProbeTrace::onSystemMessage(std::string_view key)
{
    if (topics_.messages) {
        printTraceLine("message " + std::string(key));
    }
}

void ProbeTrace::onStoryState(std::int32_t from, std::int32_t to)
{
    // Stored before the topic is tested, so the state stays current even when the story topic is
    // off. A report with from equal to to is stored as well but prints nothing.
    storyState_ = to;
    if (topics_.story && from != to) {
        printTraceLine("story " + std::to_string(from) + ">" + std::to_string(to));
    }
}

void ProbeTrace::onSoundCreated(std::string_view file, std::int32_t category)
{
    if (topics_.sounds) {
        printTraceLine("create " + std::string(file) + " " + std::to_string(category));
    }
}

void ProbeTrace::onAchievementUnlocked(std::string_view name)
{
    if (topics_.achievements) {
        printTraceLine("achievement " + std::string(name));
    }
}

void ProbeTrace::onEnding(std::int32_t number)
{
    if (topics_.endings) {
        printTraceLine("ending " + std::to_string(number));
    }
}

void ProbeTrace::onDialogWaiting(std::string_view view, float textWidth)
{
    // Leaving here also skips the count, so dialogsWithoutText_ grows only while the dialogs topic
    // is on.
    if (!topics_.dialogs) {
        return;
    }
    const long width = std::lround(textWidth);
    // The rounded width decides, in step with the number printed: 0.4 becomes 0 and counts as a
    // dialog without text, 0.5 becomes 1 and does not.
    if (width <= 0) {
        ++dialogsWithoutText_;
    }
    // A busy notice changes no view.
    printTraceLine("dialog " + (view.empty() ? std::string("without view") : std::string(view)) + " text width " +
                   std::to_string(width));
}

void ProbeTrace::printSummary() const
{
    // With the topic on, the line is printed even for a count of 0, so a run without such dialogs
    // still states it.
    if (topics_.dialogs) {
        printTraceLine("dialogs without text " + std::to_string(dialogsWithoutText_));
    }
}

} // namespace boot_probe
