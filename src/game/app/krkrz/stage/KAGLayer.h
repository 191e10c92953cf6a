#pragma once
// The stage room: the layers a script places (pictures, their meshes,
// movers and effects, and the effects over time a layer holds: dash,
// defocus, TV-off), the layer sets of the two pages, the state manager that
// keeps them, colour conditions and the movers' paths. Tags change a layer
// only through the operations below; its state is private
// (KAGLayer_local.h).
//
// The runtime stage layer: the shared layer state plus its meshes, mover,
// effect and transition state and the worker that rescales rule images.
//
// Sections of the sources: KAGLayer.cpp (life, names, textures, button
// frames, mover, draw order), KAGLayer_placement.cpp (virtual and screen
// position), KAGLayer_image.cpp (image loading and colour conditions at load
// time), KAGLayer_move.cpp (move paths and moves), KAGLayer_copy.cpp
// (page-flip copies), KAGLayer_haze.cpp (haze export, animated values), KAGLayer_scaler.cpp
// (the scaling worker), KAGLayer_frame.cpp (the per-frame update),
// KAGLayer_frameDraw.cpp (the choice of drawing path), KAGLayer_framePaths.cpp
// (the paths), KAGLayer_frameHelpers.cpp (origin, colour matrix, slide,
// falldown, defocus, stretch, dash), KAGLayer_frameRule.cpp (rule images and
// extra loads), KAGLayer_effects.cpp (haze, noise, prick, dash, TV-off, heart
// tone), KAGLayer_effectsShapes.cpp (falldown and slide set-up),
// KAGLayer_effectsCondition.cpp (colour conditions on the layer),
// KAGLayer_effectsStart.cpp (the effect state tags start and wait for) and
// KAGLayer_fades.cpp (fades). Tag and module code change a layer only
// through the operations below; the state behind them is private, kept in
// KAGLayer_local.h, which only these files include.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/stage/KAGLayerLoad.h"
#include "game/app/krkrz/stage/KAGLayerState.h"
#include "game/app/krkrz/stage/KAGTransAnimation.h"
#include "game/app/krkrz/stage/KAGTransDash.h"
#include "game/app/krkrz/motion/MagnifyOption.h"
#include "game/app/krkrz/Renderer/ComponentMesh.h"
#include "game/app/krkrz/Renderer/FramebufferObject.h"

