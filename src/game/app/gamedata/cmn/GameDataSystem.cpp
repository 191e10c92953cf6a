// Endings, flags, read and chosen marks, open bits and voices. The JSON form
// is in GameDataSystem_json.cpp.
#include "game/app/gamedata/cmn/GameDataSystem.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "dravel/fw/db/DatabasePackBase.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/gamedata/GameNames.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::gamedata::cmn {

namespace {

// A label is the file name up to its first "."; the flag tables' labels are
// at most 63 characters long.
constexpr std::size_t kMaxSoundLabelLength = 63;

// A name without a "." is used whole, since find then gives npos and substr takes everything.
std::string soundLabel(std::string_view fileName)
{
    const std::string_view label = fileName.substr(0, fileName.find('.'));
    return std::string(label.substr(0, kMaxSoundLabelLength));
}

// A row's number is the decimal value of its id text.
template <class Row>
std::int32_t rowNumber(const Row& row)
{
    orlet::OlQID id;
    return dravel::fw::db::parseDecimal(row.id(&id)->c_str());
}

// The 32-bits-a-word layout that pictures and sound effects share.
using OpenWords = std::array<std::uint64_t, GameDataSystem::kPictureWords>;
// openWord takes pictures and sound effects through one array type, so both word counts must stay
// equal.
static_assert(GameDataSystem::kSeWords == GameDataSystem::kPictureWords);
// Ties hasOpenBit's limit to the array size: 32 words of 32 bits make 1024 numbers.
static_assert(GameDataSystem::kOpenNumberLimit == GameDataSystem::kPictureWords * GameDataSystem::kBitsPerOpenWord);

// Must hold before openWord or openMask is used, as neither checks its number. Number 1023 is the
// last with a place.
bool hasOpenBit(std::int32_t number)
{
    return number >= 0 && number < GameDataSystem::kOpenNumberLimit;
}

std::uint64_t& openWord(OpenWords& words, std::int32_t number)
{
    return words[number / GameDataSystem::kBitsPerOpenWord];
}

// Number 37, for example, is bit 5 of word 1: 37 / 32 = 1 and 37 % 32 = 5.
std::uint64_t openMask(std::int32_t number)
{
    return std::uint64_t{1} << (number % GameDataSystem::kBitsPerOpenWord);
}

// Takes a pointer to member, so one function counts the rows of whichever pack the caller names.
// Without a resident instance the count is 0.
template <class Pack>
std::size_t residentRowCount(Pack ResidentEpkPacks::*pack)
{
    const ResidentEpk* resident = ResidentEpk::instance();
    return resident != nullptr ? (resident->packs().*pack).countRows() : 0;
}

// The unsigned remainder keeps the shift below 32 for any number; -1, for instance, lands on bit
// 31.
std::uint32_t endingBit(std::int32_t ending)
{
    return std::uint32_t{1} << (static_cast<std::uint32_t>(ending) % 32);
}

// The flag belongs to the ending's route, so endings on the same route share it. A number outside
// the table gives an empty name.
std::string clearFlagName(std::int32_t ending)
{
    if (ending < 0 || ending >= GameDataSystem::kEndingCount) {
        return {};
    }
    return GameNames::heroineRoutes()[GameNames::endings()[ending].route].clearFlag;
}

} // namespace

std::string GameDataSystem::makeReadKey(const std::string& name, std::int32_t page, std::int32_t line)
{
    std::string key = name + "-page" + std::to_string(static_cast<std::uint32_t>(page));
    if (line != 0) {
        key += "-" + std::to_string(static_cast<std::uint32_t>(line));
    }
    return key;
}

// Leading dots are skipped: "..s01.ks" with choice 2 and option 1 gives "s01-2-1". These keys are
// saved as well, so their format must stay stable.
std::string GameDataSystem::makeChosenKey(const std::string& name, std::int32_t choice, std::int32_t option)
{
    std::string_view firstPiece;
    std::string_view rest = name;
    while (!rest.empty() && firstPiece.empty()) {
        const std::size_t dot = rest.find('.');
        firstPiece = rest.substr(0, dot);
        rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    }
    return std::string(firstPiece) + "-" + std::to_string(choice) + "-" + std::to_string(option);
}

// Ending 0 has no ending flag of its own; setGameFlag asks only for its clear flag.
std::string GameDataSystem::routeEndFlagName(std::int32_t ending)
{
    if (ending < 1 || ending >= kEndingCount) {
        return {};
    }
    return GameNames::endings()[ending].endFlag;
}

