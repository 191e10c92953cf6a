// The colour tags: each one names its condition and a shared worker sets
// the stage's colour matrix (or the base matrix for contrast), the active
// condition name and the override switch, then inserts a [redraw] that shows
// the change as a timed transition when the script asked for one.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

using KAGColorCondition::ColorMatrix;

// Matrices are column-major: each run of four floats says what one input (red, green, blue, then
// the constant) adds to the red, green, blue and alpha outputs. Floats 12 to 14 are therefore
// offsets, and float 15 keeps alpha.
constexpr ColorMatrix kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Scale -1 plus offset 1 gives 1 - x for each colour: 0.25 becomes 0.75.
constexpr ColorMatrix kNegative{-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 1, 1, 1, 1};
// Each colour input adds the same weight to all three outputs, which makes the result grey. The
// weights 0.07421875, 0.71484375 and 0.2109375 add up to exactly 1, so white stays white.
constexpr ColorMatrix kMonochrome0{0.07421875f, 0.07421875f, 0.07421875f, 0, 0.71484375f, 0.71484375f, 0.71484375f, 0,
                                   0.2109375f,  0.2109375f,  0.2109375f,  0, 0,           0,           0,           1};
constexpr ColorMatrix kMonochrome1{0.2109375f, 0.2109375f, 0.2109375f, 0, 0.71484375f, 0.71484375f, 0.71484375f, 0,
                                   0.2109375f, 0.2109375f, 0.2109375f, 0, 0,           0,           0,           1};
// The three reds write only the red output and differ in what feeds it: red alone here, red plus
// 0.3 green and 0.2 blue in the next, and a 0.2/0.4/0.4 mix in the third.
constexpr ColorMatrix kRed0{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
constexpr ColorMatrix kRed1{1, 0, 0, 0, 0.3f, 0, 0, 0, 0.2f, 0, 0, 0, 0, 0, 0, 1};
constexpr ColorMatrix kRed2{0.2f, 0, 0, 0, 0.4f, 0, 0, 0, 0.4f, 0, 0, 0, 0, 0, 0, 1};
constexpr ColorMatrix kGreen{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
constexpr ColorMatrix kBlue{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Groups longer than this are skipped: no script needs one, and a bounded
// group keeps a hostile "color" from costing more than its own length.
constexpr std::size_t kMaxColorGroup = 1023;

// Hands out a reference into the state manager, so what a tag writes here stays in force after the
// tag has returned.
ColorConditionState& conditionState(KAGService& service)
{
    return service.stateManager()->colorCondition();
}

// Only the exact words "bg" and "fg" select 2 and 3; every other word gives 1.
std::int32_t targetNumber(const char* target)
{
    const std::string_view word = target != nullptr ? target : "";
    if (word == "bg") return 2;
    if (word == "fg") return 3;
    return 1;
}

// Scales the three colours by `s` and leaves alpha alone; the braces zero all the other floats
// first.
ColorMatrix darkenMatrix(float s)
{
    ColorMatrix matrix{};
    matrix[0] = s;
    matrix[5] = s;
    matrix[10] = s;
    matrix[15] = 1;
    return matrix;
}

// Column-major product: the darken step applied after the grey one.
ColorMatrix multiply(const ColorMatrix& left, const ColorMatrix& right)
{
    ColorMatrix product{};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                // `right` acts on the colour first and `left` on its result, so swapping the
                // arguments changes the outcome whenever the two matrices do not commute.
                sum += left[k * 4 + row] * right[column * 4 + k];
            }
            product[column * 4 + row] = sum;
        }
    }
    return product;
}

// The same "level" runs in opposite directions in the two modes. In play mode it is the amount of
// darkness: 64 gives (255 - 64) / 255, about 0.75. Otherwise it is the remaining brightness: 64
// gives about 0.25. Without a level both modes use one half.
float darkenFactor(const KAGAttributeMap& attributes, bool playMode)
{
    const char* level = findAttribute(attributes, "level");
    if (level == nullptr) {
        return 0.5f;
    }
    const std::int32_t value = readDecimal(level);
    if (playMode) {
        // In 64 bits: the most negative level would overflow 255 - level.
        const std::int64_t inverted = 255 - static_cast<std::int64_t>(value);
        // Clamping keeps the play mode factor between 0 and 1: level 300 gives 0 and level -20
        // gives 1. The other mode below divides the level as it stands.
        return static_cast<float>(std::clamp<std::int64_t>(inverted, 0, 255)) / 255.0f;
    }
    return static_cast<float>(value) / 255.0f;
}

