#pragma once
// The one process-wide object of the view subsystem: the vocabulary of view
// definitions and commands (name tables both ways), the Services (one per
// GUI manager), the per-frame step that runs their requests and updates
// their current views, the input serial, the input lock, and the cursor
// logic that keeps the GUI's drawn cursor on the focused component.
//
// Sections: creation and services (System.cpp), name tables
// (System_names.cpp), cursor (System_cursor.cpp).
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dravel/fw/view/CursorApi.h"

namespace tvn::gui {
class GuiCursor;
class IGuiElement;
class IGuiManager;
} // namespace tvn::gui

namespace dravel::fw::view {

class ConnectionObject;
class Service;

// The main frame's two mousepad settings; the view cursor cannot work with
// the mousepad, so creation switches them off.
struct MousepadSettings {
    bool* mousepad = nullptr;
    bool* autoswitchMousepad = nullptr;
};

class System {
public:
    // Cursor flag bits.
    static constexpr std::uint8_t kCursorShown = 0x01;
    static constexpr std::uint8_t kCursorPadConnected = 0x02;
    static constexpr std::uint8_t kCursorMouseMode = 0x04;
    static constexpr std::uint8_t kCursorWanted = 0x08;
    static constexpr std::uint8_t kCursorJump = 0x10;
    static constexpr std::uint8_t kCursorTargetChanged = 0x20;

    // Makes a new System the instance (a previous one is released) and
    // applies the mousepad rule to the main frame's settings (null: no main
    // frame) and to the engine input object's copies.
    static System* create(const MousepadSettings* mainFrame = nullptr);
    // The instance, or null before the first create.
    static System* getInstance();
    // Releases the instance; the GUI managers the Services watch go after it.
    static void destroy();

    System();
    ~System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    // --- Services --------------------------------------------------------
    // An empty pointer for a null manager. The manager watches the Service
    // weakly; no check for a Service already bound to it.
    std::shared_ptr<Service> createService(const std::string& name, tvn::gui::IGuiManager* guiManager);
    // Ends the first Service bound to the manager: the cursor target goes
    // (whoever held it) and the System lets the Service go. Creates the
    // System when there is none.
    static void removeService(tvn::gui::IGuiManager* guiManager);
    const std::vector<std::shared_ptr<Service>>& services() const { return services_; }

    // --- Per frame -------------------------------------------------------
    // Just before the GUI update: requests, current views, cursor wish.
    void update();
    // After the GUI update and the current views' late update.
    void updateCursor();
    // Once per frame after updateCursor.
    void advanceInputSerial() { inputSerial_ = nextInputSerial(inputSerial_); }
    // The serial after `serial`: unsigned, so the wrap is defined, and 0
    // (no frame) is skipped.
    static constexpr std::uint32_t nextInputSerial(std::uint32_t serial) { return serial + 1 != 0 ? serial + 1 : 1; }
    std::uint32_t inputSerial() const { return inputSerial_; }

    bool inputLocked() const { return inputLocked_; }
    void setInputLocked(bool locked) { inputLocked_ = locked; }

    const std::string& version() const { return version_; }

    // The main frame's drawn cursor, given by a load to a GUI manager that
    // has none.
    const std::shared_ptr<tvn::gui::GuiCursor>& hostCursor() const { return hostCursor_; }
    void setHostCursor(std::shared_ptr<tvn::gui::GuiCursor> cursor) { hostCursor_ = std::move(cursor); }

    // --- Cursor ----------------------------------------------------------
    void setCursorTarget(Service* service, ConnectionObject* target, bool immediate);
    void hoverCursorTarget();
    void unhoverCursorTarget();
    void moveCursor(tvn::gui::IGuiElement* element, float time, bool jump);
    // Mouse mode: the engine frame's switch between pointer and pad/keys.
    void onPointerInput();
    void onPadOrKeyInput();
    bool mouseMode() const { return (cursorFlags_ & kCursorMouseMode) != 0; }
    // Forgets the hovered component when it belongs to `service`, without a
    // pointer-out request (its views are being released).
    void forgetHovered(const Service* service);

    Service* cursorService() const { return cursorService_; }
    ConnectionObject* cursorTarget() const { return cursorTarget_; }
    ConnectionObject* hovered() const { return hovered_; }
    std::int32_t cursorState() const { return cursorState_; }
    std::uint8_t cursorFlags() const { return cursorFlags_; }
    // Where the cursor calls go; the GUI system's by default.
    void setCursorApi(std::shared_ptr<CursorApi> api);

    // --- Name tables (0: none or unrecognised) -----------------------------
    std::uint8_t parseEvent(const char* name) const;
    std::uint8_t parseInputType(const char* name) const;
    // Logs unknown pieces other than "None".
    std::uint8_t parseCommandType(const char* piece, std::size_t length) const;
    std::uint8_t parseParameterKind(const char* piece, std::size_t length) const;
    std::uint8_t parseButton(const char* name) const;
    // The event a button raises, 0 for none.
    std::uint8_t eventOfButton(std::uint8_t button) const;
    // Null for a value outside the table.
    const char* eventName(std::uint8_t value) const;
    const char* commandTypeName(std::uint8_t value) const;
    const char* parameterKindName(std::uint8_t value) const;
    const char* buttonName(std::uint8_t value) const;
    const char* inputTypeName(std::uint8_t value) const;

private:
    using NameTable = std::unordered_map<std::string, std::uint8_t>;
    using ValueTable = std::map<std::uint8_t, std::string>;

    void fillTables();
    static void fill(NameTable& byName, ValueTable& names,
                     std::initializer_list<std::pair<std::uint8_t, const char*>> entries);
    bool holdsService(const Service* service) const;
    tvn::gui::IGuiElement* cursorElement() const;
    void releaseCursor();
    void clearCursorTarget();

    Service* cursorService_ = nullptr;
    ConnectionObject* cursorTarget_ = nullptr;
    ConnectionObject* hovered_ = nullptr;
    // The Service `hovered_` was hovered for; it may differ from the cursor
    // Service once the target moved on.
    const Service* hoveredService_ = nullptr;
    tvn::gui::IGuiElement* cursorElement_ = nullptr;
    float cursorMoveTime_ = 0.0f;
    std::int32_t cursorState_ = 0;
    float cursorRect_[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    std::uint8_t cursorFlags_ = 0;
    bool hasMainFrame_ = false;
    std::shared_ptr<CursorApi> cursorApi_;
    std::shared_ptr<tvn::gui::GuiCursor> hostCursor_;
    std::vector<std::shared_ptr<Service>> services_;
    NameTable eventByName_;
    NameTable commandTypeByName_;
    NameTable parameterKindByName_;
    NameTable buttonByName_;
    NameTable inputTypeByName_;
    std::map<std::uint8_t, std::uint8_t> eventOfButton_;
    ValueTable eventNames_;
    ValueTable buttonNames_;
    ValueTable commandTypeNames_;
    ValueTable parameterKindNames_;
    ValueTable inputTypeNames_;
    std::string version_;
    // Unsigned, so the wrap is defined; 0 is skipped.
    std::uint32_t inputSerial_ = 1;
    bool inputLocked_ = false;
};

} // namespace dravel::fw::view
