// The user settings: defaults from the UICONST rows and their fallbacks, the
// JSON section's forms and type rules, the enumeration checks with their
// warnings, the engine language and the ducking mode handed to the sound
// manager.
#include <gtest/gtest.h>

#include <jansson.h>

#include <cmath>
#include <filesystem>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "CapturingSink.h"
#include "InstalledUiconst.h"
#include "ScopedLanguage.h"
#include "TempDir.h"
#include "TestRootFrame.h"
#include "dravel/fw/util/Language.h"
#include "game/app/gamedata/GameDataJson.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/gamedata/cmn/GameDataConfig.h"
#include "purchase/LanguageCode.h"

namespace game_data_config_test {

using mirel::app::gamedata::ResidentEpk;
using mirel::app::gamedata::cmn::GameDataConfig;

// One of the sealed UICONST folders ("rows" or "no_rows") as the resident
// table for one test.
class InstalledUiconst : public dravel::test::InstalledUiconst {
public:
    explicit InstalledUiconst(const std::string& folder)
        : dravel::test::InstalledUiconst(std::string(DRAVEL_UICONST_SETTINGS_DIR) + "/" + folder)
    {
    }
};

// Stands in for the media library's sound manager and keeps every call.
class RecordingSoundManager : public mirel::app::gamedata::cmn::VoiceDuckingTarget {
public:
    // The defaulted comparison lets whole call lists be compared, including their length and
    // order. The rate is compared exactly, so expected values must be written as float literals.
    struct Call {
        bool on;
        float rate;
        bool operator==(const Call&) const = default;
    };

    void setVoiceAutoDuckingMode(bool on, float rate) override { calls.push_back({on, rate}); }

    std::vector<Call> calls;
};

// A fresh settings record with its defaults and the recorder attached.
struct RecordedConfig {
    // The recorder is attached before the defaults are set, so a call made by setDefaults would be
    // recorded too. Tests that expect an empty call list rely on this order.
    RecordedConfig()
    {
        config.setDuckingTarget(&sound);
        config.setDefaults();
    }

