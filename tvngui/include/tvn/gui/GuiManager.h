#pragma once
// The object through which a host screen uses the GUI framework: it owns the
// sub-managers (textures, fonts, transitions, touches, focus), keeps the
// loaded menus and layers and the menus active this frame, the screen
// geometry, the colour and projection matrices, the composition sets and the
// settings the host pushes in. GuiSystem creates one per GUI surface,
// initializes it, and ends it with terminate.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orlet/OlDwResource.h"
#include "orlet/OlMemory.h"
#include "tvn/gui/GuiCompositionSet.h"
#include "tvn/gui/GuiLabelTable.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/ImageAsset.h"
#include "tvn/gui/IGuiManager.h"

namespace tvn::gui {

struct WidgetScreenValues;

class ComponentNodeFactory;
class GeneralComponentManager;
class CustomAnimation;
class GuiCollisionList;
class GuiFlipbookLoader;
class GuiFocusManager;
class GuiFontManager;
class GuiScreenLog;
class GuiMenuLoader;
class GuiTextureManager;
class IGuiEventListener;
class ImageNodeData;
class TextNodeData;
class NineGridNodeData;
class NodeData;
class NumericalNodeData;
class ButtonComponentNodeData;
class GaugeComponentNodeData;
class ScrollbarComponentNodeData;
class ScrollviewComponentNodeData;
class ListComponentNodeData;
class LogComponentNodeData;
class AttachmentListComponentNodeData;
class MovieNodeData;
class PadImageNodeData;

class GuiManager final : public IGuiManager, public orlet::OlMemoryObjectAttr<> {
public:
    // The event-listener lists, indexed 0 to 10.
    static constexpr std::int32_t kEventListenerListCount = 11;
    // Entries of each of the four per-frame menu arrays.
    static constexpr std::size_t kMenuArrayCapacity = 20;

    GuiManager();
    ~GuiManager() override;

    // --- Operations built here --------------------------------------------
    GuiTransitionManager* getTransitionManager() override { return transitionManager_.get(); }
    GuiTouchManager* getTouchManager() override { return touchManager_.get(); }
    void setBehavior(IGuiBehavior* behavior) override { behavior_ = behavior; }
    void reset() override;
    GuiMenu* findMenu(const orlet::OlQID& name) const override;
    void unloadNonResident() override;
    void addMonitor(const std::weak_ptr<IGuiMonitor>& monitor) override;
    orlet::OlQID makeQID(const char* name) const override;
    void setHashLongNames(bool hash) override;
    void initialize(std::int32_t fontWorkerCount) override;
    void terminate() override;

    bool loadFont(const orlet::OlQID& label, const char* path) override;
    bool loadFontFromMemory(const orlet::OlQID& label, const void* data, std::size_t size,
                            const char* sourceName) override;
    void unloadFont(const orlet::OlQID& label) override;
    void createFont(orlet::dw::OlRefPtr<GuiFontSprite>& result, const char* text, const char* fontName,
                    std::int32_t size, std::int32_t outline) override;
    void clearLayoutCache() override;
    void snapshotTextures() override;
    void clearTextureSnapshot() override;
    void clearLog() override;
    void setCursor(std::shared_ptr<GuiCursor> cursor) override;
    std::shared_ptr<GuiCursor> getCursor() const override { return cursor_; }
    bool getFocusCursorFlag() const override;
    void setFocusCursorFlag(bool flag) override;
    void snapCursor(bool value) override;
    void addUserCollision(GuiNode* node, std::int32_t first, std::int32_t second) override;
    void notifyCollision(std::int32_t value, GuiNode* node) override;
    void setLongPressTime(float seconds) override;
    void setQIDList(const std::vector<std::string>& names) override;
    // The closed tags: a component whose Tag is one of them loads closed.
    const std::vector<orlet::OlQID>& getQIDList() const { return nameList_; }

