// The inline tags of message text: one element of the text (a character, or
// a tag in square brackets with the ruby base it takes) becomes display
// characters and the markup that the glyph and ruby renderer reads.
//
// Sections: the tag names and glyphs; the tag body (name and attributes);
// the tag effects; the entry point.
#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include <utf8.h>

#include "game/app/text/TextUtil.h"

namespace mirel::app::text::TextUtil {
namespace {

// ---- Tag names and glyphs ----

// A tag's index is its position here; callers act on the index.
constexpr std::array<std::u16string_view, kInlineTagCount> kTagNames{
    u"r",        u"br",      u"lr",       u"nr",     u"font",   u"rf",        u"ruby",       u"wacky",
    u"velqa",    u"ombrik",  u"pemmul",   u"draviq", u"sutren", u"heart",     u"humming",    u"arrowright",
    u"aacute",   u"szlig",   u"XAuml",    u"XOuml",  u"XUuml",  u"auml",      u"ouml",       u"uuml",
    u"szligck",  u"aumlck",  u"oumlck",   u"uumlck", u"line",   u"line1",     u"line2",      u"line3",
    u"line4",    u"line5",   u"line6",    u"line7",  u"line8",  u"line9",     u"line10",     u"line11",
    u"line12",   u"line13",  u"line14",   u"line15", u"line16", u"line17",    u"line18",     u"line19",
    u"line20",   u"line21",  u"line22",   u"line23", u"line24", u"line25",    u"line26",     u"line27",
    u"line28",   u"block",   u"p",        u"l",      u"nolr",   u"wait",      u"quake",      u"shock",
    u"transex",  u"imageex", u"flicker",  u"chgfg",  u"ld",     u"fg",        u"cl_notrans", u"clfg",
    u"dash",     u"wdash",   u"stopdash", u"move",   u"wm",     u"movefg",    u"say",        u"wsay",
    u"playstop", u"se",      u"seloop",   u"sestop", u"noise",  u"stopnoise", u"retainhaze", u"wfold",
    u"rep"};

constexpr std::int32_t kTagWacky = 7;
constexpr std::int32_t kFirstGlyphTag = 8;
constexpr std::int32_t kTagLine = 28;
constexpr std::int32_t kTagLine1 = 29;
constexpr std::int32_t kTagLine28 = 56;
constexpr std::int32_t kTagBlock = 57;

// The glyphs of the tags velqa (8) to uumlck (27), in tag order.
constexpr std::array<char16_t, 20> kGlyphs{u'\u21B5', u'\u21B6', u'\u21B7', u'\u21B8', u'\u21B9', u'\u21BA', u'\u21E5',
                                           u'\u2134', u'\u2136', u'\u20AA', u'\u20A6', u'\u20A8', u'\u20A9', u'\u21E0',
                                           u'\u21E2', u'\u21E4', u'\u2130', u'\u2131', u'\u2132', u'\u2133'};

constexpr std::array<std::pair<std::int32_t, char16_t>, 9> kWackyGlyphs{{{3, u'\u21BC'},
                                                                         {5, u'\u21BD'},
                                                                         {6, u'\u21BE'},
                                                                         {9, u'\u20A0'},
                                                                         {12, u'\u20A1'},
                                                                         {13, u'\u20A2'},
                                                                         {14, u'\u20A3'},
                                                                         {15, u'\u20A4'},
                                                                         {16, u'\u20A5'}}};
constexpr char16_t kWackyOther = u'\u21BB';

constexpr char16_t kLineNine = u'\u21B4';
// The longest line a `line` tag draws, in units: far past any message line,
// so that a mistyped length cannot make a text of millions of glyphs. A
// longer line is refused like a length that is no number.
constexpr std::int32_t kMaxLineLength = 4096;
constexpr char16_t kBlockFull = u'\u21AB';

// ---- Tag body ----

constexpr char16_t kBlank = u' ';

struct TagBody {
    std::u16string_view name;
    // In written order; find answers the first occurrence of a key, so a
    // repeated key is ignored.
    std::vector<std::pair<std::u16string_view, std::u16string_view>> attributes;

