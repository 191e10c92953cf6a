// The profile picture pump: each frame collects the users whose picture has
// a URL but no bytes, downloads the batch on "dl_profile" and, back on the
// main thread, gives each user the new picture record (the placeholder when
// the download failed), calls its picture listeners and tells the host.
//
// The job never touches a user: it reads the URLs and names taken before it
// started and fills new records, which the main thread installs once the job
// has ended, so a host reading pictures meanwhile sees only whole records.
#include <algorithm>

#include "dravel/fw/util/LogOutput.h"
#include "fw/kuv/KuvManagerImpl.h"
#include "fw/kuv/KuvPlaceholderPicture.h"
#include "fw/kuv/KuvRequests.h"

namespace dravel::fw::kuv {
namespace {

enum ImageJobState : std::int32_t { kImagesCollect = 0, kImagesStart = 1, kImagesWait = 2 };

// A picture body above this ends its transfer and gets the placeholder.
constexpr std::int64_t kMaxProfilePictureBytes = 4ll << 20;

bool pictureMissing(const std::shared_ptr<KuvUser>& user)
{
    return user && user->image && !user->image->url.empty() && user->image->data.empty();
}

// Picture URLs come from the service; only a verified https peer is asked,
// never a local file or a plain-text host.
bool fetchable(const std::string& url)
{
    static constexpr char kScheme[] = "https://";
    constexpr std::size_t length = sizeof(kScheme) - 1;
    return url.size() > length && std::equal(kScheme, kScheme + length, url.begin(), [](char a, char b) {
               return a == (b >= 'A' && b <= 'Z' ? char(b - 'A' + 'a') : b);
           });
}

} // namespace

void KuvManagerImpl::updateUserImages()
{
    for (;;) {
        switch (imagejobstate_) {
        case kImagesCollect:
            for (const std::shared_ptr<KuvRoom>& room : rooms_) {
                const auto member = std::find_if(room->members.begin(), room->members.end(), pictureMissing);
                if (member != room->members.end()) imagequeue_.push_back(*member);
            }
            for (const std::shared_ptr<KuvUser>& user : imagerequests_) {
                if (pictureMissing(user)) imagequeue_.push_back(user);
            }
            imagerequests_.clear();
            if (imagequeue_.empty()) return;
            debugPrint("user image update count = %d\n", static_cast<int>(imagequeue_.size()));
            imagejobstate_ = kImagesStart;
            break;
        case kImagesStart:
            imagedownloads_.clear();
            for (const std::shared_ptr<KuvUser>& user : imagequeue_) {
                imagedownloads_.push_back({user->image->url, user->name, nullptr});
            }
            imagestop_.store(false);
            imagejobs_ = thread::JobManager::createAndStart("dl_profile", 1);
            imagejobs_->post([this](const thread::JobManager::JobStartInfo& info) { downloadUserImages(info); }, {}, {},
                             {}, thread::JobManager::Queue::Run, true);
            imagejobstate_ = kImagesWait;
            break;
        case kImagesWait:
            // terminate took the manager while the batch ran: the batch is
            // dropped and the pump collects again.
            if (imagejobs_ != nullptr) {
                imagejobs_->update();
                if (imagejobs_->inFlight() > 0) return;
                imagejobs_->waitAll();
                thread::JobManager::destroyInstance(imagejobs_);
                installUserImages();
            }
            imagequeue_.clear();
            imagedownloads_.clear();
            imagejobstate_ = kImagesCollect;
            break;
        default:
            imagejobstate_ = kImagesCollect;
            break;
        }
    }
}

void KuvManagerImpl::downloadUserImages(const thread::JobManager::JobStartInfo&)
{
    for (ImageDownload& download : imagedownloads_) {
        if (imagestop_.load()) return;
        auto image = makeUserImage();
        image->url = download.url;
        std::int32_t code = -1;
        std::vector<std::uint8_t> body;
        if (fetchable(download.url)) {
            get_normal request(download.url);
            request.maxBodyBytes = kMaxProfilePictureBytes;
            request.stopFlag = &imagestop_;
            code = request.run();
            body = std::move(request.body_);
        } else {
            debugPrint("kuv: picture URL refused (not https)\n");
        }
        if (code < 0 || body.empty()) {
            image->data.assign(kPlaceholderPicture, kPlaceholderPicture + kPlaceholderPictureSize);
        } else {
            image->data = std::move(body);
            debugPrint("get image %s\n", download.name.c_str());
        }
        download.image = std::move(image);
    }
}

void KuvManagerImpl::installUserImages()
{
    for (std::size_t i = 0; i < imagequeue_.size() && i < imagedownloads_.size(); ++i) {
        if (imagedownloads_[i].image) imagequeue_[i]->image = imagedownloads_[i].image;
    }
    for (const std::shared_ptr<KuvUser>& user : imagequeue_) {
        user->notifyImageListeners();
        fireEvent(KUV_EVENT_USER_TEXTURE_UPDATED, user);
    }
}

} // namespace dravel::fw::kuv
