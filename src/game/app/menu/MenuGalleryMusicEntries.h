#pragma once
// The music page's lists: which rows of the music and sound-effect tables
// the reader has heard, in list order, and the texts the players show.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mirel::app::menu::musicgallery {

// One table row as the page uses it (`id` the row's numeric id).
struct SoundRow {
    std::int32_t id = 0;
    std::int32_t sort = 0;
    std::string finename;
    std::string title;
};

struct Entry {
    SoundRow row;
    bool open = true;
};

// The numeric id of the flag row labelled `label`, empty without one.
using FlagLookup = std::function<std::optional<std::int32_t>(const std::string& label)>;

// Flag n of `flagRows` rows is heard when n lies in 0 … flagRows and its bit
// is set: music below 60 in the first word, from 60 on bit n mod 64 of the
// second; a sound effect bit n mod 32 of word n ÷ 32, and never past the
// words' 1024 flags.
bool isMusicHeard(std::int32_t flag, std::size_t flagRows, const std::array<std::uint64_t, 2>& musicopen);
bool isSeHeard(std::int32_t flag, std::size_t flagRows, const std::array<std::uint64_t, 32>& seopen);

// The heard rows (every row with `allOpen`), sorted by `sort`, ties by id.
std::vector<Entry> buildEntries(const std::vector<SoundRow>& rows, const FlagLookup& flagOf,
                                const std::function<bool(std::int32_t flag)>& heard, bool allOpen);

// The resident tables' lists over the installed progress.
std::vector<Entry> musicEntries();
std::vector<Entry> seEntries();
// The switch "debug_open_gallery_music": a non-empty value that reads true.
bool debugOpenAll();

// "%02d:%02d" of whole minutes and seconds; a negative time shows 00:00.
std::string formatTime(float seconds);
// A volume rate shown as a whole percent, truncated in single precision.
std::string volumeText(float rate);
// The number that starts at the third character of an effect's file name
// ("se012" gives 12); 0 when there is none.
std::int32_t effectNumber(const std::string& finename);

} // namespace mirel::app::menu::musicgallery
