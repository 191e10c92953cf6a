/*
 * Loads a file made of a text header and a data block, and finds pieces of that block by name. The
 * header is a count line followed by that many lines of the form "name::offset::size::", with the
 * data starting right after the last one. load() keeps the file in block_ and fills map_ with
 * ranges that point into it, so what find() returns is usable only until release() or the next
 * load().
 */
#include "dravel/fw/frame/ResidentData.h"

#include <charconv>
#include <system_error>

#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::frame {
namespace {

constexpr std::string_view kFieldEnd = "::";

// Digits only; false for an empty text, a sign or a value past size_t.
bool parseDecimal(std::string_view text, std::size_t& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Reading must reach the end of the text: "12x" yields 12 but stops early and is refused, as
    // is a number followed by a carriage return.
    return error == std::errc{} && stop == end;
}

// Takes the field before the next "::" off the front of `line`.
bool takeField(std::string_view& line, std::string_view& field)
{
    // Each field needs its closing "::", the last one too. On failure line stays as it was.
    const std::size_t end = line.find(kFieldEnd);
    if (end == std::string_view::npos) {
        return false;
    }
    field = line.substr(0, end);
    line.remove_prefix(end + kFieldEnd.size());
    return true;
}

// "a::0::16::" gives offset 0 and size 16; "a::0::16" is refused, and text after the third "::" is
// ignored. On false the entry may be partly filled, so the caller drops it.
bool parseEntry(std::string_view line, ResidentEntry& entry)
{
    std::string_view name;
    std::string_view offset;
    std::string_view size;
    if (!takeField(line, name) || !takeField(line, offset) || !takeField(line, size)) {
        return false;
    }
    entry.name.assign(name);
    return parseDecimal(offset, entry.offset) && parseDecimal(size, entry.size);
}

// Reads the header line that starts at `pos`; false when the bytes end before
// its "\n" or the line is longer than the header allows.
bool nextLine(std::string_view bytes, std::size_t& pos, std::string_view& line)
{
    const std::size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos || end - pos > kResidentMaxLineLength) {
        return false;
    }
    line = bytes.substr(pos, end - pos);
    pos = end + 1;
    return true;
}

} // namespace

// Works in two passes, since ranges can be checked only once the end of the header shows where the
// data starts. If a line is missing, complete stays false and entries stays empty. An unreadable
// entry line costs only that entry.
ResidentHeader parseResidentHeader(const std::uint8_t* data, std::size_t size)
{
    ResidentHeader header;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::size_t pos = 0;
    std::string_view line;
    std::size_t count = 0;
    if (!nextLine(bytes, pos, line) || !parseDecimal(line, count)) {
        return header;
    }
    std::vector<ResidentEntry> listed;
    // Each entry line takes at least one byte, so the count cannot make the
    // loop run past the end of the bytes.
    for (std::size_t i = 0; i < count; ++i) {
        if (!nextLine(bytes, pos, line)) {
            return header;
        }
        ResidentEntry entry;
        if (parseEntry(line, entry)) {
            listed.push_back(std::move(entry));
        } else {
            // Without any "::" the whole line serves as the name.
            header.rejected.emplace_back(line.substr(0, line.find(kFieldEnd)));
        }
    }
    header.complete = true;
    header.dataStart = pos;
    const std::size_t dataSize = size - pos;
    for (ResidentEntry& entry : listed) {
        // Written as a subtraction because offset + size could overflow; the first test keeps the
        // subtraction from wrapping. With 100 data bytes, offset 90 and size 10 fit, size 11 does
        // not, and offset 100 with size 0 is still accepted.
        if (entry.offset > dataSize || entry.size > dataSize - entry.offset) {
            header.rejected.push_back(std::move(entry.name));
        } else {
            header.entries.push_back(std::move(entry));
        }
    }
    return header;
}

ResidentData::ResidentData() = default;
ResidentData::~ResidentData() = default;

// Releases first, so a failed load leaves nothing of the old file. False means the file could not
// be read; an incomplete header still returns true, with no names to find.
bool ResidentData::load(const std::string& path)
{
    release();
    debugPrint("regident path = %s\n", path.c_str());
    std::shared_ptr<util::FileBuffer> file = util::FileUtil::readFile(path, 0);
    if (!file) {
        debugPrint("regident not exist\n");
        return false;
    }
    debugPrint("regident file exist\n");
    block_ = std::move(file);

    const ResidentHeader header = parseResidentHeader(block_->data, static_cast<std::size_t>(block_->size));
    if (!header.complete) {
        debugPrint("regident header incomplete: no entries registered\n");
        return true;
    }
    for (const std::string& name : header.rejected) {
        debugPrint("regident entry <%s> rejected: unreadable fields or range outside the data\n", name.c_str());
    }
    const std::uint8_t* dataStart = block_->data + header.dataStart;
    for (const ResidentEntry& entry : header.entries) {
        // try_emplace keeps the first entry when a name is listed twice.
        map_.try_emplace(entry.name, Range{dataStart + entry.offset, entry.size});
    }
    return true;
}

std::optional<ResidentData::Range> ResidentData::find(std::string_view name) const
{
    const auto it = map_.find(name);
    if (it == map_.end()) {
        return std::nullopt;
    }
    return it->second;
}

void ResidentData::release()
{
    // The ranges go before the block they point into.
    map_.clear();
    block_.reset();
}

} // namespace dravel::fw::frame
