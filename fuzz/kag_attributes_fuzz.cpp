// Feeds the input to the KAG service's attribute readers as the value of
// every attribute they read, to the stage tags' readers (flips, position
// words, magnification, decimals), to the sound file name rule and to the
// resource path check, and as a speaker name and a column text to the say
// helpers: whatever the bytes, nothing crashes or overflows, opacities stay
// within 0..255, a flip mask within 0..3, a position code is one of the six
// letters or 0, a sound name changes only into one ending ".fcd", a path is
// formed only for a name that stays below the resource root, a speaker
// picture name fits its 31 bytes without ending inside a character, and the
// em-dash segments hold no more than the text's bytes; a TV-off colour
// read from it keeps the closing kind's colour black and both kinds' alpha
// alike; a colour's hexadecimal reading is -1 unless it starts with a digit,
// else the low 32 bits of its digits;
// a free colour matrix read from it keeps the identity's alpha floats; a
// dash path read from it holds no more points than it has closed groups; a
// page label reads a page only behind "page"; the sound tags' "loop",
// "nowait" and "canskip" words hold only for the words they name, and a
// voice key is a '_'-free field of the storage; a character tint read from
// it keeps its value for "abgr" and exchanges only red and blue for "argb".
// As the smudge tags' "target" and "range" it picks a blurred range of 0
// to 2, "back" and "fore" only for those words; as "monocro" it turns the
// noise monochrome only when it reads 1; as an effect time the duration
// stays at least 1 ms.
// As the "font" colour it gives a 24-bit colour word, and as the width of
// the dash, block and "wacky" tags (the "len" attribute and the number of a
// "line%d" name) it puts nothing unless it reads above 0. As every "rep"
// list it splits into fields that give it back, the positions behind them.
// As every attribute of the story-flag tags (main and revert handlers) it
// finds a companion or weapon only by an exact list entry, opens at most the
// flowchart node its number names within 0..1023, sets weapon bits only
// below 17 and flow bits only in the low half of a word, and picks a route
// only among the three.
// As an intertitle's "route" word it picks a route only when it is one of
// the three route names; as a scenario file name it gives an exit title
// "<day>-<index>-out", and as a given title that very title on route 0.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/util/StringUtil.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/tags/KAGCharaTagRules.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGRepLists.h"
#include "game/app/krkrz/base/KAGResource.h"
#include "game/app/krkrz/tags/KAGSayHelpers.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/gamedata/GameNames.h"
#include "game/app/krkrz/transition/KAGInterludeTitle.h"
#include "game/app/krkrz/tags/KAGStoryFlagRules.h"
#include "game/app/krkrz/tags/KAGSoundTagRules.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/tags/KAGStoryEffectRules.h"
#include "game/app/krkrz/tags/KAGStoryTags.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/stage/KAGTransAnimation.h"
#include "game/app/krkrz/stage/KAGTransDash.h"
#include "game/app/krkrz/motion/MagnifyOption.h"
#include "game/app/loader/Loader.h"