// Reads one decimal the way the other stage attributes are read: unparsable
// text is 0.
float readFloat(std::string_view text)
{
    // strtof needs a terminated string, and the view is only a slice of the longer attribute text.
    const std::string copy(text);
    return std::strtof(copy.c_str(), nullptr);
}

// Writes up to three numbers into the first three floats of column `group`; the fourth float is
// never touched. Numbers past the third are ignored, and with fewer than three the remaining
// floats keep what the matrix held.
void fillGroup(ColorMatrix& matrix, std::size_t group, std::string_view text)
{
    std::size_t channel = 0;
    while (channel < 3) {
        const std::size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        // An empty part writes nothing and does not advance `channel`, so the next number takes
        // its place: "(,0.5)" puts 0.5 into the group's first float.
        if (!part.empty()) {
            matrix[group * 4 + channel] = readFloat(part);
            ++channel;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        text.remove_prefix(comma + 1);
    }
}

// The layers take a condition when their picture loads; a layer already
// showing gets the new matrix here, so an untimed tag shows at once too.
void reapplyToShownLayers(KAGService& service)
{
    for (const std::shared_ptr<KAGLayer>& layer : service.stateManager()->layerSet()->layers()) {
        if (layer->kind() == kBaseLayerKind || layer->kind() == kPictureLayerKind) {
            layer->applyConditionMatrix();
        }
    }
}

} // namespace

// `groups` counts only the accepted groups and doubles as the column to fill, so the group after a
// skipped one moves up into its column. A fourth group lands in floats 12 to 14, the offsets. Text
// without any "(" gives the identity.
KAGColorCondition::ColorMatrix parseFreeColorMatrix(std::string_view text)
{
    ColorMatrix matrix = kIdentity;
    std::size_t groups = 0;
    while (groups < 4) {
        const std::size_t open = text.find('(');
        if (open == std::string_view::npos) {
            break;
        }
        // Every round drops at least the bracket it found, so the loop ends even when groups are
        // skipped.
        text.remove_prefix(open + 1);
        const std::size_t close = text.find(')');
        const std::string_view group = text.substr(0, close);
        // Without a closing bracket the rest of the text is the group, and nothing is left for
        // another round.
        text.remove_prefix(close == std::string_view::npos ? text.size() : close + 1);
        if (group.size() > kMaxColorGroup) {
            kagLogV(300, __FILE__, __LINE__, "colour group of %zu characters skipped", group.size());
            continue;
        }
        fillGroup(matrix, groups, group);
        ++groups;
    }
    // One group stands for all three colour inputs.
    if (groups == 1) {
        // "(0.3,0.6,0.1)" makes red 0.3 * (r + g + b), green 0.6 and blue 0.1 times the same sum:
        // a tint of the summed colour. With two groups the third column stays that of the
        // identity.
        std::copy_n(matrix.begin(), 3, matrix.begin() + 4);
        std::copy_n(matrix.begin(), 3, matrix.begin() + 8);
    }
    return matrix;
}

