// Every UTF-8 text helper on arbitrary bytes, with what each must keep: a
// substring lies inside the text, split pieces join back to the text, the
// word splitters lose no byte, a quote position points at a quote mark, and
// the character classes read only the bytes they are given.
//
// Input: byte 0 the first character and byte 1 the count of a substring
// (signed), byte 2 the chunk size (signed), byte 3 the quote search start,
// byte 4 the delimiter length (% 4, taken from the text's start), then the
// text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "../tvngui/src/text/Utf8Text.h"

namespace {

using namespace tvn::gui;

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

std::string joined(const std::vector<std::string>& pieces, std::string_view between)
{
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        text += (i == 0 ? "" : std::string(between)) + pieces[i];
    }
    return text;
}

void checkQuote(std::string_view text, std::size_t found, std::string_view wideMark)
{
    if (found != std::string_view::npos) {
        check(found < text.size());
        check(text[found] == '"' || text.substr(found, wideMark.size()) == wideMark);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5) {
        return 0;
    }
    const int first = static_cast<int8_t>(data[0]);
    const int count = static_cast<int8_t>(data[1]);
    const int chunk = static_cast<int8_t>(data[2]);
    const std::size_t start = data[3];
    // A view over exactly the input's bytes, so that a read past them is caught.
    const std::string_view text(reinterpret_cast<const char*>(data + 5), size - 5);
    const std::string_view delimiter = text.substr(0, data[4] % 4);

    check(utf8Length(text) <= text.size());
    const std::string part = utf8Substr(text, first, count);
    check(part.empty() || text.find(part) != std::string_view::npos);

    check(joined(splitString(text, delimiter), delimiter) == text);
    check(joined(splitUtf8Chunks(text, chunk), "") == text);
    const std::vector<std::string> words = splitString(text, " ");
    const std::string spaceless = joined(words, "");
    check(joined(splitLongWordsAtHyphen(words), "") == spaceless);
    check(joined(splitLongWordsIntoChunks(words), "") == spaceless);

    checkQuote(text, findOpenQuote(text, start), "\xE3\x80\x8E");
    checkQuote(text, findCloseQuote(text, start), "\xE3\x80\x8F");
    // Every code point of the two classes takes three bytes, a lead and two
    // continuation bytes.
    auto threeByteCharacter = [](std::string_view rest) {
        return rest.size() >= 3 && (static_cast<unsigned char>(rest[1]) & 0xC0) == 0x80 &&
               (static_cast<unsigned char>(rest[2]) & 0xC0) == 0x80;
    };
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::string_view rest = text.substr(at);
        check(!isJapaneseTrailingChar(rest) ||
              (threeByteCharacter(rest) && static_cast<unsigned char>(rest[0]) >= 0xE2));
        check(!isHonorificPrefix(rest) || (threeByteCharacter(rest) && rest[0] == '\xE3'));
    }
    return 0;
}
