#pragma once
// One game window (a choice select, a dialog or a progress window), stepped
// through its states by MenuApi::update and answered through the buttons of
// the system layout of its kind. Owned by the module's object list.
#include <cstdint>
#include <memory>
#include <string>

#include "orlet/OlTexture.h"
#include "tvn/gui/IGuiButtonBehavior.h"

namespace tvn::gui {
class GuiMenu;
}
namespace mirel::app::krkrz {
struct SelectDescription;
}
namespace mirel::app::loader {
struct DownloadProgress;
}

namespace mirel::app::menu {

// The caller's counters of an extraction, read every frame.
struct ExtractProgress {
    std::int32_t total = 0;
    std::int32_t done = 0;
};

class MenuObject final : public tvn::gui::IGuiButtonBehavior {
public:
    // The kinds, each the index of its system layout slot.
    static constexpr std::int32_t kSelect = 0;
    static constexpr std::int32_t kDialog = 1;
    static constexpr std::int32_t kDownload = 2;
    static constexpr std::int32_t kExtract = 3;
    static constexpr std::int32_t kFileCheck = 4;
    static constexpr std::int32_t kDownload2 = 5;
    static constexpr std::int32_t kKindCount = 6;

    // Dialog types, rows of the type table.
    static constexpr std::int32_t kDialogNone = 0;
    static constexpr std::int32_t kDialogOkCancel = 1;
    static constexpr std::int32_t kDialogYesNo = 2;
    static constexpr std::int32_t kDialogOk = 3;
    static constexpr std::int32_t kDialogRetry = 4;
    static constexpr std::int32_t kDialogInput = 5;
    static constexpr std::int32_t kDialogQuickLoad = 6;

    // The UI sound a positive answer plays unless the caller sets another.
    static constexpr std::int32_t kDefaultConfirmSound = -1;
    static constexpr std::size_t kInputTextSize = 128;

    MenuObject(std::int32_t id, std::int32_t kind);
    ~MenuObject() override;
    MenuObject(const MenuObject&) = delete;
    MenuObject& operator=(const MenuObject&) = delete;

    // Shows the window: a select pushes its view, a dialog changes to the
    // view of its type; progress windows present none.
    void open();

    // "select_0" to "select_4" answer 0 to 4; other parameters are ignored.
    void onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;

    // One step of `dt` seconds on the object's clock; true once finished.
    bool step(float dt);

    // What the module's calls change.
    // A closed window gives back the input lock of its answer at once, so a
    // caller that locks the input after closing it keeps its own lock.
    void requestClose();
    void setReattach() { reattach_ = true; }
    // A layout of this kind loaded again: the object takes it over.
    void reattachLayout(tvn::gui::GuiMenu* layout);
    // The layout is gone with its frame: the object leaves it untouched.
    void forgetLayout();
    void setSelectDescription(const krkrz::SelectDescription& description);
    // The test face of an answer: the result published at once, as after a
    // click and the close transition; the object then waits for its close.
    void publishAnswer(std::int32_t index);

    std::int32_t id() const { return id_; }
    std::int32_t kind() const { return kind_; }
    std::int32_t state() const { return state_; }
    bool isShown() const { return shown_; }
    bool closeRequested() const { return closeRequested_; }
    bool reattachRequested() const { return reattach_; }
    // The button chosen, -1 none; the final result follows it once the
    // window has closed.
    std::int32_t result() const { return result_; }
    std::int32_t finalResult() const { return finalResult_; }
    const krkrz::SelectDescription* selectDescription() const { return select_.get(); }
    bool isYesNoSelect() const;
    // The view that presents the window; empty for a window with none.
    std::string viewName() const;
    tvn::gui::GuiMenu* layout() const { return layout_; }
    const std::string& inputText() const { return inputText_; }

    // What an opener sets before `open` (see MenuApi.h).
    std::int32_t dialogType = kDialogNone;
    std::string messageKey;
    // Wins over the key and the number; the object's own copy.
    std::string messageText;
    bool hasMessageText = false;
    std::int32_t messageNumber = 0;
    // Non-zero: the message is the client error text of this code.
    std::int32_t errorCode = 0;
    // A retry dialog stores 1 here once it has closed.
    std::int32_t* resultFlag = nullptr;
    std::int32_t confirmSound = kDefaultConfirmSound;
    const loader::DownloadProgress* download = nullptr;
    const ExtractProgress* extract = nullptr;
    std::uint8_t progressLabel = 0;

private:
    bool waitForSlot();
    bool waitForData();
    void beginSetup();
    void stepOpening();
    void stepWaiting();
    bool cancelPressed() const;
    void cancelByInput();
    void playAnswerSound() const;
    void readInputText();
    void detachBehavior();
    void beginClosing();
    void release();
    void lockInput();
    void unlockInput();
    void giveBackView();

    // The set-ups of the kinds and the progress refresh (MenuObject_setup.cpp).
    void setupSelect();
    void setupDialog();
    void setupProgress();
    void refreshProgress();
    void showQuickLoadEntry();
    std::string dialogMessage() const;
    // The width the GUI measures for the text of the shown window's comment
    // (a dialog's message, a question's title); 0 when it is empty or its
    // glyphs are missing.
    float commentWidth() const;
    // A dialog or a yes/no question that now waits tells the event observer.
    void reportWaiting() const;

    std::int32_t id_;
    std::int32_t kind_;
    std::int32_t state_ = 0;
    tvn::gui::GuiMenu* layout_ = nullptr;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> thumbnail_;
    std::int32_t result_ = -1;
    std::int32_t finalResult_ = -1;
    bool closeRequested_ = false;
    bool reattach_ = false;
    float clock_ = 0.0f;
    float stateTime_ = 0.0f;
    std::unique_ptr<krkrz::SelectDescription> select_;
    std::int32_t expectedCount_ = 0;
    std::string inputText_;
    // The view current when the dialog took the focus, which it gets back
    // once the dialog has closed; empty for a window that changes no view.
    std::string openerView_;
    bool shown_ = false;
    bool openingSoundPlayed_ = false;
    bool behaviorAdded_ = false;
    // The game frame's input lock this window took with its answer.
    bool inputLockHeld_ = false;
    // The missing layout is reported once, however long the object waits.
    bool missingLayoutReported_ = false;
};

} // namespace mirel::app::menu
