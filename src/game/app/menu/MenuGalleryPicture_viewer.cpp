// The picture viewer: steps 3 to 9 of the gallery's step machine, the
// cropped full picture in a clone of the layout's viewer template, its key
// guide, its pad and keyboard input and the gallery's touch input.
#include <cmath>

#include "dravel/fw/input/Input.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/loader/FileImage.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuGalleryPicture.h"
#include "game/app/menu/MenuGalleryPicture_local.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/menu/PictureCrop.h"
#include "game/app/menu/UiSounds.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/util/GameLog.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiImageNode.h"
#include "tvn/gui/IGuiListItemComponent.h"
#include "tvn/gui/IGuiScrollviewComponent.h"

namespace mirel::app::menu {
namespace {

namespace names = picturenodes;
using tvn::gui::GuiNode;

constexpr std::int32_t kCancelSound = 1;
// Engine key numbers the viewer pages with, and those it ignores.
constexpr int kKeyPrevious = 15;
constexpr int kKeyIgnoredA = 16;
constexpr int kKeyNext = 17;
constexpr int kKeyIgnoredB = 18;
// Added to the scroll position per call and not multiplied by dt. The stick scales it: half
// deflection moves 5.
constexpr float kScrollStep = 10.0f;
// Compared with the axis after its division by 100, and strictly: a raw 30 is still ignored, 31
// counts.
constexpr float kStickDeadZone = 0.3f;
// Input axis kinds (x 100): left stick x and y, right stick y.
constexpr int kAxisStickX = 3;
constexpr int kAxisStickY = 4;
constexpr int kAxisZoom = 6;
// A tap: released within the guard time and less than 20 pixels away.
constexpr std::int32_t kTapDistanceSquared = 400;

// Finds the clone as the direct parent of its scroll view's node. A layout that put another node
// between the two would make removeClone delete the wrong one. Null when there is no view.
GuiNode* cloneOf(tvn::gui::IGuiScrollviewComponent* view)
{
    GuiNode* node = view != nullptr ? view->getNode() : nullptr;
    return node != nullptr ? node->getParent() : nullptr;
}

void setKeyMapPictureMode(bool picture)
{
    if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
        picture ? keys->setPictureMode() : keys->setMenuMode();
    }
}

// Turns the raw value into a fraction, so 45 becomes 0.45.
float axis(const dravel::fw::input::Input& input, int kind)
{
    return static_cast<float>(input.getAxisValue(kind)) / 100.0f;
}

} // namespace

// Enters the viewer's steps: 3 makes the slot, 4 waits for the load, 5 views, 6 and 7 page back
// and on, 8 closes and 9 waits for the release. showid_ must be set before, or step 3 goes
// straight to 8. The lock taken here ends with the clone's "in_start" in onEndAnimation.
void MenuGalleryPicture::openViewer()
{
    changeView(names::kFullView);
    lockInput(true);
    step_ = 3;
}

// Only records what is wanted; TexInfo::step sees the request and asks the loader. After a page
// change fullinfo_ is already null, because stepPage has handed the old slot to prevfullinfo_.
void MenuGalleryPicture::stepNewPicture()
{
    delete fullinfo_;
    fullinfo_ = nullptr;
    if (showid_ < 0 || backrequest_) {
        step_ = 8;
        return;
    }
    fullinfo_ = new TexInfo();
    // Makes the slot load "<stem>.webp" instead of the "thumb_" file and keep it off the thumbnail
    // node.
    fullinfo_->full = true;
    fullinfo_->id = showid_;
    fullinfo_->request = true;
    step_ = 4;
}

void MenuGalleryPicture::stepWaitPicture()
{
    if (fullinfo_ == nullptr) {
        step_ = 8;
        return;
    }
    if (fullinfo_->failed) {
        // The picture will never come: the viewer leaves, and input comes
        // back once the list has the focus again.
        MenuSoundPlayer::instance().playSe(uisound::kError);
        step_ = 8;
        return;
    }
    // Still loading: the step stays at 4 and looks again on the next call.
    if (fullinfo_->image == nullptr) {
        return;
    }
    showFullView();
    // A tap taken while the last picture was being left must not page this one.
    taprequest_ = false;
    setKeyMapPictureMode(true);
    step_ = 5;
}

