// The game main frame's view factory and its two loading threads: the view
// definition ("tvnview.xml") and the locale tables.
#include <chrono>
#include <functional>
#include <system_error>
#include <thread>

#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/view/Service.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/loader/Loader.h"
#include "game/app/util/GameLog.h"
#include "game/app/view/GameViews.h"

namespace mirel::app::frame {
namespace {

using ViewPtr = std::shared_ptr<dravel::fw::view::View>;

// Gives every view class a plain function of the same signature, so that one table can hold them
// all.
template <class View>
ViewPtr makeView()
{
    return std::make_shared<View>();
}

// Several names may share one maker, but each call makes a separate view: "config" and "f_config"
// give two ConfigView objects.
struct FactoryRow {
    const char* name;
    ViewPtr (*make)();
};

// Compared exactly, in this order; the first match wins. "keygude" is the
// name the view definitions use.
constexpr FactoryRow kFactory[] = {
    {"story", &makeView<view::StoryView>},
    {"storymenu", &makeView<view::StorymenuView>},
    {"history", &makeView<view::HistoryView>},
    {"play", &makeView<view::PlayView>},
    {"title", &makeView<view::TitleView>},
    {"config", &makeView<view::ConfigView>},
    {"f_config", &makeView<view::ConfigView>},
    {"f_config2", &makeView<view::ConfigView>},
    {"gallery", &makeView<view::GalleryView>},
    {"picture", &makeView<view::PictureView>},
    {"picture_sabun", &makeView<view::PictureView>},
    {"movie", &makeView<view::MovieView>},
    {"music", &makeView<view::MusicView>},
    {"talvek", &makeView<view::TalvekView>},
    {"f_talvek", &makeView<view::TalvekView>},
    {"talvek_info", &makeView<view::TalvekView>},
    {"f_talvek_info", &makeView<view::TalvekView>},
    {"weapon", &makeView<view::WeaponView>},
    {"f_weapon", &makeView<view::WeaponView>},
    {"endinglist", &makeView<view::EndingListView>},
    {"library", &makeView<view::LibraryView>},
    {"loadgame", &makeView<view::LoadView>},
    {"f_loadgame", &makeView<view::LoadView>},
    {"f_loadgame2", &makeView<view::LoadView>},
    {"savegame", &makeView<view::SaveView>},
    {"f_savegame", &makeView<view::SaveView>},
    {"f_savegame2", &makeView<view::SaveView>},
    {"keygude", &makeView<view::KeyGuideView>},
    {"f_keyguide", &makeView<view::KeyGuideView>},
    {"flowchart", &makeView<view::FlowchartView>},
    {"f_flowchart", &makeView<view::FlowchartView>},
    {"dialog_save", &makeView<view::DialogView>},
    {"dialog_load", &makeView<view::DialogView>},
    {"dialog_ok", &makeView<view::DialogView>},
    {"dialog_ok_cancel", &makeView<view::DialogView>},
    {"dialog_yes_no", &makeView<view::DialogView>},
    {"dialog_quickload", &makeView<view::DialogView>},
    {"select_yn", &makeView<view::SelectView>},
    {"select_02", &makeView<view::SelectView>},
    {"select_03", &makeView<view::SelectView>},
    {"select_04", &makeView<view::SelectView>},
    {"select_05", &makeView<view::SelectView>},
    {"special", &makeView<view::SpecialView>},
};

constexpr const char* kViewDefinitionFile = "tvnview.xml";
// The pause between two tries of loadLocaleTables, so that waiting for tables does not keep a core
// busy.
constexpr auto kLocalePollPause = std::chrono::milliseconds(10);
// The table group of ResidentEpk::LoadEpkAll: every table not loaded yet.
constexpr std::int32_t kRemainingTables = 0;

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// Runs on the view definition thread, which holds viewMapMutex_.
ViewPtr MainFrame::createView(const char* name)
{
    // A string_view must not be built from a null pointer; a null name becomes the empty one,
    // which matches no row.
    const std::string_view wanted = name != nullptr ? name : "";
    ViewPtr made;
    bool known = false;
    for (const FactoryRow& row : kFactory) {
        if (wanted == row.name) {
            made = row.make();
            known = true;
            break;
        }
    }
    // An unknown name is not an error: the null pointer goes back to the service and into the map.
    if (!known) {
        MIREL_LOG_DEBUG("default view: %s", std::string(wanted).c_str());
    }
    // A name asked for twice keeps its first view in the map, while the caller still gets the one
    // just made.
    viewMap_.try_emplace(std::string(wanted), made);
    return made;
}

// Null means either that the name was never asked for or that no row of the factory table matched
// it. The returned pointer shares ownership, so the view stays alive after the lock is gone.
ViewPtr MainFrame::findView(const std::string& name)
{
    const std::lock_guard lock(viewMapMutex_);
    const auto found = viewMap_.find(name);
    return found != viewMap_.end() ? found->second : nullptr;
}

// Needs the loader instance to be set already, as the thread looks it up once and loads nothing
// without it; initManagers keeps that order. False makes the start-up fail.
bool MainFrame::startViewLoadThread()
{
    // Set here, before the thread starts, so the thread only reads the service.
    if (viewService_) {
        // The factory holds a bare pointer to this frame, so the frame has to outlive any use of
        // it.
        viewService_->setViewFactory([this](const char* name) { return createView(name); });
    }
    try {
        // Assigning to a thread object that is still joinable ends the program, so an earlier
        // thread must have been joined by installViewDefinition or joinThreads.
        viewLoadThread_ = std::thread(&MainFrame::loadViewDefinition, this);
    } catch (const std::system_error& error) {
        MIREL_LOG_ERROR("<MainFrame::onInitialize::tvnview load> cannot start the thread: %s", error.what());
        return false;
    }
    return true;
}

// The caller clears localeEpkDone_ first; initSystemMessages then polls that flag and joins the
// thread.
bool MainFrame::startLocaleEpkThread()
{
    try {
        localeEpkThread_ = std::thread(&MainFrame::loadLocaleTables, this);
    } catch (const std::system_error& error) {
        MIREL_LOG_ERROR("<MainFrame::onInitialize::INIT_EPK_LOCALE async epk> cannot start the thread: %s",
                        error.what());
        return false;
    }
    return true;
}

// Only prepares the views, off the thread that runs the start-up steps. The result waits in
// preparedViews_ until installViewDefinition hands it to the service.
void MainFrame::loadViewDefinition()
{
    const auto start = std::chrono::steady_clock::now();
    // Held for the whole load, so findView waits until every view is made.
    const std::lock_guard lock(viewMapMutex_);
    const auto loader = loader::Loader::getInstance();
    if (viewService_ && loader) {
        std::string path = loader->getResourceRoot();
        // A root of "data" or "data/" both give "data/tvnview.xml"; an empty root leaves the bare
        // file name.
        if (!path.empty() && path.back() != '/') {
            path += '/';
        }
        path += kViewDefinitionFile;
        // A data set without view definitions has no views; that is no error.
        if (const auto bytes = dravel::fw::util::FileUtil::readFile(path, 0)) {
            preparedViews_ = std::make_unique<dravel::fw::view::PreparedViews>(viewService_->prepare(
                reinterpret_cast<const char*>(bytes->data), static_cast<std::size_t>(bytes->size), path));
        }
    }
    if (const double ms = millisecondsSince(start); ms > kLogAboveMs) {
        MIREL_LOG_DEBUG("<MainFrame::onInitialize::tvnview load> %g ms", ms);
    }
    // Set even when nothing was loaded, or finishInit would wait until its time-out. The release
    // store pairs with the acquire load there.
    viewLoadDone_.store(1, std::memory_order_release);
}

// Called by finishInit once viewLoadDone_ is set, so the join is short. With no definition file
// preparedViews_ is null and nothing is installed.
void MainFrame::installViewDefinition()
{
    if (viewLoadThread_.joinable()) {
        viewLoadThread_.join();
    }
    if (preparedViews_ != nullptr && viewService_) {
        viewService_->install(std::move(*preparedViews_));
    }
    preparedViews_.reset();
}

// LoadEpkAll is called again and again until it returns something other than 0. A missing
// ResidentEpk or a stop request also ends the loop.
void MainFrame::loadLocaleTables()
{
    const auto start = std::chrono::steady_clock::now();
    gamedata::ResidentEpk* epk = gamedata::ResidentEpk::instance();
    // The stop flag is tested before each try, so a request takes effect after at most the running
    // call and one pause.
    while (epk != nullptr && !stopThreads_.load(std::memory_order_acquire) && epk->LoadEpkAll(kRemainingTables) == 0) {
        std::this_thread::sleep_for(kLocalePollPause);
    }
    // Says that the loop has ended, not that every table was loaded: a stop request gets here as
    // well.
    localeEpkDone_.store(1, std::memory_order_release);
    if (const double ms = millisecondsSince(start); ms > kLogAboveMs) {
        MIREL_LOG_DEBUG("<MainFrame::onInitialize::INIT_EPK_LOCALE async epk> %g ms", ms);
    }
}

// Also right when no thread was started or both were joined before, since joinable() is then
// false. The stop flag cuts only the locale loop short; the view definition load runs to its end.
void MainFrame::joinThreads()
{
    stopThreads_.store(true, std::memory_order_release);
    if (viewLoadThread_.joinable()) {
        viewLoadThread_.join();
    }
    if (localeEpkThread_.joinable()) {
        localeEpkThread_.join();
    }
    // Views prepared for a start-up that did not finish are not installed.
    preparedViews_.reset();
    // Lowered only after both joins. Earlier, the locale loop could miss the request; left raised,
    // it would end the next start-up's loop before its first try.
    stopThreads_.store(false, std::memory_order_release);
}

} // namespace mirel::app::frame
