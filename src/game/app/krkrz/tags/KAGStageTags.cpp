/*
 * Maps stage tag names to their handlers, keeps the monochrome colour matrix and cuts falldown
 * pieces in two. The three jobs share no data. The matrix is one value for the whole process, read
 * and replaced through its accessors, while the table is constant. A cut works on the caller's
 * vector: it shrinks one piece in place and appends the rest.
 */
#include "game/app/krkrz/tags/KAGStageTags.h"

#include <utility>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/KagRandom.h"

namespace mirel::app::krkrz {
namespace {

// clang-format off
constexpr std::pair<std::string_view, KagTagHandler> kStageHandlers[] = {
    {"layopt", &KagScenario::tag_layopt},
    {"initabsolute", &KagScenario::tag_initabsolute},
    {"wait", &KagScenario::tag_wait},
    {"image", &KagScenario::tag_image},
    {"imageex", &KagScenario::tag_imageex},
    {"fadein", &KagScenario::tag_fadein},
    {"fadein4demo", &KagScenario::tag_fadein4demo},
    // Background, letterbox and transition preset tags.
    {"bg", &KagScenario::tag_bg},
    {"black", &KagScenario::tag_black},
    {"white", &KagScenario::tag_white},
    {"cinesco", &KagScenario::tag_cinesco},
    {"cinesco_off", &KagScenario::tag_cinesco_off},
    {"i2i", &KagScenario::tag_i2i},
    {"i2iT", &KagScenario::tag_i2iT},
    {"i2i_fast", &KagScenario::tag_i2i_fast},
    {"i2i_fastT", &KagScenario::tag_i2i_fastT},
    {"i2o", &KagScenario::tag_i2o},
    {"i2oT", &KagScenario::tag_i2oT},
    {"i2o_curtain", &KagScenario::tag_i2o_curtain},
    {"i2o_fast", &KagScenario::tag_i2o_fast},
    {"i2o_fastT", &KagScenario::tag_i2o_fastT},
    {"a2a", &KagScenario::tag_a2a},
    {"a2aT", &KagScenario::tag_a2aT},
    {"a2a_fast", &KagScenario::tag_a2a_fast},
    {"a2a_fastT", &KagScenario::tag_a2a_fastT},
    {"turnaround", &KagScenario::tag_turnaround},
    {"pasttime", &KagScenario::tag_pasttime},
    {"pasttime_long", &KagScenario::tag_pasttime_long},
    // Buttons, links, movies and date titles.
    {"button", &KagScenario::tag_button},
    {"locate", &KagScenario::tag_locate},
    {"s", &KagScenario::tag_s},
    {"link", &KagScenario::tag_link},
    {"touchimages", &KagScenario::tag_touchimages},
    {"playmovie", &KagScenario::tag_playmovie},
    {"wv", &KagScenario::tag_wv},
    {"cm", &KagScenario::tag_cm},
    {"date_title", &KagScenario::tag_date_title},
    {"_date_title", &KagScenario::tag__date_title},
    // Defocus, download and falldown.
    {"defocus", &KagScenario::tag_defocus},
    {"download", &KagScenario::tag_download},
    {"falldown", &KagScenario::tag_falldown},
    {"wfalldown", &KagScenario::tag_wfalldown},
    // Display, blend, framebuffer and fixed-step modes; system cross-fade.
    {"fixedframemode", &KagScenario::tag_fixedframemode},
    {"setmirelmode", &KagScenario::tag_setmirelmode},
    {"setondrelmode", &KagScenario::tag_setondrelmode},
    {"setblendmode", &KagScenario::tag_setblendmode},
    {"setframebufmode", &KagScenario::tag_setframebufmode},
    {"sys_crossfadein", &KagScenario::tag_sys_crossfadein},
    // Flash and flicker.
    {"flushcombo", &KagScenario::tag_flushcombo},
    {"flushin", &KagScenario::tag_flushin},
    {"flushout", &KagScenario::tag_flushout},
    {"flicker", &KagScenario::tag_flicker},
    // Haze and heart tone.
    {"haze", &KagScenario::tag_haze},
    {"_haze", &KagScenario::tag__haze},
    {"stophaze", &KagScenario::tag_stophaze},
    {"clearhaze", &KagScenario::tag_clearhaze},
    {"whaze", &KagScenario::tag_whaze},
    {"haze_back", &KagScenario::tag_haze_back},
    {"hazeTrans", &KagScenario::tag_hazeTrans},
    {"retainHaze", &KagScenario::tag_retainHaze},
    {"hearttone", &KagScenario::tag_hearttone},
    {"whearttone", &KagScenario::tag_whearttone},
    {"hearttonecombo", &KagScenario::tag_hearttonecombo},
    // Colour conditions.
    {"nega", &KagScenario::tag_nega},
    {"monocro", &KagScenario::tag_monocro},
    {"red", &KagScenario::tag_red},
    {"greenT", &KagScenario::tag_greenT},
    {"blue", &KagScenario::tag_blue},
    {"sepia", &KagScenario::tag_sepia},
    {"darken", &KagScenario::tag_darken},
    {"darkenoff", &KagScenario::tag_darkenoff},
    {"contrast", &KagScenario::tag_contrast},
    {"contrastoff", &KagScenario::tag_contrastoff},
    {"setcondition", &KagScenario::tag_setcondition},
    // Dash and spline moves.
    {"dash", &KagScenario::tag_dash},
    {"dash_init", &KagScenario::tag_dash_init},
    {"wdash", &KagScenario::tag_wdash},
    {"stopdash", &KagScenario::tag_stopdash},
    {"dashcombo", &KagScenario::tag_dashcombo},
    {"splinemove", &KagScenario::tag_splinemove},
    {"_splinemove", &KagScenario::tag__splinemove},
    {"wsplinemove", &KagScenario::tag_wsplinemove},
    {"splinemovecombo", &KagScenario::tag_splinemovecombo},
};
// clang-format on

constexpr float kGreyR = 19.0f / 256.0f;
// The three weights add up to 256/256, so white stays white and a grey input keeps its brightness.
constexpr float kGreyG = 183.0f / 256.0f;
constexpr float kGreyB = 54.0f / 256.0f;

// Column by column, as the renderer reads it: each output channel weighs the
// input's red, green and blue alike.
std::array<float, 16>& monochromeMatrix()
{
    // Built on the first call and kept from then on; the reference is writable, so the setter
    // changes the very matrix the getter hands out. Each group of four entries is one input's
    // share: pure green puts 183/256, about 0.71, into red, green and blue alike. The last group
    // leaves alpha unchanged.
    static std::array<float, 16> matrix{kGreyR, kGreyR, kGreyR, 0, kGreyG, kGreyG, kGreyG, 0,
                                        kGreyB, kGreyB, kGreyB, 0, 0,      0,      0,      1};
    return matrix;
}

} // namespace

// Searches the table from the top for an exact, case-sensitive match. Null means that the name is
// not a stage tag of this table, so callers have to check before they call the result.
KagTagHandler stageTagHandler(std::string_view name)
{
    for (const auto& [tag, handler] : kStageHandlers) {
        if (tag == name) {
            return handler;
        }
    }
    return nullptr;
}

// Returns a reference to the live matrix, not a snapshot: a later setStageMonochromeMatrix shows
// through it.
const std::array<float, 16>& stageMonochromeMatrix()
{
    return monochromeMatrix();
}

// Copies all sixteen entries, so the caller's array need not outlive the call. The built-in
// weights are not kept aside for a return to them.
void setStageMonochromeMatrix(const std::array<float, 16>& matrix)
{
    monochromeMatrix() = matrix;
}

// Takes the random number here and leaves the cutting to the overload below, which gives the same
// cut for the same number.
void splitFalldownPiece(std::vector<FalldownPiece>& pieces, std::size_t index, std::int32_t mode)
{
    splitFalldownPiece(pieces, index, mode, KagRandom::next());
}

// Cuts a strip off the bottom or the right of one piece. The two parts together cover exactly the
// old area, and the strip goes to the end of the vector, so existing indices stay valid. The index
// must lie within the vector.
void splitFalldownPiece(std::vector<FalldownPiece>& pieces, std::size_t index, std::int32_t mode, std::int32_t r)
{
    // For r from 0 to 32767 the share cut off runs from 0.1 to about 0.55, so neither part takes
    // nearly everything.
    const float fraction = static_cast<float>(r) / 32767.0f * 0.45f + 0.1f;
    FalldownPiece& kept = pieces[index];
    // A full copy, so the strip inherits whatever is not set again below.
    FalldownPiece cut = kept;
    // The lowest bit of the mode picks the direction: odd modes cut the height, even modes the
    // width.
    if ((mode & 1) != 0) {
        // With y 40, height 100 and r 0 the strip is 10 high: the kept piece shrinks to 90 and the
        // strip starts at 130. The cast cuts toward zero, so a height of 1 gives a strip of height
        // 0.
        const auto side = static_cast<std::int32_t>(fraction * static_cast<float>(kept.height));
        kept.height -= side;
        // Uses the height already reduced, so it must follow the subtraction; otherwise the strip
        // would start below the old piece.
        cut.y = kept.y + kept.height;
        cut.height = side;
    } else {
        // The same cut sideways: the kept piece stays on the left and the strip begins at its new
        // right edge.
        const auto side = static_cast<std::int32_t>(fraction * static_cast<float>(kept.width));
        kept.width -= side;
        cut.x = kept.x + kept.width;
        cut.width = side;
    }
    // The copied motion state belongs to the uncut piece. It is set to the strip's own corner and
    // to not started, or the strip would carry on from the old position and time.
    cut.startx = cut.x;
    cut.currenty = cut.y;
    cut.starttime = 0;
    cut.started = false;
    // `kept` refers into the vector: the append comes last.
    pieces.push_back(cut);
}

} // namespace mirel::app::krkrz
