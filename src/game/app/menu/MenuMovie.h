#pragma once
// The memory scene's opening-movie list: an attachment list of the three
// movies with their pictures and a number. Deciding an open movie plays it
// over the screen in the "media" view; the scene calls close when the movie
// ends or a key is released while it plays.
#include <array>
#include <cstdint>

#include "game/app/menu/MenuBase.h"
#include "tvn/gui/IGuiAttachmentListComponent.h"

namespace mirel::app::menu {

class MenuMovie : public MenuBase, public tvn::gui::IGuiAttachmentListBehavior {
public:
    static constexpr std::int32_t kMovieCount = 3;

    MenuMovie() : MenuBase("movie") {}
    ~MenuMovie() override;

    void onSetup() override;
    void onTerm() override;

    void onListItemSetup(tvn::gui::ListItemComponentNode* item) override;
    void onListItemDecided(tvn::gui::ListItemComponentNode* item) override;
    void onListItemSelected(tvn::gui::ListItemComponentNode* item) override;

    // Plays open movie n (0 … 2) over the screen: its file opened full
    // screen, the "media" view pushed, the layout paused without input.
    // False, with the error sound for a locked one, while a movie plays or
    // when it is locked.
    bool playMovie(std::int32_t movie);
    // Stops and closes the movie, gives the layout its input back and pops
    // the view.
    void close() override;
    // A movie chosen here is playing (its file name is held).
    bool isPlaying() const { return moviename_[0] != '\0'; }
    const char* movieName() const { return moviename_.data(); }

    // Movie n is open: its bit of the progress alone (the gallery's debug
    // switch does not open it here).
    static bool isMovieOpen(std::int32_t movie);

private:
    void setListening(bool on);
    void showNumber(std::int32_t number);
    void pauseLayout(bool paused);

    std::array<char, 64> moviename_{};
    bool listening_ = false;
};

} // namespace mirel::app::menu
