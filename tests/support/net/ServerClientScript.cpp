/*
 * Turns the test server's text script into the fields of a ServerClientScript. apply goes line by
 * line, cuts the comment, splits at the first colon and converts the value by its key, with
 * splitList for the comma lists. Keys that do not appear leave their fields as they were, so a
 * second text can be applied on top of a first.
 */
#include "ServerClientScript.h"

#include <cstdlib>
#include <sstream>

namespace dravel::test::net {

namespace {

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

} // namespace

std::vector<std::string> splitList(const std::string& text)
{
    std::vector<std::string> pieces;
    if (text.empty()) {
        return pieces;
    }
    std::stringstream stream(text);
    std::string piece;
    // An empty piece between commas is kept, but none follows a final comma: "a,,b" gives three
    // pieces, "a," gives one.
    while (std::getline(stream, piece, ',')) {
        pieces.push_back(trimmed(piece));
    }
    return pieces;
}

bool ServerClientScript::apply(const std::string& text, std::string* error)
{
    std::stringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        // A '#' inside a value cuts it too; without one, find gives npos and the whole line stays.
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty()) {
            continue;
        }
        const std::size_t colon = line.find(':');
        const std::string key = trimmed(line.substr(0, colon));
        // Later colons stay in the value; a line without a colon is all key, with an empty value.
        const std::string value = colon == std::string::npos ? std::string() : trimmed(line.substr(colon + 1));
        // The server reads versions[0] to versions[3] without a check, so a list of any other
        // length falls through to the error.
        if (key == "versions" && splitList(value).size() == 4) {
            versions = splitList(value);
        } else if (key == "store") {
            store = value;
        } else if (key == "time") {
            time = std::strtoll(value.c_str(), nullptr, 10);
        } else if (key == "keys") {
            keys = splitList(value);
        } else if (key == "owned") {
            owned = splitList(value);
        } else if (key == "token") {
            token = value;
        } else if (key.rfind("status.", 0) == 0) {
            // The code starts after the 7 characters of "status.": "status.8: -5" sets statuses[8]
            // to -5.
            statuses[std::atoi(key.c_str() + 7)] = static_cast<std::int32_t>(std::strtol(value.c_str(), nullptr, 10));
        } else if (key == "drop") {
            drop = std::atoi(value.c_str());
        } else if (key == "other-first") {
            otherFirst = value == "1";
        } else if (key == "stray") {
            stray = value == "1";
        } else if (key == "file" && value.find('=') != std::string::npos) {
            files[trimmed(value.substr(0, value.find('=')))] = trimmed(value.substr(value.find('=') + 1));
        } else if (key == "file-size") {
            fileSize = std::strtoll(value.c_str(), nullptr, 10);
        } else if (key == "shuffle") {
            shuffle = value == "1";
        } else if (key == "duplicate") {
            duplicate = value == "1";
        } else if (key == "corrupt-first") {
            corruptFirst = value == "1";
        } else if (key == "announce") {
            announce = static_cast<std::uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        } else {
            if (error != nullptr) {
                *error = "unknown line: " + line;
            }
            // Lines above the unknown one stay applied.
            return false;
        }
    }
    return true;
}

} // namespace dravel::test::net
