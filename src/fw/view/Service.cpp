/*
 * Owns the views built from a configuration and keeps track of the root, active and current view,
 * the view stack and the loaded menus. Loading has two halves: preparing builds views without
 * changing the service, and installing moves them in and sets up the root. Reloading remembers the
 * stack by name, releases everything, loads the same path again and reapplies the stack. Queued
 * requests run in order and can stop part way.
 */
#include "dravel/fw/view/Service.h"

#include <algorithm>

#include "dravel/fw/diagram/RegexCache.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/view/ConfigData.h"
#include "dravel/fw/view/System.h"
#include "dravel/fw/view/View.h"
#include "dravel/fw/view/ViewBuilder.h"
#include "dravel/fw/view/ViewLog.h"
#include "orlet/OlLogger.h"
#include "orlet/OlTimer.h"
#include "tvn/gui/IGuiManager.h"

namespace dravel::fw::view {
namespace {

constexpr char kRootViewName[] = "tvnview";
constexpr double kSlowLoadMilliseconds = 100.0;

std::shared_ptr<View> makePlainView(const char* /*className*/)
{
    return std::make_shared<View>();
}

// Lets viewStack() return a reference even while no stack exists.
const Service::ViewStack kNoStack;

} // namespace

Service::Service(System& system, std::string name, tvn::gui::IGuiManager* guiManager)
    : system_(&system),
      name_(std::move(name)),
      guiManager_(guiManager),
      requests_(std::make_shared<RequestList>()),
      viewFactory_(makePlainView)
{
}

Service::~Service()
{
    unbindViews();
}

bool Service::load(const char* text, std::size_t size, const std::string& sourcePath)
{
    return install(prepare(text, size, sourcePath));
}

// Works on local data and reads just the factory and the system from the service; the outcome
// travels in the returned object. When the configuration cannot be read, read_ is not set and
// install() refuses the result.
PreparedViews Service::prepare(const char* text, std::size_t size, const std::string& sourcePath) const
{
    const std::int64_t start = orlet::OlTimer::getCounter();
    PreparedViews prepared;
    prepared.sourcePath_ = sourcePath;
    std::shared_ptr<ConfigData> config;
    {
        diagram::RegexCache regexCache;
        config = ConfigData::read(regexCache, text, size);
    }
    if (config != nullptr) {
        ViewBuilder::ViewTable built;
        {
            // The inner scope ends the builder, which works on this table, before the views are
            // moved out of it.
            ViewBuilder builder([this](const std::string& name) { return viewFactory_(name.c_str()); }, built, system_);
            builder.buildViews(*config);
        }
        config.reset();
        for (auto& [name, view] : built) {
            prepared.views_.emplace(name, std::move(view));
        }
        prepared.read_ = true;
    }
    prepared.preparingTicks_ = orlet::OlTimer::getCounter() - start;
    return prepared;
}

bool Service::install(PreparedViews prepared)
{
    // The slow-load log counts the preparing and the installing, not the
    // time the prepared views waited in between.
    const std::int64_t start = orlet::OlTimer::getCounter() - prepared.preparingTicks_;
    const auto logTime = [start] {
        const std::int64_t frequency = orlet::OlTimer::getFrequency();
        if (frequency <= 0) {
            return;
        }
        const double milliseconds =
            static_cast<double>(orlet::OlTimer::getCounter() - start) * 1000.0 / static_cast<double>(frequency);
        if (milliseconds > kSlowLoadMilliseconds) {
            orlet::OlLogger::debug("<dravel::fw::view::Service::load> %g ms", milliseconds);
        }
    };
    // Taken before the read check, so that after a failed load reload() still knows which file to
    // try.
    sourcePath_ = std::move(prepared.sourcePath_);
    if (!prepared.read_) {
        logTime();
        return false;
    }
    for (auto& [name, view] : prepared.views_) {
        // emplace leaves an existing entry alone: a view already installed under the same name
        // stays, and the new one goes away with the prepared set.
        views_.emplace(name, std::move(view));
    }

    View* root = findView(kRootViewName);
    if (root == nullptr) {
        ViewLog::print("ルートの View \"tvnview\" が見つかりませんでした。");
        logTime();
        return false;
    }
    rootView_ = root;
    activeView_ = root;
    currentView_ = root;
    viewStack_ = std::make_shared<ViewStack>(ViewStack{root});

    if (!guiManager_->isHostEnabled()) {
        guiManager_->setHostEnabled(true);
    }
    if (guiManager_->getCursor() == nullptr && system_->hostCursor() != nullptr) {
        guiManager_->setCursor(system_->hostCursor());
    }
    if (!guiManager_->getFocusCursorFlag()) {
        guiManager_->setFocusCursorFlag(true);
    }
    logTime();
    return true;
}

void Service::reload()
{
    if (sourcePath_.empty()) {
        return;
    }
    // Names are copied because the view pointers on the stack die in releaseViews().
    std::vector<std::string> names;
    for (const View* view : viewStack()) {
        names.push_back(view->getName());
    }
    // Focus, cursor target and hovered component are let go while the views still exist; after the
    // release these steps would deal with destroyed objects.
    if (currentView_ != nullptr) {
        currentView_->clearFocus(*this);
    }
    system_->setCursorTarget(this, nullptr, false);
    // The released views may hold the hovered component.
    system_->forgetHovered(this);
    releaseViews();
    // A fresh list drops the waiting requests, and it is also how runRequests() notices that a
    // request reloaded the service.
    requests_ = std::make_shared<RequestList>();

    const std::shared_ptr<util::FileBuffer> file = util::FileUtil::readFile(sourcePath_, 0);
    if (file != nullptr) {
        load(reinterpret_cast<const char*>(file->data), static_cast<std::size_t>(file->size), sourcePath_);
    }
    if (names.empty()) {
        return;
    }
    auto stack = std::make_shared<ViewStack>();
    bool complete = true;
    for (const std::string& name : names) {
        View* view = findView(name);
        if (view == nullptr) {
            ViewLog::print("ビュー \"%s\" が見つかりません。", name.c_str());
            // One missing view gives up the whole stack. With three names and one gone, nothing is
            // reapplied, and a successful load leaves the stack holding the root alone.
            complete = false;
            continue;
        }
        stack->push_back(view);
    }
    // The stack can only be applied over a loaded root view.
    if (complete && rootView_ != nullptr) {
        applyViewStack(stack);
    } else {
        ViewLog::print("選択中のビューを復元できませんでした。");
    }
}

void Service::releaseViews()
{
    // Widgets must let go of their GUI elements before the map destroys the views. The plain
    // pointers and the stack are cleared too, since they would otherwise refer to freed views.
    unbindViews();
    views_.clear();
    rootView_ = nullptr;
    activeView_ = nullptr;
    currentView_ = nullptr;
    viewStack_.reset();
}

View* Service::findView(const std::string& name) const
{
    const auto found = views_.find(name);
    return found != views_.end() ? found->second.get() : nullptr;
}

const Service::ViewStack& Service::viewStack() const
{
    return viewStack_ != nullptr ? *viewStack_ : kNoStack;
}

void Service::setViewFactory(ViewFactory factory)
{
    // An empty factory selects the plain one, so prepare() has something to call.
    viewFactory_ = factory ? std::move(factory) : ViewFactory(makePlainView);
}

void Service::offerMenus(View* view)
{
    // onMenuLoaded() binds a new menu to the view that is current at that moment; this gives
    // another view the menus it missed, in load order.
    for (tvn::gui::GuiMenu* menu : menus_) {
        view->bindMenu(*this, menu);
    }
}

void Service::unbindViews()
{
    for (const auto& [name, view] : views_) {
        view->unbindMenus();
    }
}

void Service::runRequests()
{
    // Holding the list keeps it alive should a request replace it.
    const std::shared_ptr<RequestList> requests = requests_;
    while (!requests->empty()) {
        const Request request = requests->front();
        // A request that returns false stays at the front and holds back those behind it until the
        // next run.
        if (!request()) {
            return;
        }
        // The request swapped the list, so the old one is abandoned without a pop and the new one
        // waits for a later run.
        if (requests_ != requests) {
            return;
        }
        requests->pop_front();
    }
}

void Service::onAttached(tvn::gui::IGuiManager* /*manager*/) {}

void Service::onMenuLoaded(tvn::gui::GuiMenu* menu)
{
    // Keeps a menu reported twice from being listed twice; the current view is offered it again
    // all the same.
    if (std::find(menus_.begin(), menus_.end(), menu) == menus_.end()) {
        menus_.push_back(menu);
    }
    if (currentView_ != nullptr) {
        currentView_->bindMenu(*this, menu);
    }
}

void Service::onMenuUnloaded(tvn::gui::GuiMenu* menu)
{
    // Goes through every view, not just the current one, because views that were current earlier
    // may still be bound to this menu. The pointer leaves the list last.
    for (const auto& [name, view] : views_) {
        view->unbindMenu(menu);
    }
    std::erase(menus_, menu);
}

} // namespace dravel::fw::view