namespace mirel::app::krkrz {

class IMover;
struct KAGLayerLocal;
struct ColorConditionRecord;
class KagRunSchedule;
struct MovePoint;

using ColorMatrix = std::array<float, 16>;
inline constexpr ColorMatrix kIdentityColorMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// One falling piece of the falldown effect (image pixels).
struct FalldownPiece {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t limit = 0;
    std::int32_t startx = 0;
    std::int32_t currenty = 0;
    std::int32_t starttime = 0;
    bool started = false;
};

// A point on the virtual screen or on the window.
struct KAGPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// Where a layer's image hangs from its position: coded layers are centred on
// their column and stand on the bottom edge; overscan images (2040 wide,
// 1200 high) reach 60 pixels past the window's edges.
struct KAGAnchor {
    float x = 0.0f;
    float y = 0.0f;
    bool coded = false;
    bool wideX = false;
    bool tallY = false;
};

// The pivot (image pixels), scale and angle (radians) of an affine layer.
struct KAGAffineOrigin {
    float x = 0.0f;
    float y = 0.0f;
    float scale = 1.0f;
    float angle = 0.0f;
};

// What the heart tone beats: `count` beats of `period` ms in `colour`, with
// `sound` on each; `release` clears the capture when it ends.
struct HeartTone {
    std::uint32_t colour = 0;
    std::int32_t count = 0;
    std::int32_t period = 0;
    std::string sound;
    std::int32_t mode = 0;
    bool release = true;
};

// A drawing position (x, y, z).
using DrawPosition = std::array<float, 3>;

// Reads a haze "waves" or "lwaves" text: split at every "(", ")", blank and
// "," into values (decimal; not a number reads 0), taken as consecutive
// triples. Returns the number of triples, at most kMaxHazeWaves; the triples
// beyond it in `waves` are zeros.
std::int32_t parseHazeWaves(std::string_view text, HazeWaveList& waves);

// A rescaled rule image: power-of-two sides, RGBA8.
struct ScaledImage {
    std::vector<std::uint8_t> pixels;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class KAGLayer : public KAGLayerState<KAGLayer, ComponentMesh> {
public:
    // `name` may be null; `meshArgument` is handed to mesh 0.
    KAGLayer(std::int32_t kind, const char* name, std::int32_t meshArgument = 0);
    ~KAGLayer() override;

    void linkSuccessor(const std::shared_ptr<KAGLayer>& layer) override;
    // Slot `index` of mesh 0; empty without a mesh.
    std::shared_ptr<ComponentTexture> getTexture(std::int32_t index) const override;
    std::string getImageName(std::int32_t index) const override;
    // Image loading (KAGLayer_image.cpp): a texture another layer of the
    // set shows, a built-in plain texture, or an asynchronous load of the
    // storage + ".webp" that a later poll delivers.
    void loadFromRequest(KAGLayerSetBase* layerSet, const KAGImageLoadRequest& request) override;
    // `loadFromRequest` with the runtime stage's layer set.
    void loadImage(const KAGImageLoadRequest& request);
    void pollImageLoads();
    // Makes the layer's texture from delivered pixels; true (taken).
    bool loadImageByName(const char* name, std::int32_t format, const std::uint8_t* pixels, std::int32_t width,
                         std::int32_t height, float scale, std::uint8_t options);
    bool addExtraTexture(const char* name, std::int32_t format, const std::uint8_t* pixels, std::int32_t width,
                         std::int32_t height, float scale, std::uint8_t options);
    // The pending image load; null before the first one.
    const KAGImageLoadDelegate<KAGLayer>* imageDelegate() const { return imagedelegate_.get(); }
    // The pending load of the transition (rule) image; null before the first.
    const KAGImageLoadDelegate<KAGLayer>* ruleImageDelegate() const { return ruleload_.get(); }
    // The current image load is unfinished, or without one the transition
    // image load: what the layer tags wait for.
    bool isImageLoadPending() const
    {
        const KAGImageLoadDelegate<KAGLayer>* load = imagedelegate_ != nullptr ? imagedelegate_.get() : ruleload_.get();
        return load != nullptr && !load->finished();
    }

    // Colour conditions at load time.
    bool isConditionTarget() const;
    // The active record for the layer's kind; false when there is none.
    bool getCondition(ColorConditionRecord& record);
    // Deferred: nothing changes and a "[condsync]" debug line is written
    // when there is a record; otherwise the matrices are rebuilt.
    void applyConditionWith(const ColorConditionRecord* record, bool deferred);
    void applyCondition(bool deferred);
    void copyPlacementFrom(KAGLayer& other, bool withMover, bool placementFirst) override;
    // The flip mask of mesh 0 (nothing, and 0, without a mesh).
    void setMeshParam(std::int32_t flags) override;
    std::int32_t getMeshParam() const override;
    virtual void onFadedOut() {}

    // Puts an existing texture on the layer with a request's options.
    void applyLoadedImage(const std::shared_ptr<ComponentTexture>& texture, const KAGImageLoadRequest& request);
    // A texture into a slot of mesh 0 (0 the image, 1 a rule image); the
    // quad is rebuilt and the storage name follows the texture's name.
    void setImageTexture(const std::shared_ptr<ComponentTexture>& texture, std::int32_t slot, std::int32_t margin);

    // Placement on the 800 x 600 virtual screen (KAGLayer_placement.cpp).
    // Modes: 1 content area, 2 (and 0) by code or overscan, 3 full width.
    void setPosition(std::uint16_t poscode, float x, float y) override;
    void applyImageOffset(const std::shared_ptr<ComponentTexture>& texture) override;
    // The column of a position code, y 0.
    static KAGPoint posCodeToX(std::uint16_t code);
    void setPosCode(std::uint16_t code, float offset, bool apply);
    void setPosCodeWithImageOffset(std::uint16_t code);
    void placeAt(float x, float offset, float y, std::uint8_t mode);
    void placeAtMode3(float x, float y);
    void moveTo(float x, float offset, float y, std::uint8_t mode);
    void setLeft(float x, float offset);
    void setTop(float y);
    void updateScreenPosition();
    KAGPoint toScreenPosition(KAGPoint point, std::uint8_t mode);
    KAGAnchor computeAnchor() const;
    std::int32_t getImageWidth() const;
    std::int32_t getImageHeight() const;
    float getCenterX() const;

    // Moves along a path text (KAGLayer_move.cpp): the path starts at the
    // layer's place unless the option says it does not continue; a zoom
    // other than 1 makes either a magnifying straight move.
    void startSplineMove(const KagRunSchedule* schedule, const KAGAttributeMap& attributes, const MagnifyOption& option,
                         std::string_view path, float power, std::int32_t segmentTime);
    void startLinearMove(const KagRunSchedule* schedule, const KAGAttributeMap& attributes, const MagnifyOption& option,
                         std::string_view path, float power, std::int32_t segmentTime);
    // Fill the lists and place the layer on the first point.
    void buildMovePath(const MagnifyOption& option, std::vector<MovePoint>& points, std::vector<std::uint32_t>& colours,
                       std::string_view path);
    void buildMagnifyPath(float zoom, const MagnifyOption& option, const KAGAttributeMap& attributes,
                          std::vector<MovePoint>& points, std::vector<std::uint32_t>& colours, std::string_view path);

    void copyStateFrom(KAGLayer& other, bool cloneMover);
    void copyEffectStateFrom(const KAGLayer& other, bool keepStart);
    // Ends the noise effect; a layer that ran it once is marked dead.
    void resetNoise();
    void setNoiseTrans(const KAGLayer& other, bool once);
    void copyDashFrom(const KAGLayer& other);

    // The second mesh for transitions and dashes, made on first use.
    ComponentMesh* addTransitionMesh(const ComponentMesh* sourceMesh);
    void applyButtonFrame();
    void setMover(std::shared_ptr<IMover> mover, bool start);
    const std::shared_ptr<IMover>& mover() const { return mover_; }
    // Releases the mover; the layer is left without one.
    void clearMover();
    // Sets whether the first mesh ignores the quake offset on its next
    // draws; a layer without a mesh is left alone.
    void setQuakeExempt(std::uint8_t exempt);
    bool isLetterboxUD() const;
    void applyHazeToMesh(ComponentMesh& mesh) const;
    void updateAnimatedValues();

    // Rescales pixels to power-of-two sides on a worker thread. `pixels`
    // shares ownership of the delivered image, so the loader may drop its
    // own reference meanwhile. False when a worker already exists.
    bool startScaler(std::shared_ptr<const std::uint8_t> pixels, std::int32_t width, std::int32_t height);
    bool isScalerReady() const { return scalerready_.load() != 0; }
    // Joins a finished worker and hands over its result (back to idle);
    // empty while none is ready.
    ScaledImage takeScaledImage();

    const std::vector<std::unique_ptr<ComponentMesh>>& meshes() const { return meshes_; }

    // ---- Frame update and drawing ----
    // Advances everything that follows the KAG clock and draws when asked;
    // false asks the caller to remove the layer. Virtual: the text layer
    // draws its glyphs and cursors instead of a picture.
    virtual bool updateFrame(bool draw);
    // Draws at the layer's own screen position, or at `position`.
    void draw();
    void draw(const DrawPosition& position);
    // The centre of the scaled image relative to the screen's centre.
    DrawPosition computeDrawOrigin(const DrawPosition& position) const;
    // Advances the colour-matrix animation; the current matrix times the
    // condition blend.
    ColorMatrix currentColorMatrix(std::int32_t now);
    void drawSlide(float progress, const ColorMatrix& matrix);
    void drawFalldown(std::int32_t now, const ColorMatrix& matrix);
    // Called by the transition animations every frame.
    void drawDefocus(float level, std::int32_t blurLevel, float displacement, const FramebufferObject& source);
    void drawStretch(const std::array<float, 4>& rect, const std::array<float, 4>& colour, FramebufferObject& source,
                     bool quake);
    void drawDash(const DrawPosition& position);
    bool isFading() const;
    bool hasOpacityAnimation() const;

    // Rule images (KAGLayer_frameRule.cpp): a window-sized one goes on the
    // meshes at once, any other is scaled on the worker first; false until
    // it is on the meshes (the caller offers it again on a later frame).
    bool acceptRuleImage(const char* name, std::int32_t format, const std::uint8_t* pixels, std::int32_t width,
                         std::int32_t height, float scale, std::uint8_t options);
    // Asynchronous loads of a rule image and of extra textures.
    void requestRuleImage(const char* name);
    void requestExtraImage(const char* name);

    // ---- Effects ----
    void setupWaves(std::int32_t holdTime, const KAGAttributeMap& attributes, bool capture, std::int32_t variant,
                    bool useSaved);
    void stopHaze();
    void startPrick(std::int32_t duration, std::int32_t maxSize, bool capture);
    void endPrick();
    // A new dash of "time" ms (100 when absent) with `companions` drawn into
    // its capture, replacing a running one; the layer keeps the attributes.
    // The schedule is not read by the animation.
    void startDash(const KagRunSchedule* schedule, const KAGAttributeMap& attributes,
                   std::vector<std::shared_ptr<KAGLayer>> companions = {});
    // A dash that has not been told to stop and whose end has not passed
    // (what "wdash" waits for).
    bool isDashRunning() const;
    // Tells a running dash to stop ("stopdash"); nothing without one.
    void requestDashStop();
    // "time" ms (1000 when absent); modes 0 to 2 only.
    void startTVOff(std::int32_t mode, const KAGAttributeMap& attributes);
    // Drops the second mesh (true when there were exactly two) and the dash.
    bool releaseTransitionMesh();
    void endHeartTone();
    // After the falldown's time and start are set (`startFalldown`).
    void setupFalldown(const std::shared_ptr<ComponentTexture>& revealed,
                       const std::shared_ptr<ComponentTexture>& falling);
    // After `startSlide`.
    void setupSlide(const std::shared_ptr<ComponentTexture>& image, const std::shared_ptr<ComponentTexture>& second);
    void setColorMatrix(const float* matrix);

    // Colour conditions on the layer (KAGLayer_effectsCondition.cpp).
    void markEffectLayer(const std::string& name);
    void applyConditionMatrix() override;
    void applyConditionBlend() override;
    // `record` may be null (no record).
    void applyConditionColor(const ColorConditionRecord* record);

    // Layers are drawn in the order of these keys: the integer part of z,
    // then the "fgDist" ranks. Worked out once per layer, for a sort; the
    // caller reads the "fgDist" list once.
    struct DrawOrderKey {
        float z = 0.0f;
        std::int32_t rank = 0;
        bool operator<(const DrawOrderKey& other) const { return z != other.z ? z < other.z : rank < other.rank; }
    };
    DrawOrderKey drawOrderKey(const std::vector<std::string>& classes) const;

    // ---- Placement the movers and the quake write every frame ----
    float zoom() const { return zoom_; }
    void setZoom(float zoom) { zoom_ = zoom; }
    // The picture's own horizontal offset, which every move keeps.
    float imageOffsetX() const { return imageoffsetx_; }
    void setImageOffsetX(float offset) { imageoffsetx_ = offset; }
    // Scales the picture by `scale` and turns it by `angle` radians about
    // (`pivotX`, `pivotY`) of the image.
    void setAffineOrigin(float pivotX, float pivotY, float scale, float angle)
    {
        affine_ = true;
        originx_ = pivotX;
        originy_ = pivotY;
        originscale_ = scale;
        originangle_ = angle;
    }
    void clearAffineOrigin()
    {
        setAffineOrigin(0.0f, 0.0f, 1.0f, 0.0f);
        affine_ = false;
    }
    bool isAffine() const { return affine_; }
    KAGAffineOrigin affineOrigin() const { return {originx_, originy_, originscale_, originangle_}; }
    // The shock's offset, added to the drawing position.
    void setShakeOffset(float x, float y)
    {
        shakeoffsetx_ = x;
        shakeoffsety_ = y;
    }
    KAGPoint shakeOffset() const { return {shakeoffsetx_, shakeoffsety_}; }
    // Drawn after the screen effects (the image tag's "layerfore").
    bool isLayerFore() const { return layerfore_; }
    void setLayerFore(bool fore) { layerfore_ = fore; }
    // A stays-above layer (the petal effects) is drawn again above a
    // transition and is not retired by a page exchange.
    bool staysAbove() const { return staysabove_; }
    void setStaysAbove(bool above) { staysabove_ = above; }
    // A dash keeps the draw offsets and the shake off while it lives.
    void suspendDrawOffsets() { ++nooffset_; }
    void resumeDrawOffsets() { --nooffset_; }
    std::uint8_t drawOffsetSuspensions() const { return nooffset_; }

    // ---- Placement and looks the image and character tags set ----
    // Modes as for `placeAt`; the next screen update uses it.
    void setPlacementMode(std::uint8_t mode);
    std::uint8_t placementMode() const;
    void setMagnify(const MagnifyOption& option, float zoom);
    const MagnifyOption& magnify() const;
    // Draws the picture in `colour` (its tint bits only).
    void setSilhouette(std::uint32_t colour);
    void clearSilhouette();
    bool hasSilhouette() const;
    // The next load takes the picture from storage rather than from a layer
    // of the set that shows it already.
    bool replacesImage() const;
    // Frames the layer waits before it updates.
    void delayBy(std::int32_t milliseconds);
    KAGPoint drawOffset() const;

    // ---- Fades (KAGLayer_fades.cpp) ----
    // A fade in, a fade out or an opacity animation was started.
    bool hasFade() const;
    // A fade whose end lies ahead and that spans some time.
    bool isFadeRunning() const;
    // The fades start after the rest of the layer's hold; a layer that had
    // no fade first holds as long as the fade-in will take. The last fade
    // started wins: the other is dropped.
    void startFadeIn(std::int32_t milliseconds, std::int32_t target);
    void startFadeOut(std::int32_t milliseconds);
    // From nothing up to the opacity the layer shows now, after its hold.
    void fadeInFromNothing(std::int32_t milliseconds);

    // ---- Buttons (KAGLayer.cpp) ----
    using ButtonCallback = std::function<std::int32_t(const std::shared_ptr<KAGLayer>& button)>;
    // The picture holds `count` frames side by side.
    void setFrameCount(std::int32_t count);
    std::int32_t frameCount() const;
    // Every button state shows `frame` (the petals' flipbook).
    void setAllButtonFrames(std::int32_t frame);
    // The frames of the normal, hover and pressed states.
    void setButtonFrames(std::int32_t normal, std::int32_t hover, std::int32_t pressed);
    // Shows `state` (0 normal, 1 hover, 2 pressed) when the picture has a
    // frame for it; false otherwise.
    bool setButtonState(std::int32_t state);
    // The label a release jumps to and the free text of the code that made
    // the button.
    void setButtonLink(std::string target, std::string data);
    const std::string& buttonTarget() const;
    // The code's free text; the shrine's buttons and plaques carry their
    // hint in it.
    const std::string& buttonData() const;
    // Called with the button when a release picks it; may be empty.
    const ButtonCallback& buttonCallback() const;
    void setButtonCallback(ButtonCallback callback);

    // ---- Page exchange (KAGLayer_copy.cpp) ----
    // The front copy takes the back layer's draw order, button and links.
    void copyButtonAndLinksFrom(const KAGLayer& back);
    // A base layer that passes its effects on does so once, to `next`.
    void handOverEffectsTo(KAGLayer& next);
    // A dropped layer leaves the set at its next update.
    void markDropped();
    bool isDropped() const;

    // ---- Effects the tags start (KAGLayer_effects.cpp) ----
    void setBlur(std::int32_t now, float strength, std::int32_t level, std::int32_t kind);
    void startNoise(std::int32_t level, bool monochrome, bool dodge, std::int32_t now);
    // Whether the noise of the "noise" tag's "dodgetrans" runs.
    void setNoiseDodgesTransition(bool dodge);
    void startShake(std::int32_t horizontal, std::int32_t vertical);
    void stopShake();
    void startSlide(bool closing, bool vertical, std::int32_t time, std::int32_t power, std::int32_t now);
    bool isSliding(std::int64_t now) const;
    void startFalldown(std::int32_t time, std::int32_t start, const std::shared_ptr<ComponentTexture>& revealed,
                       const std::shared_ptr<ComponentTexture>& falling);
    bool isFallingDown(std::int64_t now) const;
    const std::vector<FalldownPiece>& falldownPieces() const;
    // Replaces the defocus (an ended one too).
    void startDefocus(const KAGAttributeMap& attributes);
    bool hasActiveDefocus() const;
    bool isTVOffRunning() const;
    // A TV-off or a defocus, running or ended.
    bool hasTransitionAnimation() const;
    KAGTransDash* runningDash() const;
    // Fades the haze out over `time` ms from its hold, or stops one not
    // yet visible.
    void fadeOutHaze(std::int32_t time, std::int32_t now);
    // The running haze is kept ("retainHaze").
    void retainHaze();
    void startHeartTone(const HeartTone& tone, std::unique_ptr<FramebufferObject> capture, std::int32_t now);
    bool isHeartToneRunning() const;

private:
    enum class BeatResult { Drawn, BeatsLeft, Ended };

    bool advanceFades(std::int32_t& now);
    bool advanceHazeEnvelope(std::int32_t now);
    void windUpHidden();
    bool drawChosenPath(const DrawPosition& origin, const ColorMatrix& matrix, std::int32_t now);
    void drawUnhazed(const DrawPosition& origin, const ColorMatrix& matrix, std::int32_t now, bool heartDrawn);
    void drawPlain(const DrawPosition& origin, const ColorMatrix& matrix);
    void drawNoise(const DrawPosition& origin, std::int32_t now);
    void drawHaze(const DrawPosition& origin, const ColorMatrix& matrix, std::int32_t now);
    BeatResult drawHeartBeat(const DrawPosition& origin, std::int32_t now, bool heartPath);
    void drawHeartTone(const DrawPosition& origin, const ColorMatrix& matrix, std::int32_t now);
    void drawWave(const DrawPosition& origin, const ColorMatrix& matrix, std::int32_t now);
    void drawPrick(const DrawPosition& origin, const ColorMatrix& matrix, float t);
    void drawBlur(const DrawPosition& origin, const ColorMatrix& matrix);
    void drawDashPath(const ColorMatrix& matrix);
    // The draw origin moved by the draw offsets and the shake unless a dash
    // keeps them off.
    DrawPosition offsetDrawOrigin(const DrawPosition& position) const;
    // The layer's draw values at `origin` with `colour`.
    MeshDrawParams meshParams(const DrawPosition& origin, std::uint32_t colour, std::uint32_t flags) const;
    // Every mesh with `shader` and `matrix` at `origin`.
    void drawMeshes(std::string_view shader, const ColorMatrix& matrix, const DrawPosition& origin,
                    std::uint32_t colour, std::uint32_t flags);
    void setRuleTexture(const std::shared_ptr<ComponentTexture>& texture);

    void startPathMove(const KagRunSchedule* schedule, const KAGAttributeMap& attributes, const MagnifyOption& option,
                       std::string_view path, float power, std::int32_t segmentTime, bool spline);
    void joinScaler();
    void copyOriginFrom(const KAGLayer& from);

    // Read or written on every frame by the movers, the quake and the draw
    // sort, so kept beside the inline operations above.
    float zoom_ = 1.0f;
    float imageoffsetx_ = 0.0f;
    float originx_ = 0.0f;
    float originy_ = 0.0f;
    float originscale_ = 1.0f;
    float originangle_ = 0.0f;
    bool affine_ = false;
    float shakeoffsetx_ = 0.0f;
    float shakeoffsety_ = 0.0f;
    bool layerfore_ = false;
    bool staysabove_ = false;
    // Outlives the house: a dash it holds lowers it when destroyed.
    std::uint8_t nooffset_ = 0;
    std::unique_ptr<KAGLayerLocal> local_;
    friend KAGLayerLocal& layerLocal(KAGLayer& layer);
    friend const KAGLayerLocal& layerLocal(const KAGLayer& layer);

    std::vector<std::unique_ptr<ComponentMesh>> meshes_;
    std::unique_ptr<KAGImageLoadDelegate<KAGLayer>> imagedelegate_;
    std::unique_ptr<KAGImageLoadDelegate<KAGLayer>> ruleload_;
    std::vector<std::unique_ptr<KAGImageLoadDelegate<KAGLayer>>> extraloads_;
    std::shared_ptr<IMover> mover_;
    std::uint8_t scalerstate_ = 0;
    std::thread scalerthread_;
    std::unique_ptr<ScaledImage> scaledpixels_;
    std::atomic<std::int32_t> scalerready_{0};
};

} // namespace mirel::app::krkrz