// Duplicates the viewer template, starts its entry animation and fills it with the loaded picture.
// Any previous clone stays on screen until that animation ends.
void MenuGalleryPicture::showFullView()
{
    if (GuiNode* widget = findChild(names::kPictureWidget)) {
        widget->show(true);
    }
    fullview_ = nullptr;
    GuiNode* clone = nullptr;
    if (picturebase_ != nullptr && pictureorigin_ != nullptr) {
        clone = dynamic_cast<GuiNode*>(picturebase_->duplicateAsChild(pictureorigin_, orlet::OlQID()));
    }
    if (clone != nullptr) {
        clone->setName(orlet::OlQID(names::kClone));
        // The listeners go on before the animation starts, because its end is what unlocks input
        // and frees the previous picture.
        view::layoutnodes::forEachInSubtreeOrAll(*clone, orlet::OlQID(), [this](GuiNode& node) {
            if (tvn::gui::NodeTimeLine* timeline = node.getTimeLine()) {
                timeline->addListener(this);
            }
        });
        clone->show(true);
        clone->playAnimation(orlet::OlQID(names::kInStart));
        fullview_ = MenuApi::findScrollviewNode(clone, names::kImageView);
        if (fullview_ != nullptr) {
            fullview_->setLocked(false);
            fullview_->setZoomMode(true);
        }
    }
    // Has to follow the search for fullview_, which receives the texture, and precede the test
    // below, which reads the cropped size set here.
    buildFullTexture();
    // A failed crop leaves height 0 and counts as not wide, so the backdrop is shown.
    const bool wide =
        fullinfo_ != nullptr && fullinfo_->height > 0 && picture::isWide({0, 0, fullinfo_->width, fullinfo_->height});
    if (clone != nullptr) {
        MenuApi::setVisible(clone, names::kBackdrop, !wide);
    }
    showSignals(names::kViewerSignals, wide);
    signaltime_ = kSignalSeconds;
}

// Hides both guides, then shows the one asked for and makes it the signal node, which stepViewing
// later hides by time.
void MenuGalleryPicture::showSignals(const char* shown, bool wide)
{
    GuiNode* signals = findChild(names::kSignalWidget);
    if (signals == nullptr) {
        return;
    }
    signals->show(true);
    GuiNode* list = MenuApi::findNode(signals, names::kListSignals);
    GuiNode* viewer = MenuApi::findNode(signals, names::kViewerSignals);
    for (GuiNode* node : {list, viewer}) {
        if (node != nullptr) {
            node->hide(true);
        }
    }
    GuiNode* guide = shown == names::kViewerSignals ? viewer : list;
    setSignalNode(guide);
    arrangeSignals();
    if (guide == viewer) {
        // The entries "sig04" to "sig10" are left out of the guide for a wide picture.
        for (std::int32_t n = 4; n <= 10; ++n) {
            MenuApi::setVisible(viewer, view::layoutnodes::numbered("sig%02d", n).c_str(), !wide);
        }
    }
    if (guide != nullptr) {
        guide->show(true);
    }
}

// Cuts the region chosen by the picture's crop type out of the loaded image, makes a texture of it
// and puts that on the clone. A picture without a flag row uses crop type 0.
void MenuGalleryPicture::buildFullTexture()
{
    if (fullinfo_ == nullptr || fullinfo_->image == nullptr) {
        return;
    }
    const loader::FileImage& image = *fullinfo_->image;
    const auto flag = gamedata::GameDataUtil::findPictureFlagLower(
        picture::fileName(gamedata::GameDataUtil::findPictureData(fullinfo_->id)));
    const std::int32_t cropType = flag != nullptr ? flag->crop_type() : 0;
    const picture::CropRegion region = picture::cropRegion(image.width, image.height, cropType);
    // The size is clamped first, since a negative one would turn into a huge length as size_t.
    fullinfo_->pixels = picture::cropPixels(image.data.get(), static_cast<std::size_t>(std::max(image.size, 0)),
                                            image.width, image.height, region);
    // The slot carries the cropped size from here on, not the file's, and 0 by 0 when nothing
    // could be cropped.
    fullinfo_->width = fullinfo_->pixels != nullptr ? region.width : 0;
    fullinfo_->height = fullinfo_->pixels != nullptr ? region.height : 0;
    fullinfo_->texture.release();
    if (fullinfo_->pixels != nullptr) {
        orlet::dw::OlRefPtr<orlet::dw::OlTexture> made;
        orlet::dw::OlTexture::create(made, orlet::dw::kTextureRgba8888, region.width, region.height,
                                     fullinfo_->pixels.get(), orlet::dw::kFilterLinear, orlet::dw::kWrapClamp);
        fullinfo_->texture = made;
    }
    // The texture stays in the slot even when there is no view to show it.
    if (fullview_ == nullptr) {
        return;
    }
    if (tvn::gui::IGuiImageNode* node = MenuApi::findImageNode(fullview_->getNode(), names::kFullImage)) {
        if (fullinfo_->texture) {
            node->setTexture(fullinfo_->texture, fullinfo_->texture->getWidth(), fullinfo_->texture->getHeight());
        }
    }
    zoom(0);
    fullview_->applyZoom();
}

