/*
 * Turns an XML element tree into one binary image built up in out_. build and buildNested leave
 * room for the header, append the element records and let finish add the string table, the number
 * tables and the header fields. write is the recursive part: it appends one record and those below
 * it, passing names, types and texts through string and number, which hand back table indices.
 * Child offsets count from the start of the parent's own record. Only out_ is reset at the start,
 * so a writer object takes one tree.
 */
#include "GutbWriter.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace mkgutb {

bool GutbWriter::build(const tinyxml2::XMLElement* root)
{
    out_.assign(kHeaderSize, '\0');
    string(""); // string 0 stands for "no type"
    if (!write(root)) {
        return false;
    }
    finish();
    return true;
}

bool GutbWriter::buildNested(const tinyxml2::XMLElement* level, std::uint32_t depth)
{
    const tinyxml2::XMLElement* slot = level->LastChildElement();
    // The slot's list is written by hand below to hold the next copy, so any content of its own
    // would be lost.
    if (depth == 0 || slot == nullptr || slot->FirstChildElement() != nullptr || slot->GetText() != nullptr) {
        std::fprintf(stderr, "mkgutb: <%s> needs an empty last child element to nest into\n", level->Name());
        return false;
    }
    out_.assign(kHeaderSize, '\0');
    string("");
    std::vector<const tinyxml2::XMLElement*> children;
    for (const tinyxml2::XMLElement* child = level->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        children.push_back(child);
    }
    if (children.size() > 0xFF) {
        std::fprintf(stderr, "mkgutb: <%s> has too many children to nest\n", level->Name());
        return false;
    }
    const char* levelType = level->Attribute("xsi:type");
    const char* slotType = slot->Attribute("xsi:type");
    // Every list has one-byte entries: a level's children are small, and
    // its slot is its last child, so the nested copies after it stretch no
    // offset of the level's.
    const auto header = [this](const tinyxml2::XMLElement* e, const char* type) {
        ++count_;
        put(0, 2);
        put(string(e->Name()), 2);
        put(type != nullptr ? string(type) : 0, 2);
        // Flags of 0 mean a child list with one-byte entries, so a count byte has to follow each
        // header.
        put(0, 2);
    };
    for (std::uint32_t d = 0; d < depth; ++d) {
        const std::size_t start = out_.size();
        header(level, levelType);
        put(static_cast<std::uint32_t>(children.size()), 1);
        const std::size_t slots = out_.size();
        out_.append(children.size(), '\0');
        for (std::size_t i = 0; i < children.size(); ++i) {
            // Counted from this copy's own record, so the offsets stay the same however deep the
            // copy lies.
            const std::size_t distance = out_.size() - start;
            if (distance > 0xFF) {
                std::fprintf(stderr, "mkgutb: <%s> is too large to nest\n", level->Name());
                return false;
            }
            set(slots + i, static_cast<std::uint32_t>(distance), 1);
            if (children[i] != slot) {
                if (!write(children[i])) {
                    return false;
                }
                continue;
            }
            // The next copy follows the slot's record: 8 bytes of header, a
            // count of one and one offset.
            header(slot, slotType);
            const bool deepest = d + 1 == depth;
            put(deepest ? 0 : 1, 1);
            if (!deepest) {
                // 8 + 1 + 1 = 10 bytes from the slot's start is where the next round begins its
                // copy; nothing may be appended in between.
                put(10, 1);
            }
        }
    }
    finish();
    return true;
}

void GutbWriter::finish()
{
    pad();
    const auto stringTable = size();
    std::string text;
    // Entries count from the table's start, so the texts begin after 4 bytes per string: for the
    // two strings "ab" and "c", tableBytes is 8 and the entries are 8 and 11.
    const auto tableBytes = static_cast<std::uint32_t>(strings_.size() * 4);
    for (const std::string& s : strings_) {
        put(tableBytes + static_cast<std::uint32_t>(text.size()), 4);
        text += s;
        text += '\0';
    }
    out_ += text;
    pad();
    // Widest table first: the 32-bit entries start on a multiple of 4, the 16-bit ones then still
    // on a multiple of 2, and single bytes fit anywhere.
    const auto t32 = size();
    for (std::uint32_t v : tables_[2]) {
        put(v, 4);
    }
    const auto t16 = size();
    for (std::uint32_t v : tables_[1]) {
        put(v, 2);
    }
    const auto t8 = size();
    for (std::uint32_t v : tables_[0]) {
        put(v, 1);
    }
    pad();
    // The header is filled last, since the size has to include the closing padding and the table
    // offsets are settled only now.
    std::memcpy(out_.data(), "GUTL", 4);
    set(4, size(), 4);
    set(12, count_, 4);
    set(16, stringTable, 4);
    set(20, t32, 4);
    set(24, t16, 4);
    set(28, t8, 4);
}

