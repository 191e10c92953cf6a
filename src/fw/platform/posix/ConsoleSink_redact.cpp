// Secrets never leave the process through the debug bridge: their values are
// masked in every line before it is handed over.
#include "dravel/fw/platform/ConsoleSink.h"

#include <cctype>

namespace dravel::fw::platform {
namespace {

struct SecretKey {
    std::string_view word;
    bool wholeLine; // the value runs to the end of the line (headers)
};

// Words must be in lower case, because the comparison lowers only the text. The first match wins.
constexpr SecretKey kSecretKeys[] = {
    {"token", false},  {"password", false}, {"passwd", false},
    {"secret", false}, {"cookie", true},    {"authorization", true},
};
constexpr std::string_view kMask = "***";

// The cast matters: isalnum is undefined for negative values, which bytes of UTF-8 text are where
// char is signed.
bool isNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

bool startsWithIgnoringCase(std::string_view text, std::size_t at, std::string_view word)
{
    // Needs at to be no greater than the text's size, or the unsigned subtraction would wrap.
    if (text.size() - at < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) {
            return false;
        }
    }
    return true;
}

const SecretKey* secretKeyAt(std::string_view text, std::size_t at)
{
    for (const SecretKey& key : kSecretKeys) {
        if (startsWithIgnoringCase(text, at, key.word)) {
            return &key;
        }
    }
    return nullptr;
}

} // namespace

std::string redactSecrets(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    // Keys are looked for at each position, so "access_token" is found after "access_" has been
    // copied. In "token=abc&x=1" the name ends at 5, the value spans 6 to 9, and the result is
    // "token=***&x=1".
    while (at < text.size()) {
        const SecretKey* key = secretKeyAt(text, at);
        if (key == nullptr) {
            out.push_back(text[at++]);
            continue;
        }
        // The rest of the name ("access_token", "passwordHash"), then an
        // optional closing quote, blanks, and '=' or ':'.
        std::size_t cursor = at + key->word.size();
        while (cursor < text.size() && isNameChar(text[cursor])) {
            ++cursor;
        }
        std::size_t separator = cursor;
        if (separator < text.size() && (text[separator] == '"' || text[separator] == '\'')) {
            ++separator;
        }
        while (separator < text.size() && text[separator] == ' ') {
            ++separator;
        }
        // Without a separator the word is ordinary prose, as in "token expired"; it is copied and
        // scanning resumes after the name.
        if (separator >= text.size() || (text[separator] != '=' && text[separator] != ':')) {
            out.append(text.substr(at, cursor - at));
            at = cursor;
            continue;
        }
        std::size_t valueStart = separator + 1;
        while (valueStart < text.size() && text[valueStart] == ' ') {
            ++valueStart;
        }
        std::size_t valueEnd = valueStart;
        // Header values contain blanks: "Authorization: Bearer abc" must become "Authorization:
        // ***", not lose only its first word.
        if (key->wholeLine) {
            while (valueEnd < text.size() && text[valueEnd] != '\n' && text[valueEnd] != '\r') {
                ++valueEnd;
            }
        } else if (valueStart < text.size() && (text[valueStart] == '"' || text[valueStart] == '\'')) {
            // The opening quote is stepped over and so copied with the name; the closing one is
            // left for the next round. The line password: "a b" becomes password: "***".
            const char quote = text[valueStart++];
            valueEnd = valueStart;
            while (valueEnd < text.size() && text[valueEnd] != quote) {
                // A backslash takes the next character with it, so an escaped quote does not end
                // the value early.
                valueEnd += text[valueEnd] == '\\' && valueEnd + 1 < text.size() ? 2 : 1;
            }
            valueEnd = valueEnd < text.size() ? valueEnd : text.size();
        } else {
            // Unquoted values end at white space or at a delimiter of query strings, lists and
            // brackets, which is kept.
            while (valueEnd < text.size() && !std::isspace(static_cast<unsigned char>(text[valueEnd])) &&
                   text[valueEnd] != '&' && text[valueEnd] != ',' && text[valueEnd] != ';' && text[valueEnd] != '}' &&
                   text[valueEnd] != ')') {
                ++valueEnd;
            }
        }
        out.append(text.substr(at, valueStart - at));
        // An empty value gets no mask, so the output still shows that nothing was set.
        if (valueEnd > valueStart) {
            out.append(kMask);
        }
        at = valueEnd;
    }
    return out;
}

} // namespace dravel::fw::platform