    // Plain stores and their getters.
    void setHostByteA(bool value) override { settings_.hostByteA = value; }
    bool getHostByteA() const override { return settings_.hostByteA; }
    void setInstantOrientationChange(bool instant) override { settings_.instantOrientationChange = instant; }
    bool isInstantOrientationChange() const override { return settings_.instantOrientationChange; }
    void setHostEnabled(bool enabled) override { settings_.hostEnabled = enabled; }
    bool isHostEnabled() const override { return settings_.hostEnabled; }
    bool isDebugDrawEnabled() const override { return settings_.debugDraw; }
    void setDebugDrawEnabled(bool enabled) override { settings_.debugDraw = enabled; }
    bool getDebugOption2() const override { return settings_.debugOption2; }
    void setDebugOption2(bool value) override { settings_.debugOption2 = value; }
    // Debug outlines of collision areas and of text areas.
    bool isCollisionOutlineOn() const { return settings_.collisionOutline; }
    void setCollisionOutline(bool on) { settings_.collisionOutline = on; }
    bool isTextOutlineOn() const { return settings_.textOutline; }
    void setTextOutline(bool on) { settings_.textOutline = on; }
    bool getHostByteB() const override { return settings_.hostByteB; }
    void setHostByteB(bool value) override { settings_.hostByteB = value; }
    void setSoundCallback(GuiSoundCallback callback) override { soundCallback_ = std::move(callback); }
    const GuiSoundCallback& getSoundCallback() const { return soundCallback_; }
    void setNodeOptionA(bool value) override { settings_.nodeOptionA = value; }
    void setNodeOptionB(bool value) override { settings_.nodeOptionB = value; }
    void setPerspectiveAspect(bool value) override { settings_.perspectiveAspect = value; }
    bool areWidgetsShown() const override { return settings_.widgetsShown; }
    void setWidgetsShown(bool shown) override { settings_.widgetsShown = shown; }
    void setAspectBars(bool bars) override { settings_.aspectBars = bars; }
    void setLogOptionA(bool value) override { settings_.logOptionA = value; }
    void setLanguageIndex(std::int32_t index) override { settings_.languageIndex = index; }
    void setLanguageSubIndex(std::int32_t index) override { settings_.languageSubIndex = index; }
    void setStoredInt(std::int32_t value) override { settings_.storedInt = value; }
    void setMultiTouch(bool multiTouch) override { settings_.multiTouch = multiTouch; }
    void setCustomDrawCallback(GuiCustomDrawCallback callback) override { customDrawCallback_ = std::move(callback); }
    void setImageSizeCallback(GuiImageSizeCallback callback) override { imageSizeCallback_ = std::move(callback); }
    const GuiCustomDrawCallback& getCustomDrawCallback() const { return customDrawCallback_; }
    const GuiImageSizeCallback& getImageSizeCallback() const { return imageSizeCallback_; }
    // Image nodes log their aspect fitting at level 2 and above.
    std::int32_t getGuiLogLevel() const { return guiLogLevel_; }
    void setGuiLogLevel(std::int32_t level) { guiLogLevel_ = level; }
    void setTouchEntryFlag(bool value) override { settings_.touchEntry = value; }
    void setPadFocusNavigation(bool enabled) override { settings_.padFocusNavigation = enabled; }
    bool getPadFocusNavigation() const override { return settings_.padFocusNavigation; }
    void setCancelSwapHint(bool value) override { settings_.cancelSwapHint = value; }
    void setCollisionFlag(bool value) override { settings_.collisionFlag = value; }
    void setKeyShortcuts(bool enabled) override { settings_.keyShortcuts = enabled; }
    void setInputBlock(bool block) override { settings_.inputBlock = block; }
    void setBlackoutSuppressed(bool suppressed) override { settings_.blackoutSuppressed = suppressed; }
    void setBlackoutHold(bool hold) override { settings_.blackoutHold = hold; }
    void setComponentOption(bool flag, float value) override;
    void setEffectResolver(GuiEffectResolver resolver) override { effectResolver_ = std::move(resolver); }
    void setEffectMessageHandler(GuiEffectMessageHandler handler) override
    {
        effectMessageHandler_ = std::move(handler);
    }
    GuiEffectResolver getEffectResolver() const { return effectResolver_; }
    GuiEffectMessageHandler getEffectMessageHandler() const { return effectMessageHandler_; }
    // Set once a timeline has read an effect key.
    void markEffectsUsed() { effectsUsed_ = true; }
    bool areEffectsUsed() const { return effectsUsed_; }
    void setComponentFlag(bool value) override { settings_.componentFlag = value; }
    void setImageQuality(std::int32_t quality) override { settings_.imageQuality = quality; }
    void setLogOptionB(bool value) override { settings_.logOptionB = value; }
    void setComponentFlagB(bool value) override { settings_.componentFlagB = value; }

    GuiMenu* loadMenu(const std::string& name) override;
    GuiMenu* loadMenuOnly(const std::string& name) override;
    GuiMenu* loadLayer(const orlet::OlQID& name, const std::string& path) override;
    void unloadMenu(const orlet::OlQID& name) override;
    void setOtherMenusInputEnabled(const orlet::OlQID& name, bool enable, bool strong) override;
    void clearAll() override;
    void setRootPath(const std::string& rootPath, const std::string& layerSuffix) override;
    const std::string& getRootPath() const override;
    void unloadAllFonts() override;
    GuiMenu* loadResidentMenu(const std::string& name) override;
    void setLogEnabled(bool enabled) override;
    void log(const std::array<float, 4>& color, const char* format, ...) override __attribute__((format(printf, 3, 4)));
    bool isLoadingTextures() const override;
    std::int32_t getMemoryMB() const override;
    std::vector<GuiMenu*> getActiveMenus() const override;

    // --- Screen geometry, drawing, dump and composition -------------------
    void drawSection(std::int32_t section, const Matrix4* projection2D) override;
    std::int32_t setup(const std::string& rootPath, std::int32_t width, std::int32_t height) override;
    float getLayoutScale(std::int32_t designWidth, std::int32_t designHeight) override;
    Vector4 designToScreen(float x, float y, float height, std::int32_t designWidth, std::int32_t designHeight,
                           std::int32_t anchor) override;
    void dump() override;
    void setFontFloatOption(const orlet::OlQID& label, float value) override;
    void setAspectLimits(std::int32_t a1, std::int32_t b1, std::int32_t a2, std::int32_t b2) override;
    GuiViewportRect getViewportRect() const override;
    std::int32_t getEffectiveOrientation() const override;
    void setFontOptionA(bool value) override;
    void setFixedSetupMode(bool fixed) override;
    void setLanguage(const std::string& code) override;
    void relayout() override;

    // --- Textures and atlases (forwarded to the texture manager) ----------
    // The 16-bit default of every texture request.
    void setTextureOption(bool option) override;
    void loadTexture(orlet::dw::OlRefPtr<orlet::dw::OlTexture>& result, const char* name, std::uint32_t flags) override;
    GuiAtlasInfo* loadAtlasInfo(const char* folder, const char* descriptionFile, const char* imageFile,
                                bool loadImage) override;
    void unloadAtlasInfo(const char* name) override;
    const GuiAtlasSprite* findTexture(std::string* imagePath, const char* spriteName) override;
    // Half-size textures: every texture decoded from now on is halved.
    void setTextureHostByte(bool value) override;
    bool getTextureHostByte() const override { return settings_.textureHostByte; }
    std::shared_ptr<GuiTexture> requestTexture(const char* file, bool convert16, bool noLocalize, bool logMissing,
                                               bool clearAlphaZero);
    std::shared_ptr<GuiTexture> createMemoryTexture(std::int32_t kind, const char* name, const void* data,
                                                    std::size_t size, bool convert16, bool clearAlphaZero);

