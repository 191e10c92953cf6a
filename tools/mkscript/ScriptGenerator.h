#pragma once
// Deterministic KAG scripts of a chosen size for the compile benchmark and
// the heap check: the same seed and size always give the same bytes.
//
// The mix follows a real scenario: about 60 % Japanese text lines with
// inline [r], [ruby ...] and [font italic=...] tags and script-text labels,
// 30 % registry tags written with '@' (bare and quoted values), 8 % page
// labels ("*pageN|title", each page closed by @p), and the rest comments,
// blank lines and @iscript/@macro blocks.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mkscript {

struct ScriptOptions {
    std::uint64_t seed = 1;
    std::size_t size = 0; // bytes; the script ends at the first line end at or past it
    bool crlf = false;    // CR LF line ends instead of LF
};

std::string generateScript(const ScriptOptions& options);

// "4096", "50KB", "1MB", "10MB" (binary units, case-insensitive); none for
// anything else, zero or a size above 1 GB.
std::optional<std::size_t> parseSize(std::string_view text);

} // namespace mkscript
