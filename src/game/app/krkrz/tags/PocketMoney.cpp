/*
 * Builds the money display over several calls and then writes amounts onto it. The show methods
 * are repeated until they return true, because their pictures load between calls; `setDigits` then
 * finds the digits and the yen sign by name, so it has an effect only after them. Finished layers
 * are looked up in the runtime layer set each time, and the one layer this class holds on to is
 * the hidden template that loads the digit strip.
 */
#include "game/app/krkrz/tags/PocketMoney.h"

#include <algorithm>
#include <string>

#include "game/app/krkrz/Renderer/ComponentMesh.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/tags/KagJinjaObject.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagModuleState.h"

namespace mirel::app::krkrz {
namespace {

constexpr const char* kNumberStrip = "jj_number";
constexpr const char* kDigitPrefix = "moneynum_";
// One frame for each decimal digit, so `setDigits` can use a digit's value as its frame index.
constexpr std::int32_t kStripFrames = 10;
constexpr std::int32_t kOverlayKind = 5;
constexpr float kFrameZ = 5000.0f;
constexpr float kDigitZ = 500.0f;
constexpr std::int32_t kDigitsLeft = 110;
constexpr std::int32_t kDigitStep = 28;
constexpr std::int32_t kYenOffset = 115;
constexpr float kDigitTop = 569.0f;
constexpr float kYenTop = 571.0f;

KAGLayerSet<KAGLayer>* runtimeLayerSet()
{
    return Kag::moduleService().stateManager()->layerSet().get();
}

// A live fore overlay layer, or without `front` a live back picture layer,
// whose storage contains `storage`.
bool displayLayerExists(const char* storage, bool front)
{
    for (const std::shared_ptr<KAGLayer>& layer : runtimeLayerSet()->layers()) {
        if (layer == nullptr || layer->isDead() || layer->storage().find(storage) == std::string::npos) {
            continue;
        }
        // `front` is not asked here: a fore overlay also satisfies a back-page request, so no
        // second copy is made for the back page.
        if (layer->kind() == kOverlayKind && !layer->isBack()) {
            return true;
        }
        if (!front && layer->kind() == kPictureLayerKind && layer->isBack()) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<KAGLayer> findDisplayLayer(const std::string& name, bool front)
{
    if (front) {
        return Kag::findFrontLayerByName(name);
    }
    return runtimeLayerSet()->findLayer(name.c_str(), kBackPage, true);
}

std::shared_ptr<KAGLayer> digitLayer(const std::string& name, bool front)
{
    // A layer already there under this name is reused with its page and visibility unchanged.
    if (std::shared_ptr<KAGLayer> layer = findDisplayLayer(name, front)) {
        return layer;
    }
    std::shared_ptr<KAGLayer> layer =
        runtimeLayerSet()->createLayer(nullptr, front ? kOverlayKind : kPictureLayerKind, name.c_str());
    layer->setBack(!front);
    // A new back-page digit starts hidden; `setDigits` makes it visible once it has a value.
    layer->setVisible(front);
    return layer;
}

} // namespace

PocketMoney::Digits PocketMoney::splitDigits(std::int32_t amount)
{
    Digits digits;
    const std::int32_t whole = std::min(amount, kMaxShown);
    std::int32_t rest = whole;
    std::int32_t power = 10000000;
    for (std::int32_t n = kDigitCount - 1; n >= 0; --n, power /= 10) {
        std::int32_t& place = digits.places[static_cast<std::size_t>(kDigitCount - 1 - n)];
        // Compares the whole amount, not the rest, so only leading places go blank and inner zeros
        // stay. 1005 gives four blanks, then 1, 0, 0, 5, with `shown` 4. The last place is exempt,
        // so 0 still shows one digit.
        if (whole < power && n > 0) {
            place = kBlank;
            continue;
        }
        // A negative amount reaches this line only at the last place, where the lower bound turns
        // it into 0.
        place = std::max(rest / power, 0);
        rest -= place * power;
        ++digits.shown;
    }
    return digits;
}

std::int32_t PocketMoney::digitLeft(std::int32_t index)
{
    return kDigitsLeft + kDigitStep * index;
}

std::int32_t PocketMoney::yenLeft(std::int32_t shown)
{
    // Five pixels past the last digit's step: with 4 digits the last one stands at 194, its step
    // ends at 222 and the yen sign goes to 227.
    return kYenOffset + kDigitStep * shown;
}

PocketMoney::PocketMoney(KagJinjaObject* shrine) : shrine_(shrine) {}

PocketMoney::~PocketMoney()
{
    // Still set only if the strip's loading was begun and not finished. The frame, digit and yen
    // layers are not removed here.
    if (numberTemplate_ != nullptr) {
        Kag::removeLayer(numberTemplate_);
    }
}

bool PocketMoney::showPicture(KagExecContext* context, bool front, const char* storage, const char* name, float left,
                              float top)
{
    // An existing picture is left where it is. This matters for the yen sign, which `setDigits`
    // moves: showing it again does not put it back at its first position.
    if (displayLayerExists(storage, front)) {
        return true;
    }
    const std::shared_ptr<KAGLayer> layer =
        front ? shrine_->replaceImageLayer(context, storage, name)
              : shrine_->createImageLayer(context, storage, name, static_cast<std::int32_t>(kFrameZ), true, false);
    // No layer yet means the caller has to call again; the position is set on the call that gets
    // one.
    if (layer == nullptr) {
        return false;
    }
    layer->setLeft(left, 0.0f);
    layer->setTop(top);
    return true;
}

bool PocketMoney::showFrame(KagExecContext* context, bool front)
{
    return showPicture(context, front, "jj_money", "money", 10.0f, 567.0f);
}

bool PocketMoney::showYen(KagExecContext* context, bool front)
{
    return showPicture(context, front, "jj_yen", "yen", 350.0f, kYenTop);
}

bool PocketMoney::showNumber(KagExecContext* context, bool front)
{
    if (displayLayerExists(kNumberStrip, front)) {
        return true;
    }
    KAGLayerSet<KAGLayer>& layers = *runtimeLayerSet();
    // The first call only starts the load and returns false, even if the picture would be ready at
    // once; the digit layers are made on a later call.
    if (numberTemplate_ == nullptr) {
        numberTemplate_ = layers.createLayer(nullptr, kPictureLayerKind, nullptr);
        numberTemplate_->loadFromRequest(&layers, KAGImageLoadRequest(kNumberStrip, 0, false, false, false, {}));
        numberTemplate_->setVisible(false);
        return false;
    }
    numberTemplate_->pollImageLoads();
    if (numberTemplate_->isImageLoadPending()) {
        if (context != nullptr) {
            // Raised only while the strip is pending. Without a context the caller has just the
            // false result to go by.
            context->flags |= KagExecContext::kFirstCall;
        }
        return false;
    }
    for (std::int32_t i = 0; i < kDigitCount; ++i) {
        const std::shared_ptr<KAGLayer> layer = digitLayer(kDigitPrefix + std::to_string(i), front);
        // All eight digits take the template's texture and request, so the strip is loaded once.
        layer->applyLoadedImage(numberTemplate_->getTexture(0), KAGImageLoadRequest::fromLayer(*numberTemplate_, 0));
        layer->setOpacity(255);
        layer->setPlacementMode(2);
        layer->setZ(kDigitZ);
        layer->setFrameCount(kStripFrames);
        layer->setLeft(static_cast<float>(digitLeft(i)), 0.0f);
        layer->setTop(kDigitTop);
    }
    // Comes after the loop, which still reads the template. The reset keeps the destructor from
    // removing it a second time and lets a later call start a new load.
    Kag::removeLayer(numberTemplate_);
    numberTemplate_.reset();
    return true;
}

void PocketMoney::setDigits(std::int32_t amount, bool front)
{
    const Digits digits = splitDigits(amount);
    std::int32_t shown = 0;
    for (std::int32_t i = 0; i < kDigitCount; ++i) {
        const std::shared_ptr<KAGLayer> layer = findDisplayLayer(kDigitPrefix + std::to_string(i), front);
        if (layer == nullptr) {
            continue;
        }
        const std::int32_t place = digits.places[static_cast<std::size_t>(i)];
        if (place == kBlank) {
            layer->setVisible(false);
            layer->setOpacity(0);
            continue;
        }
        // Visibility and opacity are both set again because this place may have been blank for an
        // earlier, smaller amount.
        layer->setVisible(true);
        layer->setOpacity(255);
        layer->setAllButtonFrames(place);
        layer->applyButtonFrame();
        // Placed by the count of digits shown so far, not by the layer's index, so the number is
        // flush left: for 1234, "moneynum_4" to "moneynum_7" stand at 110, 138, 166 and 194.
        layer->setLeft(static_cast<float>(digitLeft(shown)), 0.0f);
        layer->setTop(kDigitTop);
        ++shown;
    }
    if (const std::shared_ptr<KAGLayer> yen = findDisplayLayer("yen", front)) {
        yen->setLeft(static_cast<float>(yenLeft(digits.shown)), 0.0f);
        yen->setTop(kYenTop);
    }
}

} // namespace mirel::app::krkrz
