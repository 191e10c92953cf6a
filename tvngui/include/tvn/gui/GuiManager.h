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
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/ImageAsset.h"
#include "tvn/gui/IGuiManager.h"

namespace tvn::gui {

class GuiScreenLog;

class GuiManager final : public IGuiManager, public GuiServices, public orlet::OlMemoryObjectAttr<> {
public:
    // Entries of each of the four per-frame menu arrays.
    static constexpr std::size_t kMenuArrayCapacity = 20;

    GuiManager();
    ~GuiManager() override;

    // --- What the interface shares with the services ------------------------
    GuiTransitionManager* getTransitionManager() override { return GuiServices::getTransitionManager(); }
    GuiTouchManager* getTouchManager() override { return GuiServices::getTouchManager(); }
    std::shared_ptr<GuiCursor> getCursor() const override { return GuiServices::getCursor(); }
    bool isDebugDrawEnabled() const override { return GuiServices::isDebugDrawEnabled(); }
    bool getHostByteB() const override { return GuiServices::getHostByteB(); }
    bool areWidgetsShown() const override { return GuiServices::areWidgetsShown(); }
    bool getPadFocusNavigation() const override { return GuiServices::getPadFocusNavigation(); }
    bool getTextureHostByte() const override { return GuiServices::getTextureHostByte(); }
    std::uint32_t getDecideButtonBit() const override { return GuiServices::getDecideButtonBit(); }
    std::uint32_t getCancelButtonBit() const override { return GuiServices::getCancelButtonBit(); }
    std::uint32_t getThirdButtonBit() const override { return GuiServices::getThirdButtonBit(); }
    std::uint32_t getFourthButtonBit() const override { return GuiServices::getFourthButtonBit(); }
    orlet::OlQID makeQID(const char* name) const override;
    void createFont(orlet::dw::OlRefPtr<GuiFontSprite>& result, const char* text, const char* fontName,
                    std::int32_t size, std::int32_t outline) override;
    const std::string& getRootPath() const override;
    float getLayoutScale(std::int32_t designWidth, std::int32_t designHeight) override;
    const GuiAtlasSprite* findTexture(std::string* imagePath, const char* spriteName) override;
    std::int32_t getTextureLevel() const override;
    // Whether the touch pass records the hover tag (setRecordHoverTag).
    void setCollisionOption(bool value) override;
    void setFocus(GuiNode* node) override;
    void applyColorSet(const std::string& group, const std::string& source) override;
    void applyFontSet(const std::string& group, const std::string& source) override;
    GuiMenu* findInputCaptureMenu() const override;
    void setAllMenusInputEnabled(bool enable) override;

    // --- Operations built here --------------------------------------------
    void setBehavior(IGuiBehavior* behavior) override;
    void reset() override;
    GuiMenu* findMenu(const orlet::OlQID& name) const override;
    void unloadNonResident() override;
    void addMonitor(const std::weak_ptr<IGuiMonitor>& monitor) override;
    void setHashLongNames(bool hash) override;
    void initialize(std::int32_t fontWorkerCount) override;
    void terminate() override;

    bool loadFont(const orlet::OlQID& label, const char* path) override;
    bool loadFontFromMemory(const orlet::OlQID& label, const void* data, std::size_t size,
                            const char* sourceName) override;
    void unloadFont(const orlet::OlQID& label) override;
    void clearLayoutCache() override;
    void snapshotTextures() override;
    void clearTextureSnapshot() override;
    void clearLog() override;
    void setCursor(std::shared_ptr<GuiCursor> cursor) override;
    bool getFocusCursorFlag() const override;
    void setFocusCursorFlag(bool flag) override;
    void snapCursor(bool value) override;
    void addUserCollision(GuiNode* node, std::int32_t first, std::int32_t second) override;
    void notifyCollision(std::int32_t value, GuiNode* node) override;
    void setLongPressTime(float seconds) override;
    void setQIDList(const std::vector<std::string>& names) override;