    // --- The rest of the interface --------------------------------------
    // The captured node is the system list's focused node: released, it
    // loses its mark and every other node is unblocked.
    CollisionNode* releaseCapturedCollision() override;
    // setTouchLocked under the interface's name.
    void setTouchCapture(bool capture) override;
    // Whether the touch pass records the hover tag (setRecordHoverTag).
    void setCollisionOption(bool value) override;
    // Empty when no node is captured.
    orlet::OlQID getCapturedCollisionName() const override;
    GuiNode* getFocus() override;
    void focusFirst() override;
    void pushFocus(GuiNode* node) override;
    void setFocus(GuiNode* node) override;
    void popFocus() override;
    void addDecideEntry(GuiNode* node, std::uint32_t first, std::uint32_t second) override;
    void removeDecideEntry(const orlet::OlQID& nodeId) override;
    void setCursorPosition(const GuiCursorRequest& request, std::uint32_t first, std::uint32_t second) override;
    void restoreCursor() override;
    void removeUserCollision(const orlet::OlQID& nodeId) override;
    void clearUserCollisions() override;
    void setNavigationOption(bool option) override;
    const std::uint8_t* getFocusValue() const override;
    void refreshFocus() override;
    void setColorMatrixMode(std::int32_t mode) override;
    std::int32_t getColorMatrixMode() const override;
    Matrix4 getColorMatrix() const override;
    void loadFontConfig(const std::string& fileName) override;
    void setFontOptionB(bool value) override;
    void getGlyphOffset(float& x, float& y) const override;
    void setButtonSwap(bool swap) override;
    void setDecideCancelSwap(bool swap) override;
    std::uint32_t getDecideButtonBit() const override;
    std::uint32_t getCancelButtonBit() const override;
    std::uint32_t getThirdButtonBit() const override;
    std::uint32_t getFourthButtonBit() const override;
    void loadCompositionConfig(const std::string& rootPath) override;
    void setPadType(std::int32_t type) override;
    bool isCreatingFonts() const override;
    void applyColorSet(const std::string& group, const std::string& source) override;
    void requestClick(const std::weak_ptr<GuiInterface>& target) override;
    void requestEnter(const std::weak_ptr<GuiInterface>& target) override;
    void requestLeave(const std::weak_ptr<GuiInterface>& target) override;
    void setPadChipImage(const void* bytes, std::int32_t size, const char* fileName) override;
    void applyFontSet(const std::string& group, const std::string& source) override;
    void setForcedOrientation(std::int32_t orientation) override;
    std::int32_t setResolutionLevel(std::int32_t level) override;
    std::int32_t getTextureLevel() const override;
    void setTextureLevelWithReload(std::int32_t level, bool reload) override;
    void setTextureLevel(std::int32_t level) override;
    void loadPadChipImage(const std::string& path) override;

    // --- Lookups and services outside the interface -----------------------
    const GuiLabelTable& getLabelTable() const { return *labelTable_; }
    // By label: the same length and bytes. Null when none matches.
    GuiColorSet* findNamedEntry(const std::string& label);
    GuiFontSet* findFontSet(const std::string& label);
    // The first loaded menu that is active and captures input, or null.
    GuiMenu* findInputCaptureMenu() const;
    // The composition files under root + "/font/"; each load empties its
    // vector first.
    void loadCompositionColors(const std::string& rootPath);
    void loadCompositionFonts(const std::string& rootPath);
    // Logs the set and appends a copy.
    void addFontSet(const GuiFontSet& set);
    // True when the path opens through the GUI file access.
    static bool fontFileExists(const char* path);
    // The fonts step of setup: the three built-in fonts in the fixed set-up
    // mode, else the font configuration and the line-break rules.
    void setupFonts(const std::string& rootPath);
    // Tells the monitors about every menu, then drops every menu and layer.
    void unloadAllMenus();
    // Drops the pressed element: a button's hit area reports a leave first,
    // any other lets its touch go.
    void releasePressedElement();
    // The hit area the pointer presses or rests on (not owned); set and
    // cleared by the buttons without side effects.
    void setPressedElement(CollisionNode* element) { pressedElement_ = element; }
    CollisionNode* getPressedElement() const { return pressedElement_; }
    // What buttons read: the lock that makes them ignore presses and skip
    // looks (the fixed set-up byte), the click-before-release setting (the
    // first node byte), the back-key shortcut (key shortcuts on) and the
    // disabled-dim setting with its strength (the component byte and float).
    bool isComponentLocked() const { return settings_.fixedSetupMode; }
    bool isClickBeforeRelease() const { return settings_.nodeOptionA; }
    bool isBackKeyShortcut() const { return settings_.keyShortcuts; }
    bool isDisabledDim() const { return settings_.componentOption; }
    float getDisabledDimStrength() const { return settings_.componentOptionValue; }
    // Sliders repeat a held direction key every 0.1 seconds themselves.
    bool isHeldKeyRepeat() const { return settings_.heldKeyRepeat; }
    void setHeldKeyRepeat(bool on) { settings_.heldKeyRepeat = on; }
    // A slider switches off the hold option of every hit area below it at
    // relayout.
    bool isSliderHold() const { return settings_.sliderHold; }
    void setSliderHold(bool on) { settings_.sliderHold = on; }
    // A second touch while multi-touch is off: hit areas a dragging scroll
    // view captured give their touch up.
    void cancelCapturedTouches();
    // Each menu's portrait, then landscape layer restarts its node timelines.
    void resetMenuTimelines(const std::vector<GuiMenu*>& menus);
    // Nothing for an index outside 0 to 10.
    void removeEventListener(IGuiEventListener* listener, std::int32_t index);
    // The id of a layer file name without its ".gut", ".gutb" or ".xml".
    orlet::OlQID makeLayerQID(const char* fileName) const;

