// The special glyph tags: em dashes and black squares stretched over
// several character widths ("line", "line1" to "line28", "block"), the
// glyph that "wacky" picks by its length, and the fixed glyphs of the
// game's text font, one tag each. The glyphs go into the current text layer
// in its current style.
#include <cstdint>
#include <memory>
#include <string_view>

#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

// Puts special characters into the current text layer, one tag at a time. A handler settles a
// character code and a width and passes both to putGlyph, which fetches the layer from Kag and
// makes the single putChar call. The tags that read attributes, "line", "block" and "wacky", act
// only when elapsed is 0 and log themselves; the fixed glyph tags pass constants straight on.
// Every handler returns 1, drawn or not, so a missing layer or a useless width never holds up the
// play. storyGlyphsTags ties the script names to the handlers.
constexpr char16_t kEmDashGlyph = 0x2014;
constexpr char16_t kBlackSquare = 0x25A0;
// Drawn for a "wacky" length that has no row in kWackyGlyphs. The code lies between those of
// "heart" (0x21BA) and the table's first row (0x21BC), so it is not free for a new glyph.
constexpr char16_t kWackyFallback = 0x21BB;
constexpr std::string_view kLinePrefix = "line";

struct WackyGlyph {
    std::int32_t length;
    char16_t code;
};
// Lengths are matched exactly and have gaps: 4, 7, 8, 10 and 11 are missing. The codes come from
// two separate runs, so they cannot be computed from the length. Row order does not matter, but of
// two rows with the same length only the first would be found.
constexpr WackyGlyph kWackyGlyphs[] = {
    {3, 0x21BC},  {5, 0x21BD},  {6, 0x21BE},  {9, 0x20A0},  {12, 0x20A1},
    {13, 0x20A2}, {14, 0x20A3}, {15, 0x20A4}, {16, 0x20A5},
};

// Takes no nearest match: 5 gives 0x21BD, while 4 and 17 both give the fallback. Zero and negative
// lengths would give it too, so tag_wacky sorts them out first.
char16_t wackyGlyph(std::int32_t length)
{
    for (const WackyGlyph& glyph : kWackyGlyphs) {
        if (glyph.length == length) {
            return glyph.code;
        }
    }
    return kWackyFallback;
}

// "line4" is four characters wide; plain "line" takes "len" (absent: 0).
std::int32_t lineWidth(const ScenarioData& data)
{
    const std::string_view name(data.name);
    // The size test keeps plain "line" out, which has no digits to read and must go on to "len".
    if (name.size() > kLinePrefix.size() && name.starts_with(kLinePrefix)) {
        // For "line12" the pointer moves past four letters to "12", giving 12. The digits win over
        // "len": "line3" with len=5 is 3 wide.
        return readDecimal(data.name.c_str() + kLinePrefix.size());
    }
    return decimalAttribute(data.attributes(), "len", 0);
}

// A width of 0 or less puts nothing.
int putGlyph(const KagExecContext* context, char16_t code, std::int32_t width)
{
    // The local pointer keeps the layer alive during putChar. For the fixed glyph tags this is the
    // only check that a layer exists.
    const std::shared_ptr<KAGTextLayer> layer = Kag::textLayer();
    if (layer != nullptr && width > 0) {
        layer->putChar(KAGTextLayer::hostOf(context), code, width);
    }
    return 1;
}

} // namespace

int KagScenario::tag_line(KagExecContext* context, ScenarioData* data, int elapsed)
{
    // A call with a nonzero elapsed leaves before the log, the backup and the glyph, so none of
    // them is repeated. Without a layer there is nothing to back up or draw on.
    if (elapsed != 0 || Kag::textLayer() == nullptr) {
        return 1;
    }
    logTag(*data);
    // A run that continues its line ("ishead" 0) keeps the backup of the
    // line's first element.
    const char* ishead = findAttribute(data->attributes(), "ishead");
    // A missing "ishead" counts as the head of a line, so only an explicit 0 skips the backup.
    if (ishead == nullptr || readDecimal(ishead) != 0) {
        // Must come before putGlyph, so that the backup holds the layer as it was without this
        // dash.
        Kag::saveTextLayerState();
    }
    // Plain "line" without "len" gets width 0 here: the backup may have been taken, but no dash is
    // put.
    return putGlyph(context, kEmDashGlyph, lineWidth(*data));
}