// The input readers pass +1 and -1; buildFullTexture and hideFullView pass 0. Without a view it
// does nothing, so callers need no check.
void MenuGalleryPicture::zoom(std::int32_t operation)
{
    if (fullview_ != nullptr) {
        fullview_->stepZoom(operation);
    }
}

// Handles one thing per call in a fixed order: leaving, then a tap, then the pad. The guide's
// countdown runs between the last two.
void MenuGalleryPicture::stepViewing(float dt)
{
    // Comes before any test of the lock, so a back gesture works even while a picture is still
    // animating in. A close from the pad arrives here one call later, through showid_ -1.
    if (showid_ < 0 || backrequest_) {
        lockInput(true);
        step_ = 8;
        return;
    }
    if (taprequest_ && !inputlocked_) {
        taprequest_ = false;
        MenuSoundPlayer::instance().playSe(uisound::kDecide);
        lockInput(true);
        step_ = 7;
        return;
    }
    // A tap made under the lock is dropped, not saved for later.
    taprequest_ = false;
    // Zero means already hidden, so the guide is hidden once: with 0.01 left and a dt of 0.016 the
    // time goes below zero, is set to 0 and the block is not entered again.
    if (signaltime_ > 0.0f) {
        signaltime_ -= dt;
        if (signaltime_ <= 0.0f) {
            signaltime_ = 0.0f;
            if (GuiNode* guide = signalNode()) {
                guide->hide(true);
            }
        }
    }
    const input::GameKeyMap* keys = input::GameKeyMap::instance();
    const bool single = keys != nullptr && keys->padLayoutStyle() == input::GameKeyMap::kPadSingle;
    // The reader runs under the lock too, so scrolling and zooming go on; only closing and paging
    // are held back below.
    const ViewerInput result = single ? readSingleLayout() : readViewerPad();
    if (inputlocked_ || result == ViewerInput::kNothing) {
        return;
    }
    if (result == ViewerInput::kClose) {
        MenuSoundPlayer::instance().playSe(kCancelSound);
        // Keeps the focus going back to the list from sounding on top of the cancel sound.
        mutefocussound_ = true;
        showid_ = -1;
        return;
    }
    MenuSoundPlayer::instance().playSe(uisound::kDecide);
    // Held until the next clone has animated in, or until stepPage finds no other picture.
    lockInput(true);
    step_ = result == ViewerInput::kNext ? 7 : 6;
}

// Tests run from top to bottom and the first match wins. Zoom and scrolling are done here and
// reported as kNothing; only closing and paging go back to stepViewing.
MenuGalleryPicture::ViewerInput MenuGalleryPicture::readSingleLayout()
{
    const dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance();
    if (input == nullptr || !input->isAnyInput()) {
        return ViewerInput::kNothing;
    }
    // Tests the held state, where readViewerPad tests the trigger. The lock set by stepViewing is
    // what spaces out the pages while the key stays down.
    if (input->isCodeOn(kKeyPrevious)) {
        return ViewerInput::kPrevious;
    }
    if (input->isCodeOn(kKeyNext)) {
        return ViewerInput::kNext;
    }
    // Returns early so that these keys cannot also count as one of the actions tested below.
    if (input->isCodeOn(kKeyIgnoredA) || input->isCodeOn(kKeyIgnoredB)) {
        return ViewerInput::kNothing;
    }
    if (input->isActionTrigger(input::GameKeyMap::currentCancelAction()) != 0) {
        return ViewerInput::kClose;
    }
    // The decide action is swallowed here, ahead of zoom and scrolling.
    if (input->isActionTrigger(input::GameKeyMap::currentDecideAction()) != 0) {
        return ViewerInput::kNothing;
    }
    if (input->isActionOn(4) != 0) {
        zoom(+1);
        return ViewerInput::kNothing;
    }
    if (input->isActionOn(7) != 0) {
        zoom(-1);
        return ViewerInput::kNothing;
    }
    if (input->isActionTrigger(8) != 0) {
        return ViewerInput::kPrevious;
    }
    if (input->isActionTrigger(9) != 0) {
        return ViewerInput::kNext;
    }
    if (fullview_ == nullptr) {
        return ViewerInput::kNothing;
    }
    float x = 0.0f;
    float y = 0.0f;
    fullview_->getScrollPosition(x, y);
    // Down wins over up and right over left, while the two axes stay independent. From (100, 50),
    // down with left gives (90, 60).
    const bool down = input->isActionOn(0) != 0;
    const bool up = !down && input->isActionOn(2) != 0;
    const bool right = input->isActionOn(3) != 0;
    const bool left = !right && input->isActionOn(1) != 0;
    y += down ? kScrollStep : (up ? -kScrollStep : 0.0f);
    x += right ? kScrollStep : (left ? -kScrollStep : 0.0f);
    if (down || up || right || left) {
        fullview_->setScrollPosition(x, y);
    }
    return ViewerInput::kNothing;
}