namespace {

using mirel::app::krkrz::KAGAttributeMap;
using mirel::app::krkrz::KAGResource;
using mirel::app::krkrz::KAGService;

constexpr const char* kKeys[] = {"time",    "opacity", "mode",   "backlaymode", "condsync", "file",
                                 "storage", "bg",      "imcond", "fliplr",      "flipud",   "pos",
                                 "both",    "magnify", "spread", "continuous"};

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void readAttributes(const std::string& value)
{
    KAGAttributeMap attributes;
    for (const char* key : kKeys) {
        attributes.insert_or_assign(key, value);
    }
    (void)KAGService::getTimeAttribute(attributes);
    (void)KAGService::getModeAttribute(attributes);
    (void)KAGService::getBacklayModeAttribute(attributes);
    (void)KAGService::getBacklayModeString(attributes);
    (void)KAGService::getCondsyncAttribute(attributes);
    const std::int32_t opacity = KAGService::getOpacityAttribute(attributes);
    check(opacity >= 0 && opacity <= 255);
    check(KAGService::getBgAttribute(attributes) != nullptr);
    KAGAttributeMap copy;
    check(KAGService::copyImcondAttribute(attributes, copy) && KAGService::copyCondsyncAttribute(attributes, copy));
    (void)KAGService::getSoundFileAttribute(attributes);

    const std::int32_t flip = mirel::app::krkrz::getFlipAttributes(attributes);
    check(flip >= 0 && flip <= 3);
    const std::uint16_t code = mirel::app::krkrz::getPosAttribute(attributes);
    check(code == 0 || std::string_view("crRlLa").find(static_cast<char>(code)) != std::string_view::npos);
    (void)mirel::app::krkrz::getBothAttribute(attributes);
    const auto magnify = mirel::app::krkrz::MagnifyOption::parse(attributes);
    check((magnify.flags & ~0x0F) == 0);
    const std::int32_t number = mirel::app::krkrz::readDecimal(value.c_str());
    check(value.find_first_of("123456789") != std::string::npos || number == 0);
}

void makeSoundName(std::string_view name)
{
    const std::string file = KAGService::makeSoundFileName(name);
    check(file.empty() == name.empty());
    check(file == name || std::string_view(file).ends_with(".fcd"));
}

void makePath(std::string_view name)
{
    static const std::shared_ptr<mirel::app::loader::Loader> loader = [] {
        auto made = std::make_shared<mirel::app::loader::Loader>();
        mirel::app::loader::Loader::setInstance(made);
        return made;
    }();
    const std::string path = KAGResource::makePath(name);
    if (path.empty()) {
        return;
    }
    check(!name.starts_with('/') && name.find('\\') == std::string_view::npos &&
          name.find('\0') == std::string_view::npos && !dravel::fw::StringUtil::hasParentPiece(name));
    check(path == loader->getResourceRoot() + "/" + std::string(name));
}

bool isContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

void nameSpeakerPicture(std::string_view name)
{
    const std::string picture = mirel::app::krkrz::speakerWindowPictureName(name);
    check(picture.size() <= mirel::app::krkrz::kMaxSpeakerPictureName && picture.starts_with("twj_"));
    const std::string full = "twj_" + std::string(name.substr(0, name.find('\0')));
    if (name.empty() || name.front() == '\0') {
        return;
    }
    check(std::string_view(full).starts_with(picture));
    // Cut either where the name ends, before a character's first byte, or
    // back at the prefix when no character start was in reach.
    check(picture.size() == full.size() || !isContinuationByte(full[picture.size()]) || picture.size() == 4);
}

void splitColumns(std::string_view text)
{
    std::vector<mirel::app::krkrz::DashSegment> segments;
    mirel::app::krkrz::splitAtDashes(segments, text);
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        check(segments[i].dashes >= 0);
        check(i == 0 || !segments[i].text.empty());
        check(i + 1 == segments.size() || segments[i].dashes > 0);
        bytes += segments[i].text.size() + 3 * static_cast<std::size_t>(segments[i].dashes);
    }
    check(bytes <= text.size());
}

// The TV-off colour from the input as "color" (behind "0x" as well) and as
// "bgopacity": both kinds take the same alpha, and only the switch-off
// reads a colour.
void readTVOffColour(const std::string& value)
{
    for (const std::string& colour : {value, "0x" + value}) {
        const KAGAttributeMap attributes{{"color", colour}, {"bgopacity", value}};
        const std::uint32_t switchOff = mirel::app::krkrz::KAGTransTVOff::readColour(attributes, 0);
        const std::uint32_t closing = mirel::app::krkrz::KAGTransTVOff::readColour(attributes, 1);
        check((closing & 0x00FFFFFFu) == 0 && (switchOff >> 24) == (closing >> 24));
    }
}

// A colour's hexadecimal digits: -1 whenever the first byte is not one,
// else the last eight digits of the run however long it is.
void readHexNumber(std::string_view text)
{
    const std::int32_t value = mirel::app::krkrz::parseHexNumber(text);
    std::size_t run = 0;
    while (run < text.size() && std::isxdigit(static_cast<unsigned char>(text[run])) != 0) {
        ++run;
    }
    if (run == 0) {
        check(value == -1);
        return;
    }
    const std::string last(text.substr(run > 8 ? run - 8 : 0, run > 8 ? 8 : run));
    check(static_cast<std::uint32_t>(value) == static_cast<std::uint32_t>(std::strtoul(last.c_str(), nullptr, 16)));
}