    // --- Menus, layers and the frame (outside the interface) ---------------
    // The layer file `name` (a trailing ".gut", ".gutb" or ".xml" cut) in
    // `folder`, read once and then found in the layer list by its id; null
    // when it cannot be read.
    GuiWidget* loadLayerFile(const std::string& name, const std::string& folder, bool loadOnly);
    // Input block reason 256 on every non-resident menu's layers.
    void setAllMenusInputEnabled(bool enable);
    // Puts `listener` at the front of list `index` (0 to 10), once.
    void addEventListener(IGuiEventListener* listener, std::int32_t index);
    bool hasEventListeners() const;
    // Event list `index` (0 to 10); the component key pass walks them.
    const std::vector<IGuiEventListener*>& getEventListeners(std::int32_t index) const
    {
        return eventListeners_[static_cast<std::size_t>(index)];
    }
    // One frame: input, transitions, touches, the active menus' updates and
    // the activation bookkeeping, in that order.
    void update(float step);
    float getTotalTime() const { return settings_.totalTime; }
    // Set when this frame's input was taken (read by the GUI system and the
    // drawing code).
    bool isInputTaken() const { return settings_.inputTaken; }
    // Whether drawing is held back now; `ignoreHold` leaves the host's hold out.
    bool isDrawSuppressed(bool ignoreHold) const;
    // A new screen size waits for the running transition to end.
    bool isScreenChangePending() const { return settings_.pendingScreenChange; }
    // Re-sorts the active list by priority and logs it; a menu whose
    // priority changed while active asks for it.
    void logActiveMenus();

    // --- Drawing (the GUI system calls these from the host's render step) ---
    // drawSection (0, projection2D), then endFrame (true, 0, 0, 0, 255).
    void draw(const Matrix4* projection2D);
    // Letterbox bars in the colour (channels clamped to 0..255) when
    // `barsOn`, then the on-screen log.
    void endFrame(bool barsOn, std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha);
    void drawCursor();
    // Opaque black over the whole screen.
    void drawBlackout();
    // One untextured rectangle in the current transform.
    void fillRect(float x0, float y0, float x1, float y1, const std::array<std::uint8_t, 4>& rgba);

    // --- Screen geometry ------------------------------------------------------
    // What a layout scale is worked out from, besides the scale itself.
    struct LayoutFit {
        std::int32_t width = 0; // the screen area the design covers, after the aspect limits
        std::int32_t height = 0;
        std::int32_t fullWidth = 0; // the same before the limits
        std::int32_t fullHeight = 0;
        float ratioX = 0.0f; // width / designWidth
        float ratioY = 0.0f;
        bool clamped = false;
        float designWidth = 0.0f; // the design size after the tallest-aspect limit
        float designHeight = 0.0f;
    };

    // Only records the size: update applies it once no transition runs.
    void setScreenSize(std::int32_t width, std::int32_t height, std::int32_t originX, std::int32_t originY);
    // `fit` may be null.
    float computeLayoutScale(std::int32_t designWidth, std::int32_t designHeight, LayoutFit* fit) const;
    // Whether nodes that fit themselves to the screen do so now.
    bool isFitActive() const;
    bool isInsideScreen(std::int32_t x, std::int32_t y) const;
    // 1, 2 or 4 from the layout scale; `reload` asks the textures to follow a change.
    std::int32_t updateResolutionLevel(bool reload);
    std::int32_t getResolutionLevel() const { return geometry_.resolutionLevel; }
    // The 3-D view of a target and eye in design units, with the camera values
    // of the last draw section; `apply` makes it the draw queue's transform.
    Matrix4 designToFramebuffer(float targetX, float targetY, float eyeX, float eyeY, float eyeZ, bool apply) const;
    // The 2-D projection becomes the draw queue's transform.
    void applyBaseMatrix() const;
    // The second-matrix mode: `target` is bound for the draws that follow
    // (the queue flushed first); null draws to the screen again. `clear`
    // fills a bound target with transparent black; a target the draw layer
    // cannot bind leaves the mode on and the screen uncleared.
    void setOffscreenTarget(const orlet::dw::OlTexture* target, bool clear);
    // Whether the mode is on: drawing nodes then draw with their second matrix.
    bool isOffscreenTargetOn() const { return settings_.offscreenTarget; }

    // --- What collision nodes take on their update, in this order ------------
    // The first live request of the list whose object addresses `node`,
    // removed from the list (requests whose object is gone are dropped on
    // the way); empty when there is none.
    std::shared_ptr<GuiInterface> takeLeaveRequest(const CollisionNode& node);
    std::shared_ptr<GuiInterface> takeEnterRequest(const CollisionNode& node);
    std::shared_ptr<GuiInterface> takeClickRequest(const CollisionNode& node);