void GutbWriter::set(std::size_t at, std::uint32_t v, int width)
{
    // Bytes past the end are dropped and the image never grows, so a field has to be appended
    // before it is set, as write does with its zeroed offset slots.
    for (int i = 0; i < width && at + i < out_.size(); ++i) {
        out_[at + i] = static_cast<char>(v >> (8 * i));
    }
}

void GutbWriter::put(std::uint32_t v, int width)
{
    // Lowest byte first: 0x1234 with width 2 appends 34 12. Bits above the width are dropped.
    for (int i = 0; i < width; ++i) {
        out_ += static_cast<char>(v >> (8 * i));
    }
}

void GutbWriter::pad()
{
    while (out_.size() % 4 != 0) {
        out_ += '\0';
    }
}

std::uint32_t GutbWriter::string(const std::string& s)
{
    // emplace leaves a known string's number alone, so equal names, types and texts share one
    // entry. A new number is the string's position in strings_, which is why both are extended
    // together.
    auto [it, added] = stringNumbers_.emplace(s, static_cast<std::uint32_t>(strings_.size()));
    if (added) {
        strings_.push_back(s);
    }
    return it->second;
}

// Here width is the code 0, 1 or 2 that picks the 8, 16 or 32-bit table, not a byte count as in
// put. Equal values are not merged, and the index counts within that one table.
std::uint32_t GutbWriter::number(int width, std::uint32_t value)
{
    tables_[width].push_back(value);
    return static_cast<std::uint32_t>(tables_[width].size() - 1);
}

// A successful call has already added the value to a table, so it is to be made once per text and
// its result used.
std::optional<GutbWriter::Number> GutbWriter::asNumber(const char* text)
{
    if (std::strcmp(text, "true") == 0 || std::strcmp(text, "false") == 0) {
        return Number{2, 0, false, number(0, text[0] == 't')};
    }
    char printed[16];
    errno = 0;
    char* end = nullptr;
    const long long decimal = std::strtoll(text, &end, 10);
    if (errno == 0 && *end == '\0' && decimal >= INT32_MIN && decimal <= INT32_MAX) {
        std::snprintf(printed, sizeof printed, "%d", static_cast<int>(decimal));
        // Printing back rejects spellings that would be lost: 007 prints as 7 and +5 as 5, so both
        // fail here, fail the hex test too and end up as strings.
        if (std::strcmp(printed, text) == 0) {
            const auto v = static_cast<std::int32_t>(decimal);
            const auto raw = static_cast<std::uint32_t>(v);
            if (v >= 0 && v <= 0xFF) {
                return Number{4, 0, false, number(0, raw)};
            }
            // Narrow negative values need the sign mark to be widened again: -1 is stored as FF,
            // which would otherwise read as 255.
            if (v >= -0x80 && v < 0) {
                return Number{4, 0, true, number(0, raw & 0xFF)};
            }
            if (v >= 0 && v <= 0xFFFF) {
                return Number{4, 1, false, number(1, raw)};
            }
            if (v >= -0x8000 && v < 0) {
                return Number{4, 1, true, number(1, raw & 0xFFFF)};
            }
            // The full 32 bits already carry the sign, so -40000 goes in as FFFF63C0 without a
            // mark.
            return Number{4, 2, false, number(2, raw)};
        }
    }
    errno = 0;
    const unsigned long long hex = std::strtoull(text, &end, 16);
    if (errno == 0 && *end == '\0' && hex <= 0xFFFFFFFFull) {
        // Takes upper-case digits padded to six: 0000FF becomes 255, while FF and 0000ff stay
        // strings. 123456 does not get this far, as the decimal test has taken it.
        std::snprintf(printed, sizeof printed, "%06X", static_cast<unsigned>(hex));
        if (std::strcmp(printed, text) == 0) {
            const auto raw = static_cast<std::uint32_t>(hex);
            const int width = raw <= 0xFF ? 0 : raw <= 0xFFFF ? 1 : 2;
            return Number{5, static_cast<std::uint32_t>(width), false, number(width, raw)};
        }
    }
    return std::nullopt;
}