    std::optional<std::u16string_view> find(std::u16string_view key) const
    {
        for (const auto& [k, v] : attributes) {
            if (k == key) {
                return v;
            }
        }
        return std::nullopt;
    }
};

std::size_t skipBlanks(std::u16string_view text, std::size_t at)
{
    while (at < text.size() && text[at] == kBlank) {
        ++at;
    }
    return at;
}

std::size_t findOrEnd(std::u16string_view text, char16_t ch, std::size_t from)
{
    return std::min(text.find(ch, from), text.size());
}

// The name is the first word; attributes are key=value, a value quoted or a
// bare word. A key without "=" ends the list, so a bare flag is no attribute.
TagBody parseTagBody(std::u16string_view body)
{
    TagBody tag;
    const std::size_t nameStart = skipBlanks(body, 0);
    const std::size_t nameEnd = findOrEnd(body, kBlank, nameStart);
    tag.name = body.substr(nameStart, nameEnd - nameStart);
    std::size_t at = nameEnd;
    while (true) {
        at = skipBlanks(body, at);
        const std::size_t equals = body.find(u'=', at);
        if (at >= body.size() || equals == std::u16string_view::npos) {
            break;
        }
        const std::u16string_view key = body.substr(at, equals - at);
        at = skipBlanks(body, equals + 1);
        std::u16string_view value;
        if (at < body.size() && body[at] == u'"') {
            const std::size_t close = findOrEnd(body, u'"', at + 1);
            value = body.substr(at + 1, close - at - 1);
            at = close + 1;
        } else {
            const std::size_t end = findOrEnd(body, kBlank, at);
            value = body.substr(at, end - at);
            at = end;
        }
        tag.attributes.emplace_back(key, value);
    }
    return tag;
}

// Scripts are typed by hand: a value that is not a plain decimal within 32
// bits is refused instead of read as far as it goes.
std::optional<std::int32_t> parseDecimal(std::u16string_view text)
{
    std::string narrow;
    for (const char16_t ch : text) {
        if (ch > 0x7F) {
            return std::nullopt;
        }
        narrow += static_cast<char>(ch);
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    if (error != std::errc() || end != narrow.data() + narrow.size() || narrow.empty()) {
        return std::nullopt;
    }
    return value;
}

// ---- Tag effects ----

void writeWacky(std::u16string& output, std::int32_t len)
{
    const auto* found =
        std::find_if(kWackyGlyphs.begin(), kWackyGlyphs.end(), [len](const auto& entry) { return entry.first == len; });
    output += found != kWackyGlyphs.end() ? found->second : kWackyOther;
}

void writeBlock(std::u16string& output, std::int32_t len)
{
    if (len == 1) {
        output += u'\u21A0';
    } else if (len >= 2 && len <= 9) {
        output += static_cast<char16_t>(u'\u21A2' + len);
    } else if (len == 12) {
        output += u"\u21AB\u21A5";
    } else {
        output += kBlockFull;
    }
}

void writeLine(std::u16string& output, std::int32_t len)
{
    if (len <= 0 || len > kMaxLineLength) {
        return;
    }
    output.append(static_cast<std::size_t>(len / 9), kLineNine);
    if (len % 9 != 0) {
        output += static_cast<char16_t>(u'\u21AB' + len % 9);
    }
}

void writeFont(std::u16string& output, const TagBody& tag, bool& italicState)
{
    const auto italic = tag.find(u"italic");
    if (!italic) {
        return;
    }
    if (*italic == u"true") {
        if (!italicState) {
            output += u"<tvnitalic>";
            italicState = true;
        }
    } else if (italicState) {
        output += u"</tvnitalic>";
        italicState = false;
    }
}

std::size_t countChars(std::u16string_view text)
{
    std::size_t count = 0;
    for (const char16_t* at = text.data(); at < text.data() + text.size();
         at += charLengthAt(at, text.data() + text.size())) {
        ++count;
    }
    return count;
}

// The base characters follow the "]"; `position` is left on the last one
// taken (on the "]" when none is). Counts step over whole surrogate pairs.
void writeRuby(std::u16string& output, const TagBody& tag, const char16_t*& position, const char16_t* end,
               std::u16string* rubyBase)
{
    const auto text = tag.find(u"text");
    if (!text) {
        return;
    }
    const bool oneToOne = tag.find(u"o2o").has_value();
    std::size_t count = 1;
    if (oneToOne) {
        count = countChars(*text);
    } else if (const auto chars = tag.find(u"char")) {
        const auto parsed = parseDecimal(*chars);
        if (!parsed) {
            return;
        }
        count = *parsed > 0 ? static_cast<std::size_t>(*parsed) : 0;
    }
    const char16_t* baseStart = position + 1;
    const char16_t* baseEnd = baseStart;
    for (std::size_t taken = 0; taken < count && baseEnd < end; ++taken) {
        baseEnd += charLengthAt(baseEnd, end);
    }
    const std::u16string_view base(baseStart, static_cast<std::size_t>(baseEnd - baseStart));
    output += oneToOne ? u"<tvnrubyA \"" : u"<tvnruby \"";
    output += *text;
    output += u"\">";
    output += base;
    output += oneToOne ? u"</tvnrubyA>" : u"</tvnruby>";
    if (rubyBase != nullptr) {
        *rubyBase += base;
    }
    position = baseEnd - 1;
}

void addVoice(const TagBody& tag, std::vector<std::string>* voiceFiles)
{
    const auto storage = tag.find(u"storage");
    if (voiceFiles == nullptr || !storage) {
        return;
    }
    std::string name;
    try {
        utf8::utf16to8(storage->begin(), storage->end(), std::back_inserter(name));
    } catch (const utf8::invalid_utf16&) {
        // A name with a lone surrogate half names no file.
        return;
    }
    voiceFiles->push_back(name + ".fcd");
}

std::int32_t lookUpTag(std::u16string_view name)
{
    const auto* found = std::find(kTagNames.begin(), kTagNames.end(), name);
    return found == kTagNames.end() ? kPlainText : static_cast<std::int32_t>(found - kTagNames.begin());
}

void applyTag(std::int32_t index, const TagBody& tag, std::u16string& output, const char16_t*& position,
              const char16_t* end, bool& italicState, std::u16string* rubyBase, std::vector<std::string>* voiceFiles)
{
    if (index <= kTagLr) {
        output += u'\n';
    } else if (index == kTagFont) {
        writeFont(output, tag, italicState);
    } else if (index == kTagRuby) {
        writeRuby(output, tag, position, end, rubyBase);
    } else if (index >= kFirstGlyphTag && index < kTagLine) {
        output += kGlyphs[static_cast<std::size_t>(index - kFirstGlyphTag)];
    } else if (index == kTagWacky || index == kTagBlock || (index >= kTagLine && index <= kTagLine28)) {
        const auto lenText = tag.find(u"len");
        std::optional<std::int32_t> len;
        if (lenText) {
            len = parseDecimal(*lenText);
        } else if (index >= kTagLine1 && index <= kTagLine28) {
            len = index - kTagLine1 + 1;
        }
        if (!len) {
            return;
        }
        if (index == kTagWacky) {
            writeWacky(output, *len);
        } else if (index == kTagBlock) {
            writeBlock(output, *len);
        } else {
            writeLine(output, *len);
        }
    } else if (index == kTagSay) {
        addVoice(tag, voiceFiles);
    }
}

} // namespace

std::int32_t parseInlineTags(std::u16string& output, const char16_t*& position, const char16_t* end, bool& italicState,
                             std::u16string* rubyBase, std::vector<std::string>* voiceFiles)
{
    const char16_t ch = *position;
    if (ch == u'\n' || ch == u'\r') {
        return kPlainText;
    }
    if (ch != u'[') {
        output += ch;
        return kPlainText;
    }
    const char16_t* close = std::find(position + 1, end, u']');
    if (close == end) {
        // The unterminated tag takes the rest of the text: the cursor stays
        // on the last code unit so the caller's step lands on the end.
        position = end - 1;
        return kPlainText;
    }
    const TagBody tag = parseTagBody(std::u16string_view(position + 1, static_cast<std::size_t>(close - position - 1)));
    position = close;
    const std::int32_t index = lookUpTag(tag.name);
    if (index != kPlainText) {
        applyTag(index, tag, output, position, end, italicState, rubyBase, voiceFiles);
    }
    return index;
}

std::u16string convertInlineTags(const std::u16string& text, std::vector<std::string>* voiceFiles)
{
    std::u16string output;
    // Italic state starts clear on every call: a run never leaks into the next text.
    bool italic = false;
    const char16_t* const end = text.data() + text.size();
    for (const char16_t* position = text.data(); position < end; ++position) {
        parseInlineTags(output, position, end, italic, nullptr, voiceFiles);
    }
    return output;
}

} // namespace mirel::app::text::TextUtil
