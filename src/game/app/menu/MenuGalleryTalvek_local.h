#pragma once
// What the encyclopedia's sources share of a TALVEK_DATA row: its numbered
// skill and ability columns as records, and the lookups of nodes and texts
// by name.
#include <cstdint>
#include <string>

#include "dravel/epk/autogen/TALVEK_DATA.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/view/LayoutNodes.h"
#include "tvn/gui/GuiNode.h"

namespace mirel::app::menu::talvek {

using Row = dravel::epk::autogen::TALVEK_DATA;

// Set-up stages are logged in milliseconds when they take longer than 1.
inline constexpr double kTimerScale = 1000.0;
inline constexpr double kLogAboveMs = 1.0;

inline const char* orEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// A role skill (1 or 2) or a personal skill (1 to 5).
struct SkillColumns {
    const char* name;
    const char* text;
    const char* picture;
    const char* unlock;
    const char* unlockPicture;
};

inline SkillColumns roleSkill(const Row& row, std::int32_t n)
{
    if (n == 1) {
        return {row.role_skill_name_1(), row.role_skill_1(), row.role_skill_filename_1(), row.role_skill_unlock_1(),
                row.role_skill_unlock_filename_1()};
    }
    return {row.role_skill_name_2(), row.role_skill_2(), row.role_skill_filename_2(), row.role_skill_unlock_2(),
            row.role_skill_unlock_filename_2()};
}

inline SkillColumns personalSkill(const Row& row, std::int32_t n)
{
    switch (n) {
    case 1:
        return {row.skill_name_1(), row.skill_1(), row.skill_filename_1(), row.skill_unlock_1(),
                row.skill_unlock_filename_1()};
    case 2:
        return {row.skill_name_2(), row.skill_2(), row.skill_filename_2(), row.skill_unlock_2(),
                row.skill_unlock_filename_2()};
    case 3:
        return {row.skill_name_3(), row.skill_3(), row.skill_filename_3(), row.skill_unlock_3(),
                row.skill_unlock_filename_3()};
    case 4:
        return {row.skill_name_4(), row.skill_4(), row.skill_filename_4(), row.skill_unlock_4(),
                row.skill_unlock_filename_4()};
    default:
        return {row.skill_name_5(), row.skill_5(), row.skill_filename_5(), row.skill_unlock_5(),
                row.skill_unlock_filename_5()};
    }
}

// A signature ability (1 to 3).
struct QuarnelColumns {
    std::int32_t index;
    const char* picture;
    const char* name;
    const char* reading;
    const char* rank;
    const char* type;
    const char* range;
    const char* capture;
    const char* defenceTarget;
    const char* explanation;
};

inline QuarnelColumns quarnel(const Row& row, std::int32_t n)
{
    switch (n) {
    case 1:
        return {row.zq_index_1(),      row.zq_filename_1(),   row.zq_name_1(),  row.zq_sub_1(),
                row.zq_rank_1(),       row.zq_type_1(),       row.zq_range_1(), row.zq_capture_1(),
                row.zq_def_target_1(), row.zq_explanation_1()};
    case 2:
        return {row.zq_index_2(),      row.zq_filename_2(),   row.zq_name_2(),  row.zq_sub_2(),
                row.zq_rank_2(),       row.zq_type_2(),       row.zq_range_2(), row.zq_capture_2(),
                row.zq_def_target_2(), row.zq_explanation_2()};
    default:
        return {row.zq_index_3(),      row.zq_filename_3(),   row.zq_name_3(),  row.zq_sub_3(),
                row.zq_rank_3(),       row.zq_type_3(),       row.zq_range_3(), row.zq_capture_3(),
                row.zq_def_target_3(), row.zq_explanation_3()};
    }
}

// The first node below `parent` named `name`; null without either.
inline tvn::gui::GuiNode* below(tvn::gui::GuiNode* parent, const char* name)
{
    return parent != nullptr ? view::layoutnodes::findBelow(*parent, orlet::OlQID(name)) : nullptr;
}

inline float heightOf(const tvn::gui::GuiNode* node)
{
    return node != nullptr ? node->getSize()[1] : 0.0f;
}

// A UISTRING text, or the key itself without a row.
inline std::string uiText(const char* key)
{
    const auto row = gamedata::GameDataUtil::findUistring(key);
    return row != nullptr ? orEmpty(row->string()) : key;
}

} // namespace mirel::app::menu::talvek
