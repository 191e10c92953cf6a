#pragma once
// The stand-in room: what later subsystems (the system menus and the choice
// window of their select dialog, the save screens, the debug menus, the
// text tags' menus) replace; each file says where the real one plugs in.
//
// The system menus' select dialog, the backlog and the story menu (its own
// file), as far as scenario play and the flow tracker use them.
//
// Stand-in: the system menus plug in here. Until they exist a select object
// is a record answered by `answer` (tests and the debug tools) or by the
// keys in the "select" layout's window (KagSelectWindow), a choice or the
// yes/no form; the backlog records which spans it was handed.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/krkrz/standin/KagMenuStoryStandIn.h"

namespace mirel::app::krkrz {
class ScenarioSpan;
}
namespace tvn::gui {
class GuiMenu;
}
namespace mirel::app::loader {
struct DownloadProgress;
}

namespace mirel::app::menu {

struct SelectDescription {
    struct Entry {
        std::string label;
        bool chosen = false;
    };
    std::string title;
    std::int32_t count = 0;
    // The first is the yes/no flag.
    std::array<std::uint8_t, 3> flags{};
    std::array<Entry, 7> entries{};
};

struct MenuObject {
    std::int32_t id = 0;
    // -1 while nothing is selected.
    std::int32_t selected = -1;
    bool closeRequest = false;
    bool shown = true;
    // The select's layout is visible and takes input (the story hides its
    // selects with the message window).
    bool layoutVisible = true;
    bool inputEnabled = true;
    std::string view;
    std::shared_ptr<SelectDescription> description;
    // System dialog objects: the kind (0 a select, 1 a dialog, 5 a download
    // progress), the message key, whether it asks yes or no (else one OK
    // button; the save-busy dialog has none) and its decide sound.
    std::int32_t kind = 0;
    std::string messageKey;
    bool yesNo = false;
    bool hasButtons = true;
    bool titleDecideSe = false;
    // Set by `open`: the object presents itself.
    bool opened = false;
    void open() { opened = true; }
    // Kind 5: the progress record it shows. Kind 1 for a download error:
    // the error code and where the retry answer goes.
    const loader::DownloadProgress* progress = nullptr;
    std::int32_t errorCode = 0;
    int* retryAnswer = nullptr;
};

class MenuApi {
public:
    // Shows "select_yn" for a yes/no choice, else "select_%02d" with the
    // count, which must be 1 to 6, and marks the story's lock word (a select
    // waits; the yes/no form) until it is answered or closed. The id of the
    // new object.
    static std::int32_t openSelect(const SelectDescription& description);
    // The chosen index (0 is yes), -1 while none.
    static std::int32_t getResult(std::int32_t id);
    static void requestClose(std::int32_t id);

    // The open objects; null when `id` names none.
    static MenuObject* findObject(std::int32_t id);
    static const std::vector<MenuObject>& objects();
    // The player's pick.
    static void answer(std::int32_t id, std::int32_t index);
    // A modal system menu (a dialog) is open. No dialog exists yet, so only
    // a test opens one, with setModalOpen; clear closes it.
    static bool isModalOpen();
    static void setModalOpen(bool open);
    static void clear();

    // --- what the story frame uses of the registry --------------------------
    // Non-zero once the registry is ready (at once: it has nothing to load);
    // the layouts the frame loads next replace the ones it had.
    static std::int32_t initialize();
    // The menus' per-update step; their animations plug in with them. The
    // newest waiting select shows in the "select" layout: actions 0 and 2
    // move its focus (a yes/no select starts on no) and the GUI's decide
    // button (action 5 once the main frame swapped decide and cancel, else
    // 6) picks the focused one, from the frame after the window shows. The
    // window closes while the story hides its selects.
    static void update(float dt);
    // Asks every open object to close; non-zero once none is left (at once:
    // the objects close without a transition). The frame's layouts are
    // forgotten, as it unloads them next.
    static std::int32_t closeAll();
    // Registers a system layout (for example "dialog"); the names are kept,
    // and "select" becomes the choice window's layout.
    static void onMenuLoaded(tvn::gui::GuiMenu* layout);
    static const std::vector<std::string>& loadedLayouts();
    // The display priority of a loaded layout by its name; the priority
    // table plugs in with the registry.
    static void setMenuPriority(tvn::gui::GuiMenu* layout);
    // The shown selects' input and the global selects-enabled byte.
    static void setSelectEnabled(bool enabled);
    // The shown selects' layouts shown or hidden.
    static void setSelectVisible(bool visible);
    static bool selectsEnabled();
    // A yes/no select is shown and not yet answered.
    static bool isYesNoSelectOpen();

