// dvtool fl load: one URL loaded by the runtime's URL loader, as the runtime
// root will drive it: the loader manager's frame step and the main-thread
// tasks every millisecond until the load is retired. Prints each event the
// loader hears except "progress", then what it stored.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Command.h"
#include "DataFolderOptions.h"
#include "dravel/flcore/FLEventListener.h"
#include "dravel/flcore/FLEvent_impl.h"
#include "dravel/flcore/FLHTTPStatusEvent_impl.h"
#include "dravel/flcore/FLIOErrorEvent_impl.h"
#include "dravel/flcore/FLSecurityErrorEvent_impl.h"
#include "dravel/flcore/FLURLLoader_impl.h"
#include "dravel/flcore/FLURLRequest_impl.h"
#include "dravel/flcore/fl_main_thread_tasks.h"
#include "dravel/flcore/fl_net_controller.h"
#include "dravel/flcore/fl_shared_ptr.h"
#include "dravel/flcore/fl_trace.h"
#include "dravel/flcore/fl_url_loader_manager.h"
#include "dravel/fw/net/CurlManager.h"

namespace dvtool {
namespace {

using dravel::fl::FLString;
namespace events = dravel::fl::flash::events;
namespace net = dravel::fl::flash::net;

// A transfer's own time limits end it long before this.
constexpr std::chrono::seconds kLoadDeadline{60};

// One loader is run to its end by polling, and the events it raised decide the exit code.
// runFlLoad separates the format from the data folder options and hands load an empty Data; load
// fills it from the loader just before tearing the runtime pieces down. The network services,
// trace streams and task queue are set up before the loader exists and taken down in reverse order
// after it, so only strings and the assigned Data leave load. printData runs only when the last
// event heard was "complete".
int runFlLoad(const Arguments& args);

const Command kFlLoad{"fl load", "--data DIR [--format binary|text|variables] URL",
                      "loads URL (a file below the data path, or http or https) with the runtime's URL loader and "
                      "prints its events other than progress, then the data it stored; exit 1 unless it completed",
                      runFlLoad};
const RegisterCommand registerFlLoad(kFlLoad);

// Gives two uppercase digits a byte with nothing between them, so bytes 0A and FF become "0AFF";
// an empty array gives an empty string.
std::string loadedBytesInHex(const dravel::fl::flash::utils::FLByteArray_impl& bytes)
{
    std::string out;
    char digits[3];
    for (std::uint32_t i = 0; i < bytes.length(); ++i) {
        // The cast stops sign extension if the buffer's elements are signed: 0x80 would otherwise
        // be formatted as FFFFFF80 and cut to "FF" by the three-character buffer.
        std::snprintf(digits, sizeof(digits), "%02X", static_cast<unsigned char>(bytes.streamBuff().data()[i]));
        out += digits;
    }
    return out;
}

// The first form that is set wins, in the order text, variables, bytes. When none is set nothing
// is printed, while an empty text that is not null still prints its "data text" line.
void printData(const net::FLURLLoader_impl::Data& data)
{
    if (!data.text.isNull()) {
        std::printf("data text %s\n", data.text.text().c_str());
    } else if (data.variables) {
        std::printf("data variables %s\n", data.variables->toString().textForm().c_str());
    } else if (data.bytes) {
        std::printf("data bytes %s\n", loadedBytesInHex(*data.bytes).c_str());
    }
}

// The types in the order heard; the runtime's pieces live only for the load.
std::vector<std::string> load(const FLString& url, const FLString& format, net::FLURLLoader_impl::Data& stored)
{
    using dravel::flcore::fl_make_shared;
    // Declared outside the inner block because the listener captures it by reference and must not
    // outlive it.
    std::vector<std::string> heard;
    dravel::fw::net::CurlManager::initialize();
    dravel::flcore::fl_net_controller::initialize();
    dravel::fl::createTraceStreams();
    dravel::flcore::fl_main_thread_tasks tasks;
    dravel::flcore::fl_main_thread_tasks::setLive(&tasks);
    {
        // The inner block ends before the clean-up below, so the manager and this function's
        // references to the loader and listener are gone while the task queue and network services
        // still exist.
        dravel::flcore::fl_url_loader_manager_impl manager;
        auto loader = fl_make_shared<net::FLURLLoader_impl>();
        auto listener = fl_make_shared<events::FLEventListener>(
            [&heard](dravel::flcore::fl_shared_ptr<events::FLEvent_impl> event) {
                heard.push_back(event->type().text());
            });
        // The listeners are added before load is called, so an event raised inside that call is
        // heard too.
        for (const FLString* type :
             {&events::FLEvent_impl::kOpen, &events::FLEvent_impl::kComplete,
              &events::FLHTTPStatusEvent_impl::kHttpStatus, &events::FLHTTPStatusEvent_impl::kHttpResponseStatus,
              &events::FLIOErrorEvent_impl::kIoError, &events::FLSecurityErrorEvent_impl::kSecurityError}) {
            loader->addEventListener(*type, listener, false, 0, false);
        }
        loader->dataFormat = format;
        loader->load(fl_make_shared<net::FLURLRequest_impl>(url));
        const auto deadline = std::chrono::steady_clock::now() + kLoadDeadline;
        // The test comes last, so at least one frame step and one task run happen even if the load
        // is already over when load returns.
        do {
            manager.onFrame();
            tasks.runMainThreadTasks();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while ((manager.activeCount() > 0 || manager.waitingCount() > 0) &&
                 std::chrono::steady_clock::now() < deadline);
        if (manager.activeCount() > 0) {
            std::fprintf(stderr, "dvtool: the load did not end within %lld s\n",
                         static_cast<long long>(kLoadDeadline.count()));
            // After dispose, the block is left only once collectForShutdown reports true, so the
            // manager is not destroyed while it still has something to collect.
            manager.dispose();
            while (!manager.collectForShutdown()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Runs whatever was queued during the loop's last sleep or the shutdown wait, so its
        // events are heard before the data is read.
        tasks.runMainThreadTasks();
        stored = loader->data;
    }
    dravel::flcore::fl_main_thread_tasks::setLive(nullptr);
    dravel::fl::destroyTraceStreams();
    dravel::flcore::fl_net_controller::finalize();
    dravel::fw::net::CurlManager::terminate();
    return heard;
}

int runFlLoad(const Arguments& args)
{
    Arguments folderArgs;
    FLString format(std::string("binary"));
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The option may stand anywhere and the last one given wins. Its value is passed on
        // unchecked. A "--format" with no value after it stays among the folder arguments.
        if (args[i] == "--format" && i + 1 < args.size()) {
            format = FLString(args[++i]);
        } else {
            folderArgs.push_back(args[i]);
        }
    }
    DataFolderOptions options;
    std::size_t next = 0;
    // Exactly one argument must follow the folder options: with "--data", DIR and URL, next is 2
    // and the count 3.
    if (!readDataFolderOptions(folderArgs, options, next) || next + 1 != folderArgs.size()) return usageError(kFlLoad);
    applyDataFolderOptions(options);
    net::FLURLLoader_impl::Data stored;
    const std::vector<std::string> heard = load(FLString(folderArgs[next]), format, stored);
    for (const std::string& type : heard) std::printf("%s\n", type.c_str());
    // The last event counts, not just any: a list ending in another type is a failure, and so is
    // an empty one.
    const bool completed = !heard.empty() && heard.back() == "complete";
    if (completed) printData(stored);
    return completed ? kExitOk : kExitFailed;
}

} // namespace
} // namespace dvtool
