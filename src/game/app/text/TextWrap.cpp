// Word wrapping of message text: inline tags become display text, and line
// feeds go in so that every line fits a width as the caller's text node
// measures it.
//
// One left-to-right scan. The current line is kept as an accepted head and a
// pending unit (the character at the last allowed break with what may not be
// separated from it); a break writes the head, or the hang rule moves the
// pending unit to the next line whole. Ruby and italic markup runs are placed
// piece by piece across lines. A character or a looked-ahead word counts with
// 1.2 times its width; every comparison is a strict ">" on single-precision
// sums in the order the scan forms them.
//
// The scan steps over surrogate pairs whole: a character is one code unit or
// a pair, so no break or markup split leaves a lone half for the final
// conversion.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dravel/fw/util/Language.h"
#include "game/app/text/TextLayerBase.h"
#include "game/app/text/TextUtil.h"
#include "tvn/gui/IGuiTextNode.h"

namespace mirel::app::text::TextUtil {
namespace {

constexpr float kLookAheadFactor = 1.2f;
constexpr char16_t kLineFeed = u'\n';
constexpr std::u16string_view kRubyOpening = u"<tvnruby";

bool englishRules()
{
    return dravel::fw::getLanguage() == kLanguageUs;
}

// A markup unit in the work text: an opening tag up to its first ">", the base,
// a closing tag from the next "</" up to the ">" after it. All positions are
// absolute and inclusive.
struct MarkupUnit {
    std::size_t start;
    std::size_t openingEnd;
    std::size_t closingStart;
    std::size_t end;
};

// Finds markup units. The scan only moves forward, so each of the three
// searches keeps its last hit and resumes from there: a text full of "<"
// without a closing tag costs one pass, not one pass per "<".
class MarkupFinder {
public:
    explicit MarkupFinder(const std::u16string& text) : text_(text) {}

    bool unitAt(std::size_t start, MarkupUnit& unit)
    {
        const std::size_t openingEnd = openingEnd_.next(text_, start + 1, isClose);
        if (openingEnd == std::u16string::npos) {
            return false;
        }
        const std::size_t closingStart = closingStart_.next(text_, openingEnd + 1, isClosingTagStart);
        if (closingStart == std::u16string::npos) {
            return false;
        }
        const std::size_t end = end_.next(text_, closingStart + 2, isClose);
        if (end == std::u16string::npos) {
            return false;
        }
        unit = {start, openingEnd, closingStart, end};
        return true;
    }

private:
    using Match = bool (*)(const std::u16string&, std::size_t);

    // One forward search. Its start never moves back, so an earlier hit at or
    // after the new start, or an earlier miss, is still the answer.
    class Cursor {
    public:
        std::size_t next(const std::u16string& text, std::size_t from, Match match)
        {
            if (searched_ && (hit_ == std::u16string::npos || hit_ >= from)) {
                return hit_;
            }
            searched_ = true;
            for (hit_ = from; hit_ < text.size(); ++hit_) {
                if (match(text, hit_)) {
                    return hit_;
                }
            }
            hit_ = std::u16string::npos;
            return hit_;
        }

    private:
        bool searched_ = false;
        std::size_t hit_ = std::u16string::npos;
    };

    static bool isClose(const std::u16string& text, std::size_t p) { return text[p] == u'>'; }
    static bool isClosingTagStart(const std::u16string& text, std::size_t p)
    {
        return text[p] == u'<' && p + 1 < text.size() && text[p + 1] == u'/';
    }

    const std::u16string& text_;
    Cursor openingEnd_;
    Cursor closingStart_;
    Cursor end_;
};

// The look-ahead word of each position, asked left to right. Outside English
// the word is the rest of a Latin run, so the run's end is found once for
// the whole run rather than once for each of its letters.
class WordLookAhead {
public:
    explicit WordLookAhead(const std::u16string& text) : text_(text), english_(englishRules()) {}

    bool english() const { return english_; }

    bool wordAfter(std::size_t index, bool strict, std::size_t& start, std::size_t& length)
    {
        // Every letter from runStart_ to runEnd_ is Latin: a position inside
        // with a letter after it looks ahead to runEnd_.
        if (!english_ && index >= runStart_ && index + 1 < runEnd_) {
            start = index + 1;
            length = runEnd_ - start;
            return true;
        }
        if (!findWordAfter(text_, index, strict, start, length)) {
            return false;
        }
        if (!english_) {
            runStart_ = index;
            runEnd_ = start + length;
        }
        return true;
    }

private:
    const std::u16string& text_;
    const bool english_;
    std::size_t runStart_ = 0;
    std::size_t runEnd_ = 0;
};

// The scan's state for one call: the work text, the result R, the current
// line's head H and pending unit P (kept as one buffer, P from
// pendingStart_ on, so H + P is measured without a copy), the width W already
// written to R on this line, and whether the line has just begun (L).
class MessageWrapper {
public:
    MessageWrapper(const std::u16string& text, tvn::gui::IGuiTextNode& node, float width, float hangWidth)
        : text_(text),
          node_(node),
          width_(width),
          hangWidth_(hangWidth),
          markup_(text),
          lookAhead_(text),
          hasNoBreakWord_(containsNoBreakWord(text))
    {
    }

