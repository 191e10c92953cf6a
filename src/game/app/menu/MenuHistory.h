#pragma once
// The history over the story ("history"): the backlog's display pages, the
// newest last, a voice button on each row whose voice can be replayed. The
// reader replays a row's voices in order, or jumps the story back to a row
// after a yes/no confirmation and a fade toward black; the story sub-frame
// opens and closes it, forwards its input and steps it every frame. The menu
// owns the story's backlog: its constructor makes it, its destructor ends it.
//
// Sources: MenuHistory.cpp (life cycle, input, the jump), MenuHistory_voice.cpp
// (the replay and the speakers' switches), MenuHistory_list.cpp (the rows).
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/app/menu/MenuBase.h"
#include "tvn/gui/IGuiButtonBehavior.h"
#include "tvn/gui/IGuiListComponent.h"

namespace dravel::fw::view {
class View;
}

namespace tvn::gui {
class IGuiElement;
class IGuiTextNode;
} // namespace tvn::gui

namespace mirel::app::krkrz::KagSound {
class StorySound;
}

namespace mirel::app::menu {

class MenuHistory : public MenuBase, public tvn::gui::IGuiListBehavior, public tvn::gui::IGuiButtonBehavior {
public:
    static constexpr std::int32_t kHistoryListMax = 100;
    static constexpr float kOpenSeconds = 0.5f;
    static constexpr float kJumpFadeSeconds = 1.0f;
    // Replayed voices play at half their speaker's volume.
    static constexpr float kReplayVolumeScale = 0.5f;
    // Jump steps: idle, confirm, fade, jump, finish; a refused jump.
    static constexpr std::int32_t kJumpIdle = 0;
    static constexpr std::int32_t kJumpConfirm = 1;
    static constexpr std::int32_t kJumpFade = 2;
    static constexpr std::int32_t kJumpStart = 3;
    static constexpr std::int32_t kJumpFinish = 4;
    static constexpr std::int32_t kJumpRefused = 10;
    // The key actions the history reads: jump to the selected row, close.
    static constexpr int kActionJump = 7;
    static constexpr int kActionClose = 4;
    // The engine keyboard's Right arrow, which closes the history too.
    static constexpr int kRightArrowCode = 17;
    // English rows lose this much height per line after the first.
    static constexpr float kEnglishLineTrim = 1.5f;
    static constexpr std::int32_t kEnglishLanguage = 1;

    MenuHistory();
    ~MenuHistory() override;

    // Hands the backlog the first row's text node as its wrap font.
    void onSetup() override;
    void onTerm() override;

    // Shows the backlog's pages with their voice buttons, the last row
    // selected; UI sounds stay muted while it opens.
    void open();
    // `immediate` (or a jump under way) closes at once, else with the out
    // animation; the replay stops.
    void close(bool immediate);
    using MenuBase::close;
    void update(float dt);
    // The story sub-frame's release: back within the input guard closes
    // (true); a decide marks the next row decision as a jump.
    bool onInput(std::int32_t count, std::int32_t kind);
    // A row decided: a jump after a decide input, else its voice replayed.
    void onItemDecided(std::int32_t row);
    // Keeps the new row's nodes ("index < HistoryListMax").
    void onItemCreated(tvn::gui::ListItemComponentNode* item) override;
    void onItemClicked(tvn::gui::ListItemComponentNode* item) override;
    void onItemLeave(tvn::gui::ListItemComponentNode*) override { decideInput_ = false; }
    // "to_back" closes; a row's "voice" button replays that row, with the
    // decide sound whether or not a voice starts.
    void onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;
    // View "history": the focus sound, except for the open's own focus.
    void onFocusChanged(const tvn::gui::IGuiElement* from, const tvn::gui::IGuiElement* to);
    // Lays the rows out again when the backlog's pages changed.
    void refreshList();
    std::int32_t rowCount() const { return rowCount_; }

    // False for a row without a page; otherwise the confirmation opens.
    bool requestJump(std::int32_t row);
    // False for a row without a page or a replayable voice.
    bool playVoice(std::int32_t row);
    void stopVoice();

    // The voice's speakers by "voicekey": muted unless one has its voice
    // switched on ("others" when nobody matches).
    static bool isVoiceMuted(const std::string& file);
    static float voiceVolume(const std::string& file);

    std::int32_t jumpStep() const { return jumpStep_; }
    std::int32_t replayRow() const { return replayRow_; }
    // The list's cursor row.
    std::int32_t selectedRow() const;
    // Moves the list's cursor (the row the jump key acts on).
    void selectRow(std::int32_t row);
    bool isReady() const { return ready_; }

private:
    // One list row's nodes.
    struct Row {
        tvn::gui::GuiNode* item = nullptr;
        tvn::gui::IGuiTextNode* text = nullptr;
        tvn::gui::GuiNode* voice = nullptr;
        tvn::gui::GuiNode* voiceAnim = nullptr;
        tvn::gui::GuiNode* focus = nullptr;
    };
    // What the row template adds around its text.
    struct RowMeasures {
        float top = 0.0f;
        float bottom = 0.0f;
        float lastMargin = 0.0f;
        // The text node's own height in the layout: a row of one plain line.
        float textHeight = 0.0f;
    };

    bool playNextVoice();
    void stepJump();
    bool readKeys();
    // Up and Down walk the cursor a row a press, and on while held.
    void readCursorKeys();
    // The cursor walked to `row`: kept in view, focused with the focus
    // sound; nothing for a row without a page.
    void moveCursorTo(std::int32_t row);
    // View "history" focuses `item`; the focus sound follows from the view
    // or, when it holds no record for the row, from here.
    void focusRow(tvn::gui::GuiNode* from, tvn::gui::GuiNode* to, bool silent);
    void markVoiceRows();
    void setupList();
    void showOpenRows();
    // Both of the layout's input switches: its input and its focus moves.
    void setLayoutInput(bool on);
    void attachView();
    void detachView();
    // The open's and the refresh's last step: the newest row in view,
    // selected and focused without the focus sound.
    void showLastRow();
    void hideRowsFrom(std::size_t first);
    void showVoiceAnim(std::int32_t row, bool shown);
    std::int32_t rowOfNode(tvn::gui::GuiNode* node) const;

    tvn::gui::IGuiListComponent* list_ = nullptr;
    std::array<Row, kHistoryListMax> rows_{};
    std::int32_t rowCount_ = 0;
    RowMeasures measures_;
    std::shared_ptr<dravel::fw::view::View> view_;
    bool buttonsOn_ = false;
    bool silentFocus_ = false;

    std::shared_ptr<krkrz::KagSound::StorySound> voice_;
    std::int32_t replayRow_ = -1;
    std::size_t nextVoice_ = 0;
    std::int32_t jumpStep_ = kJumpIdle;
    std::int32_t dialogId_ = 0;
    std::int32_t jumpPage_ = -1;
    std::int32_t selectedRow_ = -1;
    bool ready_ = false;
    bool decideInput_ = false;
};

} // namespace mirel::app::menu
