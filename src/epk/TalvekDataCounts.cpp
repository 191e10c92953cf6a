// The companion gallery's counts, read through the accessors so typed records
// and string-keyed rows answer alike. Only the highest filled entry matters:
// a gap below it still counts.
#include <cstdint>

#include "dravel/epk/autogen/TALVEK_DATA.h"

namespace dravel::epk::autogen {

namespace {

bool filled(const char* text)
{
    return text[0] != '\0';
}

} // namespace

std::int32_t TALVEK_DATA::countSkills() const
{
    // Skill texts decide, never skill names; one skill is always shown.
    if (filled(skill_5())) return 5;
    if (filled(skill_4())) return 4;
    if (filled(skill_3())) return 3;
    if (filled(skill_2())) return 2;
    return 1;
}

std::int32_t TALVEK_DATA::countQuarnels() const
{
    if (filled(zq_name_3())) return 3;
    if (filled(zq_name_2())) return 2;
    if (filled(zq_name_1())) return 1;
    return 0;
}

} // namespace dravel::epk::autogen