    // --- Hooks the menus call as they change state --------------------------
    void notifyMenuPrepared(GuiMenu* menu);
    // Queues the menu for activation; false when the queue is full (the menu
    // then stays out and the behaviour is not told).
    bool notifyMenuOpenStart(GuiMenu* menu);
    void notifyMenuCloseStart(GuiMenu* menu);
    void notifyMenuOpened(GuiMenu* menu);
    // Queues the menu for deactivation (refused with an error when full).
    void notifyMenuClosed(GuiMenu* menu);
    void notifyMenuUpdateBegin(GuiMenu* menu);
    void notifyMenuUpdateEnd(GuiMenu* menu, float step);
    void notifySectionDrawBegin(GuiMenu* menu);
    void notifySectionDrawEnd(GuiMenu* menu);
    // Whether the behaviour takes the menu action; false without a behaviour.
    bool notifyMenuInput(GuiMenu* menu, std::uint32_t first, std::uint32_t second);

    // --- What the transitions use ---------------------------------------------
    // While set, transitions leave menu input alone.
    bool isTransitionInputHold() const { return settings_.transitionInputHold; }
    void setTransitionInputHold(bool hold) { settings_.transitionInputHold = hold; }
    // Drawing is held while a replace transition covers the screen.
    void setCrossFadeHold(bool hold) { settings_.crossFadeHold = hold; }
    bool isCrossFadeHold() const { return settings_.crossFadeHold; }
    // Every loaded menu's sections refresh their node trees.
    void refreshAllMenuSections();

    // --- Host settings the GUI system sets directly --------------------------
    void setLayerLoading(bool enabled) { settings_.layerLoading = enabled; }
    void setActive(bool active) { settings_.active = active; }
    // This manager is the active one and the host has it enabled.
    bool isActive() const { return settings_.active && settings_.hostEnabled; }
    // Drawing waits 0.1 s of updates after this is set.
    void setSettle(bool settle);
    void setMouseCursorActive(bool active) { settings_.mouseCursorActive = active; }
    bool isCursorActive() const { return cursor_ != nullptr && settings_.mouseCursorActive; }
    void setInputMode(std::int32_t mode) { settings_.inputMode = mode; }
    // Collision nodes with cancel-on-input-mode drop their press while it is 2.
    std::int32_t getInputMode() const { return settings_.inputMode; }
    void setInputDeviceType(std::int32_t type) { settings_.inputDeviceType = type; }
    // Components and the debug bridge read it.
    std::int32_t getInputDeviceType() const { return settings_.inputDeviceType; }
    void setDrawOrigin(std::int32_t x, std::int32_t y) { geometry_.drawOrigin = {x, y}; }
    void setDefaultScreenSize(std::int32_t width, std::int32_t height)
    {
        geometry_.defaultScreenSize = {width, height};
    }
    void setSystemRootPath(const std::string& path) { systemRootPath_ = path; }
    void setStoredByte(bool value) { settings_.storedByte = value; }
    void setOrientationMode(std::int32_t mode) { settings_.orientationMode = mode; }
    std::int32_t getOrientationMode() const { return settings_.orientationMode; }
    bool isKeyShortcutsEnabled() const { return settings_.keyShortcuts; }

    // --- Touch and collision switches ---------------------------------------------
    // Touch mode: a focused hit area grows 10 times instead of 30, covered
    // areas keep their state and a closing menu leaves the focus alone.
    bool isTouchMode() const { return settings_.touchMode; }
    void setTouchMode(bool on) { settings_.touchMode = on; }
    // Off: no collision node can be hit or focused.
    bool isCollisionEnabled() const { return settings_.collisionEnabled; }
    void setCollisionEnabled(bool on) { settings_.collisionEnabled = on; }
    // The auto-click setting every collision node takes when its layout loads.
    bool getAutoClickDefault() const { return settings_.autoClickDefault; }
    void setAutoClickDefault(bool on) { settings_.autoClickDefault = on; }
    // Only when on does a covered node that was entered leave.
    bool isLeaveOnCover() const { return settings_.leaveOnCover; }
    void setLeaveOnCover(bool on) { settings_.leaveOnCover = on; }
    // Off: the touch manager's getters report nothing and presses stop.
    bool isInputEnabled() const { return settings_.inputEnabled; }
    void setInputEnabled(bool on) { settings_.inputEnabled = on; }
    // Each touch judged alone, each event given to its nearest tracked touch.
    bool isMultiTouch() const { return settings_.multiTouch; }
    // With multi-touch off, a report of two or more fingers cancels the
    // presses of the last touch pass and drops all touches.
    bool isCancelOnSecondTouch() const { return settings_.cancelOnSecondTouch; }
    void setCancelOnSecondTouch(bool on) { settings_.cancelOnSecondTouch = on; }
    // Locked, the touch manager ignores touch events; locking is refused
    // while a node of the system list holds the focus, unlocking always works.
    void setTouchLocked(bool locked);

    // --- What menus read ---------------------------------------------------------
    // 1 when the screen is wider than tall, else 0.
    std::int32_t getOrientation() const { return geometry_.orientation; }
    std::int32_t getForcedOrientation() const { return geometry_.forcedOrientation; }
    // 1 keeps the menus to landscape sections, 2 to portrait ones.
    std::int32_t getOrientationLock() const { return geometry_.orientationLock; }
    // The screen size the last draw section used.
    float getScreenWidth() const { return geometry_.screenWidth; }
    float getScreenHeight() const { return geometry_.screenHeight; }
    // The screen rectangle the host set: left, top, right, bottom.
    std::array<std::int32_t, 4> getScreenRect() const
    {
        return {geometry_.screenOrigin.first, geometry_.screenOrigin.second,
                geometry_.screenOrigin.first + geometry_.screenSize.first,
                geometry_.screenOrigin.second + geometry_.screenSize.second};
    }
    GuiTextureManager* getTextureManager() const { return textureManager_.get(); }
    // The sub-managers the GUI system hands input and cursor work to.
    GuiFocusManager* getFocusManager() const { return focusManager_.get(); }
    GuiCollisionList* getSystemCollisions() const { return systemCollisions_.get(); }
    GuiCollisionList* getUserCollisions() const { return userCollisions_.get(); }
    // Whether the touch pass records the tag of the widget node it hit last,
    // and that tag.
    void setRecordHoverTag(bool record);
    orlet::OlQID getHoverTag() const;