    // Declared before config, which is given its address, so the recorder outlives the settings
    // that call it.
    RecordingSoundManager sound;
    GameDataConfig config;
};

// Counts the captured warnings that come from GameDataConfig.cpp and carry the given message. The
// prefix must stand at the very start of the line, and the message must directly follow a closing
// bracket, so text in front of the message prevents a match, while text after it does not.
int countLines(const dravel::test::CapturingSink& sink, const std::string& message)
{
    int count = 0;
    for (const std::string& text : sink.texts()) {
        // The line number is this unit's own; the rest is fixed.
        const bool match =
            text.rfind("[zym][warn][GameDataConfig.cpp:", 0) == 0 && text.find("]" + message) != std::string::npos;
        count += match ? 1 : 0;
    }
    return count;
}

// The table is loaded here but has no rows, so each value that setDefaults looks up ends in its
// built-in fallback. The engine language is fixed at 0 because the language default is taken from
// the engine and not from the table.
TEST(UserSettings, FallbacksWithoutRows)
{
    InstalledUiconst uiconst("no_rows");
    ASSERT_EQ(uiconst.loadResult(), ResidentEpk::kLoaded);
    dravel::test::ScopedLanguage language(0);
    RecordedConfig fresh;
    const GameDataConfig& c = fresh.config;

    EXPECT_EQ(c.textfont, 7);
    EXPECT_EQ(c.voiceonoff, -1);
    EXPECT_EQ(c.textbg, 0);
    EXPECT_EQ(c.basetext, 1);
    EXPECT_EQ(c.basesound, 1);
    EXPECT_FALSE(c.basetextcustom);
    EXPECT_FALSE(c.basesoundcustom);
    EXPECT_EQ(c.mastervolume, 1.0f);
    for (const float value :
         {c.bgmvolume, c.voicevolume, c.sevolume, c.systemvolume, c.fontspeed, c.alreadyfontspeed, c.fontread,
          c.autofontspeed, c.autopagespeed, c.customfontspeed, c.customalreadyfontspeed, c.customautofontspeed,
          c.customautopagespeed, c.custombgmvolume, c.customvoicevolume, c.customsevolume}) {
        EXPECT_EQ(value, 0.5f);
    }
    for (const float volume : c.charavoicelist) {
        EXPECT_EQ(volume, 0.5f);
    }
    // 12 is bits 2 and 3. Bit 0, the ducking switch, is clear, so ducking starts off.
    EXPECT_EQ(c.soundflag, 12);
    EXPECT_EQ(c.textbgalpha, 0.65f);
    EXPECT_TRUE(c.autotextskip && c.alreadyskip && c.texteffect && c.alreadytexteffect);
    EXPECT_FALSE(c.ignorelineconfig || c.alreadyignorelineconfig);
    EXPECT_EQ(c.gamepad, 0);
    EXPECT_EQ(c.language, 0);
    EXPECT_EQ(c.screen, 0);
    EXPECT_EQ(c.resolution, 2);
    EXPECT_TRUE(fresh.sound.calls.empty()) << "the defaults apply nothing to the sound";

    // The written forms: 64-bit -1, the single-precision 0.65 widened, and
    // every one of the 37 keys.
    std::string text;
    c.saveJson(text);
    EXPECT_NE(text.find("\"voiceonoff\": -1"), std::string::npos) << text;
    EXPECT_NE(text.find("\"textbgalpha\": 0.64999997615814209"), std::string::npos) << text;
    const auto root = mirel::app::gamedata::parseJsonObject(text);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(json_object_size(root.get()), 37u);
    // The voice list is written at its full length of 28, whether or not an entry differs from its
    // default.
    EXPECT_EQ(json_array_size(json_object_get(root.get(), "charavoicelist")), 28u);
    EXPECT_TRUE(json_is_real(json_object_get(root.get(), "mastervolume")));
    EXPECT_TRUE(json_is_true(json_object_get(root.get(), "autotextskip")));
}

// Rows override the fallbacks one by one, and settings without a row keep theirs. In voiceonoff
// each character owns the bit of its own number: starting from -1, the rows with 0 clear bits 5,
// 12 and 27, which leaves -134221857. A row holding 1 leaves its bit set.
TEST(UserSettings, DefaultsFromRows)
{
    InstalledUiconst uiconst("rows");
    ASSERT_EQ(uiconst.loadResult(), ResidentEpk::kLoaded);
    dravel::test::ScopedLanguage language(0);
    RecordedConfig fresh;
    const GameDataConfig& c = fresh.config;

    EXPECT_EQ(c.textfont, 6) << "the text-colour row turns bit 0 off";
    // Characters 5, 12 and 27 are muted by rows with 0; character 3's row
    // holds 1. The labels end in the plain number.
    EXPECT_EQ(c.voiceonoff, ~((std::int64_t{1} << 5) | (std::int64_t{1} << 12) | (std::int64_t{1} << 27)));
    // The list is indexed by character number: 12 has a volume row, while 11 has none and stays at
    // the fallback.
    EXPECT_EQ(c.charavoicelist[12], 0.25f);
    EXPECT_EQ(c.charavoicelist[11], 0.5f);
    EXPECT_EQ(c.charavoicelist[0], 0.5f) << "entry 0 keeps its construction value";
    // Compared with the fallback 12, bit 0 is now set and bit 3 cleared, which gives 5. Bit 2
    // stays as it was.
    EXPECT_EQ(c.soundflag, 1 | 4) << "ducking on, auto-voice wait off";
    EXPECT_EQ(c.textbgalpha, 0.8f);
    EXPECT_EQ(c.basetext, 3);
    EXPECT_EQ(c.basesound, 1);
    EXPECT_EQ(c.mastervolume, 0.9f);
    EXPECT_EQ(c.bgmvolume, 0.75f);
    EXPECT_EQ(c.custombgmvolume, 0.75f);
    EXPECT_FALSE(c.autotextskip);
    EXPECT_TRUE(c.ignorelineconfig) << "any value but 0 switches a default-off row on";
    EXPECT_FALSE(c.alreadyignorelineconfig);
}

// setDefaults maps the engine languages 0, 1 and 9 to the settings values 0, 1 and 2. An engine
// language without a counterpart, such as 2 or 11, gives setting 0, and the engine itself is moved
// to 0 as well, so that the two agree afterwards.
TEST(UserSettings, LanguageFromTheEngine)
{
    struct Case {
        std::int32_t engine;
        std::int32_t language;
        std::int32_t engineAfter;
    };
    const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {9, 2, 9}, {2, 0, 0}, {11, 0, 0}};
    for (const Case& entry : cases) {
        // Created inside the loop so that each case starts from its own engine language and not
        // from what the previous setDefaults left behind.
        dravel::test::ScopedLanguage language(entry.engine);
        GameDataConfig config;
        config.setDefaults();
        EXPECT_EQ(config.language, entry.language) << "engine " << entry.engine;
        EXPECT_EQ(dravel::fw::getLanguage(), entry.engineAfter) << "engine " << entry.engine;
    }
}

