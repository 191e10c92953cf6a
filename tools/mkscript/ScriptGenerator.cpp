/*
 * Builds a script line by line from one seeded number stream until the requested byte size is
 * reached. generateScript decides what kind of line comes next, the helpers draw its content from
 * the same Random, and Writer adds line ends and keeps the running size. Because the generator is
 * shared, the number and order of draws are part of the output: an added, removed or reordered
 * draw changes the text that follows it for a given seed. parseSize stands apart and turns a
 * command-line size into bytes.
 */
#include "ScriptGenerator.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <utility>

namespace mkscript {
namespace {

// Upper bound that parseSize accepts, 1 GB in binary units.
constexpr std::size_t kMaxSize = std::size_t{1} << 30;
// Lines between two page labels; with the closing @p it puts the labels at
// about 8 % of the lines.
constexpr int kLinesPerPage = 10;

// splitmix64: the same numbers on every platform and standard library.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    // Advances the state by a fixed step and returns a scrambled copy, so the state itself is
    // never mixed. The arithmetic relies on unsigned 64-bit wraparound.
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // A number from 0 to bound - 1. The bound must be positive, since zero would divide by zero.
    int below(int bound) { return static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }
    template <class T, std::size_t N>
    const T& pick(const std::array<T, N>& items)
    {
        return items[next() % N];
    }

private:
    std::uint64_t state_;
};

// The size must match the number of strings: with fewer, the remaining elements would be null
// pointers that pick could hand to a string append.
constexpr std::array<const char*, 48> kSyllables = {
    "あ", "い", "う", "え", "お", "か", "き", "く", "こ", "さ", "し", "す", "そ", "た", "ち", "つ",
    "て", "と", "な", "に", "の", "は", "ひ", "ま", "み", "も", "や", "よ", "ら", "り", "る", "ん",
    "私", "彼", "女", "空", "夜", "風", "声", "目", "手", "心", "言", "見", "行", "来", "今", "日"};
constexpr std::array<const char*, 4> kSentenceEnds = {"。", "……", "！", "？"};
constexpr std::array<const char*, 6> kNames = {"hestra", "tovra", "daltu", "pembry", "yunn", "sorvik"};
constexpr std::array<const char*, 5> kPositions = {"l", "r", "c", "lc", "rc"};

void appendWords(Random& random, std::string& out, int count)
{
    for (int i = 0; i < count; ++i) out += random.pick(kSyllables);
}

// Appends 6 to 19 syllables and an end mark, which falls inside the brackets when the sentence is
// quoted, as about one in three is.
void appendSentence(Random& random, std::string& out)
{
    const bool quoted = random.below(3) == 0;
    if (quoted) out += "「";
    appendWords(random, out, 6 + random.below(14));
    out += random.pick(kSentenceEnds);
    if (quoted) out += "」";
}

// A message line: sentences with inline tags, or a script-text label (a
// run that the message tables replace at play time).
std::string textLine(Random& random)
{
    std::string line;
    // About one line in ten is only a label, such as st07_0042, with no sentence around it.
    if (random.below(10) == 0) {
        char label[32];
        std::snprintf(label, sizeof label, "st%02d_%04d", random.below(40), random.below(10000));
        line = label;
        if (random.below(2) == 0) line += "[r]";
        return line;
    }
    const int sentences = 1 + random.below(3);
    for (int i = 0; i < sentences; ++i) {
        // Two of the six outcomes put a ruby or an italic run before the sentence; the other four
        // add nothing. The italic run closes itself, so the style does not leak into later lines.
        switch (random.below(6)) {
        case 0:
            line += "[ruby text=\"";
            appendWords(random, line, 2);
            line += "\"]";
            appendWords(random, line, 1);
            break;
        case 1:
            line += "[font italic=true]";
            appendWords(random, line, 3 + random.below(4));
            line += "[font italic=false]";
            break;
        default:
            break;
        }
        appendSentence(random, line);
        // A break between two sentences is drawn only when another one follows; the break at the
        // end of the line has its own draw below.
        if (i + 1 < sentences && random.below(2) == 0) line += "[r]";
    }
    if (random.below(3) == 0) line += "[r]";
    return line;
}

// A registry tag with the attribute forms the scenarios use: bare words and
// numbers, quoted values holding blanks or parentheses.
std::string tagLine(Random& random)
{
    char line[160];
    // These three are drawn for each tag, even when the chosen form does not use them. Moving them
    // into the cases would change the output for existing seeds.
    const char* name = random.pick(kNames);
    const char* pos = random.pick(kPositions);
    const int n = random.below(100);
    switch (random.below(20)) {
    case 0:
        std::snprintf(line, sizeof line, "@ld pos=%s storage=\"%s_%02d a\"", pos, name, n);
        break;
    case 1:
        std::snprintf(line, sizeof line, "@ld pos=%s storage=%s_%02d time=300", pos, name, n);
        break;
    case 2:
        std::snprintf(line, sizeof line, "@cl pos=%s", pos);
        break;
    case 3:
        std::snprintf(line, sizeof line, "@fg storage=%s_%02d pos=%s time=500", name, n, pos);
        break;
    case 4:
        std::snprintf(line, sizeof line, "@bg storage=bg%03d time=1000 method=crossfade", n);
        break;
    case 5:
        // Gives 100 to 2000 in steps of 100: n = 37 leaves 17, so the time is 1800.
        std::snprintf(line, sizeof line, "@wait time=%d", 100 * (1 + n % 20));
        break;
    case 6:
        // Draws again because n has only two digits and the voice number has four.
        std::snprintf(line, sizeof line, "@say name=%s voice=\"%s_%04d\"", name, name, random.below(10000));
        break;
    case 7:
        std::snprintf(line, sizeof line, "@se storage=se%03d", n);
        break;
    case 8:
        std::snprintf(line, sizeof line, "@play storage=bgm%02d", n % 30);
        break;
    case 9:
        std::snprintf(line, sizeof line, "@quake time=%d", n % 2 == 0 ? 0 : 500);
        break;
    case 10:
        std::snprintf(line, sizeof line, "@stopquake");
        break;
    case 11:
        std::snprintf(line, sizeof line, "@trans method=crossfade time=%d", 100 * (1 + n % 10));
        break;
    case 12:
        // The quoted path holds a blank and parentheses. For n = 99 the layer is 4 and the second
        // point starts at 396.
        std::snprintf(line, sizeof line, "@move layer=%d path=\"(0,0,255) (%d,0,255)\" time=500", n % 5, n * 4);
        break;
    case 13:
        std::snprintf(line, sizeof line, "@font size=%d", 20 + n % 12);
        break;
    case 14:
        std::snprintf(line, sizeof line, n % 2 == 0 ? "@smudge" : "@smudgeoff");
        break;
    case 15:
        std::snprintf(line, sizeof line, n % 2 == 0 ? "@texton" : "@textoff");
        break;
    case 16:
        std::snprintf(line, sizeof line, "@encountTalvek");
        break;
    case 17:
        std::snprintf(line, sizeof line, "@r");
        break;
    case 18:
        std::snprintf(line, sizeof line, "@cinesco time=%d", 100 * (1 + n % 5));
        break;
    default:
        std::snprintf(line, sizeof line, "@l");
        break;
    }
    return line;
}

// Collects the script in memory and applies one line-end style throughout. The line ends count
// towards size(), which generateScript compares with the target.
class Writer {
public:
    // The extra 4096 bytes leave room for the lines that run past the target, so the string need
    // not grow at the end.
    explicit Writer(const ScriptOptions& options) : crlf_(options.crlf) { out_.reserve(options.size + 4096); }