    // --- system dialog objects -----------------------------------------------
    // Stand-in: the dialog layout plugs in here. Until it does a dialog is an
    // object (kind 1) whose answer comes from `answer` or from the keys:
    // action 6 picks the first button and action 5 the second (an OK dialog
    // closes with either), served by `update` for the newest dialog.
    static constexpr std::int32_t kKindDialog = 1;
    static constexpr std::int32_t kKindDownloadProgress = 5;
    static std::int32_t openYesNoDialog(const std::string& messageKey);
    // An OK dialog (the "dialog" view) over `text`, a message key or the
    // text itself; its result is 0 (OK) once answered.
    static std::int32_t openOkDialogText(const std::string& text);
    // Shown while a save is written; it has no button and only closes.
    static std::int32_t openSaveBusyDialog();
    // The dialog decides with the title's decide sound.
    static void useTitleDecideSe(std::int32_t id);
    // A new open object of `kind`; the pointer holds until the next object
    // opens or closes.
    static MenuObject* createObject(std::int32_t kind);
};

class BacklogManager {
public:
    static constexpr std::size_t kEntryCount = 100;

    // One backlog line: the scenario it came from and its text.
    struct Entry {
        std::string scenario;
        std::string text;
    };

    static BacklogManager& instance();

    // The character number of a speaker: the 1-based position of the first
    // "charactors" entry of the KAG configuration that `name` contains, 0
    // when none does. Stand-in: the backlog's fixed character table plugs in
    // here.
    static std::int32_t speakerIndex(std::string_view name);

    // Appends an entry; past kEntryCount the oldest is overwritten.
    void addEntry(Entry entry);
    // The newest entry, at (first + count - 1) mod kEntryCount; null while
    // the backlog is empty.
    const Entry* lastEntry() const;
    std::size_t entryCount() const { return entryCount_; }

    void addFromSpan(const krkrz::ScenarioSpan* span);
    void updateFromTimeline();
    void addSpanContainer(const krkrz::ScenarioSpan* target);
    void collectLabels(const krkrz::ScenarioSpan* from);
    // Forgets the entries, the recorded positions and counters, logs
    // "Backlog(0) log clear." and enters the reset state.
    void logClear();
    // Forgets the recorded positions only.
    void forgetPositions();
    // Lays the history's pages out again from the entries; the pages plug
    // in with the history menu, so only the count of rebuilds is kept.
    void rebuildPages() { ++pageRebuilds_; }
    std::int32_t pageRebuilds() const { return pageRebuilds_; }
    void clearLastPosition() { last_ = nullptr; }

    bool inReset() const { return reset_; }
    const krkrz::ScenarioSpan* firstSpan() const { return first_; }
    const krkrz::ScenarioSpan* lastSpan() const { return last_; }
    std::int32_t recordedCount() const { return recorded_; }
    std::int32_t timelineUpdates() const { return updates_; }

private:
    const krkrz::ScenarioSpan* first_ = nullptr;
    const krkrz::ScenarioSpan* last_ = nullptr;
    std::int32_t recorded_ = 0;
    std::int32_t updates_ = 0;
    bool reset_ = false;
    std::int32_t pageRebuilds_ = 0;
    std::array<Entry, kEntryCount> entries_{};
    std::size_t firstEntry_ = 0;
    std::size_t entryCount_ = 0;
};

} // namespace mirel::app::menu
