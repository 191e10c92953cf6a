#pragma once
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
// tone), KAGLayer_effectsShapes.cpp (falldown and slide set-up) and
// KAGLayer_effectsCondition.cpp (colour conditions on the layer).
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

#include "game/app/krkrz/compile/KAGAttributes.h"
#include "game/app/krkrz/stage/KAGLayerLoad.h"
#include "game/app/krkrz/stage/KAGLayerState.h"
#include "game/app/krkrz/transition/KAGTransAnimation.h"
#include "game/app/krkrz/transition/KAGTransDash.h"
#include "game/app/krkrz/stage/MagnifyOption.h"
#include "game/app/krkrz/Renderer/ComponentMesh.h"
#include "game/app/krkrz/Renderer/FramebufferObject.h"

namespace mirel::app::krkrz {

class IMover;
struct ColorConditionRecord;
struct KagExecContext;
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
    void startSplineMove(const KagExecContext* context, const KAGAttributeMap& attributes, const MagnifyOption& option,
                         std::string_view path, float power, std::int32_t segmentTime);
    void startLinearMove(const KagExecContext* context, const KAGAttributeMap& attributes, const MagnifyOption& option,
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
    bool isFading() const { return fadeinstart_ != 0 || fadeoutstart_ != 0; }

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
    // The context is not read by the animation.
    void startDash(const KagExecContext* context, const KAGAttributeMap& attributes,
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
    // The caller has set `falldowntime_` and `falldownstart_`.
    void setupFalldown(const std::shared_ptr<ComponentTexture>& revealed,
                       const std::shared_ptr<ComponentTexture>& falling);
    // The caller has set the slide members.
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

    float zoom_ = 1.0f;
    float angle_ = 0.0f;
    float drawoffsetx_ = 0.0f;
    float drawoffsety_ = 0.0f;
    float drawoffsetz_ = 0.0f;
    float imageoffsetx_ = 0.0f;
    std::uint32_t opacityto_ = 0xFFFFFFFFu;
    std::int32_t opacitystart_ = 0;
    std::int32_t opacitytime_ = 0;
    float originx_ = 0.0f;
    float originy_ = 0.0f;
    float originscale_ = 1.0f;
    float originangle_ = 0.0f;
    bool affine_ = false;
    MagnifyOption magnify_;
    float virtualx_ = 0.0f;
    float virtualy_ = 0.0f;
    std::uint8_t nooffset_ = 0;
    std::uint8_t posmode_ = 0;
    std::int32_t fadeinend_ = 0;
    std::int32_t fadeinstart_ = 0;
    std::int32_t fadeinopacity_ = 255;
    std::int32_t fadeoutend_ = 0;
    std::int32_t fadeoutstart_ = 0;
    std::int32_t fadeoutopacity_ = 255;
    std::int32_t fadehold_ = 0;
    // How long the hold that ends at `fadehold_` lasts; cleared with it.
    std::int32_t fadeholdlength_ = 0;
    std::unique_ptr<KAGTransDash> dash_;
    // The TV-off (dropped once its update answers 0) and the defocus (kept
    // until replaced).
    std::unique_ptr<IKAGTransAnimation> transanim_;
    std::unique_ptr<KAGTransDefocus> transanim2_;
    KAGAttributeMap transattrs_;
    bool shake_ = false;
    std::int32_t shakex_ = 1;
    std::int32_t shakey_ = 1;
    std::int32_t shakedx_ = 0;
    std::int32_t shakedy_ = 0;
    // The shock's offset, added to the drawing position.
    float shakeoffsetx_ = 0.0f;
    float shakeoffsety_ = 0.0f;

    // Noise.
    std::int32_t noisestart_ = 0;
    std::int32_t noiseseedtime_ = 0;
    std::array<float, 3> noiseseeds_{};
    std::int32_t noiselevel_ = 128;
    bool noisemono_ = true;
    bool noisedodge_ = true;
    bool noiseonce_ = false;
    bool noiseflag_ = false; // set and read by the noise tags only
    std::unique_ptr<FramebufferObject> noisebuffer_;
    // Haze.
    std::int32_t hazestate_ = 0;
    // Set by "retainHaze" on the running haze it keeps.
    std::uint8_t hazeretain_ = 0;
    float hazelevel_ = 0.0f;
    std::int32_t hazeintime_ = 0;
    std::int32_t hazeholdtime_ = 0;
    std::int32_t hazeouttime_ = 0;
    std::int32_t hazetype_ = 0;
    float hazeupper_ = 0.0f;
    float hazecenter_ = 0.0f;
    float hazelower_ = 0.0f;
    float hazeupperpow_ = 0.0f;
    float hazecenterpow_ = 0.0f;
    float hazelowerpow_ = 0.0f;
    float hazespeed_ = 0.0f;
    float hazecycle_ = 0.0f;
    HazeWaveList hazewaves_{};
    HazeWaveList hazelwaves_{};
    std::int32_t hazewavecount_ = 0;
    std::int32_t hazelwavecount_ = 0;
    std::unique_ptr<FramebufferObject> hazebuffer_;
    bool hazecapture_ = false;
    bool hazeusesaved_ = false;
    // Wave.
    std::int32_t wavemode_ = 0;
    std::int32_t waveduration_ = 0;
    std::int32_t wavestart_ = 0;
    std::uint32_t wavecolorfrom_ = 0;
    std::uint32_t wavecolorto_ = 0;
    float waveamplitude_ = 0.0f;
    float wavefrequency_ = 0.0f;
    // Prick (mosaic pulse).
    std::int32_t prickduration_ = 0;
    std::int32_t prickstart_ = 0;
    std::int32_t prickmaxsize_ = 0;
    std::unique_ptr<FramebufferObject> prickbuffer_;
    // Blur.
    std::int32_t blurlevel_ = 0;
    std::int32_t blurtarget_ = 0;
    float blurmix_ = 0.0f;
    std::int32_t blurstart_ = 0; // when the blur values were last taken over
    std::int32_t blurkind_ = 0;  // 0 graded by level, 1 the "blurb" program
    // Colour-matrix animation.
    std::int32_t matrixtime_ = 0;
    std::int32_t matrixstart_ = 0;
    std::array<float, 4> colorvector_{};
    // Slide.
    bool slideclose_ = false;
    bool slidevertical_ = false;
    std::int32_t slidetime_ = 0;
    std::int32_t slidestart_ = 0;
    std::int32_t slidepower_ = 0;
    // Falldown.
    std::int32_t falldowntime_ = 0;
    std::int32_t falldownstart_ = 0;
    std::int32_t falldownstep_ = 0;
    float falldowngravity_ = 0.0f;
    std::vector<FalldownPiece> falldownpieces_;
    // Heart tone.
    std::int32_t hearttime_ = 0;
    std::uint32_t heartcolor_ = 0;
    std::int32_t heartcount_ = 0;
    std::int32_t heartstart_ = 0;
    bool heartsounded_ = false;
    std::string heartsound_;
    std::unique_ptr<FramebufferObject> heartbuffer_;
    std::int32_t heartmode_ = 0;
    bool heartrelease_ = true;

    // Current matrix, colour-matrix animation start and end, condition blend.
    std::array<ColorMatrix, 4> colormatrices_{kIdentityColorMatrix, kIdentityColorMatrix, kIdentityColorMatrix,
                                              kIdentityColorMatrix};
    std::shared_ptr<KAGLayer> successor_;
    std::int32_t linked_ = 0;
    std::int32_t delay_ = 0;
    bool dropped_ = false;
    // Drawn after the screen effects (the image tag's "layerfore").
    bool layerfore_ = false;
    bool dropafterfade_ = false;
    bool silhouette_ = false;
    std::uint32_t silhouettecolor_ = 0xFFFFFFFFu;
    bool replace_ = false;
    std::int32_t extraloaded_ = 0;
    std::vector<std::shared_ptr<ComponentTexture>> extratextures_;
    // Called with the button when a release picks it; may be empty (the
    // shrine minigame gives its buttons one).
    std::function<std::int32_t(const std::shared_ptr<KAGLayer>& button)> buttoncallback_;
    // Free text of the code that made the button.
    std::string buttondata_;
    std::int32_t framecount_ = 0;
    std::int32_t normalframe_ = 0;
    std::int32_t hoverframe_ = 1;
    std::int32_t pressframe_ = 2;
    std::int32_t buttonstate_ = 0;
    std::string buttontarget_;
    // Stage transitions: a base layer's effect state passes to the next base
    // once; a stays-above layer (the petal effects) is drawn again above a
    // transition and is not retired by a page exchange; the link target and
    // the second name follow the layer to the front page.
    bool copyeffects_ = false;
    bool staysabove_ = false;
    std::string linktarget_;
    std::string secondname_;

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
    void drawMeshes(const char* shader, const ColorMatrix& matrix, const DrawPosition& origin, std::uint32_t colour,
                    std::uint32_t flags);
    void setRuleTexture(const std::shared_ptr<ComponentTexture>& texture);

    void startPathMove(const KagExecContext* context, const KAGAttributeMap& attributes, const MagnifyOption& option,
                       std::string_view path, float power, std::int32_t segmentTime, bool spline);
    void joinScaler();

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
