#pragma once
// What nodes, components, collision areas, text, textures and the input
// sub-managers reach their manager for: the settings they read, the screen
// geometry, the sub-managers and property tables, the label table, the
// textures and fonts, the focus, the event lists and the requests. GuiManager
// is the one implementation; a node gets it from GuiNode::getGuiManager, a
// widget from GuiWidget::getServices. The getters read the state held here
// without a virtual call, since nodes ask them every frame; only the few
// operations that need the manager's menus are virtual.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orlet/OlDwResource.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiCompositionSet.h"
#include "tvn/gui/IGuiManager.h"
#include "tvn/gui/Matrix4.h"

namespace tvn::gui {

struct WidgetScreenValues;

class AttachmentListComponentNodeData;
class ButtonComponentNodeData;
class CollisionNode;
class ComponentNodeFactory;
class CustomAnimation;
class GaugeComponentNodeData;
class GeneralComponentManager;
class GuiCollisionList;
class GuiCursor;
class GuiFlipbookLoader;
class GuiFocusManager;
class GuiFontManager;
class GuiFontSprite;
class GuiInterface;
class GuiLabelTable;
class GuiManager;
class GuiMenu;
class GuiMenuLoader;
class GuiNode;
class GuiTexture;
class GuiTextureManager;
class GuiTouchManager;
class GuiTransitionManager;
class GuiWidgetLayoutReader;
class IGuiEventListener;
class IGuiMonitor;
class ImageAsset;
class ImageNodeData;
class ListComponentNodeData;
class LogComponentNodeData;
class MovieNodeData;
class NineGridNodeData;
class NodeData;
class NumericalNodeData;
class PadImageNodeData;
class ScrollbarComponentNodeData;
class ScrollviewComponentNodeData;
class TextNodeData;
class WidgetNode;
struct GuiAtlasSprite;

class GuiServices {
public:
    // The event-listener lists, indexed 0 to 10.
    static constexpr std::int32_t kEventListenerListCount = 11;

    GuiServices(const GuiServices&) = delete;
    GuiServices& operator=(const GuiServices&) = delete;

    // --- The sub-managers and property tables --------------------------------
    GuiTransitionManager* getTransitionManager() { return transitionManager_.get(); }
    // A transition is running; hit areas drop their touches meanwhile.
    bool isTransitionBusy() const;
    GuiTouchManager* getTouchManager() { return touchManager_.get(); }
    GuiTextureManager* getTextureManager() const { return textureManager_.get(); }
    // Null when the manager has no font manager.
    GuiFontManager* getFontManager() const { return fontManager_.get(); }
    GuiFocusManager* getFocusManager() const { return focusManager_.get(); }
    GuiCollisionList* getSystemCollisions() const { return systemCollisions_.get(); }
    GuiCollisionList* getUserCollisions() const { return userCollisions_.get(); }
    GuiMenuLoader* getMenuLoader() const { return menuLoader_.get(); }
    // The menu loader as widgets read their layers with it.
    GuiWidgetLayoutReader* getWidgetLayoutReader() const;
    // Components make the children of their layout elements through it.
    ComponentNodeFactory* getComponentFactory() const { return componentFactory_.get(); }
    // The show and hide styles of widget nodes.
    CustomAnimation* getCustomAnimation() const { return customAnimation_.get(); }
    GeneralComponentManager* getGeneralComponentManager() const { return componentFiles_.get(); }
    // What movie nodes load their flipbooks with.
    GuiFlipbookLoader* getFlipbookLoader() const { return flipbookLoader_.get(); }
    const GuiLabelTable& getLabelTable() const { return *labelTable_; }
    // The base layout properties every node reads first.
    NodeData* getNodeData() const { return nodeData_.get(); }
    // The own layout properties of the drawing nodes and components.
    const ImageNodeData* getImageNodeData() const { return imageNodeData_.get(); }
    const TextNodeData* getTextNodeData() const { return textNodeData_.get(); }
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
    const AttachmentListComponentNodeData* getAttachmentListNodeData() const { return attachmentListNodeData_.get(); }
    // One of the per-kind node lists the collect and behaviour operations
    // empty and reuse (0 to 21).
    std::vector<GuiNode*>& getScratchNodes(std::size_t slot) { return scratchNodes_.at(slot); }

    // --- Names, labels and the composition sets ------------------------------
    virtual orlet::OlQID makeQID(const char* name) const = 0;
    bool isHashLongNames() const { return settings_.hashLongNames; }
    // The closed tags: a component whose Tag is one of them loads closed.
    const std::vector<orlet::OlQID>& getQIDList() const { return nameList_; }
    // By label: the same length and bytes. Null when none matches.
    GuiColorSet* findNamedEntry(const std::string& label);
    GuiFontSet* findFontSet(const std::string& label);
    virtual void applyColorSet(const std::string& group, const std::string& source) = 0;
    virtual void applyFontSet(const std::string& group, const std::string& source) = 0;

