// A loaded KAG script: its lines, the compile pass that hands every command
// to the tag dispatch in line order, and the positioning after a load.
#include "game/app/krkrz/compile/KAGParser.h"

#include <cstring>
#include <utility>

#include "dravel/fw/timeline/TlSpanContainer.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser_local.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/compile/KAGTrackBuilder.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/krkrz/base/ScopeTimer.h"

namespace mirel::app::krkrz {
namespace {

KagScenario::LastPageReplayHook& lastPageReplayHook()
{
    static KagScenario::LastPageReplayHook hook;
    return hook;
}

// A map of one entry in the track's arena, built in place: a braced list
// would copy the value once more.
KAGAttributeMap singleAttribute(const char* key, std::string_view value,
                                const dravel::fw::timeline::TlRecordAllocator& allocator)
{
    KAGAttributeMap attributes(allocator);
    attributes.emplace(key, value);
    return attributes;
}

// A guess at the line count that needs no pass of its own: scripts run
// some 40 to 80 bytes a line, and a wrong guess only costs a regrowth.
constexpr std::size_t kTypicalLineBytes = 48;

} // namespace

RKsData::RKsData(std::string_view text) : text_(text)
{
    lines_.reserve(text.size() / kTypicalLineBytes + 1);
    char* const bytes = text_.data();
    std::size_t pos = 0;
    while (pos < text_.size()) {
        const void* found = std::memchr(bytes + pos, '\n', text_.size() - pos);
        const std::size_t end =
            found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes) : text_.size();
        std::size_t length = end - pos;
        if (length > 0 && bytes[pos + length - 1] == '\r') {
            --length;
        }
        // The string's own terminator ends a last line without a line feed.
        if (pos + length < text_.size()) {
            bytes[pos + length] = '\0';
        }
        lines_.push_back({pos, length});
        pos = end + 1;
    }
}

KagScenario::KagScenario(const char* name, std::int32_t startLine, LoadedCallback onloaded)
    : stage_(KAGService::instance()), onloaded_(std::move(onloaded)), startline_(startLine)
{
    if (!kagTagTablesBuilt()) {
        buildTagTable();
    }
    const std::string_view whole = name != nullptr ? name : "";
    const std::size_t separator = whole.find_last_of("/\\");
    ksname_ = separator == std::string_view::npos ? whole : whole.substr(separator + 1);
}

KagScenario::~KagScenario() = default;

void KagScenario::setLastPageReplayHook(LastPageReplayHook hook)
{
    lastPageReplayHook() = std::move(hook);
}

void KagScenario::onLoaded(const char* text)
{
    ScopeTimer timer("<KagScenario::onLoaded> %g ms", 1000.0, 1.0);
    parseScript(text);
    positionAtStart();
    if (onloaded_) {
        onloaded_(ksname_);
    }
}

