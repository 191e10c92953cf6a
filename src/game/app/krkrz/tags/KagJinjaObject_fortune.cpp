// The fortune draw's reckoning: the lottery over the slip table, the fortune
// word of the slips' sum, the money a great blessing or curse moves, the
// result script by time of day, and the slip texts written in two colours.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <utf8.h>

#include "game/app/gamedata/zym/JinjaInfo.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/base/KagRandom.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/tags/KagJinjaObject.h"
#include "game/app/krkrz/tags/PocketMoney.h"
#include "game/app/krkrz/text/KAGTextLayer.h"

namespace mirel::app::krkrz {
namespace {

using gamedata::zym::JinjaInfo;

constexpr const char* kLotteryLogSource = "KagJinjaObject_fortune";
constexpr std::int32_t kSlipCount = 3;
constexpr const char* kFallbackTimeWord = "通常";
constexpr char16_t kOpenMark = u'\u300E';
constexpr char16_t kCloseMark = u'\u300F';

// A fresh rand() / 32767, 0 to 1.
float chance()
{
    return static_cast<float>(KagRandom::next() / 32767.0);
}

// The whole part of n x r, the last entry when r is 1.
std::size_t pickIndex(std::size_t count)
{
    // With five entries a chance of 0.5 gives index 2, while a chance of 1 gives 5 and is brought
    // back to 4. `count` must not be 0, because count - 1 would wrap round; both callers rule out
    // empty lists first.
    const auto index = static_cast<std::size_t>(static_cast<float>(count) * chance());
    return index < count ? index : count - 1;
}

// `low` and `high` are in hundreds of the money unit, and `sign` says whether the amount is added
// or taken. `word` has to equal the joined text of getFortuneWord exactly.
struct MoneyOutcome {
    const char* word;
    const char* label;
    const char* fallback;
    std::int32_t low;
    std::int32_t high;
    std::int32_t sign;
};

constexpr std::array<MoneyOutcome, 2> kMoneyOutcomes = {{
    {"大吉", "jj_pup_001", "<price>円を手に入れた！", 10, 100, 1},
    {"大凶", "jj_pup_002", "<price>円を失った……", 3, 30, -1},
}};

// The colour goes into the layout before the text is appended, so that it is in place for this
// run. Without a text layer the colour is skipped, but the text is still handed on.
void appendRun(const KagExecContext* context, const std::u16string& run, std::uint32_t colour)
{
    if (const std::shared_ptr<KAGTextLayer> layer = Kag::textLayer()) {
        layer->layout().colour = colour;
    }
    std::string bytes;
    utf8::utf16to8(run.begin(), run.end(), std::back_inserter(bytes));
    Kag::appendText(bytes, context);
}

} // namespace

// Sums 3 to 5 join to 大凶 and 13 to 15 to 大吉, the two words kMoneyOutcomes looks for. Changing a
// row here therefore also changes which draws move money. A sum outside 0 to 15 gives an empty
// list.
std::vector<std::string> fortuneCharsOf(std::int32_t sum)
{
    static const std::array<std::vector<std::string>, 16> kRows = {{
        {""},
        {""},
        {""},
        {"大", "凶"},
        {"大", "凶"},
        {"大", "凶"},
        {"凶"},
        {"末", "吉"},
        {"末", "吉"},
        {"吉"},
        {"吉"},
        {"小", "吉"},
        {"中", "吉"},
        {"大", "吉"},
        {"大", "吉"},
        {"大", "吉"},
    }};
    if (sum < 0 || sum >= static_cast<std::int32_t>(kRows.size())) {
        return {};
    }
    return kRows[static_cast<std::size_t>(sum)];
}

// The marks themselves are not written: a『b』c gives a in `outside`, b in `inside` and c in
// `outside` again. Working on UTF-16 units lets each mark be compared as a single unit. Marks do
// not nest, as the first closing mark goes back to `outside`.
void appendMarkedText(const KagExecContext* context, const std::string& text, std::uint32_t outside,
                      std::uint32_t inside)
{
    const std::u16string units = text::TextLayerBase::decodeUtf8(text);
    std::uint32_t colour = outside;
    std::u16string run;
    for (const char16_t unit : units) {
        if (unit == kOpenMark) {
            if (!run.empty()) {
                appendRun(context, run, colour);
            }
            run.clear();
            colour = inside;
        } else if (unit == kCloseMark) {
            // The run before the closing mark goes out even when empty.
            appendRun(context, run, colour);
            run.clear();
            colour = outside;
        } else {
            run += unit;
        }
    }
    // Text after the last mark goes out here. If a mark was left open, that is in the `inside`
    // colour.
    if (!run.empty()) {
        appendRun(context, run, colour);
    }
}

std::vector<std::string> KagJinjaObject::pickSlipTexts()
{
    // G counts all groups, whatever their keys. A table keyed 1, 2 and 3 has G = 3, but only 1 and
    // 2 lie within 0 to 2, so `reachable` is 2 and the draw is refused.
    const auto groups = static_cast<std::int32_t>(slipTable_.size());
    // The draw takes keys 0 to G - 1 only; with fewer than three of them in
    // the table it would draw for ever.
    std::int32_t reachable = 0;
    for (std::int32_t key = 0; key < groups; ++key) {
        const auto found = slipTable_.find(std::to_string(key));
        reachable += found != slipTable_.end() && !found->second.empty() ? 1 : 0;
    }
    if (reachable < kSlipCount) {
        kagLogV(400, kLotteryLogSource, __LINE__, "the slip table has %d groups keyed 0 to G - 1; a draw needs 3",
                reachable);
        return {};
    }
    // Three slip texts followed by their sum as a decimal string; a refused draw returns an empty
    // vector instead, so callers must check the size.
    std::vector<std::string> result(kSlipCount + 1);
    std::set<std::string> used;
    std::int32_t sum = 0;
    for (std::int32_t slip = 0; slip < kSlipCount; ++slip) {
        std::string key;
        // Draws again on a used, absent or empty group, so the three slips come from three
        // different groups. A chance of exactly 1 gives key G, which is also drawn again if the
        // table has no such key.
        do {
            key = std::to_string(static_cast<std::int32_t>(static_cast<float>(groups) * chance()));
        } while (used.count(key) != 0 || slipTable_.find(key) == slipTable_.end() || slipTable_.at(key).empty());
        used.insert(key);
        const std::vector<FortuneSlip>& entries = slipTable_.at(key);
        const FortuneSlip& entry = entries[pickIndex(entries.size())];
        // A value that does not start with a number adds 0.
        sum += std::atoi(entry.value.c_str());
        // The slip's text is tried as a label first and stands for itself when no row is found.
        result[static_cast<std::size_t>(slip)] = shrineUiText(entry.text.c_str(), entry.text.c_str());
    }
    result[kSlipCount] = std::to_string(sum);
    return result;
}

std::string KagJinjaObject::getFortuneWord() const
{
    std::string word;
    for (const std::string& character : fortuneChars_) {
        word += character;
    }
    return word;
}

// Reads the word set by setDraw, so the draw has to be stored first. Any word other than the two
// in kMoneyOutcomes leaves money and digits alone.
void KagJinjaObject::settleFortuneMoney()
{
    const std::string word = getFortuneWord();
    for (const MoneyOutcome& outcome : kMoneyOutcomes) {
        if (word != outcome.word) {
            continue;
        }
        // For 大凶 a chance of 0.5 gives (13 + 3) * 100 = 1600. The multiplication by 100 comes
        // last, so amounts are whole hundreds: 300 to 3000 lost, or 1000 to 10000 won.
        const std::int32_t amount =
            (static_cast<std::int32_t>(chance() * static_cast<float>(outcome.high - outcome.low)) + outcome.low) * 100;
        JinjaInfo* info = JinjaInfo::current();
        const std::int32_t money = info != nullptr ? info->money_ : 0;
        const auto changed =
            static_cast<std::int32_t>(static_cast<float>(amount * outcome.sign) + static_cast<float>(money));
        // Money does not go below zero: 500 less 1600 settles at 0, while the message still names
        // the full 1600.
        const std::int32_t settled = changed < 0 ? 0 : changed;
        const std::string message = replacePriceTag(shrineUiText(outcome.label, outcome.fallback), amount);
        kagLogV(100, kLotteryLogSource, __LINE__, "%s", message.c_str());
        if (info != nullptr) {
            info->money_ = settled;
        }
        PocketMoney::setDigits(settled, true);
        return;
    }
}

std::string KagJinjaObject::pickResultScript(const std::string& timeOfDay, const std::string& fortuneWord)
{
    // The fallback applies only when the time of day has no entry at all. A time that exists but
    // lacks the fortune word gives an empty name.
    auto times = resultTable_.find(timeOfDay);
    if (times == resultTable_.end()) {
        times = resultTable_.find(kFallbackTimeWord);
    }
    if (times == resultTable_.end()) {
        return {};
    }
    const auto list = times->second.find(fortuneWord);
    if (list == times->second.end() || list->second.empty()) {
        return {};
    }
    const std::string& number = list->second[pickIndex(list->second.size())];
    char name[64];
    // The number is padded to three digits, so "7" gives おみくじ運勢007.ks.
    std::snprintf(name, sizeof(name), "おみくじ運勢%03d.ks", std::atoi(number.c_str()));
    return name;
}

void KagJinjaObject::setDraw(std::vector<std::string> slipTexts, std::vector<std::string> fortuneChars)
{
    slipTexts_ = std::move(slipTexts);
    fortuneChars_ = std::move(fortuneChars);
}

// Each slot is emptied after its layer is removed, so a second call finds nothing left to remove.
// The drawn texts and characters are kept.
void KagJinjaObject::releaseFortune()
{
    for (std::shared_ptr<KAGLayer>& layer : fortuneLayers_) {
        if (layer != nullptr) {
            Kag::removeLayer(layer);
            layer.reset();
        }
    }
    for (std::shared_ptr<KAGLayer>& layer : resultLayers_) {
        if (layer != nullptr) {
            Kag::removeLayer(layer);
            layer.reset();
        }
    }
    resultImageName_.clear();
}

} // namespace mirel::app::krkrz