    // --- Textures and fonts --------------------------------------------------
    virtual const std::string& getRootPath() const = 0;
    virtual const GuiAtlasSprite* findTexture(std::string* imagePath, const char* spriteName) = 0;
    std::shared_ptr<GuiTexture> requestTexture(const char* file, bool convert16, bool noLocalize, bool logMissing,
                                               bool clearAlphaZero);
    std::shared_ptr<GuiTexture> createMemoryTexture(std::int32_t kind, const char* name, const void* data,
                                                    std::size_t size, bool convert16, bool clearAlphaZero);
    // Drops the cached textures nothing else holds (no node, no load in
    // flight): for a scene change, after the scene before let go of its menus.
    void releaseUnusedTextures();
    virtual std::int32_t getTextureLevel() const = 0;
    std::int32_t getResolutionLevel() const { return geometry_.resolutionLevel; }
    bool getTextureHostByte() const { return settings_.textureHostByte; }
    // 0 for none, else the index of GuiLocale::getLanguageCode.
    std::int32_t getLanguageIndex() const { return settings_.languageIndex; }
    // The language the plain file names carry ("jp" at first).
    const std::string& getDefaultLanguageCode() const { return languageCode_; }
    // Null until the game hands over a pad image.
    ImageAsset* getPadChipSheet() const { return padChipSheet_.get(); }
    // Picks the image a layout's generic pad chip path stands for.
    std::int32_t getPadType() const { return settings_.padType; }
    virtual void createFont(orlet::dw::OlRefPtr<GuiFontSprite>& result, const char* text, const char* fontName,
                            std::int32_t size, std::int32_t outline) = 0;

    // --- What text nodes read ------------------------------------------------
    // Nodes placed from their screen rectangles; text requests carry no
    // baseline flag.
    bool isFixedLayout() const { return settings_.fixedLayout; }
    // Text rendered at its plain pixel size.
    bool isFixedResolution() const { return settings_.fixedResolution; }
    // Text nodes record and mark texts that overflow their boxes.
    bool isOverflowCheck() const { return settings_.overflowCheck; }
    // Text nodes show their layouts' dummy texts.
    bool isDummyText() const { return settings_.dummyText; }
    // The text nodes' image bytes; a negative amount takes an image off.
    void addTextImageBytes(std::int64_t bytes) { settings_.textTextureBytes += bytes; }

    // --- Drawing -------------------------------------------------------------
    bool isDebugDrawEnabled() const { return settings_.debugDraw; }
    // Debug outlines of collision areas and of text areas.
    bool isCollisionOutlineOn() const { return settings_.collisionOutline; }
    bool isTextOutlineOn() const { return settings_.textOutline; }
    bool areWidgetsShown() const { return settings_.widgetsShown; }
    const GuiCustomDrawCallback& getCustomDrawCallback() const { return customDrawCallback_; }
    // Hands the quad to the custom draw callback with the manager as the
    // interface the callback takes.
    void callCustomDraw(const GuiQuadVertex* vertices, std::int32_t count);
    const GuiImageSizeCallback& getImageSizeCallback() const { return imageSizeCallback_; }
    // Image nodes log their aspect fitting at level 2 and above.
    std::int32_t getGuiLogLevel() const { return guiLogLevel_; }
    // The draw queue's colour matrix becomes `matrix` applied after the
    // current mode's matrix.
    void setDrawColorMatrix(const Matrix4& matrix);
    // Rewrites the upper-left 3 × 3 of the one scratch matrix, so each call
    // overwrites the result of the last.
    const Matrix4* setSaturationMatrix(float saturation);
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

    // --- Screen geometry -----------------------------------------------------
    virtual float getLayoutScale(std::int32_t designWidth, std::int32_t designHeight) = 0;
    bool isInsideScreen(std::int32_t x, std::int32_t y) const;
    // 1 when the screen is wider than tall, else 0.
    std::int32_t getOrientation() const { return geometry_.orientation; }
    std::int32_t getForcedOrientation() const { return geometry_.forcedOrientation; }
    std::int32_t getOrientationMode() const { return settings_.orientationMode; }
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
    const std::array<float, 2>& getBaseAspect() const { return geometry_.baseAspect; }
    // The screen forms, size, orientation settings and aspect limits a
    // widget fits itself with.
    WidgetScreenValues getWidgetScreenValues() const;
    // Whether nodes that fit themselves to the screen do so now.
    bool isFitActive() const;
    // Widget nodes keep to the screen edges (the second node byte; the
    // first is the click-before-release setting).
    bool isEdgeAnchoringEnabled() const { return settings_.nodeOptionB; }
    // Layout tools preview layers: nodes lay themselves out as they load.
    bool isPreviewMode() const { return settings_.previewMode; }

