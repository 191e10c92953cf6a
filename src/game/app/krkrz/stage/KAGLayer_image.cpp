// A layer's picture: load requests, delivered pixels, built-in and shared
// textures, and the colour condition taken at load time.
#include "game/app/krkrz/stage/KAGLayer.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/util/GameLog.h"
#include "game/app/debug/StoredDebugLog.h"
#include "game/app/krkrz/stage/ConditionBake.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/stage/KagStageServices.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/base/KagStageValues.h"

namespace mirel::app::krkrz {
namespace {

// The correction shift of a texture: its correction value x 1.75.
constexpr float kCorrectionShiftFactor = 1.75f;

// Matches the exact names only; null tells loadFromRequest to go on to a real load.
std::shared_ptr<ComponentTexture> builtInTexture(const std::string& storage)
{
    if (storage == "black") {
        return ComponentTexture::makeBlack();
    }
    if (storage == "white") {
        return ComponentTexture::makeWhite();
    }
    if (storage == "red") {
        return ComponentTexture::makeRed();
    }
    if (storage == "red2") {
        return ComponentTexture::makeRed2();
    }
    return nullptr;
}

KAGStateManager<KAGLayer>& installedStage()
{
    return KagStageServices::installed().runtimeStage();
}

KAGLayerSet<KAGLayer>* serviceLayerSet()
{
    return installedStage().layerSet().get();
}

// A reference to the stage's own state, so what getCondition applies through it is seen by every
// layer that reads the same stage.
ColorConditionState& serviceConditionState()
{
    return installedStage().colorCondition();
}

// Every pixel keeps its alpha and takes the silhouette colour (red in the
// low byte).
std::vector<std::uint8_t> silhouettePixels(const std::uint8_t* pixels, std::int32_t width, std::int32_t height,
                                           std::uint32_t color)
{
    // The empty result stands for unusable input; loadImageByName turns it into a null pixel
    // pointer.
    if (pixels == nullptr || width <= 0 || height <= 0) {
        return {};
    }
    // Widened before multiplying, so large sides do not overflow 32 bits. Pixels are taken as four
    // bytes each.
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    std::vector<std::uint8_t> out(pixels, pixels + bytes);
    for (std::size_t at = 0; at < bytes; at += 4) {
        // Colour 0x336699 is written as 0x99, 0x66, 0x33; the fourth byte, the alpha, is left as
        // copied.
        out[at] = static_cast<std::uint8_t>(color & 0xFFu);
        out[at + 1] = static_cast<std::uint8_t>((color >> 8) & 0xFFu);
        out[at + 2] = static_cast<std::uint8_t>((color >> 16) & 0xFFu);
    }
    return out;
}

// To the game log, and to the stored debug log while it is on.
void logDeferredCondition(const ColorConditionState& state)
{
    const Kag::ScriptLogPosition at = Kag::scriptLogPosition();
    char line[1024];
    // A longer line is cut to the buffer, still with its terminator.
    std::snprintf(line, sizeof line, "[condsync] %s(%d): @%s | cond[0]=%s, cond[1]=%s", at.file.c_str(),
                  static_cast<int>(at.line), at.command.c_str(), state.keys_[0].c_str(), state.keys_[1].c_str());
    MIREL_LOG_DEBUG("%s", line);
    if (debug::StoredDebugLog::exists()) {
        debug::StoredDebugLog::append("[KAGLayer_image.cpp:" + std::to_string(__LINE__) + "]" + line + "\n");
    }
}

} // namespace

void KAGLayer::loadImage(const KAGImageLoadRequest& request)
{
    loadFromRequest(serviceLayerSet(), request);
}

// Tries the cheapest source first: a texture the layer set already holds, then a built-in one, and
// only then a load whose pixels reach loadImageByName later. A null layerSet just skips the first
// step.
void KAGLayer::loadFromRequest(KAGLayerSetBase* layerSet, const KAGImageLoadRequest& request)
{
    // A request can only clear the flag here; asking to keep the condition leaves it as it was.
    if (!request.keepcondition) {
        keepcondition_ = false;
    }
    optiontext1_ = request.optiontext1 ? request.optiontext1 : "";
    setMeshParam(request.flip);
    setStorageName(request.storage);
    // Kept on the layer because loadImageByName gets no request: it reads this and the condition
    // flags when the pixels arrive.
    local_->replace_ = request.replace;
    nocondition_ = request.nocondition;
    forcecondition_ = request.forcecondition;

    if (!request.replace && layerSet != nullptr && request.storage != nullptr) {
        if (const std::shared_ptr<ComponentTexture> shared = layerSet->findTexture(request.storage)) {
            // A load still pending would replace this picture when it arrives.
            imagedelegate_.reset();
            setImageTexture(shared, 0, 0);
            ColorConditionRecord record;
            const bool found = getCondition(record);
            // With condsync the matrices are rebuilt at once; without it the call is deferred and
            // the matrices stay as they are.
            applyConditionWith(found ? &record : nullptr, !request.condsync);
            return;
        }
    }
    if (const std::shared_ptr<ComponentTexture> builtIn = builtInTexture(storage_)) {
        imagedelegate_.reset();
        setImageTexture(builtIn, 0, 0);
        return;
    }
    // A null or empty storage starts no load.
    if (request.storage != nullptr && request.storage[0] != '\0') {
        if (!imagedelegate_) {
            imagedelegate_ = std::make_unique<KAGImageLoadDelegate<KAGLayer>>(this);
        }
        imagedelegate_->setCallback(&KAGLayer::loadImageByName);
        imagedelegate_->requestImage(request.storage);
    }
}

// There is no delegate before the first load, or after a shared or built-in texture took the place
// of one.
void KAGLayer::pollImageLoads()
{
    if (imagedelegate_) {
        imagedelegate_->poll();
    }
}

// Picks the texture in this order: recoloured silhouette, shared texture, plain one for kinds
// other than 0 and 1, one with the condition baked into its pixels, else the pixels as delivered.
// Every path returns true, so the delivery counts as taken.
bool KAGLayer::loadImageByName(const char* name, std::int32_t format, const std::uint8_t* pixels, std::int32_t width,
                               std::int32_t height, float scale, std::uint8_t options)
{
    // Without a mesh there is nowhere to put the picture, so the delivery is taken and dropped.
    if (meshes_.empty()) {
        return true;
    }
    // The bare name without folder or extension, so "bg/room.png" becomes "room". It serves as the
    // shared lookup key, the texture's name and the correction key.
    const std::string key = removeFileExtension(baseFileName(name ? name : ""));
    std::shared_ptr<ComponentTexture> texture;
    ColorConditionRecord record;
    bool found = false;
    bool shared = false;
    if (local_->silhouette_) {
        const std::vector<std::uint8_t> copy = silhouettePixels(pixels, width, height, local_->silhouettecolor_);
        texture = ComponentTexture::CreateTextureRO(format, width, height, copy.empty() ? nullptr : copy.data(), scale,
                                                    key, options);
        // It has the same key as the normal picture but other pixels, so it is marked apart.
        texture->isPrivate = true;
    } else if (!local_->replace_ && (texture = serviceLayerSet()->findTexture(key.c_str()))) {
        // The lookup assigned texture inside the condition; on a miss it is null and one of the
        // branches below fills it.
        shared = true;
    } else {
        found = getCondition(record);
        if (kind_ != 0 && kind_ != 1) {
            // Clears the old picture and resets the flags to a default request's. It must run
            // before the new texture goes on mesh 0, as it puts a null texture there.
            applyLoadedImage(nullptr, KAGImageLoadRequest());
            texture = ComponentTexture::CreateTextureRO(format, width, height, pixels, scale, key, options);
        } else if (!nocondition_ && found && format == 0 && isConditionTarget()) {
            // Baking is limited to format 0 and works on the delivered pixels, so the texture
            // itself carries the condition.
            const std::vector<std::uint8_t> baked = bakeConditionIntoPixels(pixels, width, height, record);
            texture = ComponentTexture::CreateTextureRO(0, width, height, baked.empty() ? nullptr : baked.data(), scale,
                                                        key, options);
        } else {
            texture = ComponentTexture::CreateTextureRO(format, width, height, pixels, scale, key, options);
        }
    }
    // A shared texture already carries its correction.
    if (!shared) {
        bool matched = true; // cleared when no record matches
        const auto correction = static_cast<float>(KAGConfig::getTextureCorrection(key.c_str(), matched));
        texture->correction = correction;
        // A correction of 10 gives 17.5, cut to 17.
        texture->correctionShift = std::trunc(correction * kCorrectionShiftFactor);
        // Needs both a condition record and a matching correction record; a silhouette never gets
        // it, as found stays false there.
        texture->condition = found && matched;
    }
    ComponentMesh& mesh = *meshes_[0];
    mesh.setTexture(texture, 0);
    mesh.buildCenteredQuad(color_, 0, false);
    if (!keepcondition_) {
        applyConditionWith(found ? &record : nullptr, false);
    }
    // A replace request holds for one delivery; later ones may use shared textures again.
    local_->replace_ = false;
    zoom_ = 1.0f;
    applyImageOffset(texture);
    return true;
}

bool KAGLayer::addExtraTexture(const char* name, std::int32_t format, const std::uint8_t* pixels, std::int32_t width,
                               std::int32_t height, float scale, std::uint8_t options)
{
    // Stored in the order the loads arrive, which need not be the order they were requested in; no
    // mesh is touched.
    local_->extratextures_.push_back(
        ComponentTexture::CreateTextureRO(format, width, height, pixels, scale, name ? name : "", options));
    ++local_->extraloaded_;
    return true;
}

// nocondition_ wins over forcecondition_, and forcecondition_ wins over the names. "cinesco1" is
// left out only in play mode.
bool KAGLayer::isConditionTarget() const
{
    if (nocondition_) {
        return false;
    }
    if (forcecondition_) {
        return true;
    }
    if (name_ == "superpose" || isLetterboxUD() || name_ == "cinesco0" || name_ == "haze" || name_ == "noise") {
        return false;
    }
    return !(name_ == "cinesco1" && Kag::checkPlayMode());
}

bool KAGLayer::getCondition(ColorConditionRecord& record)
{
    ColorConditionState& state = serviceConditionState();
    if (!keepcondition_) {
        return KAGColorCondition::getLayerRecord(state, &record, kind_);
    }
    // Copied because the apply calls below work on the same state while the text is still needed
    // for the second round.
    const std::string text = state.text_;
    if (text.empty()) {
        return false;
    }
    // A text of "-" means the record is read from the state as it stands, with nothing applied.
    if (text != "-") {
        KAGColorCondition::apply(state, text.c_str());
        KAGColorCondition::applySecond(state, text.c_str());
    }
    const bool found = KAGColorCondition::getLayerRecord(state, &record, kind_);
    if (text != "-") {
        KAGColorCondition::apply(state, text.c_str());
        KAGColorCondition::applySecond(state, text.c_str());
    }
    return found;
}

void KAGLayer::applyConditionWith(const ColorConditionRecord* record, bool deferred)
{
    if (!deferred) {
        // Back to identity first, so a condition from an earlier picture does not carry over into
        // the new one.
        local_->colormatrices_[0] = kIdentityColorMatrix;
        local_->colormatrices_[3] = kIdentityColorMatrix;
        applyConditionMatrix();
        return;
    }
    // A deferred call only logs, and only when a record was found; it leaves the matrices alone.
    if (record != nullptr) {
        logDeferredCondition(serviceConditionState());
    }
}

void KAGLayer::applyCondition(bool deferred)
{
    ColorConditionRecord record;
    const bool found = getCondition(record);
    applyConditionWith(found ? &record : nullptr, deferred);
}

// Puts a finished texture on the layer together with the request's options; a null texture clears
// the picture. Unless the condition is kept, the matrices are reset for every kind, but only kinds
// 0 and 1 get a condition again.
void KAGLayer::applyLoadedImage(const std::shared_ptr<ComponentTexture>& texture, const KAGImageLoadRequest& request)
{
    optiontext1_ = request.optiontext1 ? request.optiontext1 : "";
    nocondition_ = request.nocondition;
    setMeshParam(request.flip);
    setImageTexture(texture, 0, request.margin);
    forcecondition_ = request.forcecondition;
    if (!request.keepcondition) {
        keepcondition_ = false;
        local_->colormatrices_[0] = kIdentityColorMatrix;
        local_->colormatrices_[3] = kIdentityColorMatrix;
        if (kind_ == 0 || kind_ == 1) {
            applyConditionMatrix();
            applyConditionBlend();
        }
    }
}

void KAGLayer::setImageTexture(const std::shared_ptr<ComponentTexture>& texture, std::int32_t slot, std::int32_t margin)
{
    if (meshes_.empty()) {
        return;
    }
    ComponentMesh& mesh = *meshes_[0];
    mesh.setTexture(texture, slot);
    const bool letterbox = name_ == "cinesco0" || name_ == "cinesco1";
    const bool superpose = name_ == "superpose";
    // The letterbox and superpose layers get a quad with fixed offsets in play mode. A margin
    // alone also leads in here, so such a layer with a margin is built with the margin first and
    // with its own offsets last.
    if ((Kag::checkPlayMode() && (letterbox || superpose)) || margin != 0) {
        if (margin != 0) {
            mesh.buildCenteredQuadOffset(margin, margin, nocorrect_);
        }
        if (letterbox) {
            mesh.buildCenteredQuadOffset(50, 0, nocorrect_);
        } else if (superpose) {
            mesh.buildCenteredQuadOffset(60, 60, nocorrect_);
        }
    } else {
        mesh.buildCenteredQuad(0xFFFFFFFFu, 0, nocorrect_);
    }
    // A null texture leaves the storage name as it was.
    if (texture) {
        setStorageName(texture->name().c_str());
    }
    applyImageOffset(texture);
}

// True from a replace request until loadImageByName has put its picture on the mesh.
bool KAGLayer::replacesImage() const
{
    return local_->replace_;
}

} // namespace mirel::app::krkrz