// Appends the record of e and then those of its descendants. The fixed part is 8 bytes: two zero
// bytes, name, type and flags. A 4-byte table index or the child list follows.
bool GutbWriter::write(const tinyxml2::XMLElement* e)
{
    ++count_;
    const std::size_t start = out_.size();
    const char* type = e->Attribute("xsi:type");
    put(0, 2);
    put(string(e->Name()), 2);
    put(type != nullptr ? string(type) : 0, 2);
    const std::size_t flagsAt = out_.size();
    put(0, 2);
    const char* text = e->GetText();
    const tinyxml2::XMLElement* child = e->FirstChildElement();
    if (child != nullptr && text != nullptr) {
        std::fprintf(stderr, "mkgutb: <%s> has both a text and child elements\n", e->Name());
        return false;
    }
    if (text != nullptr) {
        // The flags hold the kind in the low bits, the width code from bit 4 and the sign in bit
        // 7: -1 gives 0x84 and 300 gives 0x14.
        if (const std::optional<Number> n = asNumber(text)) {
            set(flagsAt, n->kind | (n->width << 4) | (n->isSigned ? 0x80 : 0), 2);
            put(n->index, 4);
        } else {
            set(flagsAt, 1, 2);
            put(string(text), 4);
        }
        return true;
    }
    std::vector<const tinyxml2::XMLElement*> children;
    for (; child != nullptr; child = child->NextSiblingElement()) {
        children.push_back(child);
    }
    // The list width must hold the count and the farthest child offset,
    // which is only known after writing; widen and retry until it fits.
    const std::vector<std::vector<std::uint32_t>> saved{tables_[0], tables_[1], tables_[2]};
    // A discarded try has already added its children's strings, numbers and counts. All of them
    // are put back, or the tables would keep entries that no record uses. count_ already includes
    // e itself.
    const auto savedStrings = strings_;
    const auto savedNumbers = stringNumbers_;
    const std::uint32_t savedCount = count_;
    for (std::uint32_t code = 0; code < 3; ++code) {
        const int width = 1 << code;
        // The limits are 255, 65535 and 4294967295. An element with neither text nor children
        // comes through here too and fits at once, with a count of 0.
        const std::uint64_t limit = code == 2 ? 0xFFFFFFFFull : (1ull << (8 * width)) - 1;
        out_.resize(flagsAt + 2);
        tables_[0] = saved[0], tables_[1] = saved[1], tables_[2] = saved[2];
        strings_ = savedStrings;
        stringNumbers_ = savedNumbers;
        count_ = savedCount;
        set(flagsAt, code << 4, 2);
        put(static_cast<std::uint32_t>(children.size()), width);
        const std::size_t slots = out_.size();
        out_.append(children.size() * width, '\0');
        bool fitsWidth = children.size() <= limit;
        for (std::size_t i = 0; i < children.size() && fitsWidth; ++i) {
            const std::uint64_t distance = out_.size() - start;
            // A child starting 300 bytes into the record ends the one-byte try; the next round
            // writes the whole list again with two-byte entries.
            fitsWidth = distance <= limit;
            set(slots + i * width, static_cast<std::uint32_t>(distance), width);
            if (!write(children[i])) {
                return false;
            }
        }
        if (fitsWidth) {
            // Only the root's record starts right behind the header. buildNested never gets here
            // with its root, and the initial 0 matches its one-byte lists.
            if (start == kHeaderSize) {
                rootWidth_ = code;
            }
            return true;
        }
    }
    std::fprintf(stderr, "mkgutb: <%s> is too large\n", e->Name());
    return false;
}

} // namespace mkgutb
