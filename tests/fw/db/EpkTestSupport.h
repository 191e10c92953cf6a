#pragma once
// Writing sealed epk files for the table pack tests.
#include <string>
#include <string_view>

#include "TempDir.h"
#include "dravel/fw/db/DatabasePackBase.h"
#include "purchase/EncryptedFile.h"

namespace dravel::test {

// "DAT" and a line feed, then `lines` (header and rows, each ended by "\n").
inline std::string epkText(std::string_view lines)
{
    return "DAT\n" + std::string(lines);
}

// The epk text sealed under the key its file name gives.
inline std::string sealEpk(std::string_view fileName, std::string_view text)
{
    std::string bytes(text);
    bytes.resize((text.size() + 7) / 8 * 8 + purchase::EncryptedFile::kTrailerSize);
    const std::string key = fw::db::databasePackKey(fileName);
    purchase::EncryptedFile::encrypt(key.data(), key.size(), bytes.data(), bytes.size(), text.size());
    return bytes;
}

// Writes `lines` as a sealed epk file at `relative` inside `dir`.
inline std::string writeEpk(const TempDir& dir, std::string_view relative, std::string_view lines)
{
    return dir.write(relative, sealEpk(relative, epkText(lines)));
}

} // namespace dravel::test