    void line(std::string_view text)
    {
        out_ += text;
        out_ += crlf_ ? "\r\n" : "\n";
    }
    std::size_t size() const { return out_.size(); }
    // Moves the text out, so call it last.
    std::string take() { return std::move(out_); }

private:
    bool crlf_;
    std::string out_;
};

// Blocks are copied whole by the parser: a script or a macro body.
void writeBlock(Random& random, Writer& writer)
{
    // An even choice between a script block and a macro block. Each is written to its end without
    // a size check, so the target never cuts one open.
    if (random.below(2) == 0) {
        writer.line("@iscript");
        writer.line("counter = counter + 1;");
        writer.line("shown = true;");
        writer.line("@endscript");
        return;
    }
    char head[48];
    std::snprintf(head, sizeof head, "@macro name=m%02d", random.below(100));
    writer.line(head);
    // line() does no formatting, so the percent signs reach the script as they are.
    writer.line("@ld pos=%pos storage=%storage");
    writer.line("@endmacro");
}

} // namespace

std::string generateScript(const ScriptOptions& options)
{
    Random random(options.seed);
    Writer writer(options);
    int page = 0;
    // Starting at the full count makes the first pass write a page label before any other line.
    int pageLines = kLinesPerPage;
    while (writer.size() < options.size) {
        if (pageLines == kLinesPerPage) {
            // The first label has no page before it to close.
            if (page > 0) writer.line("@p");
            char label[48];
            // The title number rises every 20 pages: pages 0 to 19 show 1 and page 20 shows 2.
            std::snprintf(label, sizeof label, "*page%d|第%d話", page, page / 20 + 1);
            writer.line(label);
            ++page;
            pageLines = 0;
            continue;
        }
        // Counts passes, not written lines, so a whole block takes one of the ten places.
        ++pageLines;
        const int roll = random.below(100);
        // Of 100 rolls, 72 give text, 25 a tag, and one each a comment, a blank line and a block.
        // The labels and @p lines come on top of these.
        if (roll < 72) {
            writer.line(textLine(random));
        } else if (roll < 97) {
            writer.line(tagLine(random));
        } else if (roll == 97) {
            writer.line(";" + textLine(random));
        } else if (roll == 98) {
            writer.line("");
        } else {
            writeBlock(random, writer);
        }
    }
    return writer.take();
}

std::optional<std::size_t> parseSize(std::string_view text)
{
    std::size_t value = 0;
    // Takes no leading blank or sign and reports a number too large for the type. For "50KB" it
    // stops at the K, which leaves KB as the unit.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end == text.data()) return std::nullopt;
    std::string unit(end, text.data() + text.size());
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : unit) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::size_t scale = 1;
    if (unit == "KB") {
        scale = std::size_t{1} << 10;
    } else if (unit == "MB") {
        scale = std::size_t{1} << 20;
    } else if (!unit.empty()) {
        return std::nullopt;
    }
    // Dividing the limit avoids overflow in the product. For MB the quotient is 1024, so 1024MB
    // passes and 1025MB is refused.
    if (value == 0 || value > kMaxSize / scale) return std::nullopt;
    return value * scale;
}

} // namespace mkscript