// The round trip is checked mainly by saving the loaded settings again and comparing the two
// texts, which covers each key that is written. The few direct member checks catch a value that
// would be damaged the same way in both texts.
TEST(UserSettings, SaveThenLoadGivesBackEveryMember)
{
    dravel::test::ScopedLanguage language(1);
    RecordedConfig written;
    GameDataConfig& w = written.config;
    // Every member away from its default, with values a float cannot round
    // through a shorter decimal.
    w.textfont = std::int64_t{1} << 40 | 5;
    // Uses bits above the 32nd, as textfont does with 2^40 + 5, so a reader or writer that
    // narrowed these masks to 32 bits would be noticed.
    w.voiceonoff = 0x7edcba9876543210;
    w.textbg = -3;
    w.basetext = 3;
    w.basesound = 2;
    w.basetextcustom = w.basesoundcustom = true;
    // All within the settings' ranges (0 to 1 fits every one).
    float next = 0.1f;
    for (float* value : {&w.mastervolume, &w.bgmvolume, &w.voicevolume, &w.sevolume, &w.systemvolume, &w.fontspeed,
                         &w.alreadyfontspeed, &w.fontread, &w.autofontspeed, &w.autopagespeed, &w.textbgalpha,
                         &w.customfontspeed, &w.customalreadyfontspeed, &w.customautofontspeed, &w.customautopagespeed,
                         &w.custombgmvolume, &w.customvoicevolume, &w.customsevolume}) {
        *value = next;
        // Produces a different, full-precision value for each member. The product is wrapped below
        // 1 and then moved up by one float step: 0.1 becomes about 0.137, then about 0.188. Values
        // must stay within 0 to 1, because loading clamps them and the texts would no longer
        // match.
        next = std::nextafter(std::fmod(next * 1.37f, 1.0f), 2.0f);
    }
    for (float& volume : w.charavoicelist) {
        volume = next;
        // Shrinks by 9 percent and one float step each time, so the 28 volumes differ from one
        // another and stay inside the range.
        next = std::nextafter(next * 0.91f, 0.0f);
    }
    // High bits show that the whole integer is kept. Bit 0 is set, so loading this value must also
    // turn ducking on, which is the single call expected at the end.
    w.soundflag = 0x70000003;
    w.autotextskip = w.alreadyskip = w.texteffect = w.alreadytexteffect = false;
    w.ignorelineconfig = w.alreadyignorelineconfig = true;
    w.gamepad = 1;
    w.language = 1;
    w.screen = 1;
    // The highest resolution that loading accepts. A larger one would be replaced by 2 and break
    // the round trip.
    w.resolution = 5;
    std::string text;
    w.saveJson(text);

    // Moves the engine away from 1 before the second record takes its defaults. Otherwise the
    // final check for 1 would hold even if loading never touched the engine.
    dravel::test::ScopedLanguage otherLanguage(0);
    RecordedConfig read;
    read.config.loadJson(text);
    std::string again;
    read.config.saveJson(again);
    EXPECT_EQ(again, text);
    EXPECT_EQ(read.config.charavoicelist[0], w.charavoicelist[0]);
    EXPECT_EQ(read.config.textfont, w.textfont);
    EXPECT_EQ(dravel::fw::getLanguage(), 1) << "a loaded language switches the engine";
    // The ducking rate is not part of the saved settings. Without a resident table it falls back
    // to 0.7.
    EXPECT_EQ(read.sound.calls, (std::vector<RecordingSoundManager::Call>{{true, 0.7f}}));
}

