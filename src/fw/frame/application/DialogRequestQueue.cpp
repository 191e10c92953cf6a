/*
 * Carries dialog requests from any thread to the system menus and their answers back to callbacks.
 * append puts a request in pending_; update moves the front one to current_ and opens its menu;
 * finishCurrent reports the answer, closes the menu and parks the request in closing_ until
 * releaseClosed finds the menu gone. Only pending_ is guarded by lock_; the other members belong
 * to the main thread.
 */
#include "fw/frame/application/DialogRequestQueue.h"

#include <algorithm>

#include "dravel/fw/menu/MenuApi.h"

namespace dravel::fw::frame::application {
namespace {

using menu::MenuApi;

std::unique_ptr<DialogRequestQueue>& liveQueue()
{
    static std::unique_ptr<DialogRequestQueue> queue;
    return queue;
}

// The lowest set bit of the flags; 0 for none.
std::int32_t messageKind(std::int32_t flags)
{
    // Tested from the lowest bit up: flags of 0x6 give kByText, and the error code is ignored.
    for (const std::int32_t kind : {DialogRequest::kByKey, DialogRequest::kByText, DialogRequest::kByErrorCode}) {
        if ((flags & kind) != 0) return kind;
    }
    return 0;
}

std::int32_t openByKey(const DialogRequest& request)
{
    switch (request.type) {
    case DialogRequest::kInformation:
        return MenuApi::openInformation(request.key);
    case DialogRequest::kOkCancel:
        return MenuApi::openOkCancel(request.key);
    case DialogRequest::kOk:
        return MenuApi::openOk(request.key);
    case DialogRequest::kInput:
        return MenuApi::openInput(request.key, request.defaultInput);
    default:
        return 0;
    }
}

std::int32_t openByText(const DialogRequest& request)
{
    switch (request.type) {
    case DialogRequest::kInformation:
        return MenuApi::openInformationText(request.text);
    case DialogRequest::kOkCancel:
        return MenuApi::openOkCancelText(request.text);
    case DialogRequest::kOk:
        return MenuApi::openOkText(request.text, false);
    case DialogRequest::kInput:
        return MenuApi::openInputText(request.text, request.defaultInput);
    default:
        return 0;
    }
}

// Accepts only the three error types, which the key and text openers refuse in turn. A kRetry
// request with kByText therefore yields 0 and is dropped by update.
std::int32_t openByErrorCode(const DialogRequest& request)
{
    switch (request.type) {
    case DialogRequest::kRetry2:
        return MenuApi::openRetryError2(request.errorCode, request.number);
    case DialogRequest::kRetry:
        return MenuApi::openRetryError(request.errorCode, request.number);
    case DialogRequest::kErrorOk:
        return MenuApi::openOkError(request.errorCode, request.number);
    default:
        return 0;
    }
}

} // namespace

DialogRequestQueue* DialogRequestQueue::instance()
{
    return liveQueue().get();
}

void DialogRequestQueue::create()
{
    if (!liveQueue()) liveQueue().reset(new DialogRequestQueue());
}

void DialogRequestQueue::destroy()
{
    DialogRequestQueue* queue = instance();
    if (queue == nullptr) return;
    // Runs while instance() still returns the queue, because it calls the request's callback.
    queue->finishCurrent();
    {
        // The inner scope releases the mutex before the queue that owns it is freed.
        const std::lock_guard<std::mutex> hold(queue->lock_);
        queue->pending_.clear();
    }
    liveQueue().reset();
}

void DialogRequestQueue::append(std::unique_ptr<DialogRequest> request)
{
    const std::lock_guard<std::mutex> hold(lock_);
    pending_.push_back(std::move(request));
}

std::int32_t DialogRequestQueue::open(const DialogRequest& request)
{
    switch (messageKind(request.flags)) {
    case DialogRequest::kByKey:
        return openByKey(request);
    case DialogRequest::kByText:
        return openByText(request);
    case DialogRequest::kByErrorCode:
        return openByErrorCode(request);
    default:
        return 0;
    }
}

void DialogRequestQueue::update()
{
    releaseClosed();
    if (openMenu_ != 0 || !MenuApi::isEmpty()) return;
    {
        // The lock covers only the move out of pending_. open and onOpened run without it, so a
        // callback may append another request without deadlocking on the non-recursive mutex.
        const std::lock_guard<std::mutex> hold(lock_);
        if (pending_.empty()) return;
        current_ = std::move(pending_.front());
        pending_.pop_front();
    }
    const std::int32_t menu = current_ ? open(*current_) : 0;
    // A null request or one that opened nothing ends here; the one behind it waits for the next
    // update.
    if (menu == 0) {
        current_.reset();
        return;
    }
    // Set before onOpened, so the callback already sees the dialog through openMenu().
    openMenu_ = menu;
    if (current_->onOpened) current_->onOpened(current_->type);
}

// Turns the menu's button index into the request's answer code. For kOkCancel, index 0 gives 1 and
// index 1 gives 2. When destroy closes an unanswered dialog, a negative result counts as not the
// first button and also gives 2.
void DialogRequestQueue::report(const DialogRequest& request, std::int32_t menuResult, std::int32_t menu)
{
    const bool firstButton = menuResult == 0;
    switch (request.type) {
    case DialogRequest::kInput:
        if (request.onInput) {
            request.onInput(firstButton ? DialogInputResult{1, MenuApi::getInputText(menu)} : DialogInputResult{2, ""});
        }
        return;
    case DialogRequest::kInformation:
        if (request.onResult) request.onResult(0);
        return;
    case DialogRequest::kOkCancel:
        if (request.onResult) request.onResult(firstButton ? 1 : 2);
        return;
    case DialogRequest::kRetry2:
    case DialogRequest::kRetry:
        if (request.onResult) request.onResult(5);
        return;
    default: // OK and error with OK
        if (request.onResult) request.onResult(1);
        return;
    }
}

void DialogRequestQueue::finishCurrent()
{
    if (openMenu_ == 0) return;
    const auto menu = static_cast<std::int32_t>(openMenu_);
    // Reported before closeMenu, since an input dialog's text is read from the menu here.
    if (current_) report(*current_, MenuApi::getResult(menu), menu);
    MenuApi::closeMenu(menu);
    // Moving the request leaves current_ null while its strings stay alive for the closing dialog.
    closing_.emplace_back(menu, std::move(current_));
    openMenu_ = 0;
}

void DialogRequestQueue::releaseClosed()
{
    std::erase_if(closing_, [](const auto& entry) { return MenuApi::findMenu(entry.first) == nullptr; });
}

} // namespace dravel::fw::frame::application