    // --- Frame state ---------------------------------------------------------
    // This manager is the active one and the host has it enabled.
    bool isActive() const { return settings_.active && settings_.hostEnabled; }
    float getTotalTime() const { return settings_.totalTime; }
    // Set when this frame's input was taken (read by the GUI system and the
    // drawing code).
    bool isInputTaken() const { return settings_.inputTaken; }
    const GuiSoundCallback& getSoundCallback() const { return soundCallback_; }
    GuiEffectResolver getEffectResolver() const { return effectResolver_; }
    GuiEffectMessageHandler getEffectMessageHandler() const { return effectMessageHandler_; }
    // Set once a timeline has read an effect key.
    void markEffectsUsed() { effectsUsed_ = true; }
    // Calls `tell` with every live monitor, in list order, holding it while
    // it is told; the entries whose monitor is gone are removed.
    void notifyMonitors(const std::function<void(IGuiMonitor&)>& tell);
    bool getHostByteB() const { return settings_.hostByteB; }

    // --- Input: buttons, masks, focus and the cursor ---------------------------
    std::uint32_t getDecideButtonBit() const;
    std::uint32_t getCancelButtonBit() const;
    std::uint32_t getThirdButtonBit() const;
    std::uint32_t getFourthButtonBit() const;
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
    // Collision nodes with cancel-on-input-mode drop their press while it is 2.
    std::int32_t getInputMode() const { return settings_.inputMode; }
    // Components and the debug bridge read it.
    std::int32_t getInputDeviceType() const { return settings_.inputDeviceType; }
    bool getPadFocusNavigation() const { return settings_.padFocusNavigation; }
    bool isKeyShortcutsEnabled() const { return settings_.keyShortcuts; }
    virtual void setFocus(GuiNode* node) = 0;
    std::shared_ptr<GuiCursor> getCursor() const { return cursor_; }
    // What widget nodes tell the focus manager as they show, hide and go:
    // its reserve list, its focus stack, and both left behind.
    void setFocusWidgetReserved(WidgetNode* widget, bool on);
    void pushFocusWidget(WidgetNode* widget);
    void forgetFocusWidget(WidgetNode* widget);
    // The hit areas the system list's last touch pass hit.
    void copySystemHitNodes(std::vector<CollisionNode*>& out) const;

    // --- What buttons, sliders, lists and scroll bars read ---------------------
    // The lock that makes buttons ignore presses and skip looks (the fixed
    // set-up byte), the click-before-release setting (the first node byte),
    // the back-key shortcut (key shortcuts on) and the disabled-dim setting
    // with its strength (the component byte and float).
    bool isComponentLocked() const { return settings_.fixedSetupMode; }
    bool isClickBeforeRelease() const { return settings_.nodeOptionA; }
    bool isBackKeyShortcut() const { return settings_.keyShortcuts; }
    bool isDisabledDim() const { return settings_.componentOption; }
    float getDisabledDimStrength() const { return settings_.componentOptionValue; }
    // Sliders repeat a held direction key every 0.1 seconds themselves.
    bool isHeldKeyRepeat() const { return settings_.heldKeyRepeat; }
    // A slider switches off the hold option of every hit area below it at
    // relayout.
    bool isSliderHold() const { return settings_.sliderHold; }
    // Lists stay enabled while their entry animations play; the other option
    // starts every new list with its item labels off.
    bool isAnimationInputEnabled() const { return settings_.animationInput; }
    bool isListItemAnimationOff() const { return settings_.listItemAnimationOff; }
    // What scroll bars read at binding: the show-bars setting (the first
    // component byte: bars always shown, track clicks send no page
    // requests) and the initial-show setting (the second: a bar shows for a
    // while after binding, then fades).
    bool isScrollbarAlwaysShown() const { return settings_.componentFlag; }
    bool isScrollbarInitialShow() const { return settings_.componentFlagB; }
    // Input block reason 256 on every non-resident menu's layers.
    virtual void setAllMenusInputEnabled(bool enable) = 0;

    // --- What the transitions use ---------------------------------------------
    // While set, transitions leave menu input alone.
    bool isTransitionInputHold() const { return settings_.transitionInputHold; }
    void setTransitionInputHold(bool hold) { settings_.transitionInputHold = hold; }
    // Drawing is held while a replace transition covers the screen.
    void setCrossFadeHold(bool hold) { settings_.crossFadeHold = hold; }
    bool isCrossFadeHold() const { return settings_.crossFadeHold; }
    // Every loaded menu's sections refresh their node trees.
    virtual void refreshAllMenuSections() = 0;

