// The KAG tag language on bytes: tokens, the attribute grammar and message
// text lines. Bytes 0x80 and above are never blanks or delimiters, so UTF-8
// passes through; every scan stops at the end of its text.
//
// Sections: scanners | public tokenisers | text lines
#include <algorithm>
#include <cstring>

#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/KAGLog.h"
#include "game/app/krkrz/KAGParser.h"
#include "game/app/krkrz/KAGParser_local.h"
#include "game/app/krkrz/Kag.h"

namespace mirel::app::krkrz {
namespace kagparse {

// --- scanners ---------------------------------------------------------------

void Diagnostics::warn(const char* at, const char* message) const
{
    // This is a pointer subtraction, so at must point into the same buffer as lineStart; a fault
    // on the line's first byte gives column 1.
    const long column = static_cast<long>(at - lineStart) + 1;
    kagLogV(300, __FILE__, __LINE__, "%s:%d:%ld: %s", file, line + 1, column, message);
}

std::string_view tokenAt(std::string_view text)
{
    std::size_t length = 0;
    while (length < text.size() && !isBlank(text[length])) {
        ++length;
    }
    return text.substr(0, length);
}

std::string_view cutItem(std::string_view item, std::size_t limit, const Diagnostics* diagnostics)
{
    if (item.size() <= limit) {
        return item;
    }
    // The messages spell out both limits as numbers, and a limit other than kMaxKagItem is
    // reported as 1021, so changing a constant or adding a limit needs a change here too.
    if (diagnostics != nullptr) {
        diagnostics->warn(item.data(), limit == kMaxKagItem ? "item cut at 1023 bytes" : "item cut at 1021 bytes");
    }
    return item.substr(0, limit);
}

namespace {

std::size_t skipKagBlanks(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && isBlank(text[pos])) {
        ++pos;
    }
    return pos;
}

void reportMalformed(const Diagnostics* diagnostics, const char* at)
{
    if (diagnostics != nullptr) {
        diagnostics->warn(at, "rest of line after a malformed attribute ignored");
    }
}

} // namespace

// pos is the first byte not yet read. In time=5 page="a b" the first round hands on time and 5 and
// stops at the blank; the second skips it, hands on page and a b, and stops at the end. A round
// that does not return has passed a whole pair, so the loop ends.
void walkAttributes(std::string_view text, const Diagnostics* diagnostics,
                    const std::function<void(std::string_view key, std::string_view value)>& pair)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        pos = skipKagBlanks(text, pos);
        if (pos == text.size()) {
            return;
        }
        const std::size_t equals = text.find('=', pos);
        // An empty key, no '=' or nothing after it: the pair and the rest go.
        if (equals == pos || equals == std::string_view::npos || equals + 1 == text.size()) {
            reportMalformed(diagnostics, text.data() + pos);
            return;
        }
        const std::string_view key = text.substr(pos, equals - pos);
        const std::size_t valueStart = skipKagBlanks(text, equals + 1);
        std::string_view value;
        std::size_t limit = kMaxKagItem;
        bool unterminated = false;
        // The size test guards the read: with only blanks after the '=', valueStart is
        // text.size(), and the bare branch gives an empty value, which ends the list below.
        if (valueStart < text.size() && text[valueStart] == '"') {
            const std::size_t close = text.find('"', valueStart + 1);
            if (close == std::string_view::npos) {
                if (diagnostics != nullptr) {
                    diagnostics->warn(text.data() + valueStart, "unterminated quoted value");
                }
                unterminated = true;
                value = text.substr(valueStart + 1);
                pos = text.size();
            } else {
                value = text.substr(valueStart + 1, close - valueStart - 1);
                // The closing quote alone ends the value, so a="x y"b=1 is read as two pairs.
                pos = close + 1;
            }
            limit = kMaxKagQuotedValue;
        } else {
            value = tokenAt(text.substr(valueStart));
            pos = valueStart + value.size();
        }
        // An empty value counts as malformed: for a="" b=1 neither pair is handed on.
        if (value.empty()) {
            // An open quote at the end was reported already: one line a construct.
            if (!unterminated) {
                reportMalformed(diagnostics, key.data());
            }
            return;
        }
        // The cuts come after pos has passed the uncut value, so the bytes cut off are not read as
        // another pair.
        pair(cutItem(key, kMaxKagItem, diagnostics), cutItem(value, limit, diagnostics));
    }
}

// --- text lines -------------------------------------------------------------

