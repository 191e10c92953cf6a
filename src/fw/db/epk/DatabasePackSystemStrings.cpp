// Accessors of the system string table's rows.
#include "dravel/fw/db/DatabasePackSystemStrings.h"

#include <cstring>

namespace dravel::fw::db {

namespace {

// Reads a system string row's id and text from two storage forms. One form keeps named text cells
// and looks them up by column heading, the other reads a packed record whose text is an index into
// a separate string table.
constexpr std::string_view kIdColumn = "id=qid";
constexpr std::string_view kTextColumn = "jp=lstr";

} // namespace

void SystemString_s::set(std::string_view column, std::string text)
{
    // Appends without looking for the name; since cell() returns the first match, a column set
    // twice keeps answering with its first value.
    cells_.emplace_back(std::string(column), std::move(text));
}

std::string_view SystemString_s::cell(std::string_view column) const
{
    for (const auto& [name, text] : cells_) {
        if (name == column) {
            return text;
        }
    }
    // A missing column and an empty cell look the same to the caller.
    return {};
}

orlet::OlQID SystemString_s::id() const
{
    const std::string_view key = cell(kIdColumn);
    // A string_view need not end in a zero byte, so the key is copied before c_str() is passed on.
    const std::string terminated(key);
    return orlet::OlQID(terminated.c_str(), orlet::OlQID::kSize);
}

std::string_view SystemString_s::text() const
{
    return cell(kTextColumn);
}

orlet::OlQID SystemString_r::id() const
{
    return DatabasePackBase::unmaskKey(data_);
}

std::string_view SystemString_r::text() const
{
    std::uint32_t index = 0;
    // Copied bytewise because data_ + kTextOffset need not be aligned for a 32-bit read.
    std::memcpy(&index, data_ + kTextOffset, sizeof index);
    return strings_->getString(index);
}

} // namespace dravel::fw::db