int KagScenario::tag_block(KagExecContext* context, ScenarioData* data, int elapsed)
{
    if (elapsed != 0 || Kag::textLayer() == nullptr) {
        return 1;
    }
    logTag(*data);
    // The width comes from "len" alone, as no numbered names exist for this tag. With len=3 one
    // square is put with width 3, not three squares.
    return putGlyph(context, kBlackSquare, decimalAttribute(data->attributes(), "len", 0));
}

int KagScenario::tag_wacky(KagExecContext* context, ScenarioData* data, int elapsed)
{
    if (elapsed != 0 || Kag::textLayer() == nullptr) {
        return 1;
    }
    logTag(*data);
    const std::int32_t length = decimalAttribute(data->attributes(), "len", 0);
    // Here "len" picks the glyph and does not stretch it; the width stays 1. So len=12 puts
    // 0x20A1, len=7 puts the fallback, and a missing "len" puts nothing.
    return length > 0 ? putGlyph(context, wackyGlyph(length), 1) : 1;
}

// Like the other fixed glyph handlers below, this one ignores elapsed and does not log: each call
// with a layer present puts one glyph.
int KagScenario::tag_velqa(KagExecContext* context, ScenarioData*, int)
{
    return putGlyph(context, 0x21B5, 1);
}

int KagScenario::tag_ombrik(KagExecContext* context, ScenarioData*, int)
{
    return putGlyph(context, 0x21B6, 1);
}

int KagScenario::tag_pemmul(KagExecContext* context, ScenarioData*, int)
{
    return putGlyph(context, 0x21B7, 1);
}

int KagScenario::tag_draviq(KagExecContext* context, ScenarioData*, int)
{
    return putGlyph(context, 0x21B8, 1);
}

int KagScenario::tag_sutren(KagExecContext* context, ScenarioData*, int)
{
    return putGlyph(context, 0x21B9, 1);
}

int KagScenario::tag_heart(KagExecContext* context, ScenarioData*, int)
{
    return putGlyph(context, 0x21BA, 1);
}

int KagScenario::tag_humming(KagExecContext* context, ScenarioData*, int)
{
    return putGlyph(context, 0x266A, 1);
}

// The code is a place in the game's font, not the standard character: Unicode has a script small o
// at 0x2134. Most codes below are of this kind, so the picture depends on the font.
int KagScenario::tag_arrowright(KagExecContext* context, ScenarioData*, int)
{
    return putGlyph(context, 0x2134, 1);
}

int KagScenario::tag_aacute(KagExecContext* context, ScenarioData*, int)
{
    return putGlyph(context, 0x2136, 1);
}

int KagScenario::tag_szlig(KagExecContext* context, ScenarioData*, int)
{
    return putGlyph(context, 0x20AA, 1);
}

int KagScenario::tag_XAuml(KagExecContext* context, ScenarioData*, int)
{
    return putGlyph(context, 0x20A6, 1);
}

// The codes of the three X tags are not consecutive: 0x20A7 is skipped, so one cannot be derived
// from another.
int KagScenario::tag_XOuml(KagExecContext* context, ScenarioData*, int)
{
    return putGlyph(context, 0x20A8, 1);
}

int KagScenario::tag_XUuml(KagExecContext* context, ScenarioData*, int)
{
    return putGlyph(context, 0x20A9, 1);
}

// This tag and the next two use every second code, 0x21E0, 0x21E2 and 0x21E4.
int KagScenario::tag_auml(KagExecContext* context, ScenarioData*, int)
{
    return putGlyph(context, 0x21E0, 1);
}

int KagScenario::tag_ouml(KagExecContext* context, ScenarioData*, int)
{
    return putGlyph(context, 0x21E2, 1);
}

int KagScenario::tag_uuml(KagExecContext* context, ScenarioData*, int)
{
    return putGlyph(context, 0x21E4, 1);
}

int KagScenario::tag_szligck(KagExecContext* context, ScenarioData*, int)
{
    return putGlyph(context, 0x2130, 1);
}

int KagScenario::tag_aumlck(KagExecContext* context, ScenarioData*, int)
{
    return putGlyph(context, 0x2131, 1);
}

int KagScenario::tag_oumlck(KagExecContext* context, ScenarioData*, int)
{
    return putGlyph(context, 0x2132, 1);
}

int KagScenario::tag_uumlck(KagExecContext* context, ScenarioData*, int)
{
    return putGlyph(context, 0x2133, 1);
}

