// The story tag registrations: every story tag handler by its name.
#include "game/app/krkrz/tags/KAGStoryTags.h"

#include <string>
#include <utility>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/KAGService.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/module/Kag.h"

namespace mirel::app::krkrz {
namespace {

// Answers, for a story tag's name, which KagScenario member function runs it and which one reverts
// it. Two constant tables pair names with handlers; two lookup functions scan them from top to
// bottom and give back the member pointer, or null for a name that is not listed. No state changes
// here, so the lookups need no order of calls. The revert table covers only part of the story-flag
// tags, so a name that storyTagHandler finds can still give null from storyRevertTagHandler. A row
// stands for one exact spelling: another spelling has its own row, as "br" beside "r", or is left
// to the registry.
constexpr std::pair<std::string_view, KagTagHandler> kStoryHandlers[] = {
    // Text and page tags.
    {"_parseText", &KagScenario::tag__parseText},
    {"_text", &KagScenario::tag__text},
    {"doublecolumn", &KagScenario::tag_doublecolumn},
    {"p", &KagScenario::tag_p},
    {"pg", &KagScenario::tag_pg},
    {"pgtg", &KagScenario::tag_pg},
    {"pgnl", &KagScenario::tag_pgnl},
    {"l", &KagScenario::tag_l},
    {"lr", &KagScenario::tag_lr},
    {"r", &KagScenario::tag_r},
    {"br", &KagScenario::tag_r},
    {"nr", &KagScenario::tag_nr},
    {"_label", &KagScenario::tag__label},
    {"showstaffrole", &KagScenario::tag_showstaffrole},
    // Text-window and page transitions (KAGStoryTags_transition.cpp).
    {"texton", &KagScenario::tag_texton},
    {"textoff", &KagScenario::tag_textoff},
    {"trans", &KagScenario::tag_trans},
    {"transex", &KagScenario::tag_transex},
    {"transex_w", &KagScenario::tag_transex_w},
    {"wt", &KagScenario::tag_wt},
    {"flushover", &KagScenario::tag_flushover},
    {"blackout", &KagScenario::tag_blackout},
    // Text style and special glyphs; "line1" to "line28" share "line" and
    // "resetfont" shares "rf" through the registry.
    {"font", &KagScenario::tag_font},
    {"ruby", &KagScenario::tag_ruby},
    {"quad", &KagScenario::tag_quad},
    {"large", &KagScenario::tag_large},
    {"small", &KagScenario::tag_small},
    {"mini", &KagScenario::tag_mini},
    {"rf", &KagScenario::tag_rf},
    {"delay", &KagScenario::tag_delay},
    {"line", &KagScenario::tag_line},
    {"block", &KagScenario::tag_block},
    {"wacky", &KagScenario::tag_wacky},
    {"velqa", &KagScenario::tag_velqa},
    {"ombrik", &KagScenario::tag_ombrik},
    {"pemmul", &KagScenario::tag_pemmul},
    {"draviq", &KagScenario::tag_draviq},
    {"sutren", &KagScenario::tag_sutren},
    {"heart", &KagScenario::tag_heart},
    {"humming", &KagScenario::tag_humming},
    {"arrowright", &KagScenario::tag_arrowright},
    {"aacute", &KagScenario::tag_aacute},
    {"szlig", &KagScenario::tag_szlig},
    {"XAuml", &KagScenario::tag_XAuml},
    {"XOuml", &KagScenario::tag_XOuml},
    {"XUuml", &KagScenario::tag_XUuml},
    {"auml", &KagScenario::tag_auml},
    {"ouml", &KagScenario::tag_ouml},
    {"uuml", &KagScenario::tag_uuml},
    {"szligck", &KagScenario::tag_szligck},
    {"aumlck", &KagScenario::tag_aumlck},
    {"oumlck", &KagScenario::tag_oumlck},
    {"uumlck", &KagScenario::tag_uumlck},
    // Music (KAGStoryTags_music.cpp); "play_" and "playstop_" share these.
    {"play", &KagScenario::tag_play},
    {"xchgbgm", &KagScenario::tag_xchgbgm},
    {"fadebgm", &KagScenario::tag_fadebgm},
    {"playstop", &KagScenario::tag_playstop},
    {"playpause", &KagScenario::tag_playpause},
    {"playresume", &KagScenario::tag_playresume},
    // Character layer tags (KAGStoryTags_chara.cpp); "cl_auto" shares "cl"
    // through the registry.
    {"ld_notrans", &KagScenario::tag_ld_notrans},
    {"ld", &KagScenario::tag_ld},
    {"ld_auto", &KagScenario::tag_ld_auto},
    {"fg", &KagScenario::tag_fg},
    {"cl_notrans", &KagScenario::tag_cl_notrans},
    {"cl", &KagScenario::tag_cl},
    {"clfg", &KagScenario::tag_clfg},
    {"chgfg", &KagScenario::tag_chgfg},
    // Sound effects and voices.
    {"se", &KagScenario::tag_se},
    {"seloop", &KagScenario::tag_seloop},
    {"sestop", &KagScenario::tag_sestop},
    {"fadese", &KagScenario::tag_fadese},
    {"say", &KagScenario::tag_say},
    {"wsay", &KagScenario::tag_wsay},
    // Layer set tags (KAGStoryTags_rep.cpp, KAGStoryTags_layerSet.cpp);
    // "ldallT", "visibleframeT" and "invisibleframeT" share these.
    {"rep", &KagScenario::tag_rep},
    {"ldall", &KagScenario::tag_ldall},
    {"backlay", &KagScenario::tag_backlay},
    {"fillcolor", &KagScenario::tag_fillcolor},
    {"superpose", &KagScenario::tag_superpose},
    {"superpose_off", &KagScenario::tag_superpose_off},
    {"redraw", &KagScenario::tag_redraw},
    {"cl_fadein", &KagScenario::tag_cl_fadein},
    {"visibleframe", &KagScenario::tag_visibleframe},
    {"invisibleframe", &KagScenario::tag_invisibleframe},
    // Quakes, shocks and the text-showing lock (KAGStoryTags_quake.cpp);
    // "quakeT" shares "quake" through the registry, "shockT" keeps a handler
    // of its own.
    {"quake", &KagScenario::tag_quake},
    {"wq", &KagScenario::tag_wq},
    {"stopquake", &KagScenario::tag_stopquake},
    {"lquake", &KagScenario::tag_lquake},
    {"stoplquake", &KagScenario::tag_stoplquake},
    {"shock", &KagScenario::tag_shock},
    {"shockT", &KagScenario::tag_shockT},
    {"wshock", &KagScenario::tag_wshock},
    {"locktextshowing", &KagScenario::tag_locktextshowing},
    // Movers (KAGStoryTags_movers.cpp).
    {"move", &KagScenario::tag_move},
    {"_move", &KagScenario::tag__move},
    {"wm", &KagScenario::tag_wm},
    {"loopmove", &KagScenario::tag_loopmove},
    {"stopmove", &KagScenario::tag_stopmove},
    {"movefg", &KagScenario::tag_movefg},
    // System modes and switches (KAGStoryTags_modes.cpp).
    {"demomode", &KagScenario::tag_demomode},
    {"demomode_off", &KagScenario::tag_demomode_off},
    {"setwipemode", &KagScenario::tag_setwipemode},
    {"tvnlv2cond", &KagScenario::tag_tvnlv2cond},
    {"setantiquakemode", &KagScenario::tag_setantiquakemode},
    {"setnocameraresetmode", &KagScenario::tag_setnocameraresetmode},
    {"setnopictureopenmode", &KagScenario::tag_setnopictureopenmode},
    {"setbgmnonstopmode", &KagScenario::tag_setbgmnonstopmode},
    {"texturemag", &KagScenario::tag_texturemag},
    {"setignorecinescoautofitmode", &KagScenario::tag_setignorecinescoautofitmode},
    {"clickskip", &KagScenario::tag_clickskip},
    {"unlockachievement", &KagScenario::tag_unlockachievement},
    {"find", &KagScenario::tag_find},
    // Screen effects (KAGStoryTags_effects.cpp, KAGStoryTags_slides.cpp) and
    // the petals (KAGStoryTags_petal.cpp); "wbroaden" shares "wfold".
    {"noise", &KagScenario::tag_noise},
    {"noise_onceT", &KagScenario::tag_noise_onceT},
    {"noise_back", &KagScenario::tag_noise_back},
    {"noise_noback", &KagScenario::tag_noise_noback},
    {"noise_off", &KagScenario::tag_noise_off},
    {"stopnoise", &KagScenario::tag_stopnoise},
    {"prick", &KagScenario::tag_prick},
    {"smudge", &KagScenario::tag_smudge},
    {"smudge2", &KagScenario::tag_smudge2},
    {"smudgeoff", &KagScenario::tag_smudgeoff},
    {"_smudgeoff", &KagScenario::tag__smudgeoff},
    {"slideopencombo", &KagScenario::tag_slideopencombo},
    {"slideopen", &KagScenario::tag_slideopen},
    {"slideclosecombo", &KagScenario::tag_slideclosecombo},
    {"tvoffcomboT", &KagScenario::tag_tvoffcomboT},
    {"fold", &KagScenario::tag_fold},
    {"broaden", &KagScenario::tag_broaden},
    {"wfold", &KagScenario::tag_wfold},
    {"foldcombo", &KagScenario::tag_foldcombo},
    {"broadencombo", &KagScenario::tag_broadencombo},
    {"petalinit", &KagScenario::tag_petalinit},
    {"petaluninit", &KagScenario::tag_petaluninit},
    {"petalopt", &KagScenario::tag_petalopt},
    {"petal_changeopacity", &KagScenario::tag_petal_changeopacity},
    // Call, return and jump (KAGStoryTags_flow.cpp).
    {"call", &KagScenario::tag_call},
    {"return", &KagScenario::tag_return},
    {"jump", &KagScenario::tag_jump},
    // Story flags (KAGStoryTags_flags.cpp, KAGStoryTags_flagsOther.cpp); the
    // lower-case spellings share these through the registry.
    {"encountTalvek", &KagScenario::tag_encountTalvek},
    {"canSeeStatusMenu", &KagScenario::tag_canSeeStatusMenu},
    {"knowPatronName", &KagScenario::tag_knowPatronName},
    {"unknownpatron", &KagScenario::tag_unknownpatron},
    {"knowHiddenName", &KagScenario::tag_knowHiddenName},
    {"useSkill", &KagScenario::tag_useSkill},
    {"useSpecial", &KagScenario::tag_useSpecial},
    {"useWeapon", &KagScenario::tag_useWeapon},
    {"changePatronZadizu", &KagScenario::tag_changePatronZadizu},
    {"changepatronyunn", &KagScenario::tag_changepatronyunn},
    {"changePatronPelora", &KagScenario::tag_changePatronPelora},
    {"changeRiveziPatronZadizu", &KagScenario::tag_changeRiveziPatronZadizu},
    {"selectroute", &KagScenario::tag_selectroute},
    {"displayedon", &KagScenario::tag_displayedon},
    {"openflowchart", &KagScenario::tag_openflowchart},
    // The bonus corner and its talk tags (KAGStoryTags_corner.cpp,
    // KAGStoryTags_talk.cpp).
    {"approachBrummelCorner", &KagScenario::tag_approachBrummelCorner},
    {"_approach", &KagScenario::tag__approach},
    {"brummel_start", &KagScenario::tag_brummel_start},
    {"brummel_end", &KagScenario::tag_brummel_end},
    {"talkHestra", &KagScenario::tag_talkHestra},
    {"talkTovra", &KagScenario::tag_talkTovra},
    {"talkDaltu", &KagScenario::tag_talkDaltu},
    {"talkPembry", &KagScenario::tag_talkPembry},
    {"talkYunn", &KagScenario::tag_talkYunn},
    {"talkSorvik", &KagScenario::tag_talkSorvik},
    {"talkUnknown", &KagScenario::tag_talkUnknown},
    {"brummelspecial", &KagScenario::tag_brummelspecial},
    // Interludes (KAGStoryTags_interlude.cpp) and the wave transition
    // (KAGStoryTags_wave.cpp); "interlude_in_", "interlude_out_" and "waveT"
    // share these through the registry.
    {"interlude_start", &KagScenario::tag_interlude_start},
    {"interlude_end", &KagScenario::tag_interlude_end},
    {"interlude_in", &KagScenario::tag_interlude_in},
    {"_interlude_in", &KagScenario::tag__interlude_in},
    {"interlude_out", &KagScenario::tag_interlude_out},
    {"wave", &KagScenario::tag_wave},
};

// The second handlers of the story-flag tags; "changepatronyunn" shares
// "changePatronZadizu"'s through the registry. "selectroute" keeps the
// registry's own: jumps never visit it, as it is no story-flag command.
constexpr std::pair<std::string_view, KagTagHandler> kStoryRevertHandlers[] = {
    {"encountTalvek", &KagScenario::revert_encountTalvek},
    {"canSeeStatusMenu", &KagScenario::revert_canSeeStatusMenu},
    {"knowPatronName", &KagScenario::revert_knowPatronName},
    {"unknownpatron", &KagScenario::revert_unknownpatron},
    {"knowHiddenName", &KagScenario::revert_knowHiddenName},
    {"useSkill", &KagScenario::revert_useSkill},
    {"useSpecial", &KagScenario::revert_useSpecial},
    {"useWeapon", &KagScenario::revert_useWeapon},
    {"changePatronZadizu", &KagScenario::revert_changePatronZadizu},
    {"changePatronPelora", &KagScenario::revert_changePatronPelora},
    {"changeRiveziPatronZadizu", &KagScenario::revert_changeRiveziPatronZadizu},
};

} // namespace

// Finds the handler that runs the tag `name` by scanning kStoryHandlers; the first equal row wins.
// The result points to a KagScenario member function, so the caller needs a scenario object to
// call it on and has to test for null first. Different names can give the same pointer: "pg" and
// "pgtg" both yield tag_pg, "r" and "br" both yield tag_r. The pointer alone therefore does not
// tell which spelling was looked up.
KagTagHandler storyTagHandler(std::string_view name)
{
    // The binding refers to the table's own pair, so no row is copied. The cost grows with the
    // position of the row: "_parseText" is found at the first comparison, "wave" only after every
    // other row, and an unlisted name also walks the whole table. Rows can move between the groups
    // without changing a result as long as the names stay distinct; a second row with a name
    // already listed would never be reached.
    for (const auto& [tag, handler] : kStoryHandlers) {
        // The match is exact in length and case, never by prefix: "l" does not find "lr" or "ld",
        // "smudgeoff" and "_smudgeoff" are two tags, and "encounttalvek" does not find
        // "encountTalvek". Both sides are string views, so `name` may be a slice of a longer text
        // without a terminating zero.
        if (tag == name) {
            // The member pointer is returned by value and does not refer to `name`, so the caller
            // may keep it after the text it looked up is gone.
            return handler;
        }
    }
    // Null says only that this table has no such row, not that the tag is unknown to the engine.
    // Spellings which the table's comments leave to the registry end here as well: "quakeT" gives
    // null although "quake" is listed, whereas "shockT" is found because it has a row of its own.
    // An empty name equals no row and ends here too.
    return nullptr;
}

// Finds the second handler of a story-flag tag, by the same first-match scan over the shorter
// table. For "useSkill" this gives revert_useSkill where storyTagHandler gives tag_useSkill. Both
// functions return the same pointer type, so the compiler does not notice when a caller takes one
// for the other. The tables are not linked either: a tag_ row brings no revert row with it, and a
// new second handler is found only once it has its own row in kStoryRevertHandlers.
KagTagHandler storyRevertTagHandler(std::string_view name)
{
    for (const auto& [tag, handler] : kStoryRevertHandlers) {
        // Case counts here as well: "useSkill" is found, "useskill" is not, so a caller has to
        // pass the spelling used in the table.
        if (tag == name) {
            return handler;
        }
    }
    // Null is an ordinary answer here, since most story tags have no revert row. "ld" and "jump"
    // end here, and so do flag tags such as "displayedon" and "openflowchart", which
    // storyTagHandler does find. "changepatronyunn" gives null too, although it has a row of its
    // own in the first table. The caller has to test the result before calling through it.
    return nullptr;
}

} // namespace mirel::app::krkrz