// Does the work of all the colour tags, chosen by the "condition" attribute. The branches only
// change shared state; the layers are then updated from it, and the redraw is queued last. A
// condition that matches no branch changes no matrix but still passes through those later steps.
int KagScenario::applyColorCondition(KagExecContext* context, ScenarioData* data, int elapsed)
{
    // The change is made once, on the call with elapsed 0; later calls would otherwise set the
    // matrices and insert the redraw again.
    if (elapsed != 0) {
        return 1;
    }
    const KAGAttributeMap& attributes = data->attributes();
    const std::int32_t target = targetNumber(findAttribute(attributes, "target"));
    const char* conditionText = findAttribute(attributes, "condition");
    const std::string_view condition = conditionText != nullptr ? conditionText : "";
    const std::int32_t useBgCondition = decimalAttribute(attributes, "use_bg_cond", 0);
    const char* mode = findAttribute(attributes, "mode");

    ColorConditionState& state = conditionState(stageOf(context));
    // On by default; the sepia, darken and contrast branches switch it off again.
    state.tagactive_ = true;
    bool redrawAllowed = true;

    if (condition == "monocro") {
        const std::int32_t variant = mode != nullptr ? readDecimal(mode) : 0;
        // Another mode sets no matrix, yet the condition name below still changes.
        if (variant == 0 || variant == 1) {
            const ColorMatrix& grey = variant == 0 ? kMonochrome0 : kMonochrome1;
            KAGColorCondition::setColorMatrix(grey, target, false);
            // The noise layers take the same grey.
            setStageMonochromeMatrix(grey);
        }
        state.tagname_ = "monocro";
    } else if (condition == "nega") {
        KAGColorCondition::setColorMatrix(kNegative, target, false);
        state.tagname_ = "nega";
    } else if (condition == "red") {
        const std::int32_t variant = mode != nullptr ? readDecimal(mode) : 2;
        static constexpr const ColorMatrix* kReds[] = {&kRed0, &kRed1, &kRed2};
        // The range check guards the array index. A missing mode means 2, the mixed red; a mode
        // outside 0 to 2 changes only the name.
        if (variant >= 0 && variant <= 2) {
            KAGColorCondition::setColorMatrix(*kReds[variant], target, false);
        }
        state.tagname_ = "red";
    } else if (condition == "green") {
        KAGColorCondition::setColorMatrix(kGreen, target, false);
        state.tagname_ = "green";
    } else if (condition == "blue") {
        KAGColorCondition::setColorMatrix(kBlue, target, false);
        state.tagname_ = "blue";
    } else if (condition == "sepia") {
        // The sepia matrix comes from the colour configuration's preset.
        state.tagname_ = "sepia";
        state.tagactive_ = false;
        // Sepia asks for a redraw even without a "time", but a non-zero mode suppresses it.
        redrawAllowed = (mode != nullptr ? readDecimal(mode) : 0) == 0;
    } else if (condition == "darken") {
        const bool playMode = Kag::checkPlayMode();
        const ColorMatrix darken = darkenMatrix(darkenFactor(attributes, playMode));
        // Grey is combined only in play mode. The product turns the picture grey first and then
        // dims it: at level 64 the green weight 0.715 becomes about 0.535. This path passes false
        // for the last argument whatever "use_bg_cond" says.
        if (playMode && decimalAttribute(attributes, "monocro", 0) != 0) {
            KAGColorCondition::setColorMatrix(multiply(darken, kMonochrome0), target, false);
        } else {
            KAGColorCondition::setColorMatrix(darken, target, useBgCondition != 0);
        }
        state.tagname_ = "darken";
        state.tagactive_ = false;
    } else if (condition == "contrast") {
        const char* level = findAttribute(attributes, "level");
        const float s = level != nullptr ? static_cast<float>(readDecimal(level)) / 255.0f : 1.0f;
        ColorMatrix matrix{};
        // Together a and b map x to (x - s) / (1 - 2s). Level 51 gives s = 0.2, a of about 1.67
        // and b of about -0.33, so 0.2 becomes 0 and 0.8 becomes 1. From level 128 on the slope is
        // negative, and level 255, also the default, gives 1 - x. The divisor is never zero, as
        // that would take a level of 127.5.
        const float a = 1.0f / (1.0f - 2.0f * s);
        const float b = s / (2.0f * s - 1.0f);
        matrix[0] = matrix[5] = matrix[10] = a;
        matrix[12] = matrix[13] = matrix[14] = b;
        matrix[15] = 1;
        // Contrast goes into the base matrix and leaves `tagname_` alone, so it can be combined
        // with a colour condition set by another tag.
        KAGColorCondition::setBaseColorMatrix(matrix);
        state.tagactive_ = false;
    } else if (condition == "free") {
        const char* colour = findAttribute(attributes, "color");
        KAGColorCondition::setColorMatrix(parseFreeColorMatrix(colour != nullptr ? colour : ""), target, false);
        state.tagname_ = "free";
    } else if (condition == "contrastoff") {
        KAGColorCondition::setBaseColorMatrix(kIdentity);
    } else if (condition == "condoff") {
        KAGColorCondition::resetCurrent();
    }

    // Has to follow the branches, since the layers pick up the condition that was just stored.
    reapplyToShownLayers(stageOf(context));

    const bool wantsRedraw = findAttribute(attributes, "time") != nullptr || condition == "sepia";
    if (redrawAllowed && wantsRedraw && context != nullptr && context->host != nullptr) {
        // The redraw gets a full set of this tag's attributes, "time" included. The test above
        // matters because the insertion reads the host's cursor.
        const ScenarioData redraw("redraw", attributes);
        insertCommandsBehind(*context, {&redraw});
    }
    return 1;
}

// Stores the condition name in the command itself, replacing any "condition" the script wrote,
// because the worker reads its choice from there.
int KagScenario::runColorTag(KagExecContext* context, ScenarioData* data, int elapsed, const char* condition)
{
    // Checked before the write, so that later calls leave the command's attributes untouched.
    if (elapsed != 0) {
        return 1;
    }
    data->mutableAttributes().insert_or_assign("condition", condition);
    return applyColorCondition(context, data, elapsed);
}

