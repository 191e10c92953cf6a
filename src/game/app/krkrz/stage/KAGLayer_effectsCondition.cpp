// Colour conditions on a layer: which layers take them, the colour matrix
// by the active colour tag's level and the layer's kind, and the blend
// matrix of the condition record.
#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KagStageServices.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/base/KagStageValues.h"
#include "game/app/krkrz/Renderer/ColorMath.h"

namespace mirel::app::krkrz {
namespace {

// Works out two of a layer's colour matrices: applyConditionMatrix fills colormatrices_[0] from
// the base matrix and the active colour tag, and applyConditionColor fills colormatrices_[3] from
// a condition record. At draw time currentColorMatrix multiplies the two, skipping the product
// when the second is identity. A tag counts as active while its tagname_ is not empty. Some
// branches return without writing, so the matrix of an earlier call stays in force.
bool colourTagActive()
{
    return !KagStageServices::installed().runtimeStage().colorCondition().tagname_.empty();
}

// X = baseColorMatrix combined with X.
void combineWithBase(ColorMatrix& matrix)
{
    Matrix4::multiply(matrix.data(), KAGColorCondition::baseColorMatrix().data(), matrix.data());
}

// Whether a colour tag at `level` covers a layer of `kind`; level 0 covers
// every layer with identity (see applyConditionMatrix).
bool levelCovers(std::int32_t level, std::int32_t kind)
{
    switch (level) {
    case 1:
        return kind == 0 || kind == 1;
    case 2:
        return kind == 0;
    case 3:
        return kind == 1;
    default:
        return false;
    }
}

void blendTowards(ColorMatrix& blend, const ColorConditionRecord* record)
{
    if (record == nullptr) {
        blend = kIdentityColorMatrix;
        return;
    }
    // tint[0] goes to the low byte and each value is cut to 8 bits: a tint of 255, 128, 0 packs to
    // 0x0080FF.
    const auto colour = static_cast<std::uint32_t>(record->tint[0] & 0xFF) |
                        (static_cast<std::uint32_t>(record->tint[1] & 0xFF) << 8) |
                        (static_cast<std::uint32_t>(record->tint[2] & 0xFF) << 16);
    makeColorBlendMatrix(blend.data(), colour, record->tintamount);
}

} // namespace

void KAGLayer::markEffectLayer(const std::string& name)
{
    // The first decision holds: once either flag is set, the name no longer matters, so a forced
    // layer is not excluded here.
    if (nocondition_ || forcecondition_) {
        return;
    }
    nocondition_ = name == "superpose" || name == "cinesco0" || name == "haze" || name == "noise";
}

void KAGLayer::applyConditionMatrix()
{
    ColorMatrix& matrix = local_->colormatrices_[0];
    if (!isConditionTarget()) {
        matrix = kIdentityColorMatrix;
        const bool playLetterbox =
            Kag::checkPlayMode() && (name_ == "cinesco0" || name_ == "cinesco1" || name_ == "superpose");
        if (!isLetterboxUD() && !playLetterbox) {
            combineWithBase(matrix);
        }
        return;
    }
    if (!colourTagActive()) {
        matrix = kIdentityColorMatrix;
        if (kind_ != 2 && kind_ != 3) {
            combineWithBase(matrix);
        }
        return;
    }
    const std::int32_t level = KAGColorCondition::colorLevel();
    // Identity is only the starting value: the combine at the end turns it into the plain base
    // matrix.
    if (level == 0) {
        matrix = kIdentityColorMatrix;
    } else if (levelCovers(level, kind_)) {
        matrix = KAGColorCondition::colorMatrix();
    } else {
        // Level 2 with a layer of kind 1 ends here. The matrix keeps its earlier value, which the
        // combine below would otherwise multiply by the base once more.
        return;
    }
    combineWithBase(matrix);
}

void KAGLayer::applyConditionBlend()
{
    ColorConditionRecord record;
    const bool found = getCondition(record);
    applyConditionColor(found ? &record : nullptr);
}

void KAGLayer::applyConditionColor(const ColorConditionRecord* record)
{
    ColorMatrix& blend = local_->colormatrices_[3];
    if (!isConditionTarget()) {
        blend = kIdentityColorMatrix;
        return;
    }
    if (kind_ > 1) {
        return;
    }
    const bool active = colourTagActive();
    const bool play = Kag::checkPlayMode();
    // In this case the record alone decides: a null one or a tintamount of 0 leaves the previous
    // blend in place.
    if (!active || (play && KAGColorCondition::colorSync())) {
        if (record != nullptr && record->tintamount != 0) {
            blendTowards(blend, record);
        }
        return;
    }
    if (!play) {
        blend = kIdentityColorMatrix;
        return;
    }
    // For levels 1 to 3 the record tints only the kind the tag leaves out: level 1 covers both
    // kinds, so neither is blended, while level 3 covers kind 1 and leaves kind 0 to the record.
    switch (KAGColorCondition::colorLevel()) {
    case 1:
        blend = kIdentityColorMatrix;
        break;
    case 2:
        // Level 2 colours kind 0 by the tag: the blend is left to kind 1.
        blendTowards(blend, kind_ == 1 ? record : nullptr);
        break;
    case 3:
        blendTowards(blend, kind_ == 0 ? record : nullptr);
        break;
    default:
        blendTowards(blend, record);
        break;
    }
}

} // namespace mirel::app::krkrz