void KagScenario::parseScript(const char* text)
{
    ScopeTimer timer("<KagScenario::parseScript> %g ms", 1000.0, 1.0);
    lines_ = std::make_shared<RKsData>(text != nullptr ? text : "");
    trackbuilder_ = std::make_shared<TrackBuilder>(stage_);
    track_ = nullptr;
    curspan_ = nullptr;

    const RKsData& lines = *lines_;
    const std::size_t count = lines.size();
    // At most one span a line.
    trackbuilder_->track()->reserve(count);
    const dravel::fw::timeline::TlRecordAllocator& allocator = trackbuilder_->track()->allocator();
    // Most lines are one of these three: each is looked up once a script.
    const KagCommand label = findCommand("_label");
    const KagCommand comment = findCommand("_comment");
    const KagCommand textLine = findCommand("_parseText");
    for (std::size_t index = 0; index < count; ++index) {
        const std::string_view line = lines[index];
        const char* const lineText = lines.c_str(index);
        const auto number = static_cast<std::int32_t>(index);
        if (line.empty()) {
            continue;
        }
        switch (line[0]) {
        case '*':
            parseLabelLine(lineText, number, label);
            break;
        case ';':
            dispatchCommand(comment, "_comment", singleAttribute("text", line.substr(1), allocator), number);
            break;
        case '@': {
            const std::string_view name = kagparse::tokenAt(line.substr(1));
            const bool isScript = name == "iscript";
            if (!isScript && name != "macro") {
                parseCommandLine(lineText, number);
                break;
            }
            // The block's lines are skipped unparsed; its command carries the
            // end marker's line.
            const std::string_view endMarker = isScript ? "@endscript" : "@endmacro";
            std::size_t end = index + 1;
            while (end < count && !lines[end].starts_with(endMarker)) {
                if (!isScript) {
                    kagLog(200, __FILE__, __LINE__, lines.c_str(end));
                }
                ++end;
            }
            if (end == count) {
                const kagparse::Diagnostics at{ksname_.c_str(), number, lineText};
                at.warn(lineText, isScript ? "block without @endscript" : "block without @endmacro");
            }
            parseCommandLine(lineText, static_cast<std::int32_t>(end), number);
            index = end;
            break;
        }
        default:
            kagparse::checkTextLine(line, kagparse::Diagnostics{ksname_.c_str(), number, lineText});
            dispatchCommand(textLine, "_parseText", singleAttribute("text", line, allocator), number);
            break;
        }
    }
    finishTrack();
    if (const LastPageReplayHook& hook = lastPageReplayHook()) {
        hook(*this);
    }
}

void KagScenario::parseLabelLine(const char* line, std::int32_t number, const KagCommand& command)
{
    const std::string_view token = kagparse::tokenAt(line + 1);
    const std::string_view label = token.substr(0, token.find('|'));
    const kagparse::Diagnostics at{ksname_.c_str(), number, line};
    dispatchCommand(
        command, "_label",
        singleAttribute("label", kagparse::cutItem(label, kMaxKagItem, &at), trackbuilder_->track()->allocator()),
        number);
}

void KagScenario::parseCommandLine(const char* line, std::int32_t number, std::int32_t writtenAt)
{
    // A block's command is reported at its own line, whatever line it carries.
    const std::string_view rest = line + 1;
    const kagparse::Diagnostics at{ksname_.c_str(), writtenAt < 0 ? number : writtenAt, line};
    const std::string_view fullName = kagparse::tokenAt(rest);
    const std::string_view name = kagparse::cutItem(fullName, kMaxKagItem, &at);
    KAGAttributeMap attributes(trackbuilder_->track()->allocator());
    kagparse::walkAttributes(rest.substr(fullName.size()), &at,
                             [&attributes](std::string_view key, std::string_view value) {
                                 attributes.try_emplace(std::string(key), value);
                             });
    dispatchCommand(findCommand(name), name, std::move(attributes), number);
}

void KagScenario::finishTrack()
{
    const KAGService& service = trackbuilder_->service();
    std::vector<const dravel::fw::timeline::TlContext*>& extra = trackbuilder_->extraContexts();
    extra.clear();
    for (const dravel::fw::timeline::TlContext* context : service.timelineBuilder()->contexts()) {
        if (!service.isExcludedContext(context)) {
            extra.push_back(context);
        }
    }
    trackbuilder_->releaseStateManager();
    track_ = trackbuilder_->track();
    curspan_ = static_cast<ScenarioSpan*>(track_->head());
}

void KagScenario::positionAtStart()
{
    if (startline_ >= 0) {
        seekLine(startline_);
    } else if (startline_ == kStartAtEnd) {
        // "The end" is the last span, so that play resumes at the script's
        // last command.
        if (track_ != nullptr && track_->tail() != nullptr) {
            curspan_ = static_cast<ScenarioSpan*>(track_->tail());
            spantime_ = 0;
        }
    } else {
        seekLine(0);
    }
    startline_ = kNoStartLine;
}

void KagScenario::seekLine(std::int32_t line)
{
    if (track_ == nullptr || track_->head() == nullptr) {
        return;
    }
    auto* span = static_cast<ScenarioSpan*>(track_->head());
    while (span->line() < line && span->nextSpan() != nullptr) {
        span = span->nextSpan();
    }
    curspan_ = span;
    spantime_ = 0;
}

} // namespace mirel::app::krkrz