// The counterpart of readSingleLayout for the other pad styles: paging needs a fresh press, and
// the sticks scroll and zoom by their deflection.
MenuGalleryPicture::ViewerInput MenuGalleryPicture::readViewerPad()
{
    const dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance();
    if (input == nullptr || !input->isAnyInput()) {
        return ViewerInput::kNothing;
    }
    if (input->isActionTrigger(input::GameKeyMap::currentCancelAction()) != 0) {
        return ViewerInput::kClose;
    }
    if (input->isActionTrigger(8) != 0 || input->isCodeTrigger(kKeyPrevious)) {
        return ViewerInput::kPrevious;
    }
    if (input->isActionTrigger(9) != 0 || input->isCodeTrigger(kKeyNext)) {
        return ViewerInput::kNext;
    }
    if (fullview_ == nullptr) {
        return ViewerInput::kNothing;
    }
    const float sx = axis(*input, kAxisStickX);
    const float sy = axis(*input, kAxisStickY);
    const float rz = axis(*input, kAxisZoom);
    float x = 0.0f;
    float y = 0.0f;
    fullview_->getScrollPosition(x, y);
    const bool moveX = std::fabs(sx) > kStickDeadZone;
    const bool moveY = std::fabs(sy) > kStickDeadZone;
    // The position moves against the stick: a deflection of 0.5 takes 5 off x.
    if (moveX) {
        x -= kScrollStep * sx;
    }
    if (moveY) {
        y -= kScrollStep * sy;
    }
    // Scrolling takes precedence, so the zoom axis is looked at only while the left stick rests in
    // its dead zone.
    if (moveX || moveY) {
        fullview_->setScrollPosition(x, y);
    } else if (rz > kStickDeadZone) {
        zoom(-1);
    } else if (rz < -kStickDeadZone) {
        zoom(+1);
    }
    return ViewerInput::kNothing;
}

// Moves to the next open picture within the category's id range, keeping the old one on screen
// while the new one loads.
void MenuGalleryPicture::stepPage(std::int32_t direction)
{
    const std::int32_t h =
        picture::nextOpenPicture(showid_, direction, pages_.minid[category_], pages_.maxid[category_]);
    // No other picture to go to: give back the lock stepViewing took and go on viewing.
    if (h == showid_) {
        lockInput(false);
        step_ = 5;
        return;
    }
    showid_ = h;
    // An older slot may still be waiting for onEndAnimation; it has to go before its pointer is
    // overwritten.
    delete prevfullinfo_;
    prevfullinfo_ = fullinfo_;
    // A clone still waiting for its own "in_start" gives way to the new one.
    removeClone(prevfullview_);
    prevfullview_ = fullview_;
    // The old slot and view now belong to the prev pointers. Left set, fullinfo_ would be deleted
    // by stepNewPicture while its picture is still shown.
    fullinfo_ = nullptr;
    fullview_ = nullptr;
    // Keeps the list in step with the viewer, so closing puts the focus on the picture last shown.
    selectPictureInList(h);
    step_ = 3;
}