    // --- What widgets read ----------------------------------------------------
    bool isHashLongNames() const { return settings_.hashLongNames; }
    GuiMenuLoader* getMenuLoader() const { return menuLoader_.get(); }
    // Components make the children of their layout elements through it.
    ComponentNodeFactory* getComponentFactory() const { return componentFactory_.get(); }
    // The show and hide styles of widget nodes.
    CustomAnimation* getCustomAnimation() const { return customAnimation_.get(); }
    // Layout tools preview layers: nodes lay themselves out as they load.
    bool isPreviewMode() const { return settings_.previewMode; }
    void setPreviewMode(bool preview) { settings_.previewMode = preview; }
    GeneralComponentManager* getGeneralComponentManager() const { return componentFiles_.get(); }
    // The base layout properties every node reads first.
    NodeData* getNodeData() const { return nodeData_.get(); }
    // The own layout properties of the drawing nodes.
    const ImageNodeData* getImageNodeData() const { return imageNodeData_.get(); }
    const TextNodeData* getTextNodeData() const { return textNodeData_.get(); }
    // Text nodes show their layouts' dummy texts.
    bool isDummyText() const { return settings_.dummyText; }
    void setDummyText(bool on) { settings_.dummyText = on; }
    const PadImageNodeData* getPadImageNodeData() const { return padImageNodeData_.get(); }
    const NineGridNodeData* getNineGridNodeData() const { return nineGridNodeData_.get(); }
    const NumericalNodeData* getNumericalNodeData() const { return numericalNodeData_.get(); }
    const ButtonComponentNodeData* getButtonNodeData() const { return buttonNodeData_.get(); }
    const GaugeComponentNodeData* getGaugeNodeData() const { return gaugeNodeData_.get(); }
    const ScrollbarComponentNodeData* getScrollbarNodeData() const { return scrollbarNodeData_.get(); }
    const ScrollviewComponentNodeData* getScrollviewNodeData() const { return scrollviewNodeData_.get(); }
    const ListComponentNodeData* getListNodeData() const { return listNodeData_.get(); }
    const LogComponentNodeData* getLogNodeData() const { return logNodeData_.get(); }
    const MovieNodeData* getMovieNodeData() const { return movieNodeData_.get(); }
    // What movie nodes load their flipbooks with.
    GuiFlipbookLoader* getFlipbookLoader() const { return flipbookLoader_.get(); }
    const AttachmentListComponentNodeData* getAttachmentListNodeData() const { return attachmentListNodeData_.get(); }
    // What lists read: the animation-input setting (lists stay enabled
    // while their entry animations play) and the option that starts every
    // new list with its item labels off.
    bool isAnimationInputEnabled() const { return settings_.animationInput; }
    void setAnimationInputEnabled(bool on) { settings_.animationInput = on; }
    bool isListItemAnimationOff() const { return settings_.listItemAnimationOff; }
    void setListItemAnimationOff(bool off) { settings_.listItemAnimationOff = off; }
    // What scroll bars read at binding: the show-bars setting (the first
    // component byte: bars always shown, track clicks send no page
    // requests) and the initial-show setting (the second: a bar shows for a
    // while after binding, then fades).
    bool isScrollbarAlwaysShown() const { return settings_.componentFlag; }
    bool isScrollbarInitialShow() const { return settings_.componentFlagB; }
    // Widget nodes keep to the screen edges (the second node byte; the
    // first is the click-before-release setting).
    bool isEdgeAnchoringEnabled() const { return settings_.nodeOptionB; }
    // One of the per-kind node lists the collect and behaviour operations
    // empty and reuse (0 to 21).
    std::vector<GuiNode*>& getScratchNodes(std::size_t slot) { return scratchNodes_.at(slot); }
    // Calls `tell` with every live monitor, in list order, holding it while
    // it is told; the entries whose monitor is gone are removed.
    void notifyMonitors(const std::function<void(IGuiMonitor&)>& tell);
    const std::array<float, 2>& getBaseAspect() const { return geometry_.baseAspect; }
    // The screen forms, size, orientation settings and aspect limits a
    // widget fits itself with.
    WidgetScreenValues getWidgetScreenValues() const;

