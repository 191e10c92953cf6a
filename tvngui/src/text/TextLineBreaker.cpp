/*
 * Fits text to a width by asking a TextMeasurer for sizes. breakLines fills lines greedily with
 * the pieces from TextWrap, while addEllipsis cuts text that is too large and closes it with the
 * ellipsis. Under a widget scale other than 1, the result is measured once more without wrapping,
 * and `maxWidth` is raised if that is wider; addEllipsis does so only for a wrapping node.
 * `maxWidth` is therefore both input and output, and it is never lowered.
 */
#include "TextLineBreaker.h"

#include <vector>

#include "tvn/gui/GuiServices.h"
#include "TextWrap.h"

namespace tvn::gui {
namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
constexpr const char* kEllipsis = ". .";
// Added to each piece, not once per line, so ten pieces measuring 10 count as 105.
constexpr float kRoundUp = 0.5f;

float widthOf(TextMeasurer& measurer, const std::string& text, const TextMeasurer::Options& options)
{
    return measurer.measure(text, options)[0];
}

// Widens `maxWidth` to the text as the widget scale shows it unwrapped.
void widenForWidgetScale(TextMeasurer& measurer, const std::string& text, float& maxWidth)
{
    TextMeasurer::Options unwrapped;
    unwrapped.noWrap = true;
    const float width = widthOf(measurer, text, unwrapped);
    if (width > maxWidth) {
        maxWidth = width + kRoundUp;
    }
}

// The units of `line` that fit `maxWidth` after the ellipsis' own width.
std::string fittingUnits(TextMeasurer& measurer, std::int32_t language, const std::string& line, float ellipsisWidth,
                         float maxWidth)
{
    TextMeasurer::Options unscaled;
    unscaled.ignoreWidgetScale = true;
    std::string kept;
    // Starting from the ellipsis reserves its room: with a limit of 100, an ellipsis of 12 and
    // units of 20, the sums run 32, 52, 72, 92, 112 and four units are kept.
    float sum = ellipsisWidth;
    for (const std::string& unit : TextWrap::splitUnits(language, line)) {
        sum += widthOf(measurer, unit, unscaled);
        if (sum > maxWidth) {
            break;
        }
        kept += unit;
    }
    return kept;
}

// Keeps whole lines from the top while they fit the height, then cuts only the last kept line to
// make room for the ellipsis. The result is empty when even the first line is too high, and the
// text comes back unchanged when no unit fits beside the ellipsis.
std::string shortenLines(TextMeasurer& measurer, std::int32_t language, const std::string& text, float ellipsisWidth,
                         float maxWidth, float maxHeight)
{
    TextMeasurer::Options unscaled;
    unscaled.ignoreWidgetScale = true;
    std::vector<std::string> kept;
    std::string accumulated;
    for (const std::string& line : TextWrap::splitLines(text)) {
        accumulated += line;
        // The joined text is measured instead of adding line heights. The line feed is appended
        // only after this check, so a trailing empty line is not counted.
        if (measurer.measure(accumulated, unscaled)[1] > maxHeight) {
            break;
        }
        accumulated += '\n';
        kept.push_back(line);
    }
    if (kept.empty()) {
        return {};
    }
    const std::string fitting = fittingUnits(measurer, language, kept.back(), ellipsisWidth, maxWidth);
    if (fitting.empty()) {
        return text;
    }
    kept.back() = fitting + kEllipsis;
    std::string result;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        result += (i > 0 ? "\n" : "") + kept[i];
    }
    return result;
}

} // namespace

std::string breakLines(TextMeasurer& measurer, const LineBreakRequest& request, const std::string& text,
                       float& maxWidth)
{
    TextMeasurer::Options pieceOptions;
    pieceOptions.ignoreWidgetScale = true;
    pieceOptions.noLineRules = true;
    TextMeasurer::Options scaledOptions;
    scaledOptions.noLineRules = true;
    std::vector<std::string> pieces = TextWrap::wrapLines(request.language, text);
    // At most one break before each piece.
    std::string out;
    out.reserve(text.size() + pieces.size());
    float lineWidth = 0.0f;
    for (std::string& piece : pieces) {
        // A break already in the text is copied through and restarts the width count.
        if (piece == "\n") {
            lineWidth = 0.0f;
            out += piece;
            continue;
        }
        float pieceWidth = widthOf(measurer, piece, pieceOptions) + kRoundUp;
        // With a limit of 100, pieces of 40, 40 and 30 count as 40.5, 81 and 111.5, so the break
        // goes before the third.
        if (pieceWidth + lineWidth > maxWidth) {
            // Even an empty line is ended: a too-wide first piece gets a
            // line of its own.
            out += '\n';
            lineWidth = 0.0f;
        }
        // A width of 0 marks the start of a line: the beginning of the text, after its own line
        // feed, or after a break just added. Only one space is dropped, and the break above was
        // decided with the space still counted.
        if (request.removeLeadingSpace && lineWidth == 0.0f && piece.starts_with(kIdeographicSpace)) {
            piece.erase(0, kIdeographicSpace.size());
            pieceWidth = widthOf(measurer, piece, scaledOptions);
        }
        out += piece;
        lineWidth += pieceWidth;
    }
    if (measurer.widgetScale() != 1.0f) {
        widenForWidgetScale(measurer, out, maxWidth);
    }
    return out;
}

std::string addEllipsis(TextMeasurer& measurer, const EllipsisRequest& request, const std::string& text,
                        float& maxWidth, float maxHeight)
{
    std::string result = text;
    if (!text.empty()) {
        const auto [textWidth, textHeight] = measurer.measure(text, {});
        TextMeasurer::Options unscaled;
        unscaled.ignoreWidgetScale = true;
        // Measured without the widget scale, like the units it is summed with in fittingUnits.
        const float ellipsisWidth = widthOf(measurer, kEllipsis, unscaled);
        if (text.find('\n') == std::string::npos) {
            if (textWidth > maxWidth) {
                // A single line is judged by width alone. If no unit fits, the ellipsis is all
                // that remains.
                result = fittingUnits(measurer, request.language, text, ellipsisWidth, maxWidth) + kEllipsis;
            }
        } else if (textHeight > maxHeight || textWidth > maxWidth) {
            result = shortenLines(measurer, request.language, text, ellipsisWidth, maxWidth, maxHeight);
        }
    }
    if (measurer.widgetScale() != 1.0f && request.wrap) {
        widenForWidgetScale(measurer, result, maxWidth);
    }
    return result;
}

} // namespace tvn::gui