bool GameDataSystem::isGameClear(std::int32_t ending) const
{
    return (gameclear & endingBit(ending)) != 0;
}

// Compares only the bits of real endings, because setAllRoutesClear also sets the bits above them.
bool GameDataSystem::isAllRoutesClear() const
{
    constexpr std::uint32_t kAllEndings = (1u << kEndingCount) - 1;
    return (gameclear & kAllEndings) == kAllEndings;
}

void GameDataSystem::setGameFlag(const std::string& name, std::int32_t value)
{
    // Pelora's endings are reached without her clear flag being set on the
    // way, so either ending flag sets it first.
    const auto& endings = GameNames::endings();
    const bool peloraEnding = std::any_of(endings.begin(), endings.end(), [&](const GameNames::Ending& ending) {
        return ending.route == GameNames::kRoutePelora && name == ending.endFlag;
    });
    // Storing 0 must not raise the clear flag, or setRouteClear could not switch one of these
    // endings off. The nested call ends because the clear flag is not itself an ending flag of
    // this route; the name table has to keep it that way.
    if (value != 0 && peloraEnding) {
        setGameFlag(GameNames::heroineRoutes()[GameNames::kRoutePelora].clearFlag, 1);
    }
    kaggameflags[name] = value;

    // Looks up with find, as operator[] would add an entry for each flag tested. A missing flag or
    // a value such as 2 does not count.
    const auto isOne = [this](const std::string& flag) {
        const auto found = kaggameflags.find(flag);
        return found != kaggameflags.end() && found->second == 1;
    };
    // Every ending is checked again, whatever flag was stored, since one clear flag can complete
    // several endings and the two flags may arrive in either order.
    for (std::int32_t ending = 0; ending < kEndingCount; ++ending) {
        if (isOne(clearFlagName(ending)) && (ending == 0 || isOne(routeEndFlagName(ending)))) {
            gameclear |= endingBit(ending);
        }
    }
}

// Works through setGameFlag so that flags and bits agree. Switching an ending off also zeroes the
// clear flag its route shares, but leaves the bits of that route's other endings alone.
void GameDataSystem::setRouteClear(std::int32_t ending, bool on)
{
    const std::int32_t value = on ? 1 : 0;
    setGameFlag(clearFlagName(ending), value);
    if (ending >= 1 && ending < kEndingCount) {
        setGameFlag(routeEndFlagName(ending), value);
    }
    if (on) {
        gameclear |= endingBit(ending);
    } else {
        // setGameFlag only adds bits, so the ending's bit has to be taken away here.
        gameclear &= ~endingBit(ending);
    }
}

// Fills whole words, including bits no number uses, so readers must mask or range-check. The flags
// are set too, which keeps them in line with the bits.
void GameDataSystem::setAllRoutesClear()
{
    gameclear = ~std::uint32_t{0};
    for (std::int32_t ending = 0; ending < kEndingCount; ++ending) {
        setGameFlag(clearFlagName(ending), 1);
        if (ending >= 1) {
            setGameFlag(routeEndFlagName(ending), 1);
        }
    }
    // Bits 0 to 2, one for each opening movie.
    movieopen |= 0x7;
    charavoice = ~std::uint64_t{0};
    musicopen.fill(~std::uint64_t{0});
    seopen.fill(~std::uint64_t{0});
    picopen.fill(~std::uint64_t{0});
}

void GameDataSystem::setRead(const std::string& name, std::int32_t page, std::int32_t line)
{
    readmap.emplace(makeReadKey(name, page, line), true);
}

bool GameDataSystem::isRead(const std::string& name, std::int32_t page, std::int32_t line) const
{
    return isReadKey(makeReadKey(name, page, line));
}

// A missing key and a mark stored as false both read as unread.
bool GameDataSystem::isReadKey(const std::string& key) const
{
    return readmap.find(key).value_or(false);
}

void GameDataSystem::setChosen(const std::string& name, std::int32_t choice, std::int32_t option)
{
    chosenmap.emplace(makeChosenKey(name, choice, option), true);
}

bool GameDataSystem::getChosen(const std::string& name, std::int32_t choice, std::int32_t option) const
{
    return chosenmap.find(makeChosenKey(name, choice, option)).value_or(false);
}

// Answers from the picture's own row only; a name without a row counts as closed. The range check
// stands first in the condition because it guards the array index.
bool GameDataSystem::isPictureOpen(const char* name) const
{
    const auto row = GameDataUtil::findPictureFlagLower(name);
    if (row == nullptr) {
        return false;
    }
    const std::int32_t number = rowNumber(*row);
    return hasOpenBit(number) && (picopen[number / kBitsPerOpenWord] & openMask(number)) != 0;
}