void scanTextLine(std::string_view text, const ScriptTextLookup* lookup, const Diagnostics* diagnostics,
                  const std::function<void(std::string_view run, bool isHead)>& onRun,
                  const std::function<void(std::string_view name, std::string_view attributes, bool isHead)>& onTag)
{
    // The row text being scanned after a replacement; `text` may point into it.
    std::string rowText;
    // The run being looked up may point into rowText, so a lookup writing there would overwrite
    // its own key. It fills this second string instead, and the two are swapped.
    std::string nextRowText;
    int replacements = 0;
    bool isHead = true;
    std::size_t pos = 0;
    while (true) {
        std::size_t runEnd = text.find('[', pos);
        if (runEnd == std::string_view::npos) {
            runEnd = text.size();
        }
        std::string_view run = text.substr(pos, runEnd - pos);
        pos = runEnd;
        if (!run.empty()) {
            // The count is tested before the lookup runs. With a label A whose row is x[r]A, the A
            // after each tag is replaced again until sixteen replacements are made; the next A is
            // passed on as written.
            if (lookup != nullptr && replacements < kMaxRunReplacements &&
                (*lookup)(cutItem(run, kMaxKagItem, nullptr), nextRowText)) {
                // The rest of the line is abandoned for the row's text.
                ++replacements;
                rowText.swap(nextRowText);
                // The swap changed what rowText holds, so the view is set again and positions
                // restart in the new text. The row's first run goes straight to onRun; only its
                // later runs are looked up.
                text = rowText;
                pos = std::min(text.find('['), text.size());
                run = text.substr(0, pos);
            }
            onRun(cutItem(run, kMaxKagItem, diagnostics), isHead);
            isHead = false;
        }
        if (pos == text.size()) {
            return;
        }
        // For a '[' as the last byte this equals text.size(), which substr still accepts: name and
        // attributes are empty and onTag is called all the same.
        const std::size_t bodyStart = pos + 1;
        std::size_t close = text.find(']', bodyStart);
        if (close == std::string_view::npos) {
            if (diagnostics != nullptr) {
                diagnostics->warn(text.data() + pos, "inline tag without ]");
            }
            close = text.size();
        }
        const std::string_view body = cutItem(text.substr(bodyStart, close - bodyStart), kMaxKagItem, diagnostics);
        const std::string_view name = tokenAt(body);
        onTag(name, body.substr(name.size()), isHead);
        isHead = false;
        // A ']' that was found lies before text.size(), so equality means the tag ran to the end.
        // Going on from close + 1 would make the next substr throw.
        if (close == text.size()) {
            return;
        }
        pos = close + 1;
    }
}

void checkTextLine(std::string_view text, const Diagnostics& diagnostics)
{
    // Most lines hold no tag and no long run: the common case stays one scan.
    if (text.size() <= kMaxKagItem && std::memchr(text.data(), '[', text.size()) == nullptr) {
        return;
    }
    // Without a lookup the line is checked as written, and the empty callbacks drop the results:
    // only the reports matter.
    scanTextLine(
        text, nullptr, &diagnostics, [](std::string_view, bool) {},
        [&diagnostics](std::string_view, std::string_view attributes, bool) {
            walkAttributes(attributes, &diagnostics, [](std::string_view, std::string_view) {});
        });
}

} // namespace kagparse

// --- public tokenisers ------------------------------------------------------

std::string readToken(std::string_view text)
{
    return std::string(kagparse::cutItem(kagparse::tokenAt(text), kMaxKagItem, nullptr));
}

std::string readTextRun(std::string_view text)
{
    const std::size_t end = std::min(text.find('['), text.size());
    return std::string(kagparse::cutItem(text.substr(0, end), kMaxKagItem, nullptr));
}

KAGAttributeMap parseTagAttributes(std::string_view text)
{
    KAGAttributeMap attributes;
    kagparse::walkAttributes(text, nullptr, [&attributes](std::string_view key, std::string_view value) {
        // try_emplace leaves a key that is already present alone, so a=1 a=2 keeps 1.
        attributes.try_emplace(std::string(key), value);
    });
    return attributes;
}

namespace {

// Unread text stops play mode 2 when the user asked for that.
void leaveAutoModeAtUnreadText()
{
    const gamedata::cmn::GameDataRoot* root = gamedata::cmn::GameDataRoot::instance();
    if (root == nullptr || !root->config.autotextskip) {
        return;
    }
    const std::shared_ptr<KagScenario> running = Kag::runningScenario();
    // Without a running scenario there is no read mark to ask for, so the line counts as unread
    // and the mode ends.
    if (running != nullptr && root->system.isRead(running->ksname(), running->page(), running->pageLine())) {
        return;
    }
    if (frame::story::StoryPlayController* controller = frame::story::StoryPlayController::instance()) {
        controller->setAutoMode(false);
    }
}

// Runs are looked up in the running scenario's script text (slot 1).
bool findScriptTextRow(std::string_view run, std::string& text)
{
    gamedata::ResidentEpk* resident = gamedata::ResidentEpk::instance();
    if (resident == nullptr) {
        return false;
    }
    const gamedata::ResidentEpk::ScriptTextRow row = resident->packs().scenarioText1.findByLabel(run);
    if (!row) {
        return false;
    }
    const char* rowText = row->text();
    // A row with null text still counts as found, so its label is replaced by an empty run rather
    // than shown.
    text.assign(rowText != nullptr ? rowText : "");
    return true;
}

} // namespace

void KagScenario::parseTextLine(std::string_view text, const TextCallback& onText, const TagCallback& onTag)
{
    leaveAutoModeAtUnreadText();
    const kagparse::ScriptTextLookup lookup = findScriptTextRow;
    // One string serves all runs, so the reference given to onText holds its text only until the
    // next run; a callback that needs it longer must copy it.
    std::string run;
    kagparse::scanTextLine(
        text, &lookup, nullptr,
        [&](std::string_view textRun, bool isHead) {
            if (onText) {
                run.assign(textRun);
                onText(run, isHead);
            }
        },
        [&](std::string_view name, std::string_view attributeText, bool isHead) {
            if (!onTag) {
                return;
            }
            KAGAttributeMap attributes = parseTagAttributes(attributeText);
            // The flag is the parser's own: a written "ishead" is replaced.
            attributes["ishead"] = isHead ? "1" : "0";
            onTag(std::string(name), attributes);
        });
}

} // namespace mirel::app::krkrz
