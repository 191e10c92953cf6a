/*
 * Turns the text description into pages of cells, one line at a time. Each line is split into
 * tokens, the first token selects the statement, the fixed fields are taken by position, and
 * takeOptions sorts the rest into known keys and free properties. Cells go to the page opened
 * last, so a page statement must come before them. The first bad line ends the parse with its
 * number in the error text and no pages.
 */
#include "ViewSource.h"

#include <sstream>

namespace mkview {

namespace {

// Splits a line at blanks; a double-quoted stretch keeps its blanks and loses
// its quotes ("label=\"a b\"" is one token).
std::optional<std::vector<std::string>> tokenize(const std::string& line)
{
    std::vector<std::string> tokens;
    std::string token;
    bool quoted = false;
    bool inToken = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            // A quote starts a token even with nothing inside, so "" yields an empty token instead
            // of vanishing.
            inToken = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (inToken) tokens.push_back(std::move(token));
            // A moved-from string has unspecified content, so it is cleared before reuse.
            token.clear();
            inToken = false;
        } else {
            token += c;
            inToken = true;
        }
    }
    if (quoted) return std::nullopt;
    if (inToken) tokens.push_back(std::move(token));
    return tokens;
}

// Splits "10,20 30,40" into the pairs (10, 20) and (30, 40). Coordinates stay text, and a point
// without a comma gets an empty second half.
std::vector<std::pair<std::string, std::string>> parsePoints(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> points;
    std::istringstream in(text);
    for (std::string point; in >> point;) {
        const std::size_t comma = point.find(',');
        points.emplace_back(point.substr(0, comma), comma == std::string::npos ? "" : point.substr(comma + 1));
    }
    return points;
}

// Takes the NAME=VALUE options after the fixed fields; false on a token
// without '='.
bool takeOptions(const std::vector<std::string>& tokens, std::size_t first, Cell& cell)
{
    for (std::size_t i = first; i < tokens.size(); ++i) {
        // Only the first '=' separates, so style=a=1;b=2 keeps a=1;b=2 as its value.
        const std::size_t equals = tokens[i].find('=');
        if (equals == std::string::npos) return false;
        std::string key = tokens[i].substr(0, equals);
        std::string value = tokens[i].substr(equals + 1);
        if (key == "parent") {
            cell.parent = std::move(value);
        } else if (key == "label") {
            cell.label = std::move(value);
        } else if (key == "style") {
            // On a box, points is not a known key and falls through to the properties.
            cell.style = std::move(value);
        } else if (key == "points" && cell.edge) {
            cell.points = parsePoints(value);
        } else {
            cell.properties.emplace_back(std::move(key), std::move(value));
        }
    }
    return true;
}

} // namespace

std::optional<std::vector<PageSource>> parseViewSource(const std::string& text, std::string& error)
{
    std::vector<PageSource> pages;
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        // Stores the reason with the current line number and returns nullopt, which converts to
        // this function's result type.
        auto fail = [&](const char* why) {
            error = std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        };
        const std::optional<std::vector<std::string>> tokens = tokenize(line);
        if (!tokens) return fail("unclosed quote");
        if (tokens->empty() || (*tokens)[0][0] == '#') continue;
        const std::vector<std::string>& t = *tokens;
        if (t[0] == "page") {
            if (t.size() != 2) return fail("page takes one name");
            pages.push_back(PageSource{t[1], {}});
            continue;
        }
        if (pages.empty()) return fail("a cell before the first page");
        Cell cell;
        if (t[0] == "box" && t.size() >= 6) {
            cell.id = t[1];
            // Set before the options are read, so that label= can replace it.
            cell.label = t[1];
            cell.x = t[2];
            cell.y = t[3];
            cell.width = t[4];
            cell.height = t[5];
            if (!takeOptions(t, 6, cell)) return fail("an option without '='");
        } else if (t[0] == "edge" && t.size() >= 4) {
            // Must be set before takeOptions, which accepts points only on an edge.
            cell.edge = true;
            cell.id = t[1];
            // Kept as plain ids with no lookup, so an edge may name a cell that appears later.
            cell.source = t[2];
            cell.target = t[3];
            if (!takeOptions(t, 4, cell)) return fail("an option without '='");
        } else {
            return fail("expected: page NAME | box ID X Y W H ... | edge ID SOURCE TARGET ...");
        }
        pages.back().cells.push_back(std::move(cell));
    }
    // Text without statements gives an empty list, which is not an error.
    return pages;
}

} // namespace mkview
