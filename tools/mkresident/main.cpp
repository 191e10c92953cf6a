// mkresident LIST OUTPUT
// Writes a resident data file from a text list, one entry a line:
//   name=path          the bytes of a file (relative to the list's folder)
//   name="text"        inline bytes; escapes \n \t \\ \" and \xHH
// Blank lines and lines starting with '#' are skipped. Entries are written in
// list order, a repeated name included, their bytes one after another.
// Exit 0 written, 1 failed, 2 usage.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dravel/fw/frame/ResidentData.h"

namespace {

// One list entry held in memory: its name and the final bytes, with any file already read and any
// escapes resolved.
struct Item {
    std::string name;
    std::string bytes;
};

// Returns 0 to 15 for a hex digit of either case and -1 for any other character, so callers test
// the sign before they combine digits.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes between the quotes of `"..."`, escapes resolved.
std::optional<std::string> unquote(const std::string& text)
{
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
    std::string out;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps onto the escape letter, which must lie before the closing quote. In the four
        // characters "a\" the step lands on the last quote, so the text is refused as unfinished.
        if (++i + 1 >= text.size()) return std::nullopt;
        switch (text[i]) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case '\\':
            out += '\\';
            break;
        case '"':
            out += '"';
            break;
        case 'x': {
            // Both digits must come before the closing quote, so "\x4" is refused instead of
            // reading the quote as a digit.
            if (i + 3 >= text.size() || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0) return std::nullopt;
            // \x41 gives 4 * 16 + 1 = 65, the letter A. The index then skips the two digits, and
            // the loop's own step passes the last of them.
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

// Reads in binary so the bytes arrive unchanged. An empty file gives an empty string, which is
// distinct from nullopt for one that cannot be opened.
std::optional<std::string> readWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Stops at the first bad line and reports it. Entries from earlier lines may already be in items
// then, so the result counts only when this returns true.
bool readList(const std::filesystem::path& listPath, std::vector<Item>& items)
{
    const std::optional<std::string> list = readWhole(listPath);
    if (!list) {
        std::fprintf(stderr, "mkresident: cannot read %s\n", listPath.c_str());
        return false;
    }
    std::istringstream lines(*list);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Counted before the skip below, so messages give the real line number in the list.
        ++number;
        if (line.empty() || line[0] == '#') continue;
        // Only the first '=' splits the line: a=b=c has the name a and the value b=c.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0) {
            std::fprintf(stderr, "mkresident: line %d: expected name=path or name=\"text\"\n", number);
            return false;
        }
        Item item{line.substr(0, equals), {}};
        // The header separates its fields with "::", so a name holding it would shift the offset
        // and size fields.
        if (item.name.find("::") != std::string::npos) {
            std::fprintf(stderr, "mkresident: line %d: a name cannot hold \"::\"\n", number);
            return false;
        }
        const std::string value = line.substr(equals + 1);
        std::optional<std::string> bytes =
            value.starts_with('"') ? unquote(value) : readWhole(listPath.parent_path() / value);
        if (!bytes) {
            std::fprintf(stderr, "mkresident: line %d: cannot read the value of %s\n", number, item.name.c_str());
            return false;
        }
        item.bytes = std::move(*bytes);
        items.push_back(std::move(item));
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkresident LIST OUTPUT\n");
        return 2;
    }
    std::vector<Item> items;
    if (!readList(argv[1], items)) return 1;

    // Offsets count from the start of the data, not of the file, so they do not depend on the
    // header's length. Entries a of 3 bytes and b of 5 give the lines "2", "a::0::3::" and
    // "b::3::5::".
    std::string header = std::to_string(items.size()) + "\n";
    std::string data;
    for (const Item& item : items) {
        const std::string line =
            item.name + "::" + std::to_string(data.size()) + "::" + std::to_string(item.bytes.size()) + "::";
        // Checked before the output is opened, so a line that is too long leaves an existing
        // output file as it was.
        if (line.size() > dravel::fw::frame::kResidentMaxLineLength) {
            std::fprintf(stderr, "mkresident: the header line of %s is too long\n", item.name.c_str());
            return 1;
        }
        header += line + "\n";
        data += item.bytes;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << header << data;
    // Closing flushes the buffer, so a late write error shows in the stream state tested next.
    out.close();
    if (!out) {
        std::fprintf(stderr, "mkresident: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