// A present key of the wrong type reads as 0 or false instead of keeping its default. Floats
// accept only JSON reals, so the integer 1 gives a master volume of 0.0 while 1.0 gives 1.0. The
// voice list differs: a value that is not an array leaves the list alone. Text that fails to
// parse, or whose root is not an object, changes no setting.
TEST(UserSettings, LoadReadsEachTypeStrictly)
{
    dravel::test::ScopedLanguage language(0);
    struct Case {
        const char* json;
        // A plain function pointer is enough because the lambdas below capture nothing.
        bool (*holds)(const GameDataConfig&);
    };
    // Wide integers are cut to their low 32 bits for textbg: 4294967299 is 2^32 + 3 and gives 3.
    // textfont is a 64-bit member and keeps 1099511627781 whole.
    const Case cases[] = {
        {R"({"mastervolume": 1})", [](const GameDataConfig& c) { return c.mastervolume == 0.0f; }},
        {R"({"mastervolume": 1.0})", [](const GameDataConfig& c) { return c.mastervolume == 1.0f; }},
        {R"({"voiceonoff": "all"})", [](const GameDataConfig& c) { return c.voiceonoff == 0; }},
        {R"({"textfont": 1099511627781})", [](const GameDataConfig& c) { return c.textfont == 1099511627781; }},
        // int32 members without a range keep the low 32 bits.
        {R"({"textbg": 4294967299})", [](const GameDataConfig& c) { return c.textbg == 3; }},
        {R"({"autotextskip": 1})", [](const GameDataConfig& c) { return !c.autotextskip; }},
        {R"({"ignorelineconfig": true})", [](const GameDataConfig& c) { return c.ignorelineconfig; }},
        {R"({"charavoicelist": [0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25]})",
         [](const GameDataConfig& c) { return c.charavoicelist[9] == 0.25f && c.charavoicelist[10] == 0.5f; }},
        {R"({"charavoicelist": [0.25, "x", 1]})",
         [](const GameDataConfig& c) {
             // Inside the array the strict rule applies to each element: the string and the
             // integer 1 both become 0.0. Entries beyond the end of a short array are not touched,
             // so entry 3 stays at 0.5.
             return c.charavoicelist[0] == 0.25f && c.charavoicelist[1] == 0.0f && c.charavoicelist[2] == 0.0f &&
                    c.charavoicelist[3] == 0.5f;
         }},
        {R"({"charavoicelist": {"0": 0.25}})", [](const GameDataConfig& c) { return c.charavoicelist[0] == 0.5f; }},
        {R"([1, 2])", [](const GameDataConfig& c) { return c.mastervolume == 1.0f && c.textfont == 7; }},
        {R"({"mastervolume": 0.25)", [](const GameDataConfig& c) { return c.mastervolume == 1.0f; }},
        // An integer beyond 64 bits: the text does not parse at all.
        {R"({"basetext": 2, "textbg": 99999999999999999999})", [](const GameDataConfig& c) { return c.basetext == 1; }},
    };
    for (const Case& entry : cases) {
        GameDataConfig config;
        config.setDefaults();
        config.loadJson(entry.json);
        EXPECT_TRUE(entry.holds(config)) << entry.json;
    }

    // Elements past the 28th are never stored.
    std::string longList = R"({"charavoicelist": [)";
    // Writes 0.10, 0.11 and so on up to 0.49, forty elements for 28 places. Entry 27 must then
    // hold 0.37, and the last twelve elements must be dropped rather than written past the array.
    for (int i = 0; i < 40; ++i) {
        longList += (i == 0 ? "0." : ", 0.") + std::to_string(i + 10);
    }
    longList += "]}";
    GameDataConfig config;
    config.setDefaults();
    config.loadJson(longList);
    EXPECT_EQ(config.charavoicelist[27], 0.37f);
    EXPECT_EQ(config.soundflag, 12) << "the member after the list is untouched";
}

