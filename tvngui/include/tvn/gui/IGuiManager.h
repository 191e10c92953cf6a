/*
 * Declares the abstract surface through which a host drives the GUI and through which nodes and
 * components reach shared services. Control goes in as calls that load menus, push settings and
 * draw one section at a time. It comes back out through the callback types, which the host
 * installs and the implementation invokes. Menus are handed out as plain pointers but looked up
 * and unloaded by id. The interface holds no state of its own, so whatever a setter changes lives
 * in the implementing object. That object's life ends with terminate, after which no pointer to it
 * may be used.
 */
#pragma once
// The operations of a GUI manager, in the order of the framework's interface:
// menus and layers, drawing, fonts and textures, settings the host pushes in,
// the focus cursor and the screen geometry. GuiManager implements it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orlet/OlQID.h"
#include "tvn/gui/Matrix4.h"

namespace orlet::dw {
class OlTexture;
// Declared without its definition, which is enough here because the operations below take it by
// reference. Code that creates such a pointer to pass as `result` must include the full header
// itself.
template <class T>
class OlRefPtr;
} // namespace orlet::dw

namespace tvn::gui {

class CollisionNode;
class GuiAtlasInfo;
struct GuiAtlasSprite;
class GuiCursor;
class GuiFontSprite;
class GuiInterface;
class GuiMenu;
class GuiNode;
struct GuiQuadVertex;
// Named ahead of its definition because GuiCustomDrawCallback takes a reference to it and is
// declared before the class.
class IGuiManager;
class GuiTouchManager;
class GuiTransitionManager;
class IGuiBehavior;
class IGuiMonitor;
struct GuiCursorRequest;

// {left, top, right, bottom} in screen pixels.
struct GuiViewportRect {
    // The zero defaults make a fresh rectangle cover nothing until its edges are filled in. Edges
    // are stored, not an extent: left 100 and right 740 lie 640 apart.
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// Host callbacks. The sound callback gets the node that asks and its sound
// number: a button's SeNo on a click, -1 for the beep of a refused click.
using GuiSoundCallback = std::function<void(GuiNode* node, std::int32_t soundNumber)>;
// Draws an image node flagged for custom drawing: the manager that draws,
// the node's quad as a four-vertex strip (x, y, z, u, v each) and the count 4.
using GuiCustomDrawCallback =
    std::function<void(IGuiManager& manager, const GuiQuadVertex* vertices, std::int32_t count)>;
// The pixel size of the image a custom-drawn image node fits itself to.
using GuiImageSizeCallback = std::function<void(std::int32_t& width, std::int32_t& height)>;
// An effect label → its file path and start and end triggers.
using GuiEffectResolver =
    std::function<bool(const char* label, std::string& path, std::string& startTrigger, std::string& endTrigger)>;
// An effect label and whether it starts; true lets the default handling follow.
using GuiEffectMessageHandler = std::function<bool(const char* label, bool start)>;

// Every operation but getBaseColor is pure, so an implementing class must supply all the others
// before it can be instantiated. The declaration order fixes the virtual call layout on common
// ABIs; inserting or moving an operation means rebuilding everything that calls through this
// interface.
class IGuiManager {
public:
    virtual GuiTransitionManager* getTransitionManager() = 0;
    virtual GuiTouchManager* getTouchManager() = 0;
    virtual void setBehavior(IGuiBehavior* behavior) = 0;
    virtual void reset() = 0;
    virtual GuiMenu* loadMenu(const std::string& name) = 0;
    virtual GuiMenu* loadMenuOnly(const std::string& name) = 0;
    virtual GuiMenu* loadLayer(const orlet::OlQID& name, const std::string& path) = 0;
    virtual void unloadMenu(const orlet::OlQID& name) = 0;
    // Takes an id where loadMenu takes text. A caller holding just the text can turn it into an id
    // with makeQID.
    virtual GuiMenu* findMenu(const orlet::OlQID& name) const = 0;
    virtual void setOtherMenusInputEnabled(const orlet::OlQID& name, bool enable, bool strong) = 0;
    virtual void drawSection(std::int32_t section, const Matrix4* projection2D) = 0;
    // The resolution level.
    virtual std::int32_t setup(const std::string& rootPath, std::int32_t width, std::int32_t height) = 0;
    virtual void clearAll() = 0;
    virtual void setRootPath(const std::string& rootPath, const std::string& layerSuffix) = 0;
    virtual const std::string& getRootPath() const = 0;
    virtual void setTextureOption(bool option) = 0;
    virtual void setHostByteA(bool value) = 0;
    virtual bool getHostByteA() const = 0;
    virtual void setInstantOrientationChange(bool instant) = 0;
    virtual bool isInstantOrientationChange() const = 0;
    virtual bool loadFont(const orlet::OlQID& label, const char* path) = 0;
    virtual bool loadFontFromMemory(const orlet::OlQID& label, const void* data, std::size_t size,
                                    const char* sourceName) = 0;
    virtual void unloadFont(const orlet::OlQID& label) = 0;
    virtual void unloadAllFonts() = 0;
    // One string rendered at once with the named font, `size` pixels and an
    // outline of `outline` pixels; null without a font creator.
    virtual void createFont(orlet::dw::OlRefPtr<GuiFontSprite>& result, const char* text, const char* fontName,
                            std::int32_t size, std::int32_t outline) = 0;
    virtual void setHostEnabled(bool enabled) = 0;
    virtual bool isHostEnabled() const = 0;
    virtual void clearLayoutCache() = 0;
    virtual void snapshotTextures() = 0;
    virtual void clearTextureSnapshot() = 0;
    // The texture's current picture (the placeholder until it has loaded);
    // flag bit 0 asks for 16-bit pixels.
    virtual void loadTexture(orlet::dw::OlRefPtr<orlet::dw::OlTexture>& result, const char* name,
                             std::uint32_t flags) = 0;
    virtual GuiAtlasInfo* loadAtlasInfo(const char* folder, const char* descriptionFile, const char* imageFile,
                                        bool loadImage) = 0;
    virtual void unloadAtlasInfo(const char* name) = 0;
    // Gives two results: the sprite as the return value and the image path through the pointer.
    // The sprite is const, so callers read it and do not adjust it in place.
    virtual const GuiAtlasSprite* findTexture(std::string* imagePath, const char* spriteName) = 0;
    virtual float getLayoutScale(std::int32_t designWidth, std::int32_t designHeight) = 0;
    virtual Vector4 designToScreen(float x, float y, float height, std::int32_t designWidth, std::int32_t designHeight,
                                   std::int32_t anchor) = 0;
    virtual void dump() = 0;
    virtual void unloadNonResident() = 0;
    virtual GuiMenu* loadResidentMenu(const std::string& name) = 0;
    virtual bool isDebugDrawEnabled() const = 0;
    virtual void setDebugDrawEnabled(bool enabled) = 0;
    virtual bool getDebugOption2() const = 0;
    virtual void setDebugOption2(bool value) = 0;
    virtual void setHashLongNames(bool hash) = 0;
    virtual orlet::OlQID makeQID(const char* name) const = 0;
    virtual void setLogEnabled(bool enabled) = 0;
    // The attribute lets the compiler check the arguments against the format. Its indexes count
    // the implicit `this` as 1, so `color` is 2, `format` 3 and the first variadic argument 4;
    // adding a parameter before `format` means raising both numbers. A std::string cannot be
    // passed for %s and needs c_str().
    virtual void log(const std::array<float, 4>& color, const char* format, ...)
        __attribute__((format(printf, 3, 4))) = 0;
    virtual void clearLog() = 0;
    // The one operation with a body, so an implementation may leave it out. All four components
    // are 1, which changes nothing when multiplied into another colour: 0.5 × 1 stays 0.5.
    virtual Vector4 getBaseColor() const { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    virtual bool getHostByteB() const = 0;
    virtual void setHostByteB(bool value) = 0;
    virtual void setFontFloatOption(const orlet::OlQID& label, float value) = 0;
    virtual void setAspectLimits(std::int32_t a1, std::int32_t b1, std::int32_t a2, std::int32_t b2) = 0;
    virtual CollisionNode* releaseCapturedCollision() = 0;
    virtual void setTextureHostByte(bool value) = 0;
    virtual bool getTextureHostByte() const = 0;
    // loadTexture hands out a placeholder while the picture is still loading, so having a texture
    // in hand does not show that loading has ended.
    virtual bool isLoadingTextures() const = 0;
    virtual void setTouchCapture(bool capture) = 0;
    virtual GuiViewportRect getViewportRect() const = 0;
    // The function object is passed by value, but whatever its lambda captures by reference or
    // pointer is not kept alive by it. Such objects must outlive the last call the manager can
    // make. The same holds for the other callback setters below.
    virtual void setSoundCallback(GuiSoundCallback callback) = 0;
    virtual void setNodeOptionA(bool value) = 0;
    virtual void setCollisionOption(bool value) = 0;
    virtual orlet::OlQID getCapturedCollisionName() const = 0;
    virtual void setNodeOptionB(bool value) = 0;
    virtual void setPerspectiveAspect(bool value) = 0;
    virtual bool areWidgetsShown() const = 0;
    virtual void setWidgetsShown(bool shown) = 0;
    virtual std::int32_t getEffectiveOrientation() const = 0;
    virtual void setAspectBars(bool bars) = 0;
    virtual void setFontOptionA(bool value) = 0;
    virtual std::int32_t getMemoryMB() const = 0;
    virtual void setLogOptionA(bool value) = 0;
    virtual void setFixedSetupMode(bool fixed) = 0;
    virtual void setLanguageIndex(std::int32_t index) = 0;
    virtual void setLanguageSubIndex(std::int32_t index) = 0;
    virtual void setLanguage(const std::string& code) = 0;
    virtual void setCursor(std::shared_ptr<GuiCursor> cursor) = 0;
    // Returns a shared pointer, so a caller that keeps the result keeps that cursor alive even
    // after setCursor installs another one.
    virtual std::shared_ptr<GuiCursor> getCursor() const = 0;
    virtual bool getFocusCursorFlag() const = 0;
    virtual void setFocusCursorFlag(bool flag) = 0;
    virtual void relayout() = 0;
    virtual GuiNode* getFocus() = 0;
    virtual void refreshFocus() = 0;
    virtual void focusFirst() = 0;
    virtual void pushFocus(GuiNode* node) = 0;
    virtual void setFocus(GuiNode* node) = 0;
    virtual void popFocus() = 0;
    virtual void addDecideEntry(GuiNode* node, std::uint32_t first, std::uint32_t second) = 0;
    // Removal goes by id although the entry was added with a node pointer, so the caller needs to
    // remember just the id.
    virtual void removeDecideEntry(const orlet::OlQID& nodeId) = 0;
    virtual void snapCursor(bool value) = 0;
    virtual void setCursorPosition(const GuiCursorRequest& request, std::uint32_t first, std::uint32_t second) = 0;
    virtual void restoreCursor() = 0;
    virtual void addUserCollision(GuiNode* node, std::int32_t first, std::int32_t second) = 0;
    // Keyed by id like removeDecideEntry, not by the pointer given to addUserCollision.
    virtual void removeUserCollision(const orlet::OlQID& nodeId) = 0;
    virtual void clearUserCollisions() = 0;
    virtual void notifyCollision(std::int32_t value, GuiNode* node) = 0;
    virtual void setNavigationOption(bool option) = 0;
    // The address of a 16-byte value inside the focus manager.
    virtual const std::uint8_t* getFocusValue() const = 0;
    // A value the manager only keeps for its host.
    virtual void setStoredInt(std::int32_t value) = 0;
    virtual std::int32_t getStoredInt() const = 0;
    virtual void setColorMatrixMode(std::int32_t mode) = 0;
    virtual std::int32_t getColorMatrixMode() const = 0;
    // Returned by value: the caller's matrix does not follow later changes of mode.
    virtual Matrix4 getColorMatrix() const = 0;
    virtual void setMultiTouch(bool multiTouch) = 0;
    virtual void loadFontConfig(const std::string& fileName) = 0;
    virtual void setCustomDrawCallback(GuiCustomDrawCallback callback) = 0;
    virtual void setImageSizeCallback(GuiImageSizeCallback callback) = 0;
    virtual void setFontOptionB(bool value) = 0;
    virtual void setTouchEntryFlag(bool value) = 0;
    virtual void getGlyphOffset(float& x, float& y) const = 0;
    virtual void setPadFocusNavigation(bool enabled) = 0;
    virtual bool getPadFocusNavigation() const = 0;
    virtual void setButtonSwap(bool swap) = 0;
    virtual void setDecideCancelSwap(bool swap) = 0;
    virtual void setCancelSwapHint(bool value) = 0;
    // Comes as a word of the same width as the pad words listeners receive. Test it with a mask,
    // not for equality, since several buttons can be down at once: if the bit were 0x4, a word of
    // 0x5 would match by mask but fail ==.
    virtual std::uint32_t getDecideButtonBit() const = 0;
    virtual std::uint32_t getCancelButtonBit() const = 0;
    virtual std::uint32_t getThirdButtonBit() const = 0;
    virtual std::uint32_t getFourthButtonBit() const = 0;
    virtual void setCollisionFlag(bool value) = 0;
    virtual void setKeyShortcuts(bool enabled) = 0;
    virtual void setInputBlock(bool block) = 0;
    virtual void setLongPressTime(float seconds) = 0;
    virtual void setQIDList(const std::vector<std::string>& names) = 0;
    virtual void loadCompositionConfig(const std::string& rootPath) = 0;
    virtual void setPadType(std::int32_t type) = 0;
    virtual bool isCreatingFonts() const = 0;
    virtual void setBlackoutSuppressed(bool suppressed) = 0;
    virtual void setBlackoutHold(bool hold) = 0;
    virtual void applyColorSet(const std::string& group, const std::string& source) = 0;
    // The vector belongs to the caller and is a snapshot: menus loaded or unloaded later do not
    // change it. Its elements are plain pointers and do not keep their menus alive, so fetch it
    // again after an unload instead of storing it.
    virtual std::vector<GuiMenu*> getActiveMenus() const = 0;
    virtual void setComponentOption(bool flag, float value) = 0;
    // A weak pointer does not keep the monitor alive, so its creator must hold a shared pointer
    // for as long as it should be told anything. Passing a freshly made shared pointer that nobody
    // else holds leaves the reference with nothing to keep its object. The interface has no
    // matching removal.
    virtual void addMonitor(const std::weak_ptr<IGuiMonitor>& monitor) = 0;
    // The target is held weakly, so it can be destroyed between the request and its handling;
    // lock() then yields null. Callers need a node that is owned by a shared pointer. requestEnter
    // and requestLeave take their target the same way.
    virtual void requestClick(const std::weak_ptr<GuiInterface>& target) = 0;
    virtual void requestEnter(const std::weak_ptr<GuiInterface>& target) = 0;
    virtual void requestLeave(const std::weak_ptr<GuiInterface>& target) = 0;
    // The size is signed 32-bit, unlike the size_t of loadFontFromMemory, so a larger length must
    // be checked before it is narrowed. loadPadChipImage is the counterpart that takes a path.
    virtual void setPadChipImage(const void* bytes, std::int32_t size, const char* fileName) = 0;
    virtual void setEffectResolver(GuiEffectResolver resolver) = 0;
    virtual void setEffectMessageHandler(GuiEffectMessageHandler handler) = 0;
    virtual void applyFontSet(const std::string& group, const std::string& source) = 0;
    virtual void setComponentFlag(bool value) = 0;
    virtual void setImageQuality(std::int32_t quality) = 0;
    virtual void setLogOptionB(bool value) = 0;
    virtual void setForcedOrientation(std::int32_t orientation) = 0;
    // The resolution level.
    virtual std::int32_t setResolutionLevel(std::int32_t level) = 0;
    virtual void setComponentFlagB(bool value) = 0;
    virtual std::int32_t getTextureLevel() const = 0;
    virtual void setTextureLevelWithReload(std::int32_t level, bool reload) = 0;
    virtual void setTextureLevel(std::int32_t level) = 0;
    // Virtual and public, so deleting through this interface runs the implementation's destructor.
    // Do not combine that with terminate, which already destroys the object.
    virtual ~IGuiManager() = default;
    virtual void loadPadChipImage(const std::string& path) = 0;
    virtual void initialize(std::int32_t fontWorkerCount) = 0;
    // Ends by destroying the manager.
    virtual void terminate() = 0;
};

} // namespace tvn::gui
