// The configuration file syntax:
//   # comment                  (only at the first byte, outside sections)
//   name {                     (also '[name] {', 'child : base {')
//       key: item, item  # note
//   }
// Blank bytes are dropped from entries unless escaped with '\'; a '}' on its
// own outside a section or a section name of 128 characters ends the parse.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "ConfigParser_local.h"
#include "ConfigText_local.h"

namespace purchase {

namespace {

using detail::isConfigBlank;
using detail::isNameCharacter;

// Deletes each carriage return that is not the last byte, in one pass. The
// byte after a deleted one is kept unseen, so of two carriage returns in a row
// only the first goes. Returns the new length.
std::size_t deleteCarriageReturns(char* text, std::size_t length)
{
    std::size_t out = 0;
    for (std::size_t in = 0; in < length; ++in) {
        if (text[in] == '\r' && in + 1 < length) {
            ++in;
        }
        text[out++] = text[in];
    }
    return out;
}

// Position of the first `brace` at or after `from` that sits at `from` or
// follows a byte other than '\' below 0x80 (a byte of 0x80 or more may lead a
// two-byte character); npos when there is none.
std::size_t findUnescaped(std::string_view line, std::size_t from, char brace)
{
    for (std::size_t i = from; i < line.size(); ++i) {
        if (line[i] != brace) {
            continue;
        }
        if (i == from) {
            return i;
        }
        const auto before = static_cast<unsigned char>(line[i - 1]);
        if (before != '\\' && before < 0x80) {
            return i;
        }
    }
    return std::string_view::npos;
}

// Keeps the first 128 bytes of `text` as a terminated name.
void copyName(char (&destination)[ConfigDocument::kSectionNameLimit + 1], std::string_view text)
{
    const std::size_t kept = std::min(text.size(), ConfigDocument::kSectionNameLimit);
    std::memcpy(destination, text.data(), kept);
    destination[kept] = '\0';
}

// Drops blank bytes; '\' keeps the byte after it and is itself dropped.
// Returns the new length.
std::size_t compactEntry(char* text)
{
    std::size_t out = 0;
    for (std::size_t i = 0; text[i] != '\0'; ++i) {
        if (text[i] == '\\') {
            if (text[i + 1] == '\0') {
                break;
            }
            text[out++] = text[++i];
        } else if (!isConfigBlank(text[i])) {
            text[out++] = text[i];
        }
    }
    text[out] = '\0';
    return out;
}

} // namespace

ConfigDocument* ConfigDocument::parse(char* text, std::size_t length)
{
    clear();
    currentSectionName_[0] = '\0';
    ConfigParser(*this).run(text, length);
    return this;
}

ConfigParser::~ConfigParser()
{
    while (firstInheritance_ != nullptr) {
        Inheritance* next = firstInheritance_->next;
        poolFree(firstInheritance_);
        firstInheritance_ = next;
    }
}

void ConfigParser::run(char* text, std::size_t length)
{
    length = deleteCarriageReturns(text, length);
    std::size_t start = 0;
    while (start < length && state_ != State::Stopped) {
        const auto* feed = static_cast<const char*>(std::memchr(text + start, '\n', length - start));
        // The end of the text also ends a line, so a file saved without a
        // final line feed keeps its last line.
        const std::size_t end = feed != nullptr ? static_cast<std::size_t>(feed - text) : length;
        takeLine(text + start, end - start);
        start = end + 1;
    }
    if (state_ != State::Stopped) {
        applyInheritances();
    }
}

void ConfigParser::takeLine(const char* line, std::size_t length)
{
    char* copy = detail::copyToPool(std::string_view(line, length));
    if (copy == nullptr) {
        return;
    }
    if (state_ == State::OutsideSection) {
        takeOutsideLine(copy);
    } else {
        takeInsideLine(copy);
    }
    poolFree(copy);
}

void ConfigParser::takeOutsideLine(char* line)
{
    const std::string_view text(line);
    if (text.empty() || text[0] == '#') {
        return;
    }
    const auto first = static_cast<std::size_t>(std::find_if(text.begin(), text.end(), isNameCharacter) - text.begin());
    if (first == text.size()) {
        if (findUnescaped(text, 0, '}') != std::string_view::npos) {
            state_ = State::Stopped;
        }
        return;
    }
    if (findUnescaped(text, first, '{') == std::string_view::npos) {
        return;
    }
    const std::string_view header = text.substr(first);
    if (header.find(':') != std::string_view::npos) {
        noteInheritance(line + first);
    }
    const auto run =
        static_cast<std::size_t>(std::find_if_not(header.begin(), header.end(), isNameCharacter) - header.begin());
    if (run >= ConfigDocument::kSectionNameLimit) {
        state_ = State::Stopped;
        return;
    }
    copyName(document_.currentSectionName_, header.substr(0, run));
    state_ = State::InsideSection;
}

void ConfigParser::takeInsideLine(char* line)
{
    const std::size_t close = findUnescaped(line, 0, '}');
    if (close == std::string_view::npos) {
        takeEntryLine(line);
        return;
    }
    line[close] = '\0';
    takeEntryLine(line);
    state_ = State::OutsideSection;
}

void ConfigParser::takeEntryLine(char* line)
{
    if (line[0] == '#') {
        return;
    }
    // Any other line, even an empty one, makes the section exist.
    ConfigElement* section = currentSection();
    if (section == nullptr) {
        return;
    }
    while (isConfigBlank(*line)) {
        ++line;
    }
    const bool comment = line[0] == '#';
    const std::size_t length = compactEntry(line);
    if (comment || length == 0) {
        return;
    }
    // A '\' cannot protect ':', ',' or '#': compaction has already run.
    const std::string_view compacted(line, length);
    const std::size_t colon = compacted.find(':');
    const std::string_view key = compacted.substr(0, colon);
    // A line without ':' reads as a key with an empty value.
    std::string_view value = colon == std::string_view::npos ? std::string_view() : compacted.substr(colon + 1);
    value = value.substr(0, value.find('#'));

    ConfigDetail* entry = ConfigDetail::create(key);
    if (entry == nullptr) {
        return;
    }
    for (;;) {
        const std::size_t comma = value.find(',');
        entry->addItem(value.substr(0, comma));
        if (comma == std::string_view::npos) {
            break;
        }
        value.remove_prefix(comma + 1);
    }
    section->addDetail(entry);
}

ConfigElement* ConfigParser::currentSection()
{
    if (ConfigElement* section = document_.findElement(document_.currentSectionName_)) {
        return section;
    }
    auto* section = new ConfigElement(document_.currentSectionName_);
    if (section != nullptr) {
        document_.addElement(section);
    }
    return section;
}

void ConfigParser::noteInheritance(const char* header)
{
    const std::string_view text(header);
    std::size_t derivedEnd = 0;
    while (derivedEnd < text.size() && !isConfigBlank(text[derivedEnd]) && text[derivedEnd] != ':') {
        ++derivedEnd;
    }
    std::size_t baseStart = derivedEnd;
    while (baseStart < text.size() && (text[baseStart] == ':' || isConfigBlank(text[baseStart]))) {
        ++baseStart;
    }
    if (baseStart == text.size()) {
        return;
    }
    std::size_t baseEnd = baseStart;
    while (baseEnd < text.size() && !isConfigBlank(text[baseEnd]) && text[baseEnd] != '{' && text[baseEnd] != '}') {
        ++baseEnd;
    }

    auto* inheritance = static_cast<Inheritance*>(MemoryPool::instance().allocate(sizeof(Inheritance)));
    if (inheritance == nullptr) {
        return;
    }
    inheritance->next = nullptr;
    copyName(inheritance->derived, text.substr(0, derivedEnd));
    copyName(inheritance->base, text.substr(baseStart, baseEnd - baseStart));
    (lastInheritance_ != nullptr ? lastInheritance_->next : firstInheritance_) = inheritance;
    lastInheritance_ = inheritance;
}

void ConfigParser::applyInheritances()
{
    for (const Inheritance* inheritance = firstInheritance_; inheritance != nullptr; inheritance = inheritance->next) {
        const ConfigElement* base = document_.findElement(inheritance->base);
        if (base == nullptr) {
            continue;
        }
        ConfigElement* merged = base->cloneAs(inheritance->derived);
        if (merged == nullptr) {
            continue;
        }
        if (const ConfigElement* derived = document_.findElement(inheritance->derived)) {
            for (std::size_t index = 0; index < ConfigElement::kDetailBuckets; ++index) {
                for (const ConfigDetail* entry = derived->detailBucket(index).head; entry != nullptr;
                     entry = entry->next) {
                    if (ConfigDetail* copy = entry->clone()) {
                        merged->addDetail(copy);
                    }
                }
            }
        }
        document_.addElement(merged);
    }
}

} // namespace purchase
