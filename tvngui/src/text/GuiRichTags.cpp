#include "GuiRichTags.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace tvn::gui {
namespace {

// The opening colour tag up to the colour, then six colour characters and the
// two characters that close the tag (a quotation mark and ">", unchecked).
constexpr std::string_view kColorTag = "<font color=\"#";
constexpr std::size_t kColorDigits = 6;
constexpr std::size_t kColorTagLength = kColorTag.size() + kColorDigits + 2;
constexpr std::string_view kColorEndTag = "</font>";

// Converter states; each tag is tried only when its own state allows it.
enum TagState : unsigned {
    kInRuby = 1u << 0,
    kInRubyAlt = 1u << 1,
    kInSpacing = 1u << 2,
    kInScale = 1u << 3,
    kInItalic = 1u << 4,
};

// What follows a tag's name: nothing, a reading closed by a quotation mark
// (the byte after which is dropped), or a value closed by ">".
enum class TagBody { kNone, kReading, kValue };

struct RichTag {
    std::string_view name; // after the "<"
    unsigned state;        // must be off for an opening tag, on for a closing one
    bool opening;
    char code;
    TagBody body;
    unsigned ends; // states switched off besides `state`
};

// In the order they are tried at a "<".
constexpr std::array<RichTag, 10> kRichTags{{
    {"tvnruby \"", kInRuby, true, kTextCodeRuby, TagBody::kReading, kInScale},
    {"/tvnruby>", kInRuby, false, kTextCodeRubyEnd, TagBody::kNone, kInScale},
    {"tvnblank=", kInSpacing, true, kTextCodeSpacing, TagBody::kValue, 0},
    {"tvnrubyA \"", kInRubyAlt, true, kTextCodeRubyAlt, TagBody::kReading, kInScale},
    {"/tvnrubyA>", kInRubyAlt, false, kTextCodeRubyEnd, TagBody::kNone, kInScale},
    {"tvnfscale=", kInScale, true, kTextCodeScale, TagBody::kValue, 0},
    {"tvnitalic>", kInItalic, true, kTextCodeItalic, TagBody::kNone, 0},
    {"/tvnblank>", kInSpacing, false, kTextCodeSpacingEnd, TagBody::kNone, kInScale},
    {"/tvnfscale>", kInScale, false, kTextCodeScaleEnd, TagBody::kNone, 0},
    {"/tvnitalic>", kInItalic, false, kTextCodeItalicEnd, TagBody::kNone, 0},
}};

// Appends the code for `tag` whose name ends at `afterName` and returns the
// position after the whole tag, or npos when its reading or value is not
// closed before the end of the text (then nothing is appended).
std::size_t emitTag(const RichTag& tag, std::string_view text, std::size_t afterName, std::string& out)
{
    if (tag.body == TagBody::kNone) {
        out += tag.code;
        return afterName;
    }
    const char closer = tag.body == TagBody::kReading ? '"' : '>';
    const std::size_t close = text.find(closer, afterName);
    if (close == std::string_view::npos) {
        return std::string_view::npos;
    }
    out += tag.code;
    out.append(text.substr(afterName, close - afterName));
    out += tag.code;
    // A reading's closing quotation mark is followed by the tag's ">", which
    // goes whatever it is; a value's ">" is the closer itself.
    const std::size_t next = close + (tag.body == TagBody::kReading ? 2 : 1);
    return next < text.size() ? next : text.size();
}

} // namespace

bool convertColorTags(std::string& text)
{
    bool found = false;
    std::size_t at = text.find(kColorTag);
    // A tag without room for its colour and closing characters ends the
    // search: no later tag could be complete either.
    while (at != std::string::npos && text.size() - at >= kColorTagLength) {
        std::string code(1, kTextCodeColor);
        code.append(text, at + kColorTag.size(), kColorDigits);
        text.replace(at, kColorTagLength, code);
        found = true;
        at = text.find(kColorTag, at + code.size());
    }
    return found;
}

bool convertColorEndTags(std::string& text)
{
    bool found = false;
    for (std::size_t at = text.find(kColorEndTag); at != std::string::npos; at = text.find(kColorEndTag, at + 1)) {
        text.replace(at, kColorEndTag.size(), 1, kTextCodeColorEnd);
        found = true;
    }
    return found;
}

void convertRichTags(std::string& text, bool& hasRuby)
{
    // Every tag begins with "<": most texts have none and stay as they are.
    if (text.find('<') == std::string::npos) {
        return;
    }
    const std::string_view in = text;
    std::string out;
    out.reserve(text.size());
    unsigned state = 0;
    std::size_t at = 0;
    while (at < in.size()) {
        if (in[at] != '<') {
            out += in[at++];
            continue;
        }
        std::size_t next = std::string_view::npos;
        for (const RichTag& tag : kRichTags) {
            const bool allowed = ((state & tag.state) == 0) == tag.opening;
            if (!allowed || in.substr(at + 1, tag.name.size()) != tag.name) {
                continue;
            }
            next = emitTag(tag, in, at + 1 + tag.name.size(), out);
            if (next != std::string_view::npos) {
                state = tag.opening ? state | tag.state : state & ~tag.state;
                state &= ~tag.ends;
                hasRuby = hasRuby || tag.code == kTextCodeRuby || tag.code == kTextCodeRubyAlt;
            }
            break;
        }
        if (next == std::string_view::npos) {
            out += in[at++];
        } else {
            at = next;
        }
    }
    text = std::move(out);
}

} // namespace tvn::gui