KagTagFamily storyGlyphsTags()
{
    // The numbered rows have no handler of their own and name "line" instead, so tag_line serves
    // them and lineWidth reads the width from the digits. A further width would need only a row
    // here. No row has a revert handler. The table is static, so it outlives the call that returns
    // it.
    static constexpr KagTagRecord kTags[] = {
        {"line", nullptr, &KagScenario::tag_line, nullptr, KagCommandType::none},
        {"line1", "line", nullptr, nullptr, KagCommandType::none},
        {"line2", "line", nullptr, nullptr, KagCommandType::none},
        {"line3", "line", nullptr, nullptr, KagCommandType::none},
        {"line4", "line", nullptr, nullptr, KagCommandType::none},
        {"line5", "line", nullptr, nullptr, KagCommandType::none},
        {"line6", "line", nullptr, nullptr, KagCommandType::none},
        {"line7", "line", nullptr, nullptr, KagCommandType::none},
        {"line8", "line", nullptr, nullptr, KagCommandType::none},
        {"line9", "line", nullptr, nullptr, KagCommandType::none},
        {"line10", "line", nullptr, nullptr, KagCommandType::none},
        {"line11", "line", nullptr, nullptr, KagCommandType::none},
        {"line12", "line", nullptr, nullptr, KagCommandType::none},
        {"line13", "line", nullptr, nullptr, KagCommandType::none},
        {"line14", "line", nullptr, nullptr, KagCommandType::none},
        {"line15", "line", nullptr, nullptr, KagCommandType::none},
        {"line16", "line", nullptr, nullptr, KagCommandType::none},
        {"line17", "line", nullptr, nullptr, KagCommandType::none},
        {"line18", "line", nullptr, nullptr, KagCommandType::none},
        {"line19", "line", nullptr, nullptr, KagCommandType::none},
        {"line20", "line", nullptr, nullptr, KagCommandType::none},
        {"line21", "line", nullptr, nullptr, KagCommandType::none},
        {"line22", "line", nullptr, nullptr, KagCommandType::none},
        {"line23", "line", nullptr, nullptr, KagCommandType::none},
        {"line24", "line", nullptr, nullptr, KagCommandType::none},
        {"line25", "line", nullptr, nullptr, KagCommandType::none},
        {"line26", "line", nullptr, nullptr, KagCommandType::none},
        {"line27", "line", nullptr, nullptr, KagCommandType::none},
        {"line28", "line", nullptr, nullptr, KagCommandType::none},
        {"block", nullptr, &KagScenario::tag_block, nullptr, KagCommandType::none},
        {"wacky", nullptr, &KagScenario::tag_wacky, nullptr, KagCommandType::none},
        {"velqa", nullptr, &KagScenario::tag_velqa, nullptr, KagCommandType::none},
        {"ombrik", nullptr, &KagScenario::tag_ombrik, nullptr, KagCommandType::none},
        {"pemmul", nullptr, &KagScenario::tag_pemmul, nullptr, KagCommandType::none},
        {"draviq", nullptr, &KagScenario::tag_draviq, nullptr, KagCommandType::none},
        {"sutren", nullptr, &KagScenario::tag_sutren, nullptr, KagCommandType::none},
        {"heart", nullptr, &KagScenario::tag_heart, nullptr, KagCommandType::none},
        {"szlig", nullptr, &KagScenario::tag_szlig, nullptr, KagCommandType::none},
        {"XAuml", nullptr, &KagScenario::tag_XAuml, nullptr, KagCommandType::none},
        {"XOuml", nullptr, &KagScenario::tag_XOuml, nullptr, KagCommandType::none},
        {"XUuml", nullptr, &KagScenario::tag_XUuml, nullptr, KagCommandType::none},
        {"auml", nullptr, &KagScenario::tag_auml, nullptr, KagCommandType::none},
        {"ouml", nullptr, &KagScenario::tag_ouml, nullptr, KagCommandType::none},
        {"uuml", nullptr, &KagScenario::tag_uuml, nullptr, KagCommandType::none},
        {"szligck", nullptr, &KagScenario::tag_szligck, nullptr, KagCommandType::none},
        {"aumlck", nullptr, &KagScenario::tag_aumlck, nullptr, KagCommandType::none},
        {"oumlck", nullptr, &KagScenario::tag_oumlck, nullptr, KagCommandType::none},
        {"uumlck", nullptr, &KagScenario::tag_uumlck, nullptr, KagCommandType::none},
        {"humming", nullptr, &KagScenario::tag_humming, nullptr, KagCommandType::none},
        {"arrowright", nullptr, &KagScenario::tag_arrowright, nullptr, KagCommandType::none},
        {"aacute", nullptr, &KagScenario::tag_aacute, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