    // --- Collision areas and touches -------------------------------------------
    // The hit area the pointer presses or rests on (not owned); set and
    // cleared by the buttons without side effects.
    void setPressedElement(CollisionNode* element) { pressedElement_ = element; }
    CollisionNode* getPressedElement() const { return pressedElement_; }
    // Whether the touch pass records the hover tag (setRecordHoverTag).
    virtual void setCollisionOption(bool value) = 0;
    // Touch mode: a focused hit area grows 10 times instead of 30, covered
    // areas keep their state and a closing menu leaves the focus alone.
    bool isTouchMode() const { return settings_.touchMode; }
    // Off: no collision node can be hit or focused.
    bool isCollisionEnabled() const { return settings_.collisionEnabled; }
    // The auto-click setting every collision node takes when its layout loads.
    bool getAutoClickDefault() const { return settings_.autoClickDefault; }
    // Only when on does a covered node that was entered leave.
    bool isLeaveOnCover() const { return settings_.leaveOnCover; }
    // Off: the touch manager's getters report nothing and presses stop.
    bool isInputEnabled() const { return settings_.inputEnabled; }
    // Each touch judged alone, each event given to its nearest tracked touch.
    bool isMultiTouch() const { return settings_.multiTouch; }
    // With multi-touch off, a report of two or more fingers cancels the
    // presses of the last touch pass and drops all touches.
    bool isCancelOnSecondTouch() const { return settings_.cancelOnSecondTouch; }
    // A second touch while multi-touch is off: hit areas a dragging scroll
    // view captured give their touch up.
    void cancelCapturedTouches();
    // The first live request of the list whose object addresses `node`,
    // removed from the list (requests whose object is gone are dropped on
    // the way); empty when there is none.
    std::shared_ptr<GuiInterface> takeLeaveRequest(const CollisionNode& node);
    std::shared_ptr<GuiInterface> takeEnterRequest(const CollisionNode& node);
    std::shared_ptr<GuiInterface> takeClickRequest(const CollisionNode& node);
    // The first loaded menu that is active and captures input, or null.
    virtual GuiMenu* findInputCaptureMenu() const = 0;

    // --- Event listeners -------------------------------------------------------
    // Puts `listener` at the front of list `index` (0 to 10), once.
    void addEventListener(IGuiEventListener* listener, std::int32_t index);
    // Nothing for an index outside 0 to 10.
    void removeEventListener(IGuiEventListener* listener, std::int32_t index);
    bool hasEventListeners() const;
    // Event list `index` (0 to 10); the component key pass walks them.
    const std::vector<IGuiEventListener*>& getEventListeners(std::int32_t index) const
    {
        return eventListeners_[static_cast<std::size_t>(index)];
    }

private:
    // Only the manager is one, so the services may treat themselves as it.
    friend class GuiManager;
    GuiServices();
    ~GuiServices();

protected:
    // Calls `tell` with every live monitor, in list order, removing the
    // entries whose monitor is gone.
    template <class Tell>
    void tellMonitors(Tell&& tell);

    struct IntPair {
        std::int32_t first = 0;
        std::int32_t second = 0;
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

    // Owned sub-objects, in the order of the manager's creation table.
    std::unique_ptr<GuiTextureManager> textureManager_;
    std::unique_ptr<GuiFontManager> fontManager_;
    std::unique_ptr<GeneralComponentManager> componentFiles_;
    std::unique_ptr<GuiTransitionManager> transitionManager_;
    std::unique_ptr<GuiLabelTable> labelTable_;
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
    std::string languageCode_;

    Matrix4 saturationMatrix_;
    std::array<Matrix4, 3> modeMatrices_; // colour-matrix modes 1 to 3
    Matrix4 projection2D_;
    Matrix4 projection3D_;

    // Per-type node collections reused between requests (not owning).
    std::array<std::vector<GuiNode*>, 22> scratchNodes_;

    GuiSoundCallback soundCallback_;
    GuiCustomDrawCallback customDrawCallback_;
    GuiImageSizeCallback imageSizeCallback_;
    std::int32_t guiLogLevel_ = 0;
    GuiEffectResolver effectResolver_;
    GuiEffectMessageHandler effectMessageHandler_;
    bool effectsUsed_ = false;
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

// The services of a manager, for code handed the manager itself (a widget,
// an image list) that should not need the manager's header to convert it.
// Null for a null manager.
GuiServices* servicesOf(GuiManager* manager);

} // namespace tvn::gui