    std::u16string run()
    {
        std::size_t i = 0;
        while (i < text_.size()) {
            MarkupUnit unit{};
            if (text_[i] == kLineFeed) {
                endLineAtLineFeed();
                ++i;
            } else if (text_[i] == u'<' && markup_.unitAt(i, unit)) {
                placeMarkup(unit);
                i = unit.end + 1;
            } else {
                const std::size_t length = charLengthAt(text_.data() + i, text_.data() + text_.size());
                placeCharacter(i, length);
                i += length;
            }
        }
        finish();
        return std::move(result_);
    }

private:
    float measure(const std::u16string& text) const { return measureTextWidth(text, node_); }
    float headAndPendingWidth() const { return measure(line_); }
    bool hangInForce() const { return hangWidth_ > width_; }

    // What canBreakAt answers for the whole work text, with its search for
    // the no-break words done once per call instead of once per character.
    bool noBreakBefore(std::size_t i) const { return hasNoBreakWord_ || breakRefusedBefore(text_, i); }

    // P joins H and the new pending unit is `unit`.
    void replacePending(std::u16string_view unit)
    {
        pendingStart_ = line_.size();
        line_ += unit;
    }

    // Writes H and P to R and empties both.
    void writeLine()
    {
        result_ += line_;
        line_.clear();
        pendingStart_ = 0;
    }

    // Writes the head and the pending unit and starts a new line.
    void breakLine()
    {
        writeLine();
        result_ += kLineFeed;
        placedWidth_ = 0.0f;
        atLineStart_ = true;
    }

    // A blank at a break is dropped; any other character begins the new line.
    void startPendingWith(std::u16string_view ch)
    {
        if (!isBlank(ch[0])) {
            replacePending(ch);
        }
    }

    // The hang rule at a line's end: a line feed after H moves P to a line of its own.
    void breakBeforePendingPastHangWidth()
    {
        if (hangInForce() && headAndPendingWidth() + placedWidth_ > hangWidth_) {
            line_.insert(pendingStart_, 1, kLineFeed);
            ++pendingStart_;
        }
    }

    void endLineAtLineFeed()
    {
        breakBeforePendingPastHangWidth();
        breakLine();
    }

    // Whether `lineWidth` + 1.2 x the width of the word [start, start +
    // length) passes the width. An English word may hold markup, which only
    // the whole word measures right. A Latin run holds letters only, and
    // letters are never narrower than their beginning, so a beginning that
    // passes decides for the whole run: the first one tried ends where the
    // last passing one ended, and one that does not pass doubles until it
    // does or is the run. A long run then costs about a line's width of
    // measuring per letter, not the rest of the run.
    bool wordPassesWidth(float lineWidth, std::size_t start, std::size_t length)
    {
        const std::size_t end = start + length;
        std::size_t probe = lookAhead_.english() ? end : std::min(end, std::max(passingEnd_, start + 1));
        for (;;) {
            if (lineWidth + kLookAheadFactor * measure(text_.substr(start, probe - start)) > width_) {
                passingEnd_ = probe;
                return true;
            }
            if (probe == end) {
                return false;
            }
            probe = std::min(end, start + 2 * (probe - start));
        }
    }

    void placeCharacter(std::size_t i, std::size_t length)
    {
        const std::u16string_view ch(text_.data() + i, length);
        std::size_t wordStart = 0;
        std::size_t wordLength = 0;
        if (lookAhead_.wordAfter(i, atLineStart_, wordStart, wordLength)) {
            if (wordPassesWidth(headAndPendingWidth() + placedWidth_, wordStart, wordLength)) {
                breakLine();
                startPendingWith(ch);
            } else {
                line_ += ch;
                atLineStart_ = false;
            }
            return;
        }
        if (noBreakBefore(i)) {
            line_ += ch;
            atLineStart_ = false;
            return;
        }
        const float a = headAndPendingWidth();
        const float b = measure(std::u16string(ch));
        if (hangInForce() && a + placedWidth_ > hangWidth_) {
            // The pending unit moves whole to the new line.
            result_.append(line_, 0, pendingStart_);
            result_ += kLineFeed;
            line_.erase(0, pendingStart_);
            pendingStart_ = line_.size();
            placedWidth_ = 0.0f;
            atLineStart_ = true;
            startPendingWith(ch);
        } else if (a + placedWidth_ + kLookAheadFactor * b > width_) {
            breakLine();
            startPendingWith(ch);
        } else {
            replacePending(ch);
            atLineStart_ = false;
        }
    }

    void placeMarkup(const MarkupUnit& unit)
    {
        const std::u16string whole = text_.substr(unit.start, unit.end - unit.start + 1);
        const float a = headAndPendingWidth();
        if (!(a + placedWidth_ + measure(whole) > width_)) {
            replacePending(whole);
            return;
        }
        fitMarkup(unit, whole, a);
    }

