/*
 * Keeps one script per sub-frame kind in a mutex-guarded store and plays it back as a sub-frame's
 * life. Parsing text fills only the caller's object and leaves the store as it was;
 * setSubFrameScript is what changes a single stored script. A frame copies its kind's script when
 * it is constructed, so later changes reach only frames built afterwards. Each life-cycle method
 * counts its own calls against the script and answers 0 until the count is used up.
 */
#include "dravel/fw/frame/ScriptedSubFrame.h"

#include <array>
#include <charconv>
#include <mutex>
#include <utility>

#include "dravel/fw/vfx/VfxManager.h"

namespace dravel::fw::frame {
namespace {

struct ScriptStore {
    std::mutex mutex;
    std::array<SubFrameScript, kSubFrameKindCount> scripts{};
};

ScriptStore& store()
{
    static ScriptStore instance;
    return instance;
}

bool parseInt(std::string_view text, int& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit the number, so the end check
    // rejects "12x"; an overflowing number fails through ec.
    return ec == std::errc{} && ptr == end && !text.empty();
}

// Applies one "<field>=<value>" to a script; false for an unknown field or a
// negative frame count.
bool applyField(SubFrameScript& script, std::string_view field, int value)
{
    if (field == "exit") {
        script.exitCode = value;
        return true;
    }
    if (field == "init") {
        script.initResult = value;
        return true;
    }
    int* frames = field == "initFrames"        ? &script.initFrames
                  : field == "updateFrames"    ? &script.updateFrames
                  : field == "terminateFrames" ? &script.terminateFrames
                                               : nullptr;
    // Only the frame counts must be 0 or more; exit and init accept negative values.
    if (frames == nullptr || value < 0) {
        return false;
    }
    *frames = value;
    return true;
}

} // namespace

void setSubFrameScript(SubFrameKind kind, const SubFrameScript& script)
{
    std::lock_guard lock(store().mutex);
    store().scripts.at(subFrameKindIndex(kind)) = script;
}

SubFrameScript subFrameScript(SubFrameKind kind)
{
    std::lock_guard lock(store().mutex);
    return store().scripts.at(subFrameKindIndex(kind));
}

void resetSubFrameScripts()
{
    std::lock_guard lock(store().mutex);
    store().scripts.fill(SubFrameScript{});
}

bool parseSubFrameScripts(std::string_view text, SubFrameScripts& out, std::string& error)
{
    // Entries collect here and out is assigned only after the last one passes, so a failure leaves
    // out untouched.
    SubFrameScripts parsed;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view entry = text.substr(0, comma);
        // A trailing comma leaves nothing to read and is accepted, while an empty entry before a
        // comma fails for lack of '='.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);

        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos) {
            error = "missing '=' in \"" + std::string(entry) + "\"";
            return false;
        }
        const std::string_view target = entry.substr(0, equals);
        const std::size_t dot = target.find('.');
        const std::string_view name = target.substr(0, dot);
        // Without a dot the value is the exit code: "logo=3" means the same as "logo.exit=3".
        const std::string_view field = dot == std::string_view::npos ? "exit" : target.substr(dot + 1);

        const auto kind = subFrameKindFromName(name);
        if (!kind || *kind == SubFrameKind::Application) {
            error = "no scripted sub-frame \"" + std::string(name) + "\"";
            return false;
        }
        int value = 0;
        if (!parseInt(entry.substr(equals + 1), value)) {
            error = "not an integer in \"" + std::string(entry) + "\"";
            return false;
        }
        if (!applyField(parsed[*kind], field, value)) {
            error = "bad field or value in \"" + std::string(entry) + "\"";
            return false;
        }
    }
    out = std::move(parsed);
    return true;
}

ScriptedSubFrame::ScriptedSubFrame(SubFrameKind kind) : kind_(kind), script_(subFrameScript(kind)) {}

int ScriptedSubFrame::onInitialize()
{
    // With initFrames 2, the first two calls answer 0 and the third goes on to the result.
    if (initCalls_ < script_.initFrames) {
        ++initCalls_;
        return 0;
    }
    if (script_.initResult > 0 && !initialised_) {
        initialised_ = true;
        if (coversScreen()) {
            uncoverScreen();
        }
    }
    return script_.initResult;
}

int ScriptedSubFrame::onUpdate(float /*dt*/)
{
    // The count rises before the test, so updateFrames 3 gives the exit code on the third call,
    // and 0 or 1 gives it on the first.
    if (updateCalls_ < script_.updateFrames) {
        ++updateCalls_;
    }
    return updateCalls_ >= script_.updateFrames ? script_.exitCode : 0;
}

bool ScriptedSubFrame::coversScreen() const
{
    // The logo ends by barring fades until the packs are mounted, so the
    // download of those packs runs under the logo's cover and fades nothing.
    return kind_ != SubFrameKind::DownloadObb;
}

int ScriptedSubFrame::onTerminate()
{
    // covered_ is needed besides the counter: with terminateFrames 0 the counter stays 0, and
    // every further call would cover the screen again.
    if (terminateCalls_ == 0 && !covered_) {
        covered_ = true;
        if (kind_ == SubFrameKind::Logo) {
            if (vfx::VfxManager* effects = vfx::VfxManager::getInstance()) {
                effects->setFadeInEnabled(false);
            }
        } else if (coversScreen()) {
            coverScreen();
        }
    }
    if (terminateCalls_ < script_.terminateFrames) {
        ++terminateCalls_;
        return 0;
    }
    return 1;
}

} // namespace dravel::fw::frame