    // Plain stores and their getters.
    void setHostByteA(bool value) override { settings_.hostByteA = value; }
    bool getHostByteA() const override { return settings_.hostByteA; }
    void setInstantOrientationChange(bool instant) override { settings_.instantOrientationChange = instant; }
    bool isInstantOrientationChange() const override { return settings_.instantOrientationChange; }
    void setHostEnabled(bool enabled) override { settings_.hostEnabled = enabled; }
    bool isHostEnabled() const override { return settings_.hostEnabled; }
    void setDebugDrawEnabled(bool enabled) override { settings_.debugDraw = enabled; }
    bool getDebugOption2() const override { return settings_.debugOption2; }
    void setDebugOption2(bool value) override { settings_.debugOption2 = value; }
    // Debug outlines of collision areas and of text areas.
    void setCollisionOutline(bool on) { settings_.collisionOutline = on; }
    void setTextOutline(bool on) { settings_.textOutline = on; }
    void setHostByteB(bool value) override { settings_.hostByteB = value; }
    void setSoundCallback(GuiSoundCallback callback) override { soundCallback_ = std::move(callback); }
    void setNodeOptionA(bool value) override { settings_.nodeOptionA = value; }
    void setNodeOptionB(bool value) override { settings_.nodeOptionB = value; }
    void setPerspectiveAspect(bool value) override { settings_.perspectiveAspect = value; }
    void setWidgetsShown(bool shown) override { settings_.widgetsShown = shown; }
    void setAspectBars(bool bars) override { settings_.aspectBars = bars; }
    void setLogOptionA(bool value) override { settings_.logOptionA = value; }
    void setLanguageIndex(std::int32_t index) override { settings_.languageIndex = index; }
    void setLanguageSubIndex(std::int32_t index) override { settings_.languageSubIndex = index; }
    void setStoredInt(std::int32_t value) override { settings_.storedInt = value; }
    std::int32_t getStoredInt() const override { return settings_.storedInt; }
    void setMultiTouch(bool multiTouch) override { settings_.multiTouch = multiTouch; }
    void setCustomDrawCallback(GuiCustomDrawCallback callback) override { customDrawCallback_ = std::move(callback); }
    void setImageSizeCallback(GuiImageSizeCallback callback) override { imageSizeCallback_ = std::move(callback); }
    void setGuiLogLevel(std::int32_t level) { guiLogLevel_ = level; }
    void setTouchEntryFlag(bool value) override { settings_.touchEntry = value; }
    void setPadFocusNavigation(bool enabled) override { settings_.padFocusNavigation = enabled; }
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
    void unloadAllFonts() override;
    GuiMenu* loadResidentMenu(const std::string& name) override;
    void setLogEnabled(bool enabled) override;
    void log(const std::array<float, 4>& color, const char* format, ...) override __attribute__((format(printf, 3, 4)));
    bool isLoadingTextures() const override;
    std::int32_t getMemoryMB() const override;
    std::vector<GuiMenu*> getActiveMenus() const override;
    // Every loaded menu, in the manager's order.
    void getMenus(std::vector<GuiMenu*>& out) const;

    // --- Screen geometry, drawing, dump and composition -------------------
    void drawSection(std::int32_t section, const Matrix4* projection2D) override;
    std::int32_t setup(const std::string& rootPath, std::int32_t width, std::int32_t height) override;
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
    // Half-size textures: every texture decoded from now on is halved.
    void setTextureHostByte(bool value) override;

    // --- The rest of the interface --------------------------------------
    // The captured node is the system list's focused node: released, it
    // loses its mark and every other node is unblocked.
    CollisionNode* releaseCapturedCollision() override;
    // setTouchLocked under the interface's name.
    void setTouchCapture(bool capture) override;
    // Empty when no node is captured.
    orlet::OlQID getCapturedCollisionName() const override;
    GuiNode* getFocus() override;
    void focusFirst() override;
    void pushFocus(GuiNode* node) override;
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
    void loadCompositionConfig(const std::string& rootPath) override;
    void setPadType(std::int32_t type) override;
    bool isCreatingFonts() const override;
    void requestClick(const std::weak_ptr<GuiInterface>& target) override;
    void requestEnter(const std::weak_ptr<GuiInterface>& target) override;
    void requestLeave(const std::weak_ptr<GuiInterface>& target) override;
    void setPadChipImage(const void* bytes, std::int32_t size, const char* fileName) override;
    void setForcedOrientation(std::int32_t orientation) override;
    std::int32_t setResolutionLevel(std::int32_t level) override;
    void setTextureLevelWithReload(std::int32_t level, bool reload) override;
    void setTextureLevel(std::int32_t level) override;
    void loadPadChipImage(const std::string& path) override;

