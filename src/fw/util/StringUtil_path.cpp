// Path text normalisation of StringUtil, for UTF-8 and Shift-JIS paths.
#include <unistd.h>

#include <cctype>
#include <vector>

#include "dravel/fw/util/StringUtil.h"

namespace dravel::fw::StringUtil {
namespace {

// Longest absolute path the full-path step produces; longer results leave
// the input unchanged, as a failed system call would.
constexpr std::size_t kMaxFullPath = 1023;

bool isShiftJisLead(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xEF);
}
bool isShiftJisTrail(unsigned char byte)
{
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// Collapses every "//" after the first character, so a leading "//" stays.
void collapseDoubleSlashes(std::string& text)
{
    if (text.size() < 2) return;
    std::string out(1, text[0]);
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '/' && out.size() > 1 && out.back() == '/') continue;
        out.push_back(text[i]);
    }
    text.swap(out);
}

void lowerDriveLetter(std::string& text)
{
    if (text.size() >= 2 && text[1] == ':' && static_cast<unsigned char>(text[0]) < 0x80)
        text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
}

// Joins a relative path to the working directory and resolves "." and ".."
// segments; the text is unchanged when the working directory is unknown or
// the result would be too long.
std::string makeAbsolute(const std::string& path)
{
    std::string joined;
    if (!path.empty() && path[0] == '/') {
        joined = path;
    } else {
        char cwd[kMaxFullPath + 1];
        if (getcwd(cwd, sizeof cwd) == nullptr) return path;
        joined = std::string(cwd) + "/" + path;
    }

    std::vector<std::string> segments;
    std::size_t start = 1;
    while (start <= joined.size()) {
        std::size_t end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        const std::string segment = joined.substr(start, end - start);
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (segment != "." && !segment.empty()) {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string absolute;
    for (const auto& segment : segments) absolute += "/" + segment;
    const bool endsWithSeparator = joined.back() == '/' || joined.ends_with("/.") || joined.ends_with("/..");
    if (absolute.empty() || endsWithSeparator) absolute += "/";
    return absolute.size() > kMaxFullPath ? path : absolute;
}

} // namespace

bool isShiftJis(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF)) continue;
        if (!isShiftJisLead(byte) || i + 1 >= text.size() || !isShiftJisTrail(static_cast<unsigned char>(text[i + 1])))
            return false;
        ++i;
    }
    return true;
}

void normalizeSeparators(std::string& text)
{
    bool isAscii = false;
    const bool shiftJis = !isUtf8(text, isAscii) && isShiftJis(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (shiftJis && isShiftJisLead(static_cast<unsigned char>(text[i]))) {
            ++i; // a trail byte may have the value of '\'
            continue;
        }
        if (text[i] == '\\') text[i] = '/';
    }
    collapseDoubleSlashes(text);
}

std::string normalizePath(std::string_view text)
{
    bool isAscii = false;
    const std::string input(text);
    if (!isUtf8(input, isAscii) && isShiftJis(input)) {
        std::string path = makeAbsolute(input);
        normalizeSeparators(path);
        lowerDriveLetter(path);
        return path;
    }
    // The wide route: the round trip through UTF-16 ends the text at the first
    // byte that cannot be converted, as the wide full-path call would see it.
    std::string path = makeAbsolute(wideToUtf8(utf8ToWide(input)));
    for (char& c : path)
        if (c == '\\') c = '/';
    collapseDoubleSlashes(path);
    lowerDriveLetter(path);
    return path;
}

bool isPlainPathPiece(std::string_view name)
{
    return name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool hasParentPiece(std::string_view path)
{
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find_first_of("/\\", start);
        if (path.substr(start, end == std::string_view::npos ? end : end - start) == "..") {
            return true;
        }
        if (end == std::string_view::npos) {
            return false;
        }
        start = end + 1;
    }
}

} // namespace dravel::fw::StringUtil