// A free colour matrix: only the colour floats come from the text, so
// every group's alpha float stays the identity's, and text without a group
// leaves the identity.
void readFreeColourMatrix(std::string_view text)
{
    const std::array<float, 16> matrix = mirel::app::krkrz::parseFreeColorMatrix(text);
    check(matrix[3] == 0 && matrix[7] == 0 && matrix[11] == 0 && matrix[15] == 1);
    const std::array<float, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    check(text.find('(') != std::string_view::npos || matrix == identity);
}

// The style and glyph tags on a text layer without fonts: a glyph put
// shows only as its page text.
void runStyleAndGlyphTags(const std::string& value)
{
    using mirel::app::krkrz::KagScenario;
    using mirel::app::krkrz::ScenarioData;
    static KagScenario scenario("fuzz.ks", KagScenario::kNoStartLine, KagScenario::LoadedCallback());
    static const std::shared_ptr<mirel::app::krkrz::KAGTextLayer> layer = [] {
        auto made = std::make_shared<mirel::app::krkrz::KAGTextLayer>();
        mirel::app::krkrz::Kag::setTextLayer(made);
        return made;
    }();
    const std::string attribute = value.substr(0, value.find('\0'));

    ScenarioData font("font", KAGAttributeMap{{"color", value}, {"edge", value}});
    check((scenario.*font.handler)(nullptr, &font, 0) == 1);
    check(layer->layout().colour <= 0xFFFFFFu && layer->layout().edgeColourOn == (attribute != "false"));

    const bool wide = mirel::app::krkrz::readDecimal(attribute.c_str()) > 0;
    const ScenarioData line("line", {});
    for (ScenarioData tag :
         {ScenarioData("line", KAGAttributeMap{{"len", value}}), ScenarioData("block", KAGAttributeMap{{"len", value}}),
          ScenarioData("wacky", KAGAttributeMap{{"len", value}}),
          ScenarioData("line" + attribute, KAGAttributeMap{}, line.handler, nullptr)}) {
        layer->pageText().clear();
        check((scenario.*tag.handler)(nullptr, &tag, 0) == 1);
        check(wide || layer->pageText().empty());
    }
}

// A dash "path": every point comes from a group closed by its own ")".
void readDashPath(std::string_view text)
{
    const std::vector<mirel::app::krkrz::DashPoint> points = mirel::app::krkrz::KAGTransDash::parsePath(text);
    const auto closed = static_cast<std::size_t>(std::count(text.begin(), text.end(), ')'));
    check(points.size() <= closed);
}

// A page label: 0 unless it starts with "page"; "page" and up to nine
// digits read as those digits.
void readPageLabel(std::string_view text)
{
    check(text.starts_with("page") || mirel::app::krkrz::pageNumberOfLabel(text) == 0);
    const std::string_view digits = text.substr(0, std::min<std::size_t>(text.find_first_not_of("0123456789"), 9));
    if (!digits.empty()) {
        const std::string label = "page" + std::string(digits);
        check(mirel::app::krkrz::pageNumberOfLabel(label) == std::atoi(label.c_str() + 4));
    }
}

// The truth words as a tag sees them (up to a NUL) and the voice key.
void readSoundAttributes(const std::string& value)
{
    const std::string word = value.substr(0, value.find('\0'));
    const KAGAttributeMap attributes{{"loop", value}, {"nowait", value}, {"canskip", value}};
    check(!mirel::app::krkrz::readNowaitAttribute(attributes) || word == "true");
    check(mirel::app::krkrz::readCanskipAttribute(attributes) || word == "false" || word == "0");
    check(!mirel::app::krkrz::readLoopAttribute(attributes) || word == "true" ||
          word.find_first_of("123456789") != std::string::npos);
    const std::string key = mirel::app::krkrz::voiceKeyOf(value);
    check(key.find('_') == std::string::npos);
    const std::size_t firstBreak = value.find('_');
    check(key.empty() || (firstBreak != std::string::npos && value.find(key, firstBreak + 1) != std::string::npos));
}

