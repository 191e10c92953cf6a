// The peers (the desktop debug tool, HTTP servers) compare these texts byte
// for byte, so each is pinned here against its literal, length included.
#include "dravel/fw/util/Vocabulary.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

using namespace dravel::fw::vocabulary;

// One check: the constant under test beside the literal it must equal.
struct Expected {
    std::string_view actual;
    std::string_view text;
};

void expectTexts(const std::vector<Expected>& table)
{
    for (const auto& [actual, text] : table) {
        // Comparing lengths separately makes a stray invisible character, such as a trailing NUL,
        // show up as a number where the printed texts would look alike.
        EXPECT_EQ(actual.size(), text.size()) << text;
        EXPECT_EQ(actual, text);
    }
}

// Pairs are formed by position, so the order of the array is pinned along with the spelling of its
// texts.
template <std::size_t N>
std::vector<Expected> zip(const std::array<std::string_view, N>& actual, std::vector<std::string_view> texts)
{
    // A fatal assertion cannot be used in a function that returns a value. The check only records
    // the mismatch, and the loop below therefore stops at the shorter of the two lists.
    EXPECT_EQ(N, texts.size());
    std::vector<Expected> table;
    for (std::size_t i = 0; i < N && i < texts.size(); ++i) table.push_back({actual[i], texts[i]});
    return table;
}

TEST(Vocabulary, DebugBridgeTexts)
{
    expectTexts(zip(debugbridge::kRequests, {"STDREQ_Connect", "STDREQ_SendCfg", "STDREQ_GetCfg", "STDREQ_DelCfg",
                                             "STDREQ_Reboot", "STDREQ_Shutdown"}));
    // Letter case counts: the last name is lowercase while the others are uppercase.
    expectTexts(zip(debugbridge::kKeyNames, {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
                                             "PAGE_UP", "PAGE_DOWN", "shift"}));
    expectTexts(zip(debugbridge::kGuiInspection, {"tvnguiGetInfo", "tvnguiShowHide", "tvnguiShowHideD",
                                                  "tvnguiViewWire", "tvnguiGetErrTxt", "tvnguiViewErrTxt"}));
    expectTexts(zip(debugbridge::kCommands, {"STDCMD_GetCfg", "STDCMD_GetGList", "STDCMD_GetETList"}));
    // Single constants are paired by hand. The field separator is one tab character.
    expectTexts({
        {debugbridge::kChangeTimeScale, "CHGDBG_TScale"},
        {debugbridge::kNextPartOfLongMessage, "{{request to send next part of long-message}}"},
        {debugbridge::kFieldSeparator, "\x09"},
        {debugbridge::kReplyOk, "ok"},
        {debugbridge::kReplyNg, "ng"},
        {debugbridge::kReplyAlready, "already"},
    });
}

TEST(Vocabulary, HttpTexts)
{
    expectTexts(zip(http::kMediaTypes,
                    {"application/octet-stream", "text/plain; charset=UTF-8", "application/x-www-form-urlencoded",
                     "application/json; charset=UTF-8", "application/zip", "application/gz",
                     "application/vnd.tolvan.zip", "application/vnd.tolvan.gz", "application/vnd.tolvan.enc"}));
    // A trailing blank would be hard to spot in the table above, so it gets a check of its own
    // that names the offending type.
    for (std::string_view type : http::kMediaTypes) {
        EXPECT_NE(type.back(), ' ') << type;
    }
    // The JSON text must equal the fourth entry of the media type table, since both are pinned to
    // the same literal.
    expectTexts({
        {http::kJson, "application/json; charset=UTF-8"},
        {http::kSecureScheme, "https:"},
        {http::kBase64Encoding, "base64"},
        {http::kDefaultTransportText, "dravel"},
    });
}

TEST(Vocabulary, PauseSwitchKeys)
{
    // Here the literals are key names, so renaming the C++ constant is harmless but changing its
    // text is not.
    expectTexts({
        {kEnableTouchEventInPause, "enable_touch_event_in_pause"},
        {kEnableMouseEventInPause, "enable_mouse_event_in_pause"},
        {kEnableKeyEventInPause, "enable_key_event_in_pause"},
    });
}

} // namespace
