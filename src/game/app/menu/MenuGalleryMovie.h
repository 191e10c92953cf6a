#pragma once
// The gallery's movie page: a button for each of the three opening movies.
// A button whose open movie keeps the focus for a few seconds plays a short
// preview inside itself, drawn through a texture filled frame by frame;
// deciding the button while its preview runs plays the whole movie in the
// "media" view, which a key skips after its first second.
//
// Sources: MenuGalleryMovie.cpp set-up, input and decisions;
// MenuGalleryMovie_update.cpp the full-movie and preview machines;
// MenuGalleryMovie_texture.cpp the preview's frame sink.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "dravel/fw/media/Movie.h"
#include "game/app/menu/MenuFocusView.h"
#include "game/app/menu/MenuGalleryPages.h"
#include "orlet/OlDwResource.h"
#include "orlet/OlTexture.h"
#include "tvn/gui/IGuiAnimationBehavior.h"
#include "tvn/gui/IGuiButtonBehavior.h"

namespace tvn::gui {
class GuiNode;
class IGuiElement;
class IGuiImageNode;
} // namespace tvn::gui

namespace mirel::app::media {
class MediaManager;
}

namespace mirel::app::menu {

class MenuGalleryMovie : public MenuGalleryPage,
                         public tvn::gui::IGuiButtonBehavior,
                         public tvn::gui::IGuiAnimationBehavior {
public:
    static constexpr std::int32_t kMovieCount = 3;
    // A full movie cannot be skipped before it has played this long.
    static constexpr float kSkipAfterSeconds = 1.0f;
    static constexpr float kFadeOutSeconds = 0.5f;
    static constexpr float kDefaultThumbWait = 3.0f;
    // How long a preview may take to start playing before it is let go.
    static constexpr float kPreviewStartLimit = 2.0f;

    // The preview's frame sink: the first frame of a size makes the pixel
    // buffer and the texture and hangs the texture on the image node; each
    // frame is copied in with its alpha forced opaque and uploaded. Frames
    // come on the main thread (the media library's update), where GL calls
    // are allowed.
    class MovieTexture final : public tvn::movie::IMovieClipListener {
    public:
        // "MovieTexture": the texture's name in the logs.
        static constexpr const char* kTextureName = "MovieTexture";

        ~MovieTexture() override;
        void onMoviePicture(int pixelType, const std::uint8_t* pixels, int width, int height) override;
        // Forgets the movie, takes the picture off the image node and lets
        // the texture and the pixels go.
        void destroy();
        // Copies `count` RGBA pixels with their alpha forced to 255, in one
        // pass (it runs for every movie frame).
        static void copyOpaque(std::uint8_t* out, const std::uint8_t* in, std::size_t count);

        std::int32_t index() const { return index_; }
        void setIndex(std::int32_t index) { index_ = index; }
        tvn::gui::IGuiImageNode* imageNode() const { return imagenode_; }
        void setImageNode(tvn::gui::IGuiImageNode* node) { imagenode_ = node; }
        const orlet::dw::OlRefPtr<orlet::dw::OlTexture>& texture() const { return texture_; }
        const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    private:
        void build(int width, int height);

        std::int32_t index_ = -1;
        tvn::gui::IGuiImageNode* imagenode_ = nullptr;
        orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture_;
        std::vector<std::uint8_t> pixels_;
        int width_ = 0;
        int height_ = 0;
    };

    MenuGalleryMovie() : MenuGalleryPage("movie") {}
    ~MenuGalleryMovie() override;

    void onLoaded() override;
    void onSetup() override;
    void onTerm() override;
    void update(float dt) override;
    void onInputBegin() override;
    // `count` presses of `type` released: a quick back release closes the
    // idle page; a release of kind 0 marks a key for the skip.
    bool onInputEnd(std::int32_t count, std::int32_t type) override;
    // The key map's cancel closes the page only while no movie is asked for
    // or plays.
    void closeOnCancel() override;

    void onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;
    void onButtonSignal(tvn::gui::GuiNode* button, const orlet::OlQID& signal);
    void onButtonFocused(tvn::gui::GuiNode* button);
    void onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label) override;
    void onAnimationTrigger(tvn::gui::IGuiNode*, const orlet::OlQID&) override {}
    void onAnimationMessage(tvn::gui::IGuiNode*, const orlet::OlQID&, const char*) override {}
    void onFocusChanged(tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next);
    // Forgets the requested movie; fades the playing one out over `fade`
    // seconds (at once for 0 or less), then stops and closes it.
    void stopPlayback(float fade);

    // Movie n is open: its bit of the progress, else the debug switch.
    static bool isMovieOpen(std::int32_t movie);
    // Stops the shown movie through the game media manager: at once for a
    // time of 0 or less, else when a fade of that many seconds ends (none is
    // started while a fade runs). The movie is then closed.
    static void stopMovie(media::MediaManager& media, float fadeSeconds);
    // What runs at the end of that fade: the movie stopped (engine-side or
    // game-side, as it plays), then closed unless `close` is false (the
    // title's own stop keeps it open).
    static std::function<void(float)> movieStopper(media::MediaManager& media, bool close);

    std::int32_t fullStep() const { return step_; }
    std::int32_t previewStep() const { return thumbstep_; }
    std::int32_t focusedMovie() const { return focusedmovie_; }
    std::int32_t movieToPlay() const { return movietoplay_; }
    float thumbWait() const { return thumbwait_; }
    const MovieTexture& previewTexture() const { return texture_; }

private:
    void stepFullMovie(float dt);
    void stepPreview(float dt);
    bool skipRequested(bool anyKeyReleased) const;
    // Plays `label` on every "menu_movie" (shown first when `show`); true
    // when one of them has that animation.
    bool playMovieWidget(const char* label, bool show);
    bool movieWidgetAnimating() const;
    void setBehaviors(bool on);
    void setLayoutInput(bool enabled);
    // The movie 0 … 2 of a button's signal, -1 for another.
    static std::int32_t movieOfSignal(const orlet::OlQID& signal);
    tvn::gui::IGuiImageNode* movieImageOf(tvn::gui::GuiNode* button) const;

    std::int32_t step_ = 0;
    std::int32_t movietoplay_ = -1;
    float steptime_ = 0.0f;
    bool outstarted_ = false;
    bool anykeyreleased_ = false;
    bool mutefocussound_ = false;
    std::int32_t thumbstep_ = 0;
    float thumbtime_ = 0.0f;
    float thumbwait_ = kDefaultThumbWait;
    float previewstarttime_ = 0.0f;
    std::int32_t focusedmovie_ = -1;
    tvn::gui::IGuiImageNode* imgmovie_ = nullptr;
    MovieTexture texture_;
    MenuFocusView view_;
    bool behaviorsOn_ = false;
};

} // namespace mirel::app::menu
