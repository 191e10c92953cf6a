/*
 * Keeps a row's cells as text by column key and looks them up.
 */
#include "dravel/epk/EpkColumnMap.h"

#include <string_view>
#include <utility>

namespace dravel::epk {

void EpkColumnMap::insert(std::string key, std::string text)
{
    // The first text for a key stays; a later insert with the same key changes nothing.
    cells_.try_emplace(std::move(key), std::move(text));
}

const char* EpkColumnMap::find(const char* key) const
{
    const auto cell = cells_.find(std::string_view(key));
    return cell == cells_.end() ? nullptr : cell->second.c_str();
}

const char* EpkColumnMap::get(const char* key) const
{
    const char* text = find(key);
    return text == nullptr ? "" : text;
}

} // namespace dravel::epk
