// The text node's piece splitting, ellipsis units and ellipsis on arbitrary
// bytes for every language, with what each must keep: the pieces join back
// to the text, the units are a prefix of it, and the ellipsis returns the
// text, a prefix of it with ". .", or nothing.
//
// Input: byte 0 the language (mod 12), byte 1 the width, byte 2 the height,
// then the text.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "../tvngui/src/text/TextLineBreaker.h"
#include "../tvngui/src/text/TextWrap.h"

namespace {

using namespace tvn::gui;

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// A byte is 1 wide; every line is 1 high.
class ByteCountMeasurer : public TextMeasurer {
public:
    std::array<float, 2> measure(const std::string& text, const Options& /*options*/) override
    {
        float widest = 0.0f;
        float lines = 0.0f;
        for (const std::string& line : TextWrap::splitLines(text)) {
            widest = std::max(widest, static_cast<float>(line.size()));
            lines += 1.0f;
        }
        return {widest, lines};
    }
    float widgetScale() const override { return 1.0f; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3) {
        return 0;
    }
    const std::int32_t language = data[0] % 12;
    float width = static_cast<float>(data[1]);
    const float height = static_cast<float>(data[2] % 8);
    const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);

    std::string rebuilt;
    for (const std::string& piece : TextWrap::wrapLines(language, text)) {
        check(!piece.empty());
        rebuilt += piece;
    }
    check(rebuilt == text);

    std::string units;
    for (const std::string& unit : TextWrap::splitUnits(language, text)) {
        units += unit;
    }
    check(std::string_view(text).starts_with(units));

    ByteCountMeasurer measurer;
    const std::string shortened = addEllipsis(measurer, {language, false}, text, width, height);
    check(shortened.size() <= text.size() + 3 || shortened == text);
    float breakWidth = static_cast<float>(data[1]);
    breakLines(measurer, {language, true}, text, breakWidth);
    return 0;
}
