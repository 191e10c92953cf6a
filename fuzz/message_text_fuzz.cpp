// Message text from scripts on arbitrary bytes: the inline-tag loop, the
// display text, wrapping and hyphenation must neither throw nor read outside
// the text, the cursor must move forward and stay inside it, and what they
// produce must be whole UTF-16 (no lone surrogate half) that converts to
// UTF-8.
//
// Input: the message text, as the scenario scripts and script-text tables
// hand it over.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <utf8.h>

#include "FixedAdvanceTextNode.h"
#include "dravel/fw/util/Language.h"

#include "game/app/text/TextLayerBase.h"
#include "game/app/text/TextUtil.h"

namespace {

namespace TextUtil = mirel::app::text::TextUtil;

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// The caller's loop over the tags, with every optional output given.
void convertTags(const std::u16string& text)
{
    std::u16string output;
    std::u16string rubyBase;
    std::vector<std::string> voices;
    bool italic = false;
    const char16_t* const end = text.data() + text.size();
    for (const char16_t* cursor = text.data(); cursor < end; ++cursor) {
        const char16_t* const before = cursor;
        const std::int32_t tag = TextUtil::parseInlineTags(output, cursor, end, italic, &rubyBase, &voices);
        check(cursor >= before && cursor < end);
        check(tag >= TextUtil::kPlainText && tag < TextUtil::kInlineTagCount);
    }
    // Throws on a lone half, which the harness reports as a crash.
    TextUtil::utf16ToUtf8(output);
    TextUtil::utf16ToUtf8(rubyBase);
}

// Wrapping under the default, English and "ck" rules, with a hang width in
// force; the result must be whole UTF-8 (wrapText converts it, so a split
// pair would throw).
void wrapInLanguages(const std::string& bytes)
{
    const std::int32_t saved = dravel::fw::getLanguage();
    for (const std::int32_t language : {0, 1, 9}) {
        dravel::fw::setLanguage(language);
        dravel::test::FixedAdvanceTextNode node;
        std::vector<std::string> voices;
        const std::string wrapped = TextUtil::wrapText(bytes, &node, 100.0f, 0.0f, 150.0f, &voices);
        check(utf8::is_valid(wrapped.begin(), wrapped.end()));
    }
    dravel::fw::setLanguage(saved);
}

// Every blank-separated word, as the text layer hands one over: one digit per code unit.
void hyphenateWords(const std::u16string& text)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u' ', start);
        end = end == std::u16string::npos ? text.size() : end;
        const std::u16string word = text.substr(start, end - start);
        check(TextUtil::hyphenate(word).size() == word.size());
        start = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string text = mirel::app::text::TextLayerBase::decodeUtf8(bytes);
    convertTags(text);

    const std::string display = TextUtil::toDisplayText(bytes.c_str());
    check(utf8::is_valid(display.begin(), display.end()));
    check(display.empty() || (display.back() != '\n' && display.back() != ' '));

    wrapInLanguages(bytes);
    hyphenateWords(text);
    return 0;
}