    // --- What text nodes read --------------------------------------------------
    // Null when the manager has no font manager.
    GuiFontManager* getFontManager() const { return fontManager_.get(); }
    // Nodes placed from their screen rectangles; text requests carry no
    // baseline flag.
    bool isFixedLayout() const { return settings_.fixedLayout; }
    void setFixedLayout(bool on) { settings_.fixedLayout = on; }
    // Text rendered at its plain pixel size.
    bool isFixedResolution() const { return settings_.fixedResolution; }
    void setFixedResolution(bool on) { settings_.fixedResolution = on; }
    // Text nodes record and mark texts that overflow their boxes.
    bool isOverflowCheck() const { return settings_.overflowCheck; }
    void setOverflowCheck(bool on) { settings_.overflowCheck = on; }
    // The text nodes' image bytes; a negative amount takes an image off.
    void addTextImageBytes(std::int64_t bytes) { settings_.textTextureBytes += bytes; }
    std::int64_t getTextImageBytes() const { return settings_.textTextureBytes; }
    // --- Input masks, colour matrices and the pad chip sheet -----------------
    // The pad bits of one direction: the left stick's, the d-pad's or both;
    // `withRightStick` adds the right stick's bit to all but the d-pad answer.
    std::uint32_t getUpInputMask(bool stickOnly, bool dpadOnly, bool withRightStick) const;
    std::uint32_t getDownInputMask(bool stickOnly, bool dpadOnly, bool withRightStick) const;
    std::uint32_t getLeftInputMask(bool stickOnly, bool dpadOnly, bool withRightStick) const;
    std::uint32_t getRightInputMask(bool stickOnly, bool dpadOnly, bool withRightStick) const;
    // The paging bits for a list's navigation flags (0x20 second shoulder
    // pair, 4 first pair, 2 stick only, 1 d-pad only, 8 horizontal).
    std::uint32_t getNextInputMask(std::uint32_t flags) const;
    std::uint32_t getPrevInputMask(std::uint32_t flags) const;
    // The draw queue's colour matrix becomes `matrix` applied after the
    // current mode's matrix.
    void setDrawColorMatrix(const Matrix4& matrix);
    // Rewrites the upper-left 3 × 3 of the one scratch matrix, so each call
    // overwrites the result of the last.
    const Matrix4* setSaturationMatrix(float saturation);
    // Null until the game hands over a pad image.
    ImageAsset* getPadChipSheet() const { return padChipSheet_.get(); }
    // Picks the image a layout's generic pad chip path stands for.
    std::int32_t getPadType() const { return settings_.padType; }

    // --- What texture names are formed from ------------------------------------
    // 0 for none, else the index of GuiLocale::getLanguageCode.
    std::int32_t getLanguageIndex() const { return settings_.languageIndex; }
    // The language the plain file names carry ("jp" at first).
    const std::string& getDefaultLanguageCode() const { return languageCode_; }

private:
    // A new component-file manager that loads through this manager's loader.
    void replaceComponentFiles();

    // Lets tests put menus into the lists and arrays directly.
    friend class GuiManagerTestSeam;

    struct IntPair {
        std::int32_t first = 0;
        std::int32_t second = 0;
    };

    // One of the four per-frame menu arrays; the menus are not counted and
    // stay valid only while the menu list holds them.
    struct MenuArray {
        std::array<GuiMenu*, kMenuArrayCapacity> entries{};
        std::int32_t count = 0;
    };

    // Screen geometry and orientation.
    struct Geometry {
        std::int32_t orientation = 1; // 1: wider than tall
        std::int32_t previousOrientation = 1;
        std::int32_t orientationLock = 0;
        std::int32_t forcedOrientation = 0;
        IntPair screenOrigin;
        IntPair drawOrigin;
        IntPair aspectLimits;
        IntPair defaultScreenSize;
        std::int32_t resolutionLevel = 1;
        std::int32_t resolutionOverride = 0;
        std::int32_t textureLevel = 0;
        std::array<float, 2> baseAspect{16.0f, 9.0f};
        float screenWidth = 0.0f; // as the last draw section saw them
        float screenHeight = 0.0f;
        float pixelScale = 0.0f;
        float eyeDistance = 0.0f;
        IntPair previousScreenSize;
        IntPair screenSize;
        IntPair portraitSize;
        IntPair landscapeSize;
    };

    // The scalar settings, counters and per-frame flags, with their first
    // values.
    struct Settings {
        std::int64_t textTextureBytes = 0; // glyph textures of the text nodes
        float settleTimer = 0.0f;
        float componentOptionValue = 0.0f;
        float totalTime = 0.0f;
        std::int32_t languageIndex = 0;
        std::int32_t languageSubIndex = 0;
        std::int32_t imageQuality = 1;
        std::int32_t colorMatrixMode = 0;
        std::int32_t inputMode = 0;
        std::int32_t padType = 0;
        std::int32_t inputDeviceType = 0; // set by the GUI system
        std::int32_t storedInt = 0;
        std::int32_t orientationMode = 0;
        bool pendingScreenChange = false;
        bool hostEnabled = true;
        bool layerLoading = false;
        bool hostByteA = false;
        bool hostByteB = true;
        bool instantOrientationChange = true;
        bool fixedSetupMode = false;
        bool hashLongNames = false;
        bool debugDraw = false;
        bool debugOption2 = false;
        bool collisionOutline = false;
        bool textOutline = false;
        bool logEnabled = false;
        bool active = true;
        bool textureHostByte = false;
        bool nodeOptionA = false;
        bool nodeOptionB = false;
        bool perspectiveAspect = false;
        bool widgetsShown = true;
        bool aspectBars = false;
        bool inputTaken = false;
        bool logOptionA = false;
        bool logOptionB = false;
        bool offscreenTarget = false;
        bool multiTouch = false;
        bool hasCursor = false;
        bool touchEntry = false;
        bool padFocusNavigation = false;
        bool keyShortcuts = false;
        bool decideCancelSwap = false;
        bool thirdFourthSwap = false;
        bool cancelSwapHint = false;
        bool collisionFlag = false;
        bool mouseCursorActive = true;
        bool inputBlock = false;
        bool crossFadeHold = false;
        bool settle = false;
        bool blackoutSuppressed = false;
        bool blackoutHold = false;
        bool componentOption = false;
        bool storedByte = false;
        bool transitionInputHold = false;
        bool componentFlag = false;
        bool componentFlagB = false;
        bool previewMode = false;
        bool heldKeyRepeat = false;
        bool sliderHold = false;
        bool animationInput = false;
        bool listItemAnimationOff = false;
        bool touchMode = false;
        bool collisionEnabled = true;
        bool autoClickDefault = false;
        bool leaveOnCover = false;
        bool inputEnabled = true;
        bool cancelOnSecondTouch = false;
        bool fixedLayout = false;
        bool fixedResolution = false;
        bool overflowCheck = false;
        bool dummyText = false;
    };