// The "rep" lists from the input as every list and position attribute:
// each list's fields put back together give the input (a last ',' ends a
// field), and the five positions follow the storages' own entries in their
// fixed order with their fixed indexes.
void splitRepLists(const std::string& value)
{
    KAGAttributeMap attributes;
    for (const char* key : {"storages", "poss", "indexes", "l", "lc", "c", "rc", "r"}) {
        attributes.insert_or_assign(key, value);
    }
    const mirel::app::krkrz::RepLists lists = mirel::app::krkrz::readRepLists(attributes);
    const std::string text = value.substr(0, value.find('\0'));
    check(lists.storages.size() >= 5 && lists.poss.size() == lists.storages.size() &&
          lists.indexes.size() == lists.storages.size());
    const std::size_t own = lists.storages.size() - 5;
    std::string joined;
    for (std::size_t n = 0; n < own; ++n) {
        check(lists.storages[n] == lists.poss[n] && lists.storages[n].find(',') == std::string::npos);
        joined += (n == 0 ? "" : ",") + lists.storages[n];
    }
    check(joined == text || joined + "," == text);
    const char* words[] = {"l", "lc", "c", "rc", "r"};
    for (std::size_t place = 0; place < 5; ++place) {
        check(lists.storages[own + place] == text && lists.poss[own + place] == words[place] &&
              lists.indexes[own + place] == std::to_string((place + 1) * 1000));
    }
}

// A character tint from the text, as "color" and as "colorfmt": "abgr"
// keeps the value, "argb" exchanges red and blue and nothing else, and a
// "colorfmt" other than those two behaves as none outside the play modes.
// The tag reads "colorfmt" as a C string, so "argb" before a NUL is "argb".
void checkCharaColour(const std::string& value)
{
    using mirel::app::krkrz::readCharaColour;
    const std::uint32_t raw = mirel::app::krkrz::readColourValue(value);
    const auto abgr = readCharaColour({{"color", value}, {"colorfmt", "abgr"}}, true);
    const auto argb = readCharaColour({{"color", value}, {"colorfmt", "argb"}}, false);
    check(abgr && argb && *abgr == raw);
    check((*argb & 0xFF00FF00u) == (raw & 0xFF00FF00u) && (*argb & 0xFFu) == ((raw >> 16) & 0xFFu) &&
          ((*argb >> 16) & 0xFFu) == (raw & 0xFFu));
    const auto named = readCharaColour({{"color", "0x80FF0000"}, {"colorfmt", value}}, false);
    check(named && (*named == 0x80FF0000u) == (std::string_view(value.c_str()) != "argb"));
}

} // namespace

// The effect tags' readings.
void readEffectAttributes(const std::string& value)
{
    namespace krkrz = mirel::app::krkrz;
    for (const char* key : {"target", "range"}) {
        KAGAttributeMap attributes;
        attributes.insert_or_assign(key, value);
        const std::int32_t range = krkrz::smudgeRange(attributes);
        check(range >= 0 && range <= 2);
        // The map hands the value on as a C string: it ends at a NUL byte.
        const std::string_view word(value.c_str());
        check((range == 0) == (word == "back") && (range == 1) == (word == "fore"));
    }
    KAGAttributeMap noise;
    noise.insert_or_assign("monocro", value);
    check(krkrz::noiseMonochrome(noise) == (krkrz::readDecimal(value.c_str()) == 1));
    check(krkrz::effectDuration(krkrz::readDecimal(value.c_str())) >= 1);
}