// An unknown language is stored as 0, but the engine is not switched to match it. The record
// starts with language 1, taken from the engine, so the 0 shows that the fallback is fixed and not
// the previous value.
TEST(UserSettings, LanguageThreeWarnsAndKeepsEngine)
{
    dravel::test::ScopedLanguage language(1);
    dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Warn);
    // Must exist before loadJson runs, since the warning is logged during the load. It gathers
    // lines over both loads, which is why the count is still 1 after the valid one.
    dravel::test::CapturingSink sink;
    RecordedConfig settings;

    settings.config.loadJson(R"({"language": 3})");
    EXPECT_EQ(settings.config.language, 0);
    EXPECT_EQ(dravel::fw::getLanguage(), 1);
    EXPECT_EQ(countLines(sink, "invalid savedata(language)"), 1);

    settings.config.loadJson(R"({"language": 2})");
    EXPECT_EQ(settings.config.language, 2);
    // Settings value 2 corresponds to engine language 9, the reverse of the mapping used for the
    // defaults.
    EXPECT_EQ(dravel::fw::getLanguage(), 9);
    EXPECT_EQ(countLines(sink, "invalid savedata(language)"), 1) << "a valid value does not warn";
}

// A root frame's language switch also sets the default language and the
// code the purchase library sends; both are put back.
class ScopedFrameLanguage {
public:
    ScopedFrameLanguage()
        : language_(0), defaultLanguage_(dravel::fw::getDefaultLanguage()), purchaseCode_(purchase::languageCode())
    {
    }
    // The default language and the purchase code are put back here, and language_ is destroyed
    // only after this body has run.
    ~ScopedFrameLanguage()
    {
        dravel::fw::setDefaultLanguage(defaultLanguage_);
        purchase::setLanguageCode(purchaseCode_.c_str());
    }
    // A copy would put the saved values back a second time, at the end of its own lifetime.
    ScopedFrameLanguage(const ScopedFrameLanguage&) = delete;
    ScopedFrameLanguage& operator=(const ScopedFrameLanguage&) = delete;

private:
    dravel::test::ScopedLanguage language_;
    std::int32_t defaultLanguage_;
    // An own copy of the text, so the old code is still available after the frame has set another
    // one.
    std::string purchaseCode_;
};

TEST(UserSettings, LoadedLanguageSwitchesTheRootFrame)
{
    // Declared first and therefore destroyed last, after the frame and the temporary folder are
    // gone.
    ScopedFrameLanguage language;
    dravel::test::TempDir dir;
    // The frame's .locale file, read at the end, is kept in this folder under the home directory.
    std::filesystem::create_directories(dir.file("home/data"));
    dravel::test::RootFramePtr frame = dravel::test::makeRootFrame(dir.file("exe"), dir.file("home"));
    // Only a plain pointer is registered, and frame keeps the ownership. It has to be cleared
    // again before frame is destroyed, or the global would point at a dead object.
    dravel::fw::frame::setMainFrameInstance(frame.get());
    GameDataConfig config;
    config.loadJson(R"({"language": 2})");
    dravel::fw::frame::setMainFrameInstance(nullptr);

    EXPECT_EQ(dravel::fw::getLanguage(), 9);
    // The frame keeps the choice for the next start.
    EXPECT_EQ(dir.read("home/data/.locale"), "ck");
}

// The type and width rules come first, then the range check. A string for gamepad reads as 0,
// which is a valid value, so nothing is logged. 4294967297 is cut to 1 and is valid for screen.
// Resolution accepts 5 but not 6 or -1, and falls back to 2, whereas gamepad and screen fall back
// to 0.
TEST(UserSettings, EnumerationsOutOfRangeWarnAndFallBack)
{
    dravel::test::ScopedLanguage language(0);
    dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Warn);
    struct Case {
        const char* json;
        const char* warning; // null: none
        bool (*holds)(const GameDataConfig&);
    };
    const Case cases[] = {
        {R"({"resolution": -1})", "invalid savedata(resolution)",
         [](const GameDataConfig& c) { return c.resolution == 2; }},
        {R"({"resolution": 6})", "invalid savedata(resolution)",
         [](const GameDataConfig& c) { return c.resolution == 2; }},
        {R"({"resolution": 5})", nullptr, [](const GameDataConfig& c) { return c.resolution == 5; }},
        {R"({"gamepad": 2})", "invalid savedata(gamepad)", [](const GameDataConfig& c) { return c.gamepad == 0; }},
        {R"({"gamepad": "single"})", nullptr, [](const GameDataConfig& c) { return c.gamepad == 0; }},
        {R"({"screen": 4294967297})", nullptr, [](const GameDataConfig& c) { return c.screen == 1; }},
        {R"({"screen": -2})", "invalid savedata(screen)", [](const GameDataConfig& c) { return c.screen == 0; }},
    };
    for (const Case& entry : cases) {
        // A new sink for each case keeps the counts apart. It is in place before setDefaults, so
        // the defaults must not log anything either.
        dravel::test::CapturingSink sink;
        GameDataConfig config;
        config.setDefaults();
        config.loadJson(entry.json);
        EXPECT_TRUE(entry.holds(config)) << entry.json;
        // Checks the total number of lines first, so an additional, unrelated warning fails the
        // case too.
        EXPECT_EQ(sink.texts().size(), entry.warning != nullptr ? 1u : 0u) << entry.json;
        if (entry.warning != nullptr) {
            EXPECT_EQ(countLines(sink, entry.warning), 1) << entry.json;
        }
    }
}

