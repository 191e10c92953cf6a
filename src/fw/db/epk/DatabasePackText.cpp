// Reading the lines and cells of an unsealed epk text.
#include <cstring>

#include "dravel/fw/db/DatabasePackBase.h"
#include "dravel/fw/util/MD5.h"

namespace dravel::fw::db {

namespace {

// Takes apart a text that opens with a short mark, then a header line, then rows whose cells each
// end in a double colon. The scan checks the mark and gathers the line count and header digest,
// while the row walk cuts each later line into cells for a visitor. Header and cells are views
// into the caller's buffer, which must outlive them.
constexpr std::string_view kMark = "DAT";
constexpr std::size_t kFirstLineOffset = 4;
constexpr std::string_view kCellEnd = "::";

} // namespace

DatabasePackLayout scanDatabasePackText(const char* text, std::size_t length)
{
    DatabasePackLayout layout;
    // The length test comes before the compare so that a short buffer is never read past its end.
    if (text == nullptr || length < kMark.size() || std::string_view(text, kMark.size()) != kMark) {
        return layout;
    }
    layout.marked = true;
    // Counts line feeds, header included, so a last line without one is left out.
    for (std::size_t i = kFirstLineOffset; i < length; ++i) {
        if (text[i] != '\n') {
            continue;
        }
        if (layout.lineCount++ == 0) {
            layout.header = std::string_view(text + kFirstLineOffset, i - kFirstLineOffset);
            // The digest covers the header's line feed, which the header view leaves out.
            layout.headerDigest = MD5::digest(text + kFirstLineOffset, i + 1 - kFirstLineOffset);
        }
    }
    return layout;
}

void splitDatabasePackCells(std::string_view line, std::vector<std::string_view>& cells, std::size_t maxCells)
{
    cells.clear();
    std::size_t start = 0;
    while (cells.size() < maxCells) {
        // A cell counts only once its end mark is found: "a::b::c" gives "a" and "b", and the
        // trailing "c" is dropped.
        const std::size_t end = line.find(kCellEnd, start);
        if (end == std::string_view::npos) {
            break;
        }
        cells.push_back(line.substr(start, end - start));
        start = end + kCellEnd.size();
    }
}

// Does not check the mark itself; scanDatabasePackText tells whether the text has one. The first
// line is skipped as the header, and a blank line still reaches the visitor, with no cells.
void forEachDatabasePackRow(const char* text, std::size_t length,
                            const std::function<void(const std::vector<std::string_view>& cells)>& visit)
{
    if (text == nullptr || length <= kFirstLineOffset) {
        return;
    }
    // One vector serves all rows, so a visitor must copy what it wants to keep of the list.
    std::vector<std::string_view> cells;
    bool header = true;
    std::size_t lineStart = kFirstLineOffset;
    while (lineStart < length) {
        const void* feed = std::memchr(text + lineStart, '\n', length - lineStart);
        if (feed == nullptr) {
            break;
        }
        const std::size_t lineEnd = std::size_t(static_cast<const char*>(feed) - text);
        std::string_view line(text + lineStart, lineEnd - lineStart);
        if (line.size() > kMaxLineLength) {
            // A cell whose end mark lies beyond the cut is lost with the rest of the line.
            line = line.substr(0, kMaxLineLength);
        }
        if (!header) {
            splitDatabasePackCells(line, cells);
            visit(cells);
        }
        header = false;
        lineStart = lineEnd + 1;
    }
}

std::string cellText(std::string_view cell)
{
    std::string text(cell);
    for (char& c : text) {
        // A line feed would end the row, so a tab stands for one inside a cell.
        if (c == '\t') {
            c = '\n';
        }
    }
    return text;
}

} // namespace dravel::fw::db
