/*
 * Stores the loaded faces and font file bytes by label and hands them back when a font is removed.
 * Nothing here takes the mutex or closes a face; both are left to the caller. Entries are held by
 * pointer, so moving them between vectors leaves their addresses unchanged.
 */
#include "GuiFontTable.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace tvn::gui {

bool FontLabelLess::operator()(const orlet::OlQID& a, const orlet::OlQID& b) const
{
    // Copied out rather than cast, so the label bytes need no 8-byte alignment. The words use the
    // machine's byte order, so this need not match a byte-by-byte order.
    std::uint64_t wordsA[2];
    std::uint64_t wordsB[2];
    std::memcpy(wordsA, a.data(), sizeof wordsA);
    std::memcpy(wordsB, b.data(), sizeof wordsB);
    if (wordsA[0] != wordsB[0]) {
        return wordsA[0] < wordsB[0];
    }
    return wordsA[1] < wordsB[1];
}

std::string makeFontFileName(std::string_view path)
{
    const std::size_t separator = path.find_last_of("/\\");
    std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
    // Without a full stop find gives npos and the whole name stays; ".ttf" gives an empty name.
    name = name.substr(0, name.find('.'));
    std::string lower(name);
    for (char& c : lower) {
        // Other bytes, such as those of UTF-8 letters, pass unchanged whatever the locale.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

bool GuiFontTable::hasLabel(const orlet::OlQID& label) const
{
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry->label == label; });
}

bool GuiFontTable::isLabelInUse(const orlet::OlQID& label) const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& entry) { return entry->label == label && entry->inUse; });
}

void GuiFontTable::append(Entries entries)
{
    for (auto& entry : entries) {
        entries_.push_back(std::move(entry));
    }
}

void GuiFontTable::addFile(std::shared_ptr<FontFileData> file)
{
    files_.push_back(std::move(file));
}

GuiFontTable::Removed GuiFontTable::remove(const orlet::OlQID& label)
{
    Removed removed;
    // Partitioning keeps the removed entries intact behind the kept ones; std::remove_if could
    // leave moved-from pointers there.
    const auto kept = std::stable_partition(entries_.begin(), entries_.end(),
                                            [&](const auto& entry) { return !(entry->label == label); });
    std::move(kept, entries_.end(), std::back_inserter(removed.entries));
    entries_.erase(kept, entries_.end());
    const auto file =
        std::find_if(files_.begin(), files_.end(), [&](const auto& data) { return data->label == label; });
    // A font with no stored file leaves removed.file null.
    if (file != files_.end()) {
        removed.file = std::move(*file);
        files_.erase(file);
    }
    return removed;
}

std::vector<orlet::OlQID> GuiFontTable::labels() const
{
    std::vector<orlet::OlQID> result;
    for (const auto& entry : entries_) {
        if (std::find(result.begin(), result.end(), entry->label) == result.end()) {
            result.push_back(entry->label);
        }
    }
    return result;
}

} // namespace tvn::gui
