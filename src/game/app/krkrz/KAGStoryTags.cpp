// The story tag registrations, the story tags' least forms (the text
// window, back layers and the blackout that the stage tags insert) and the
// position test the compile-time layer states use.
#include "game/app/krkrz/KAGStoryTags.h"

#include <cmath>
#include <string>
#include <utility>

#include "game/app/krkrz/KAGLayer.h"
#include "game/app/krkrz/KAGParser.h"
#include "game/app/krkrz/KAGService.h"
#include "game/app/krkrz/KAGStageTagRules.h"
#include "game/app/krkrz/KAGStageTags.h"
#include "game/app/krkrz/KAGStateManager.h"
#include "game/app/krkrz/KAGSubSchedule.h"
#include "game/app/krkrz/Kag.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {
namespace {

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
    // Stand-in: the story tags' text window, layer and blackout handling
    // plugs in here; these least forms serve the background tags, and
    // "redraw" the colour tags.
    {"textoff", &KagScenario::tag_textoff},
    {"texton", &KagScenario::tag_texton},
    {"cl_notrans", &KagScenario::tag_cl_notrans},
    {"ld_notrans", &KagScenario::tag_ld_notrans},
    {"blackout", &KagScenario::tag_blackout},
    {"transex_w", &KagScenario::tag_transex_w},
    {"redraw", &KagScenario::tag_redraw},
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
    // Stand-in: the story tags' character-layer clearing plugs in here;
    // this least form serves the spline move tags.
    {"cl", &KagScenario::tag_cl},
    // Sound effects and voices.
    {"se", &KagScenario::tag_se},
    {"seloop", &KagScenario::tag_seloop},
    {"sestop", &KagScenario::tag_sestop},
    {"fadese", &KagScenario::tag_fadese},
    {"say", &KagScenario::tag_say},
    {"wsay", &KagScenario::tag_wsay},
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
};

float positionCentreX(std::string_view key)
{
    if (key == "l") return 200.0f;
    if (key == "r") return 600.0f;
    if (key == "lc") return 300.0f;
    if (key == "rc") return 500.0f;
    if (key == "c") return 400.0f;
    return -1.0f;
}

bool hostSkipping(const KagExecContext* context)
{
    return context != nullptr && context->host != nullptr && context->host->skipping();
}

} // namespace

KagTagHandler storyTagHandler(std::string_view name)
{
    for (const auto& [tag, handler] : kStoryHandlers) {
        if (tag == name) {
            return handler;
        }
    }
    return nullptr;
}

// Stand-in: the story tags' text window plugs in here. Hidden over "time"
// ms (the window's default when absent), at once while skipping.
int KagScenario::tag_textoff(KagExecContext* context, ScenarioData* data, int elapsed)
{
    if (elapsed == 0) {
        logTag(*data);
    }
    return Kag::hideTextWindow(decimalAttribute(data->attributes(), "time", -1), hostSkipping(context));
}

// Stand-in: as "textoff"; shown at once while skipping, else faded in.
int KagScenario::tag_texton(KagExecContext* context, ScenarioData* data, int elapsed)
{
    if (elapsed == 0) {
        logTag(*data);
    }
    return Kag::showTextWindow(hostSkipping(context));
}

// Stand-in: the story tags' layer clearing plugs in here; the back layer
// named by "layer" (or showing "storage") goes without a transition.
int KagScenario::tag_cl_notrans(KagExecContext*, ScenarioData* data, int)
{
    KAGService::instance().stateManager()->clearLayerNoTrans(data->attributes());
    return 1;
}

// Stand-in: the story tags' layer loading plugs in here. The picture tag
// already loads a back layer by name, place and order, giving the letterbox
// bars their absolute position; every inserter names the back page.
int KagScenario::tag_ld_notrans(KagExecContext* context, ScenarioData* data, int elapsed)
{
    return tag_image(context, data, elapsed);
}

// Stand-in: the story tags' blackout plugs in here: a "fadein" to the
// black picture, written into the command itself.
int KagScenario::tag_blackout(KagExecContext* context, ScenarioData* data, int elapsed)
{
    data->mutableAttributes().insert_or_assign("file", "black");
    return tag_fadein(context, data, elapsed);
}

// Stand-in: the story tags' redraw plugs in here: the colour tags' change
// shown as a page transition, 800 ms unless the command gives "time".
int KagScenario::tag_redraw(KagExecContext* context, ScenarioData* data, int elapsed)
{
    if (findAttribute(data->attributes(), "time") == nullptr) {
        data->mutableAttributes().insert_or_assign("time", "800");
    }
    return tag_transex_w(context, data, elapsed);
}

// Stand-in: the story tags' character-layer clearing plugs in here: the
// layer cleared without a transition, then a page transition that waits for
// its end (a crossfade unless the command names its "method").
int KagScenario::tag_cl(KagExecContext* context, ScenarioData* data, int)
{
    if (context == nullptr || context->host == nullptr) {
        return 1;
    }
    const KAGAttributeMap& attributes = data->attributes();
    KAGAttributeMap transition = attributes;
    if (findAttribute(transition, "method") == nullptr) {
        transition.insert_or_assign("method", "crossfade");
    }
    const ScenarioData clear("cl_notrans", attributes);
    const ScenarioData wait("transex_w", std::move(transition));
    insertCommandsBehind(*context, {&clear, &wait});
    return 1;
}

bool isLayerAtPosition(std::string_view key, const KAGLayer& layer)
{
    const float centre = positionCentreX(key);
    if (centre < 0.0f) return false;
    const RendererScreen& screen = Renderer::screen();
    // The layer's screen x is its image's left edge in window pixels.
    const float virtualCentre =
        (layer.getCenterX() - static_cast<float>(screen.contentOffsetX)) * screen.inverseContentScaleX;
    return std::fabs(virtualCentre - centre) < 2.0f;
}

std::int32_t parseHexNumber(std::string_view text)
{
    std::size_t digits = 0;
    const std::uint32_t value = readLeadingHex(text, digits);
    return digits == 0 ? -1 : static_cast<std::int32_t>(value);
}

} // namespace mirel::app::krkrz
