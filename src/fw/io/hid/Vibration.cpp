#include "fw/io/hid/Vibration.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace dravel::fw::io::hid::Vibration {
namespace {

using Step = std::array<float, 4>;
using Cells = std::array<std::string_view, 4>;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view text, std::size_t i)
{
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    return i;
}

// A decimal number as strtod reads one, but without its hexadecimal,
// infinity and NaN forms: white space, a sign, digits with an optional point
// and exponent, up to the first character that does not fit; 0 when no
// digit does. The cell is cut out of the file, so it is copied to get the
// terminator strtod needs.
float parseNumber(std::string_view cell)
{
    std::size_t i = 0;
    while (i < cell.size() && isSpace(cell[i])) {
        ++i;
    }
    const std::size_t start = i;
    if (i < cell.size() && (cell[i] == '+' || cell[i] == '-')) {
        ++i;
    }
    const std::size_t integerEnd = skipDigits(cell, i);
    std::size_t end = integerEnd;
    bool anyDigit = integerEnd > i;
    if (end < cell.size() && cell[end] == '.') {
        const std::size_t fractionEnd = skipDigits(cell, end + 1);
        anyDigit = anyDigit || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!anyDigit) {
        return 0.0f;
    }
    // An exponent counts only with a digit after its sign.
    if (end < cell.size() && (cell[end] == 'e' || cell[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < cell.size() && (cell[exponent] == '+' || cell[exponent] == '-')) {
            ++exponent;
        }
        if (exponent < cell.size() && isDigit(cell[exponent])) {
            end = skipDigits(cell, exponent);
        }
    }
    const std::string number(cell.substr(start, end - start));
    const double value = std::strtod(number.c_str(), nullptr);
    // Past float's range the narrowing is undefined; IEEE rounding gives
    // infinity there, so that is what such a number reads as.
    if (std::fabs(value) > FLT_MAX) {
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

// The first four cells of the line; returns how many there are, at most 4.
int splitCells(std::string_view line, Cells& cells)
{
    int count = 0;
    std::size_t position = 0;
    while (count < 4) {
        const std::size_t separator = line.find("::", position);
        if (separator == std::string_view::npos) {
            cells[count++] = line.substr(position);
            break;
        }
        cells[count++] = line.substr(position, separator - position);
        position = separator + 2;
    }
    return count;
}

} // namespace

void parsePatterns(VibrationTable& table, const char* bytes, std::size_t size)
{
    std::string_view text(bytes, size);
    text = text.substr(0, text.find('\0'));

    std::string_view name;
    std::vector<Step> steps;
    const auto storePending = [&] {
        if (!name.empty()) {
            VibrationPattern& pattern = table[std::string(name)];
            pattern.steps = std::move(steps);
            pattern.startTime.store(0.0f, std::memory_order_relaxed);
        }
        steps = {};
    };

    std::size_t lineStart = 0;
    for (;;) {
        const std::size_t lineEnd = text.find('\n', lineStart);
        const std::string_view line =
            text.substr(lineStart, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - lineStart);
        Cells cells;
        if (splitCells(line, cells) == 4) {
            // Steps belong to a named pattern: with no name before them
            // they would otherwise open the next pattern.
            if (!name.empty() && steps.size() < kMaxSteps) {
                steps.push_back(
                    {parseNumber(cells[0]), parseNumber(cells[1]), parseNumber(cells[2]), parseNumber(cells[3])});
            }
        } else {
            storePending();
            name = cells[0];
        }
        if (lineEnd == std::string_view::npos) {
            break;
        }
        lineStart = lineEnd + 1;
    }
    // The last pattern needs no line after it.
    storePending();
}

std::string_view patternKey(std::string_view soundName)
{
    const std::size_t slash = soundName.rfind('/');
    if (slash == std::string_view::npos) {
        return soundName;
    }
    std::string_view base = soundName.substr(slash + 1);
    base = base.substr(0, base.find('.'));
    return base.empty() ? soundName : base;
}

} // namespace dravel::fw::io::hid::Vibration
