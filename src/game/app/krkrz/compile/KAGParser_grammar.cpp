// The KAG tag language on bytes: the out-of-line parts of the scanners
// (KAGParser_local.h), the public tokenisers and message text lines.
//
// Sections: scanners | text lines | public tokenisers
#include <algorithm>

#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGParser_local.h"
#include "game/app/krkrz/base/KagStageValues.h"
#include "game/app/krkrz/base/KagHost.h"

namespace mirel::app::krkrz {
namespace kagparse {

// --- scanners ---------------------------------------------------------------

void Diagnostics::warn(const char* at, const char* message) const
{
    // `at` must point into the same line buffer as `lineStart`. The difference counts bytes, so a
    // UTF-8 character of three bytes moves the column by three.
    const long column = static_cast<long>(at - lineStart) + 1;
    kagLogV(300, __FILE__, __LINE__, "%s:%d:%ld: %s", file, line + 1, column, message);
}

// The result is a view into `item`, so it lives only as long as the caller's text. The cut counts
// bytes and can fall inside a UTF-8 character.
std::string_view cutLongItem(std::string_view item, std::size_t limit, const Diagnostics* diagnostics)
{
    if (diagnostics != nullptr) {
        // The byte counts are written out in the messages, so a change to either limit constant
        // must be repeated here.
        diagnostics->warn(item.data(), limit == kMaxKagItem ? "item cut at 1023 bytes" : "item cut at 1021 bytes");
    }
    return item.substr(0, limit);
}

void reportMalformed(const Diagnostics* diagnostics, const char* at)
{
    if (diagnostics != nullptr) {
        diagnostics->warn(at, "rest of line after a malformed attribute ignored");
    }
}

// --- text lines -------------------------------------------------------------

void checkTextLine(std::string_view text, const Diagnostics& diagnostics)
{
    // The null lookup keeps the scan on the script line itself; a replaced run would move it into
    // row text, where columns counted from `lineStart` mean nothing.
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
    // A leading blank gives an empty token: "jump storage=a" yields "jump", " jump" yields "".
    return std::string(kagparse::cutItem(kagparse::tokenAt(text), kMaxKagItem, nullptr));
}

std::string readTextRun(std::string_view text)
{
    // Without a '[' `find` returns npos, which `min` turns into the whole length; "ab[r]" gives 2,
    // a leading '[' gives 0.
    const std::size_t end = std::min(text.find('['), text.size());
    return std::string(kagparse::cutItem(text.substr(0, end), kMaxKagItem, nullptr));
}

KAGAttributeMap parseTagAttributes(std::string_view text)
{
    KAGAttributeMap attributes;
    kagparse::walkAttributes(text, nullptr, [&attributes](std::string_view key, std::string_view value) {
        // The first of two equal keys wins: "a=1 a=2" keeps "1". Pairs read before a malformed one
        // stay in the map.
        attributes.try_emplace(std::string(key), value);
    });
    return attributes;
}

namespace {

// Unread text stops fast mode when the user asked for that.
void leaveAutoModeAtUnreadText()
{
    const gamedata::cmn::GameDataRoot* root = KagHost::current().commonData();
    if (root == nullptr || !root->config.autotextskip) {
        return;
    }
    const std::shared_ptr<KagScenario> running = Kag::runningScenario();
    // With no running scenario nothing can be proved read, so control falls through and fast mode
    // stops.
    if (running != nullptr && root->system.isRead(running->ksname(), running->page(), running->pageLine())) {
        return;
    }
    KagHost::current().stopFastMode();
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
    // A row with null text still counts as found: the scan then hands out one empty run and drops
    // the rest of the line.
    text.assign(rowText != nullptr ? rowText : "");
    return true;
}

} // namespace

// Callbacks run in text order before this returns. With no label matching, "ab[r]cd" gives the
// text "ab" as head, then tag "r" and text "cd", both not head.
void KagScenario::parseTextLine(std::string_view text, const TextCallback& onText, const TagCallback& onTag)
{
    leaveAutoModeAtUnreadText();
    const kagparse::ScriptTextLookup lookup = findScriptTextRow;
    std::string run;
    kagparse::scanTextLine(
        text, &lookup, nullptr,
        [&](std::string_view textRun, bool isHead) {
            // An empty callback only skips its own pieces; the scanner still clears the head flag
            // after them.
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
            attributes["ishead"].assign(1, isHead ? '1' : '0');
            onTag(std::string(name), attributes);
        });
}

} // namespace mirel::app::krkrz