// Marks the thumbnail, and the variant if there is one, that belongs to a picture id. Variants
// share the thumbnail of their base row, so the list is searched by the base's number.
void MenuGalleryPicture::selectPictureInList(std::int32_t id)
{
    const picture::Row base = picture::findBaseRow(id);
    if (base == nullptr) {
        debug::DebugAssert::assertFailed(__FILE__, __LINE__, "tmpid > 0");
        return;
    }
    const std::int32_t baseNumber = picture::pictureNumber(base);
    std::int32_t b = -1;
    const auto rows = pages_.picturelist.find(category_);
    if (rows != pages_.picturelist.end()) {
        for (std::size_t i = 0; i < rows->second.size(); ++i) {
            if (picture::pictureNumber(rows->second[i]) == baseNumber) {
                b = static_cast<std::int32_t>(i);
                break;
            }
        }
    }
    // The variant's index, or -1 for a picture with a single version. With base number 40 and
    // three versions, id 42 gives 2.
    const std::int32_t v = picture::versionCount(base) >= 2 ? id - baseNumber : -1;
    // Without a list, or with a picture this category does not list, the old marks stay.
    if (thumblist_ == nullptr || b < 0) {
        return;
    }
    const auto entry = [](tvn::gui::IGuiListComponent* list, std::int32_t index) -> GuiNode* {
        tvn::gui::IGuiListItemComponent* item = list != nullptr ? list->getItem(index) : nullptr;
        return item != nullptr ? item->getNode() : nullptr;
    };
    // Clears the marks under the whole list before setting the one; the other order would wipe the
    // new mark as well.
    const auto markOnly = [&entry](tvn::gui::IGuiListComponent* list, std::int32_t index) {
        list->setCursorIndex(index);
        MenuApi::setVisible(list->getNode(), names::kFocus, false);
        MenuApi::setVisible(list->getNode(), names::kSelect, false);
        MenuApi::setVisible(entry(list, index), names::kSelect, true);
    };
    // Same thumbnail as before: at most the variant mark moves, and the variant list is neither
    // opened nor closed again.
    if (b == selectindex_) {
        if (sabunlist_ != nullptr && v >= 0 && v != sabunindex_ && v < sabunlist_->getItemCount()) {
            sabunindex_ = v;
            markOnly(sabunlist_, v);
        }
        return;
    }
    thumblist_->scrollToItem(b);
    markOnly(thumblist_, b);
    selectindex_ = b;
    if (v < 0) {
        closeVariantList(false);
    } else {
        openVariantList(false);
    }
    // Written after the list was opened or closed, so this value stands whatever those calls leave
    // behind.
    sabunindex_ = v;
}

// The listener sits on every timeline in the clone, so inner nodes report here too. Only
// "in_start" on the node named kClone counts as the picture having arrived.
void MenuGalleryPicture::onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label)
{
    auto* named = dynamic_cast<GuiNode*>(node);
    const char* name = named != nullptr ? named->getName().c_str() : "";
    if (label == orlet::OlQID(names::kOutStart)) {
        MIREL_LOG_DEBUG("onEndAnimation: out_start (%s)", name);
        return;
    }
    if (label != orlet::OlQID(names::kInStart)) {
        return;
    }
    MIREL_LOG_DEBUG("onEndAnimation: in_start (%s)", name);
    if (named == nullptr || named->getName() != orlet::OlQID(names::kClone)) {
        return;
    }
    // The new picture is fully in, so the one kept behind it can go and input comes back.
    delete prevfullinfo_;
    prevfullinfo_ = nullptr;
    removeClone(prevfullview_);
    lockInput(false);
}

// Clears the caller's pointer first, on every path, so nobody keeps a view into a deleted clone. A
// null view is fine.
void MenuGalleryPicture::removeClone(tvn::gui::IGuiScrollviewComponent*& view)
{
    GuiNode* clone = cloneOf(view);
    view = nullptr;
    if (clone == nullptr || picturebase_ == nullptr) {
        return;
    }
    // Mirrors the walk in showFullView: the listeners come off while the nodes still exist.
    view::layoutnodes::forEachInSubtreeOrAll(*clone, orlet::OlQID(), [this](GuiNode& node) {
        if (tvn::gui::NodeTimeLine* timeline = node.getTimeLine()) {
            timeline->removeListener(this);
        }
    });
    tvn::gui::IGuiNode* face = clone;
    picturebase_->deleteDuplicate(face);
}

