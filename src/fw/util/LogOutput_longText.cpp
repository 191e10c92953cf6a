#include <cstdio>
#include <cstring>
#include <mutex>

#include "LogOutput_local.h"
#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw {
namespace {

bool isContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Length of the next piece of a line of `length` bytes: all of it when it
// fits, otherwise up to the last character start at or before the limit.
std::size_t pieceLength(const char* line, std::size_t length)
{
    const auto limit = static_cast<std::size_t>(LogOutput::kLongTextPieceLength);
    if (length <= limit) {
        return length;
    }
    std::size_t cut = limit;
    while (cut > 0 && isContinuationByte(line[cut])) {
        --cut;
    }
    // A run of continuation bytes longer than a piece is not UTF-8 at all;
    // cut it at the limit rather than never advancing.
    return cut > 0 ? cut : limit;
}

void printPiece(const char* piece, std::size_t length)
{
    char format[32];
    const int width = static_cast<int>(length);
    std::snprintf(format, sizeof format, "%%%d.%ds", width, width);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    orlet::OlLogger::debug(format, piece);
#pragma GCC diagnostic pop
    // The log file takes what the sinks took.
    if (orlet::OlLogger::isEnabled(orlet::OlLogLevel::Debug)) {
        char text[LogOutput::kLongTextPieceLength + 1];
        std::memcpy(text, piece, length);
        text[length] = '\0';
        printConsoleOutLocked(text);
    }
}

void printLine(const char* line, std::size_t length)
{
    do {
        const std::size_t piece = pieceLength(line, length);
        printPiece(line, piece);
        line += piece;
        length -= piece;
    } while (length > 0);
}

} // namespace

void LogOutput::printLongText(const char* text)
{
    std::lock_guard lock(logMutex());
    const char* cursor = text;
    for (;;) {
        const char* lineFeed = std::strchr(cursor, '\n');
        if (lineFeed == nullptr) {
            const std::size_t rest = std::strlen(cursor);
            if (rest > 0 || cursor == text) {
                printLine(cursor, rest);
            }
            return;
        }
        printLine(cursor, static_cast<std::size_t>(lineFeed - cursor));
        cursor = lineFeed + 1;
    }
}

} // namespace dravel::fw