// The story-flag tags with the input as every attribute they read.
void runStoryFlagTags(const std::string& value)
{
    namespace krkrz = mirel::app::krkrz;
    namespace zym = mirel::app::gamedata::zym;
    static krkrz::KagScenario scenario("flags.ks", krkrz::KagScenario::kNoStartLine,
                                       krkrz::KagScenario::LoadedCallback());
    static zym::GameDataRoot root;
    zym::GameDataRoot::setInstance(&root);
    // Companion "a" lists itself as its skill 32 and its special 0.
    static const std::string config = [] {
        std::string skills;
        for (int bit = 0; bit < 32; ++bit) {
            skills += "\"s" + std::to_string(bit) + "\", ";
        }
        std::string weapons;
        for (int number = 0; number < 18; ++number) {
            weapons += (number == 0 ? "\"w" : ", \"w") + std::to_string(number) + "\"";
        }
        return R"({"talveks": ["a", "b", "c"], "weapons": [)" + weapons + R"(], "talvek_skill": [{"s": [)" + skills +
               R"("a"]}], "talvek_specials": [{"s": ["a"]}]})";
    }();
    krkrz::KAGConfig::loadText(config, "KAGConfig.json");
    root.system.reset();
    root.context.reset();
    for (const char* key : {"talveks", "weapons"}) {
        const std::int32_t position = krkrz::configListPosition(key, value);
        const std::vector<std::string> names = krkrz::KAGConfig::getStringList(key);
        check(position == -1 || (position >= 0 && names.at(static_cast<std::size_t>(position)) == value));
    }
    const KAGAttributeMap attributes{
        {"name", value}, {"skill", value}, {"special", value}, {"no", value}, {"route", value}};
    for (const char* tag : {"encountTalvek", "canSeeStatusMenu", "knowPatronName", "unknownpatron", "knowHiddenName",
                            "useSkill", "useSpecial", "useWeapon", "selectroute", "openflowchart"}) {
        krkrz::ScenarioData data(tag, attributes);
        check((scenario.*data.handler)(nullptr, &data, 0) == 1);
        if (data.revertHandler != nullptr) {
            check((scenario.*data.revertHandler)(nullptr, &data, 16) == 1);
        }
    }
    check(root.system.weaponlist < (1u << 17) && root.context.weaponlist < (1u << 17));
    // Skill 32 has no mask bit.
    check(root.system.statusChara[0].useskillmask == 0 && root.context.statusChara[0].useskillmask == 0);
    // The tags read their values up to a NUL byte.
    const std::string word = value.substr(0, value.find('\0'));
    check(root.context.route == 0 || krkrz::routeOfHeroineName(word) == root.context.route);
    const std::int32_t node = krkrz::flowNodeNumber(word.c_str());
    for (std::size_t index = 0; index < root.system.flowopen.size(); ++index) {
        const bool named = node >= 0 && static_cast<std::size_t>(node) / 32 == index;
        check(root.system.flowopen[index] == (named ? std::uint64_t{1} << (node % 32) : 0));
    }
    zym::GameDataRoot::setInstance(nullptr);
    krkrz::KAGConfig::release();
}

// The intertitle tags' route word and exit title.
void buildInterludeTitles(const std::string& value)
{
    namespace krkrz = mirel::app::krkrz;
    const std::int32_t route = mirel::app::gamedata::GameNames::routeOfWord(value.c_str());
    check(route >= -1 && route <= 2);
    check(route == -1 ||
          std::string_view(
              mirel::app::gamedata::GameNames::heroineRoutes().at(static_cast<std::size_t>(route)).routeWord) ==
              value.c_str());
    const krkrz::InterludeTitle built = krkrz::interludeExitTitle("", value);
    check(std::string_view(built.text).ends_with("-out") && built.text.find('-') < built.text.size() - 4);
    const krkrz::InterludeTitle given = krkrz::interludeExitTitle(value, "ケストルルート三日目-12.ks");
    check(given.route == 0 && given.text == (value.empty() ? "3-12-out" : value));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    readAttributes(input);
    makeSoundName(input);
    makePath(input);
    nameSpeakerPicture(input);
    splitColumns(input);
    readTVOffColour(input);
    readHexNumber(input);
    readFreeColourMatrix(input);
    runStyleAndGlyphTags(input);
    readDashPath(input);
    readPageLabel(input);
    readSoundAttributes(input);
    splitRepLists(input);
    checkCharaColour(input);
    readEffectAttributes(input);
    runStoryFlagTags(input);
    buildInterludeTitles(input);
    return 0;
}