TEST(UserSettings, DuckingReachesTheSoundManagerEveryTime)
{
    using Call = RecordingSoundManager::Call;
    {
        // Confined to this block, so the table without rows is gone before the one with rows is
        // installed below.
        InstalledUiconst uiconst("no_rows");
        RecordedConfig settings;
        settings.config.setVoiceAutoDucking(true);
        settings.config.setVoiceAutoDucking(true);
        EXPECT_EQ(settings.config.soundflag, 13);
        settings.config.setVoiceAutoDucking(false);
        EXPECT_EQ(settings.config.soundflag, 12);
        EXPECT_EQ(settings.sound.calls, (std::vector<Call>{{true, 0.7f}, {true, 0.7f}, {false, 0.7f}}));
    }
    InstalledUiconst uiconst("rows");
    RecordedConfig settings;
    settings.config.loadJson(R"({"textbg": 1})");
    EXPECT_TRUE(settings.sound.calls.empty()) << "no \"soundflag\", no call";
    // 257 is 256 + 1. Bit 0 turns ducking on, and the unrelated bit 8 is stored with it.
    settings.config.loadJson(R"({"soundflag": 257})");
    EXPECT_EQ(settings.config.soundflag, 257) << "stored whole";
    EXPECT_EQ(settings.sound.calls, (std::vector<Call>{{true, 0.3f}}));
}

// JSON has no form for NaN or infinity. A single setting can be left out, since a missing key
// keeps its default on loading. A list entry cannot, because the later volumes would move down to
// the wrong characters, so 0.5 is written in its place.
TEST(UserSettings, NonFiniteFloatsKeepTheirPlaces)
{
    RecordedConfig settings;
    settings.config.mastervolume = std::numeric_limits<float>::quiet_NaN();
    settings.config.charavoicelist[3] = std::numeric_limits<float>::infinity();
    settings.config.charavoicelist[4] = 0.25f;
    std::string text;
    settings.config.saveJson(text);

    const auto root = mirel::app::gamedata::parseJsonObject(text);
    ASSERT_NE(root, nullptr) << text;
    EXPECT_EQ(json_object_get(root.get(), "mastervolume"), nullptr) << "left out, so the default returns";
    const json_t* list = json_object_get(root.get(), "charavoicelist");
    ASSERT_EQ(json_array_size(list), 28u);
    EXPECT_EQ(json_real_value(json_array_get(list, 3)), 0.5);
    EXPECT_EQ(json_real_value(json_array_get(list, 4)), 0.25);
}

