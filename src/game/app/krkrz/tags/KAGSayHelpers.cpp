// The say-tag helpers: the speaker's window picture and the recent voices of
// the scenario, and the split of a "doublecolumn" text at em dashes.
#include "game/app/krkrz/tags/KAGSayHelpers.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "game/app/krkrz/base/KagBacklog.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagPlay.h"

namespace mirel::app::krkrz {
namespace {

constexpr std::string_view kEmDash = "\xE2\x80\x94";
constexpr std::string_view kSpeakerPicturePrefix = "twj_";
constexpr std::string_view kUnknownSpeaker = "\xEF\xBC\x9F"; // "？" U+FF1F

// By the first byte, as the scripts' UTF-8 is read: 1 to 6 bytes.
std::size_t characterLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    if (lead < 0xFC) return 5;
    return 6;
}

bool isContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

void splitAtDashes(std::vector<DashSegment>& segments, std::string_view text)
{
    std::string run;
    std::int32_t dashes = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text.substr(at, kEmDash.size()) == kEmDash) {
            ++dashes;
            at += kEmDash.size();
            continue;
        }
        if (dashes > 0) {
            segments.push_back({std::move(run), dashes});
            run.clear();
            dashes = 0;
        }
        // A lead byte near the end claims no more than what is left.
        const std::size_t length = std::min(characterLength(static_cast<unsigned char>(text[at])), text.size() - at);
        run.append(text.substr(at, length));
        at += length;
    }
    if (!run.empty()) {
        segments.push_back({std::move(run), dashes});
    }
}

std::string speakerWindowPictureName(std::string_view name)
{
    name = name.substr(0, name.find('\0'));
    std::string picture(kSpeakerPicturePrefix);
    picture.append(name.empty() ? kUnknownSpeaker : name);
    if (picture.size() > kMaxSpeakerPictureName) {
        // Back to the start of the character the limit falls into.
        std::size_t cut = kMaxSpeakerPictureName;
        while (cut > kSpeakerPicturePrefix.size() && isContinuationByte(picture[cut])) {
            --cut;
        }
        picture.resize(cut);
    }
    return picture;
}

bool KagScenario::setSpeakerWindowImage(KagExecContext* context, std::string_view name)
{
    if (loadinglayer_ == nullptr) {
        Kag::setTextWindowImage(speakerWindowPictureName(name), nullptr);
        loadinglayer_ = Kag::windowImageLayer();
    }
    if (loadinglayer_ != nullptr) {
        loadinglayer_->pollImageLoads();
        if (const auto* load = loadinglayer_->imageDelegate(); load != nullptr && !load->finished()) {
            if (context != nullptr) {
                context->flags |= KagExecContext::kFirstCall;
            }
            return false;
        }
    }
    // The window keeps the picture; only the wait for it ends.
    loadinglayer_.reset();
    return true;
}

void KagScenario::pushRecentVoice(std::string voice)
{
    if (recentvoices_.size() >= kMaxRecentVoices) {
        recentvoices_.pop_front();
    }
    recentvoices_.push_back({page_, std::move(voice)});
    if (auto* backlog = KagBacklog::installed()) {
        backlog->updateFromTimeline();
    }
}

} // namespace mirel::app::krkrz
