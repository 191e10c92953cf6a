// Line filling of English message text, with and without hyphenation, over
// generated messages measured by the fixed-advance node (ASCII 10 px). The
// hyphenating filler asks TextUtil::hyphenate for each word that overflows
// its line and breaks at the last odd digit at index 2 or above whose piece
// and hyphen still fit, as the scenario text layer does; it should keep at
// least half the words per second of the plain filler. Also measured:
// TextUtil::wrapText texts per second and TextUtil::hyphenate calls per
// second.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FixedAdvanceTextNode.h"
#include "dravel/fw/util/Language.h"
#include "game/app/text/TextUtil.h"

namespace {

namespace TextUtil = mirel::app::text::TextUtil;

constexpr int kMessageCount = 64;
constexpr int kWordsPerMessage = 40;
constexpr float kLineWidth = 400.0f;
constexpr std::int32_t kEnglish = 1;

struct Message {
    std::string text; // UTF-8, words separated by blanks
    std::vector<std::u16string> words;
};

// Deterministic words from syllables: every third word has more than 8 letters.
std::vector<Message> makeMessages()
{
    static const char* const kSyllables[] = {
        "ta",   "ble", "com", "pu", "ter",   "hy", "phen", "a",   "tion", "in", "ter",  "na",    "tion", "al", "pro",
        "ject", "re",  "cog", "ni", "zance", "mo", "ment", "ous", "de",   "ci", "sion", "struc", "ture", "on", "ly"};
    constexpr std::size_t kSyllableCount = sizeof kSyllables / sizeof kSyllables[0];
    std::uint32_t state = 12345u;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    std::vector<Message> messages(kMessageCount);
    for (Message& message : messages) {
        for (int w = 0; w < kWordsPerMessage; ++w) {
            const bool longWord = w % 3 == 2;
            std::string word;
            for (std::uint32_t n = 1 + next() % 3; n > 0; --n) {
                word += kSyllables[next() % kSyllableCount];
            }
            while (longWord && word.size() <= 8) {
                word += kSyllables[next() % kSyllableCount];
            }
            if (!longWord && word.size() > 8) {
                word.resize(8);
            }
            message.text += (w == 0 ? "" : " ") + word;
            message.words.emplace_back(word.begin(), word.end());
        }
    }
    return messages;
}

const std::vector<Message>& messages()
{
    static const std::vector<Message> generated = makeMessages();
    return generated;
}

// Fills lines word by word; an overflowing word goes to the next line, or,
// with hyphenation, is split at the last allowed gap whose piece and hyphen fit.
class LineFiller {
public:
    LineFiller(tvn::gui::IGuiTextNode& node, bool hyphenate)
        : node_(node), hyphenate_(hyphenate), spaceWidth_(TextUtil::measureCharWidth(u' ', node))
    {
    }

    int fill(const std::vector<std::u16string>& words)
    {
        lines_ = 1;
        lineWidth_ = 0.0f;
        for (const std::u16string& word : words) {
            place(word);
        }
        return lines_;
    }

private:
    void place(const std::u16string& word)
    {
        const float gap = lineWidth_ > 0.0f ? spaceWidth_ : 0.0f;
        const float wordWidth = TextUtil::measureTextWidth(word, node_);
        if (lineWidth_ + gap + wordWidth <= kLineWidth) {
            lineWidth_ += gap + wordWidth;
            return;
        }
        if (hyphenate_ && placeHyphenated(word, gap)) {
            return;
        }
        ++lines_;
        lineWidth_ = wordWidth;
    }

    bool placeHyphenated(const std::u16string& word, float gap)
    {
        const std::string digits = TextUtil::hyphenate(word);
        for (std::size_t r = digits.size(); r-- > 2;) {
            if ((digits[r] - '0') % 2 == 0) {
                continue;
            }
            const float pieceWidth = TextUtil::measureTextWidth(word.substr(0, r + 1) + u'-', node_);
            if (lineWidth_ + gap + pieceWidth <= kLineWidth) {
                ++lines_;
                lineWidth_ = TextUtil::measureTextWidth(word.substr(r + 1), node_);
                return true;
            }
        }
        return false;
    }

    tvn::gui::IGuiTextNode& node_;
    const bool hyphenate_;
    const float spaceWidth_;
    int lines_ = 0;
    float lineWidth_ = 0.0f;
};

void runFiller(benchmark::State& state, bool hyphenate)
{
    dravel::test::FixedAdvanceTextNode node;
    LineFiller filler(node, hyphenate);
    std::int64_t words = 0;
    for (auto _ : state) {
        for (const Message& message : messages()) {
            benchmark::DoNotOptimize(filler.fill(message.words));
            words += static_cast<std::int64_t>(message.words.size());
        }
    }
    state.SetItemsProcessed(words);
}

void BM_WrapGreedy(benchmark::State& state)
{
    runFiller(state, false);
}
BENCHMARK(BM_WrapGreedy);

void BM_WrapHyphenate(benchmark::State& state)
{
    runFiller(state, true);
}
BENCHMARK(BM_WrapHyphenate);

void BM_WrapText(benchmark::State& state)
{
    const std::int32_t savedLanguage = dravel::fw::getLanguage();
    dravel::fw::setLanguage(kEnglish);
    dravel::test::FixedAdvanceTextNode node;
    std::int64_t texts = 0;
    for (auto _ : state) {
        for (const Message& message : messages()) {
            benchmark::DoNotOptimize(TextUtil::wrapText(message.text, &node, kLineWidth, 0.0f, 0.0f, nullptr));
            ++texts;
        }
    }
    state.SetItemsProcessed(texts);
    dravel::fw::setLanguage(savedLanguage);
}
BENCHMARK(BM_WrapText);

void BM_Hyphenate(benchmark::State& state)
{
    std::int64_t calls = 0;
    for (auto _ : state) {
        for (const Message& message : messages()) {
            for (const std::u16string& word : message.words) {
                benchmark::DoNotOptimize(TextUtil::hyphenate(word));
                ++calls;
            }
        }
    }
    state.SetItemsProcessed(calls);
}
BENCHMARK(BM_Hyphenate);

} // namespace