void MenuGalleryPicture::stepClose()
{
    showid_ = -1;
    // The clone goes before the request is dropped, so nothing on screen uses the picture once the
    // slot lets it go.
    hideFullView();
    if (fullinfo_ != nullptr) {
        // Makes TexInfo::step hand the load back; stepWaitRelease watches the slot for the end of
        // that.
        fullinfo_->request = false;
    }
    setKeyMapPictureMode(false);
    step_ = 9;
}

void MenuGalleryPicture::hideFullView()
{
    if (fullview_ != nullptr) {
        zoom(0);
    }
    // Both clones may exist when the viewer closes during a page change.
    removeClone(prevfullview_);
    removeClone(fullview_);
    if (GuiNode* widget = findChild(names::kPictureWidget)) {
        widget->hide(true);
    }
    showSignals(names::kListSignals, false);
    signaltime_ = 0.0f;
}

// Waits until the slot is idle, deletes it and returns to the list the picture came from: step 1
// for the variant list, step 0 for the thumbnails.
void MenuGalleryPicture::stepWaitRelease()
{
    if (fullinfo_ != nullptr && fullinfo_->state != TexInfo::kIdle) {
        return;
    }
    delete fullinfo_;
    fullinfo_ = nullptr;
    // selectindex_ is kept here, because the open variant list still belongs to that thumbnail.
    if (sabunlist_ != nullptr && sabunindex_ >= 0) {
        focusEntry(names::kVariantView, sabunlist_, sabunindex_);
        sabunindex_ = -1;
        lockInput(false);
        step_ = 1;
        return;
    }
    if (thumblist_ != nullptr && selectindex_ >= 0) {
        focusEntry(names::kPageView, thumblist_, selectindex_);
    }
    setThumbnailListEnabled(true);
    selectindex_ = sabunindex_ = -1;
    lockInput(false);
    step_ = 0;
}

// Restarts the tap time for every press, but notes the position only for the viewer, the one place
// that measures distance.
bool MenuGalleryPicture::onTouchPress(std::int32_t x, std::int32_t y)
{
    touchtime_ = 0.0f;
    if (fullview_ == nullptr) {
        return false;
    }
    touchpos_[0] = x;
    touchpos_[1] = y;
    return true;
}

bool MenuGalleryPicture::onTouch(std::int32_t x, std::int32_t y, std::int32_t count, std::int32_t kind)
{
    if (count <= 0) {
        return true;
    }
    const bool quick = touchtime_ < kInputGuardSeconds;
    if (fullview_ != nullptr) {
        if (kind == kInputDecide && quick) {
            const std::int32_t dx = x - touchpos_[0];
            const std::int32_t dy = y - touchpos_[1];
            // Moving 12 by 15 pixels gives 369 and is a tap; 12 by 16 gives exactly 400 and is
            // not.
            if (dx * dx + dy * dy < kTapDistanceSquared) {
                fullview_->setLocked(true);
                taprequest_ = true;
            }
        } else if (kind == kInputBack && quick && (showid_ >= 0 || selectindex_ >= 0)) {
            MenuSoundPlayer::instance().playSe(kCancelSound);
            fullview_->setLocked(true);
            backrequest_ = true;
        }
        // While a view is open each touch counts as handled, so none falls through to the list's
        // back gesture below.
        return true;
    }
    // On the list a quick back gesture acts as the back button; closeRequest keeps it from being
    // sent twice.
    if (kind == kInputBack && quick && !closeRequest) {
        onButtonSignal(orlet::OlQID(names::kBackSignal));
        MenuSoundPlayer::instance().playSe(kCancelSound);
        return true;
    }
    return false;
}

// Covers steps 0 and 1 only; from step 3 on the viewer reads the cancel action itself.
void MenuGalleryPicture::closeOnCancel()
{
    const dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance();
    if (step_ > 1 || closeRequest || input == nullptr ||
        input->isActionTrigger(input::GameKeyMap::currentCancelAction()) == 0) {
        return;
    }
    onButtonSignal(orlet::OlQID(names::kBackSignal));
    MenuSoundPlayer::instance().playSe(kCancelSound);
}

bool MenuGalleryPicture::onTouchMoveAll(const std::int32_t* xs, const std::int32_t* ys, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i) {
        MIREL_LOG_DEBUG("onTouchMove: count:%d  index:%d  x:%d  y:%d", count, i, xs[i], ys[i]);
    }
    return true;
}

} // namespace mirel::app::menu