    bool readingHasLatinLetter(const MarkupUnit& unit) const
    {
        const std::u16string_view opening(text_.data() + unit.start, unit.openingEnd - unit.start + 1);
        if (!opening.starts_with(kRubyOpening)) {
            return false;
        }
        const std::size_t first = opening.find(u'"', kRubyOpening.size());
        const std::size_t second = first == std::u16string_view::npos ? first : opening.find(u'"', first + 1);
        if (second == std::u16string_view::npos) {
            return false;
        }
        for (std::size_t p = first + 1; p < second; ++p) {
            if (isLatinLetter(opening[p])) {
                return true;
            }
        }
        return false;
    }

    // The unit begins the next line whole, even when it is wider than a line.
    void placeMarkupOnNewLine(const std::u16string& whole)
    {
        breakLine();
        result_ += whole;
        placedWidth_ = measure(whole);
        atLineStart_ = false;
    }

    // Code units of the base character that ends at `last`.
    std::size_t lengthOfCharEndingAt(std::size_t last, std::size_t first) const
    {
        const bool pair = last > first && isTrailSurrogate(text_[last]) && isLeadSurrogate(text_[last - 1]);
        return pair ? 2 : 1;
    }

    // Places a markup unit that does not fit after the line so far, a piece
    // of its base at a time: the opening tag once before the first piece, a
    // line feed after every piece but the last, the closing tag once after
    // it. `whole` is the unit's text, `lineWidth` width(H + P) as measured
    // for the test that sent the unit here. Pieces are [s, k) in absolute
    // positions; k only ever moves by whole characters.
    void fitMarkup(const MarkupUnit& unit, const std::u16string& whole, float lineWidth)
    {
        const std::u16string opening = text_.substr(unit.start, unit.openingEnd - unit.start + 1);
        const std::u16string closing = text_.substr(unit.closingStart, unit.end - unit.closingStart + 1);
        const std::size_t baseStart = unit.openingEnd + 1;
        const std::size_t baseEnd = unit.closingStart;
        if (baseStart == baseEnd || readingHasLatinLetter(unit)) {
            placeMarkupOnNewLine(whole);
            return;
        }
        float a = lineWidth;
        std::size_t s = baseStart;
        std::size_t k = baseEnd;
        bool written = false;
        float pieceWidth = 0.0f;
        while (k > s) {
            // Measuring phase: shorten the candidate until it fits.
            pieceWidth = measure(opening + text_.substr(s, k - s) + closing);
            if (a + placedWidth_ + pieceWidth > width_) {
                const bool oneCharacterLeft = k - s == charLengthAt(text_.data() + s, text_.data() + baseEnd);
                if (!written && oneCharacterLeft && a > 0.0f && placedWidth_ > 0.0f) {
                    breakLine();
                    a = 0.0f;
                    atLineStart_ = false;
                    k = baseEnd;
                } else {
                    k -= lengthOfCharEndingAt(k - 1, s);
                }
                continue;
            }
            placedWidth_ = 0.0f;
            a = 0.0f;
            // Placing phase: English pieces end after a blank unless they are
            // the whole rest of the base.
            if (englishRules()) {
                while (k > s && k != baseEnd && !isBlank(text_[k - 1])) {
                    k -= lengthOfCharEndingAt(k - 1, s);
                }
                if (k == s) {
                    break;
                }
            }
            if (!written) {
                writeLine();
                result_ += opening;
                written = true;
            }
            result_.append(text_, s, k - s);
            if (k == baseEnd) {
                result_ += closing;
                placedWidth_ = pieceWidth;
                atLineStart_ = false;
                return;
            }
            result_ += kLineFeed;
            s = k;
            k = baseEnd;
        }
        // The candidate shrank to nothing before it was placed.
        if (!written) {
            placeMarkupOnNewLine(whole);
            return;
        }
        const std::u16string rest = text_.substr(s, unit.end - s + 1);
        result_ += rest;
        placedWidth_ = measure(opening + rest);
        atLineStart_ = false;
    }

    void finish()
    {
        if (!line_.empty()) {
            breakBeforePendingPastHangWidth();
            writeLine();
        }
        trimTrailingBlanks(result_);
    }

    const std::u16string& text_;
    tvn::gui::IGuiTextNode& node_;
    const float width_;
    const float hangWidth_;
    MarkupFinder markup_;
    WordLookAhead lookAhead_;
    const bool hasNoBreakWord_;

    std::u16string result_;
    std::u16string line_;
    std::size_t pendingStart_ = 0;
    // The end of the last look-ahead beginning that passed the width.
    std::size_t passingEnd_ = 0;
    float placedWidth_ = 0.0f;
    bool atLineStart_ = true;
};

} // namespace

std::string wrapText(const std::string& text, tvn::gui::IGuiTextNode* node, float width, float /*height*/,
                     float hangWidth, std::vector<std::string>* voices)
{
    if (text.empty()) {
        return {};
    }
    const std::u16string work = convertInlineTags(TextLayerBase::decodeUtf8(text), voices);
    if (node == nullptr || work.empty()) {
        return {};
    }
    const std::u16string wrapped = MessageWrapper(work, *node, width, hangWidth).run();
    return utf16ToUtf8(wrapped);
}

} // namespace mirel::app::text::TextUtil
