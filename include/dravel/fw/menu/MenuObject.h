#pragma once
// One engine system menu: a dialog, a progress screen, a select, a slideshow
// or the movie subtitles, stepped through its states by MenuApi::update and
// answering through its layout's buttons. Owned by the menu list.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dravel/fw/menu/ProgressDisplay.h"
#include "dravel/fw/menu/SubtitleCues.h"
#include "orlet/OlQID.h"
#include "tvn/gui/IGuiButtonBehavior.h"
#include "tvn/gui/GuiNodeFaces.h"

namespace tvn::gui {
class GuiMenu;
class GuiManager;
} // namespace tvn::gui

namespace dravel::fw::frame {
class DrawCursor;
} // namespace dravel::fw::frame

namespace dravel::fw::menu {

class MenuObject final : public tvn::gui::IGuiButtonBehavior, public tvn::gui::IGuiInputTextBehavior {
public:
    // The kinds, one layout each.
    static constexpr std::int32_t kDialog = 0;
    static constexpr std::int32_t kAccount = 5;
    static constexpr std::int32_t kAccountWarning = 6;
    static constexpr std::int32_t kSlideshow = 7;
    static constexpr std::int32_t kSubtitle = 8;
    static constexpr std::int32_t kPadConfig = 9;
    static constexpr std::int32_t kKuvLogin = 10;
    static constexpr std::int32_t kSecondLogin = 11;
    static constexpr std::int32_t kTolvanLogin = 12;
    static constexpr std::int32_t kSelect = 13;
    // The pad-configuration rows (logical buttons) and its two answers.
    static constexpr std::int32_t kPadRows = 12;
    static constexpr std::int32_t kPadOk = 14;
    static constexpr std::int32_t kPadCancel = 15;
    // A preset longer than this is cut on a character boundary.
    static constexpr std::size_t kPresetMaxLength = 127;

    using LoginCallback = std::function<void(const std::string& address, const std::string& password)>;
    static constexpr std::int32_t kKindCount = 14;

    // The states; `update` deletes the object once it reports finished.
    enum class State : std::int32_t {
        WaitLayout,
        WaitProgress,
        Setup,
        Opening,
        Open,
        Decided,
        Closing,
        Closed,
        WaitCaller,
        Release,
    };

    MenuObject(std::int32_t id, std::int32_t kind) : id(id), kind(kind) {}

    // "tvngui_backkey" answers 1 when the back key is allowed; "select_N"
    // (N 0 to 31) answers N and plays the button's system sound.
    void onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;

    // Text typed into a field goes to every field of that name, so the
    // landscape and portrait sections stay alike.
    void onInputTextFinished(tvn::gui::IGuiNode* field, const std::string& text, bool confirmed) override;

    // One step of `dt` seconds; true once the object has finished.
    bool step(float dt);
    // Surplus texts beyond the last whole slide are not used.
    std::int32_t slideCount() const { return static_cast<std::int32_t>(slides.size() / 3); }
    // The subtitle of `movieTime` on the attached layout (kind 8).
    void showSubtitle();
    // The movie stopped: the subtitle nodes off and the cues gone.
    void clearSubtitle();

    std::int32_t id;
    std::int32_t kind;
    State state = State::WaitLayout;
    tvn::gui::GuiMenu* layout = nullptr;

    bool opened = false;
    bool closeRequest = false;
    bool inputLocked = false;
    // -1 until a button decides; `result` is published once the close
    // transition has ended.
    // The player touched the screen while it showed (the slideshow).
    bool touched = false;
    std::int32_t decided = -1;
    std::int32_t result = -1;
    std::int32_t cancelValue = -1;
    bool backKeyAllowed = false;

    float clock = 0.0f;
    float mark = 0.0f;
    float phaseTime = 0.0f;

    // Dialog content: the text (the object's own copy) wins over the key;
    // an error code wins over both.
    orlet::OlQID messageKey;
    std::string messageText;
    bool hasMessageText = false;
    std::int32_t errorCode = 0;
    std::int32_t errorNumber = 0;
    std::int32_t style = 0;
    std::string inputText;
    std::vector<orlet::OlQID> labels;

    // The progress screens (kinds 1 to 4): the caller's counters, read each
    // frame, and the file check's total when the screen came up.
    const DownloadProgress* download = nullptr;
    const CheckProgress* check = nullptr;
    ProgressOptions progressOptions;
    std::int32_t checkTotal = 0;

    // The account-link choice (kind 5): bit k of `cautionMask` shows the
    // caution line of provider k; bits 8 and 9 of `providerBits` offer the
    // maker's account and Game Center.
    std::int32_t cautionMask = 0;
    bool transferMode = false;
    std::uint64_t providerBits = 0;

    // The slideshow (kind 7): picture path, title and message per slide.
    std::vector<std::string> slides;
    float showSeconds = 0.0f;
    float moveSeconds = 0.0f;
    std::vector<std::int32_t> slideOrder;
    std::int32_t slidePosition = 0;
    std::int32_t slidePhase = -1;
    orlet::OlQID slideTexture;

    // The movie subtitles (kind 8).
    std::vector<SubtitleCue> cues;
    SubtitleCueStep cueStep;
    float movieTime = 0.0f;

    // The login forms (kinds 10 to 12): the texts the fields start with, the
    // close button, and who hears the typed texts (never logged).
    std::string presetAddress;
    std::string presetPassword;
    bool showClose = false;
    LoginCallback loginCallback;

    // The form cursor (the login forms and kind 9): the pad-as-pointer
    // setting before the form, a cursor the GUI system had already, the
    // cursor made for the form, and input devices the form started itself.
    bool savedPadPointer = false;
    bool hostCursor = false;
    std::shared_ptr<frame::DrawCursor> formCursor;
    bool ownsInput = false;

    // The pad configuration (kind 9): 0 focus the first row, 1 assigning,
    // 2 saving, 3 finishing; the row being assigned (0-11, 14 for OK); the
    // rows assigned so far, one bit each.
    std::int32_t padStep = 0;
    std::int32_t currentRow = 0;
    std::int32_t assignedRows = 0;

private:
    bool waitLayout();
    void setup();
    void setupDialog();
    void setupSelect();
    void setupAccount();
    void setupAccountWarning();
    // False while the counters have no total yet.
    bool waitProgress();
    void setupProgress();
    void showProgress();
    void showSlide();
    void stepSlideshow();
    void releaseSlide();
    void playDecisionSound() const;
    bool isLoginForm() const { return kind >= kKuvLogin && kind <= kTolvanLogin; }
    void setupLogin();
    void decideLogin();
    // With the pad check the form cursor is made only when a pad is
    // connected.
    void beginFormInput(bool padCheck);
    void endFormInput(bool padCheck);
    void setupPadConfig();
    // One pad-configuration step; true once it has finished.
    bool stepPadConfig();
    void refreshPadRows();
    void focusPadRow(std::int32_t row);
    tvn::gui::GuiManager* systemGui() const;
    void lockInput();
    void unlockInput();
    void detach();
    void release();

    // Each object takes the dialog input lock at most once.
    bool lockTaken_ = false;
    // Form input began and has not ended yet.
    bool formInput_ = false;
};

} // namespace dravel::fw::menu