// Every number of the settings text is held to its setting's range as it is
// read: beyond either limit it reads as that limit, the limits themselves
// stay, and NaN (which no JSON text holds) is the lower limit.
TEST(SettingsReader, OutOfRangeNumbersClamped)
{
    dravel::test::ScopedLanguage language(0);
    struct Range {
        const char* key;
        // A pointer to member lets one loop check all the float settings against their own limits.
        float GameDataConfig::*member;
        float min;
        float max;
    };
    const Range ranges[] = {
        {"mastervolume", &GameDataConfig::mastervolume, 0.0f, 1.0f},
        {"bgmvolume", &GameDataConfig::bgmvolume, 0.0f, 1.0f},
        {"voicevolume", &GameDataConfig::voicevolume, 0.0f, 1.0f},
        {"sevolume", &GameDataConfig::sevolume, 0.0f, 1.0f},
        {"systemvolume", &GameDataConfig::systemvolume, 0.0f, 1.0f},
        {"fontspeed", &GameDataConfig::fontspeed, 0.0f, 2.5f},
        {"alreadyfontspeed", &GameDataConfig::alreadyfontspeed, 0.0f, 2.5f},
        {"fontread", &GameDataConfig::fontread, 0.0f, 1.0f},
        {"autofontspeed", &GameDataConfig::autofontspeed, 0.0f, 10.0f},
        {"autopagespeed", &GameDataConfig::autopagespeed, 0.0f, 10.0f},
        {"textbgalpha", &GameDataConfig::textbgalpha, 0.0f, 1.0f},
        {"customfontspeed", &GameDataConfig::customfontspeed, 0.0f, 2.5f},
        {"customalreadyfontspeed", &GameDataConfig::customalreadyfontspeed, 0.0f, 2.5f},
        {"customautofontspeed", &GameDataConfig::customautofontspeed, 0.0f, 10.0f},
        {"customautopagespeed", &GameDataConfig::customautopagespeed, 0.0f, 10.0f},
        {"custombgmvolume", &GameDataConfig::custombgmvolume, 0.0f, 1.0f},
        {"customvoicevolume", &GameDataConfig::customvoicevolume, 0.0f, 1.0f},
        {"customsevolume", &GameDataConfig::customsevolume, 0.0f, 1.0f},
    };
    // std::to_string writes six decimals, for example 2.500000. The decimal point matters: a limit
    // written as the integer 1 would be read as the wrong type and give 0.0.
    const auto real = [](float value) { return std::to_string(value); };
    for (const Range& range : ranges) {
        SCOPED_TRACE(range.key);
        // 1e300 fits a double but not a float, so the limit has to be applied before the value is
        // narrowed. The limits themselves are included to show that they are accepted.
        const std::pair<std::string, float> cases[] = {
            {"1e300", range.max}, {"-1e300", range.min}, {real(range.min), range.min}, {real(range.max), range.max}};
        for (const auto& [number, expected] : cases) {
            GameDataConfig config;
            config.setDefaults();
            config.loadJson("{\"" + std::string(range.key) + "\": " + number + "}");
            EXPECT_EQ(config.*range.member, expected) << number;
        }
        EXPECT_EQ(GameDataConfig::clampSetting(range.key, std::numeric_limits<double>::quiet_NaN()), range.min);
    }

    // Each voice volume like the others.
    GameDataConfig config;
    config.setDefaults();
    config.loadJson(R"({"charavoicelist": [1e300, -1e300, 0.0, 1.0]})");
    EXPECT_EQ(config.charavoicelist[0], 1.0f);
    EXPECT_EQ(config.charavoicelist[1], 0.0f);
    EXPECT_EQ(config.charavoicelist[2], 0.0f);
    EXPECT_EQ(config.charavoicelist[3], 1.0f);
    EXPECT_EQ(GameDataConfig::clampSetting("charavoicelist", std::numeric_limits<double>::quiet_NaN()), 0.0);

    // The presets are 0 to 3, whatever the integer's size.
    config.loadJson(R"({"basetext": 9223372036854775807, "basesound": -9223372036854775808})");
    // The limit is applied to the full 64-bit number. Cut to 32 bits first, the largest integer
    // would become -1 and end up as 0 instead of 3.
    EXPECT_EQ(config.basetext, 3);
    EXPECT_EQ(config.basesound, 0);
    config.loadJson(R"({"basetext": 0, "basesound": 3})");
    EXPECT_EQ(config.basetext, 0);
    EXPECT_EQ(config.basesound, 3);
    EXPECT_EQ(GameDataConfig::clampSetting("basetext", std::numeric_limits<double>::quiet_NaN()), 0.0);

    // Bit sets and carried values have no range.
    EXPECT_EQ(GameDataConfig::clampSetting("soundflag", 1e300), 1e300);
}

} // namespace game_data_config_test