int KagScenario::tag_nega(KagExecContext* c, ScenarioData* d, int e)
{
    return runColorTag(c, d, e, "nega");
}
int KagScenario::tag_monocro(KagExecContext* c, ScenarioData* d, int e)
{
    return runColorTag(c, d, e, "monocro");
}
int KagScenario::tag_red(KagExecContext* c, ScenarioData* d, int e)
{
    return runColorTag(c, d, e, "red");
}
int KagScenario::tag_greenT(KagExecContext* c, ScenarioData* d, int e)
{
    return runColorTag(c, d, e, "green");
}
int KagScenario::tag_blue(KagExecContext* c, ScenarioData* d, int e)
{
    return runColorTag(c, d, e, "blue");
}
int KagScenario::tag_sepia(KagExecContext* c, ScenarioData* d, int e)
{
    return runColorTag(c, d, e, "sepia");
}
int KagScenario::tag_contrast(KagExecContext* c, ScenarioData* d, int e)
{
    return runColorTag(c, d, e, "contrast");
}
// The worker takes this tag's matrix from the script's "color" attribute.
int KagScenario::tag_setcondition(KagExecContext* c, ScenarioData* d, int e)
{
    return runColorTag(c, d, e, "free");
}

// Forces "use_bg_cond" on over any script value, so the plain darken matrix is set with true as
// the last argument. It has to be stored before the worker runs.
int KagScenario::tag_darken(KagExecContext* context, ScenarioData* data, int elapsed)
{
    if (elapsed == 0) {
        data->mutableAttributes().insert_or_assign("use_bg_cond", "1");
    }
    return runColorTag(context, data, elapsed, "darken");
}

// Resets the current condition whichever tag set it, not just a darkening; the "condoff" names in
// the table lead here too.
int KagScenario::tag_darkenoff(KagExecContext* c, ScenarioData* d, int e)
{
    return runColorTag(c, d, e, "condoff");
}

// Puts the base matrix back to the identity, undoing "contrast" without setting the colour matrix.
int KagScenario::tag_contrastoff(KagExecContext* c, ScenarioData* d, int e)
{
    return runColorTag(c, d, e, "contrastoff");
}

// A row with a second name and no handler refers to the row of that name, as "negaT" does to
// "nega", so a handler changed there serves both spellings.
KagTagFamily stageColourTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"nega", nullptr, &KagScenario::tag_nega, nullptr, KagCommandType::nega},
        {"negaT", "nega", nullptr, nullptr, KagCommandType::nega},
        {"monocro", nullptr, &KagScenario::tag_monocro, nullptr, KagCommandType::monocro},
        {"monocroT", "monocro", nullptr, nullptr, KagCommandType::monocro},
        {"darken", nullptr, &KagScenario::tag_darken, nullptr, KagCommandType::darken},
        {"darkenT", "darken", nullptr, nullptr, KagCommandType::darken},
        {"darkenoff", nullptr, &KagScenario::tag_darkenoff, nullptr, KagCommandType::condoff},
        {"darkenoffT", "darkenoff", nullptr, nullptr, KagCommandType::condoff},
        {"red", nullptr, &KagScenario::tag_red, nullptr, KagCommandType::red},
        {"redT", "red", nullptr, nullptr, KagCommandType::red},
        {"blue", nullptr, &KagScenario::tag_blue, nullptr, KagCommandType::blue},
        {"blueT", "blue", nullptr, nullptr, KagCommandType::blue},
        {"greenT", nullptr, &KagScenario::tag_greenT, nullptr, KagCommandType::green},
        {"green", nullptr, nullptr, nullptr, KagCommandType::green},
        {"sepia", nullptr, &KagScenario::tag_sepia, nullptr, KagCommandType::sepia},
        {"sepiaT", "sepia", nullptr, nullptr, KagCommandType::sepia},
        {"setcondition", nullptr, &KagScenario::tag_setcondition, nullptr, KagCommandType::none},
        {"contrast", nullptr, &KagScenario::tag_contrast, nullptr, KagCommandType::contrast},
        {"contrastT", "contrast", nullptr, nullptr, KagCommandType::contrast},
        {"contrastoff", nullptr, &KagScenario::tag_contrastoff, nullptr, KagCommandType::contrastoff},
        {"contrastoffT", "contrastoff", nullptr, nullptr, KagCommandType::contrastoff},
        {"condoff", "darkenoff", nullptr, nullptr, KagCommandType::condoff},
        {"condoffT", "darkenoff", nullptr, nullptr, KagCommandType::condoff},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