    // --- Lookups and services outside the interface -----------------------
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
    void setHeldKeyRepeat(bool on) { settings_.heldKeyRepeat = on; }
    void setSliderHold(bool on) { settings_.sliderHold = on; }
    // Each menu's portrait, then landscape layer restarts its node timelines.
    void resetMenuTimelines(const std::vector<GuiMenu*>& menus);
    // The id of a layer file name without its ".gut", ".gutb" or ".xml".
    orlet::OlQID makeLayerQID(const char* fileName) const;

    // --- Menus, layers and the frame (outside the interface) ---------------
    // The layer file `name` (a trailing ".gut", ".gutb" or ".xml" cut) in
    // `folder`, read once and then found in the layer list by its id; null
    // when it cannot be read.
    GuiWidget* loadLayerFile(const std::string& name, const std::string& folder, bool loadOnly);
    // One frame: input, transitions, touches, the active menus' updates and
    // the activation bookkeeping, in that order.
    void update(float step);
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
    // 1, 2 or 4 from the layout scale; `reload` asks the textures to follow a change.
    std::int32_t updateResolutionLevel(bool reload);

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

    void refreshAllMenuSections() override;

    // --- Host settings the GUI system sets directly --------------------------
    void setLayerLoading(bool enabled) { settings_.layerLoading = enabled; }
    void setActive(bool active) { settings_.active = active; }
    // Drawing waits 0.1 s of updates after this is set.
    void setSettle(bool settle);
    void setMouseCursorActive(bool active) { settings_.mouseCursorActive = active; }
    bool isCursorActive() const { return cursor_ != nullptr && settings_.mouseCursorActive; }
    void setInputMode(std::int32_t mode) { settings_.inputMode = mode; }
    void setInputDeviceType(std::int32_t type) { settings_.inputDeviceType = type; }
    void setDrawOrigin(std::int32_t x, std::int32_t y) { geometry_.drawOrigin = {x, y}; }
    void setDefaultScreenSize(std::int32_t width, std::int32_t height)
    {
        geometry_.defaultScreenSize = {width, height};
    }
    void setSystemRootPath(const std::string& path);
    void setStoredByte(bool value) { settings_.storedByte = value; }
    void setOrientationMode(std::int32_t mode) { settings_.orientationMode = mode; }

    // --- Touch and collision switches ---------------------------------------------
    void setTouchMode(bool on) { settings_.touchMode = on; }
    void setCollisionEnabled(bool on) { settings_.collisionEnabled = on; }
    void setAutoClickDefault(bool on) { settings_.autoClickDefault = on; }
    void setLeaveOnCover(bool on) { settings_.leaveOnCover = on; }
    void setInputEnabled(bool on) { settings_.inputEnabled = on; }
    void setCancelOnSecondTouch(bool on) { settings_.cancelOnSecondTouch = on; }
    // Locked, the touch manager ignores touch events; locking is refused
    // while a node of the system list holds the focus, unlocking always works.
    void setTouchLocked(bool locked);

    // --- What menus read ---------------------------------------------------------
    // 1 keeps the menus to landscape sections, 2 to portrait ones.
    std::int32_t getOrientationLock() const { return geometry_.orientationLock; }
    // Whether the touch pass records the tag of the widget node it hit last,
    // and that tag.
    void setRecordHoverTag(bool record);
    orlet::OlQID getHoverTag() const;

    // --- Switches nodes, lists and text nodes read --------------------------------
    void setPreviewMode(bool preview) { settings_.previewMode = preview; }
    void setDummyText(bool on) { settings_.dummyText = on; }
    void setAnimationInputEnabled(bool on) { settings_.animationInput = on; }
    void setListItemAnimationOff(bool off) { settings_.listItemAnimationOff = off; }
    void setFixedLayout(bool on) { settings_.fixedLayout = on; }
    void setFixedResolution(bool on) { settings_.fixedResolution = on; }
    void setOverflowCheck(bool on) { settings_.overflowCheck = on; }
    std::int64_t getTextImageBytes() const { return settings_.textTextureBytes; }

private:
    // A new component-file manager that loads through this manager's loader.
    void replaceComponentFiles();

    // Lets tests put menus into the lists and arrays directly.
    friend class GuiManagerTestSeam;

    // Both in GuiManager_local.h, seen only by the manager's own sources:
    // one of the four per-frame menu arrays, and the state beside what the
    // services hold.
    struct MenuArray;
    struct Local;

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
    void tellMonitorsUnloaded(GuiMenu* menu);

    std::unique_ptr<Local> local_;
};

} // namespace tvn::gui