    // Appends a loaded menu to the menu list with one reference.
    void adoptMenu(GuiMenu* menu);
    // adoptMenu, then prepare, the loaded flag and onLoadedMenu.
    GuiMenu* adoptLoadedMenu(GuiMenu* menu, bool loadOnly);
    // False, with an error naming the menu, when the array is full.
    bool appendMenu(MenuArray& array, GuiMenu* menu, const char* arrayName);
    static void removeMenuAt(MenuArray& array, std::int32_t index);
    // −1 when the menu is not in the array.
    static std::int32_t indexOfMenu(const MenuArray& array, const GuiMenu* menu);
    void sortActiveMenus();
    // The input part of update; true when the input was handled.
    bool handleInput(float step);
    // Deactivation, held menus and activation at the end of update.
    void updateMenuQueues();
    // The screen size set last takes effect (update runs it once no
    // transition runs).
    void applyScreenChange();
    // Both forms of the screen, its orientation (a square screen counts as
    // portrait) and the size, keeping the previous size.
    void setScreenForms(std::int32_t width, std::int32_t height);
    bool isResidentMenuName(const orlet::OlQID& name) const;
    // Calls `tell` with every live monitor, in list order, removing the
    // entries whose monitor is gone.
    template <class Tell>
    void tellMonitors(Tell&& tell);
    void tellMonitorsUnloaded(GuiMenu* menu);

    // Owned sub-objects, in the order of their creation table.
    std::unique_ptr<GuiTextureManager> textureManager_;
    std::unique_ptr<GuiFontManager> fontManager_;
    std::unique_ptr<GeneralComponentManager> componentFiles_;
    std::unique_ptr<GuiTransitionManager> transitionManager_;
    std::unique_ptr<GuiLabelTable> labelTable_;
    std::unique_ptr<GuiScreenLog> screenLog_;
    std::unique_ptr<GuiMenuLoader> menuLoader_;
    std::unique_ptr<GuiCollisionList> systemCollisions_;
    std::unique_ptr<GuiCollisionList> userCollisions_;
    std::unique_ptr<GuiTouchManager> touchManager_;
    std::unique_ptr<GuiFocusManager> focusManager_;
    std::unique_ptr<ComponentNodeFactory> componentFactory_;
    std::unique_ptr<CustomAnimation> customAnimation_;
    std::unique_ptr<NodeData> nodeData_;
    std::unique_ptr<ImageNodeData> imageNodeData_;
    std::unique_ptr<TextNodeData> textNodeData_;
    std::unique_ptr<PadImageNodeData> padImageNodeData_;
    std::unique_ptr<NineGridNodeData> nineGridNodeData_;
    std::unique_ptr<NumericalNodeData> numericalNodeData_;
    std::unique_ptr<ButtonComponentNodeData> buttonNodeData_;
    std::unique_ptr<GaugeComponentNodeData> gaugeNodeData_;
    std::unique_ptr<ScrollbarComponentNodeData> scrollbarNodeData_;
    std::unique_ptr<ScrollviewComponentNodeData> scrollviewNodeData_;
    std::unique_ptr<ListComponentNodeData> listNodeData_;
    std::unique_ptr<LogComponentNodeData> logNodeData_;
    std::unique_ptr<MovieNodeData> movieNodeData_;
    std::unique_ptr<GuiFlipbookLoader> flipbookLoader_;
    std::unique_ptr<AttachmentListComponentNodeData> attachmentListNodeData_;

    std::string rootPath_;
    std::string systemRootPath_;
    std::string layerFolderName_;
    std::string languageCode_;

    Matrix4 saturationMatrix_;
    std::array<Matrix4, 3> modeMatrices_; // colour-matrix modes 1 to 3
    Matrix4 projection2D_;
    Matrix4 projection3D_;

    // Per-type node collections reused between requests (not owning).
    std::array<std::vector<GuiNode*>, 22> scratchNodes_;

    std::vector<orlet::dw::OlRefPtr<GuiMenu>> menus_;
    MenuArray activeMenus_;
    MenuArray activeQueue_;
    MenuArray deactiveQueue_;
    MenuArray keepQueue_;
    std::vector<orlet::dw::OlRefPtr<GuiWidget>> layers_;
    std::vector<orlet::OlQID> residentMenuNames_;
    std::vector<orlet::OlQID> residentLayerNames_;

    GuiSoundCallback soundCallback_;
    GuiCustomDrawCallback customDrawCallback_;
    GuiImageSizeCallback imageSizeCallback_;
    std::int32_t guiLogLevel_ = 0;
    GuiEffectResolver effectResolver_;
    GuiEffectMessageHandler effectMessageHandler_;
    bool effectsUsed_ = false;
    IGuiBehavior* behavior_ = nullptr;
    CollisionNode* pressedElement_ = nullptr;
    Geometry geometry_;
    std::shared_ptr<GuiCursor> cursor_;
    std::vector<GuiColorSet> colorSets_;
    std::vector<GuiFontSet> fontSets_;
    std::vector<std::vector<IGuiEventListener*>> eventListeners_;
    std::vector<orlet::OlQID> nameList_;
    std::vector<std::weak_ptr<IGuiMonitor>> monitors_;
    std::vector<std::weak_ptr<GuiInterface>> clickRequests_;
    std::vector<std::weak_ptr<GuiInterface>> enterRequests_;
    std::vector<std::weak_ptr<GuiInterface>> leaveRequests_;
    orlet::dw::OlRefPtr<ImageAsset> padChipSheet_;
    Settings settings_;
};

} // namespace tvn::gui