void GameDataSystem::openPicture(const char* name)
{
    if (nopicflag) {
        return;
    }
    // Returns the row even when its number has no bit, so the partner is still opened. A negative
    // number is passed over without a log entry.
    const auto open = [this](const char* pictureName) {
        const auto row = GameDataUtil::findPictureFlagLower(pictureName);
        if (row == nullptr) {
            return row;
        }
        const std::int32_t number = rowNumber(*row);
        if (hasOpenBit(number)) {
            openWord(picopen, number) |= openMask(number);
        } else if (number >= kOpenNumberLimit) {
            MIREL_LOG_WARN("picture number out of range [%s] %d", pictureName, number);
        }
        return row;
    };
    const auto row = open(name);
    // Follows one step only: if A names B and B names C, opening A leaves C closed.
    if (row != nullptr && row->sub_open_picture()[0] != '\0') {
        open(row->sub_open_picture());
    }
}

void GameDataSystem::openBgm(const std::string& fileName)
{
    const auto row = GameDataUtil::findBgmFlag(soundLabel(fileName).c_str());
    if (row == nullptr) {
        MIREL_LOG_WARN("未登録BGM [%s]", fileName.c_str());
        return;
    }
    openBgmNumber(rowNumber(*row));
    // The partner is looked up as the table spells it, without soundLabel's cutting, and its own
    // partner is not followed.
    const std::string partner = row->sub_open_bgm();
    if (partner.empty()) {
        return;
    }
    if (const auto partnerRow = GameDataUtil::findBgmFlag(partner.c_str())) {
        openBgmNumber(rowNumber(*partnerRow));
    } else {
        MIREL_LOG_WARN("未登録BGM [%s]", partner.c_str());
    }
}

// The row count itself is still accepted: with 40 rows, number 40 passes and 41 is dropped
// silently.
void GameDataSystem::openBgmNumber(std::int32_t number)
{
    if (number < 0 || static_cast<std::size_t>(number) > residentRowCount(&ResidentEpkPacks::bgmFlag)) {
        return;
    }
    // Number 59 is bit 59 of word 0, 60 is bit 60 of word 1, and 64 is bit 0 of word 1. Any reader
    // of these bits has to use the same split.
    if (number < kMusicSwitchOver) {
        musicopen[0] |= std::uint64_t{1} << number;
    } else {
        musicopen[1] |= std::uint64_t{1} << (number % 64);
    }
}

// Unlike openBgm, this opens no partner.
void GameDataSystem::openSe(const std::string& fileName)
{
    const auto row = GameDataUtil::findSeFlag(soundLabel(fileName).c_str());
    if (row == nullptr) {
        MIREL_LOG_WARN("未登録SE [%s]", fileName.c_str());
        return;
    }
    const std::int32_t number = rowNumber(*row);
    if (number < 0 || static_cast<std::size_t>(number) > residentRowCount(&ResidentEpkPacks::seFlag)) {
        return;
    }
    // Reached only by numbers the row count allows, so it matters once the table has 1024 rows or
    // more. It keeps openWord inside the array.
    if (!hasOpenBit(number)) {
        MIREL_LOG_WARN("sound effect number out of range [%s] %d", fileName.c_str(), number);
        return;
    }
    openWord(seopen, number) |= openMask(number);
}

// Numbers outside 1 to 27 are ignored; for the others the newest file name replaces the earlier
// one.
void GameDataSystem::setCharaLatestVoice(std::int32_t character, const std::string& voiceFile)
{
    if (character >= kFirstCharacter && character <= kLastCharacter) {
        charalatestvoice[character] = voiceFile;
    }
}

bool GameDataSystem::getCharaVoiceSetting(std::int32_t character, std::string& out) const
{
    const auto found = charalatestvoice.find(character);
    if (found == charalatestvoice.end()) {
        return false;
    }
    out = found->second;
    return true;
}

// Returns every member to its initial value, so a member added to the record needs a line here
// too. Clearing nopicflag lets openPicture work again.
void GameDataSystem::reset()
{
    gameclear = 0;
    pcmode = 0;
    movieopen = 0;
    charavoice = 0;
    picopen.fill(0);
    musicopen.fill(0);
    seopen.fill(0);
    nopicflag = false;
    readmap.clear();
    chosenmap.clear();
    contextsavemap.clear();
    kaggameflags.clear();
    charalatestvoice.clear();
}

} // namespace mirel::app::gamedata::cmn
