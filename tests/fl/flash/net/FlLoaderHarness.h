#pragma once
// What a URL load needs around it in a test, as the runtime root will hold
// it: the network over a fresh data directory, the net controller, the trace
// streams, a task queue made the live one and the loader manager; frames are
// stepped by the test, each wait bounded by a deadline. Loaders record the
// types of the events they hear.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "CapturingSink.h"
#include "HttpTestCertificate.h"
#include "NetworkScope.h"
#include "dravel/flcore/FLEventListener.h"
#include "dravel/flcore/FLEvent_impl.h"
#include "dravel/flcore/FLHTTPStatusEvent_impl.h"
#include "dravel/flcore/FLIOErrorEvent_impl.h"
#include "dravel/flcore/FLProgressEvent_impl.h"
#include "dravel/flcore/FLSecurityErrorEvent_impl.h"
#include "dravel/flcore/FLURLLoader_impl.h"
#include "dravel/flcore/FLURLRequest_impl.h"
#include "dravel/flcore/fl_main_thread_tasks.h"
#include "dravel/flcore/fl_net_controller.h"
#include "dravel/flcore/fl_shared_ptr.h"
#include "dravel/flcore/fl_trace.h"
#include "dravel/flcore/fl_url_loader_manager.h"
#include "dravel/fw/util/FileUtil.h"

namespace dravel::test {

using FlLoader = fl::flash::net::FLURLLoader_impl;
using FlLoaderPtr = flcore::fl_shared_ptr<FlLoader>;
using FlRequest = fl::flash::net::FLURLRequest_impl;

// A loader that records the type of every event it hears, the
// "HttpResponseStatus" events themselves too. The record outlives the
// loader's listener, which may still hear late events.
struct FlRecordedLoader {
    struct Heard {
        std::vector<std::string> events;
        std::vector<flcore::fl_shared_ptr<fl::flash::events::FLHTTPStatusEvent_impl>> responseStatuses;
        // The received count of each "progress".
        std::vector<fl::FLNumber> progressLoaded;
    };

    FlLoaderPtr loader = flcore::fl_make_shared<FlLoader>();
    std::shared_ptr<Heard> heard = std::make_shared<Heard>();

    FlRecordedLoader()
    {
        using namespace fl::flash::events;
        auto record = flcore::fl_make_shared<FLEventListener>([into =
                                                                   heard](flcore::fl_shared_ptr<FLEvent_impl> event) {
            into->events.push_back(event->type().text());
            if (event->type().text() == FLHTTPStatusEvent_impl::kHttpResponseStatus.text()) {
                into->responseStatuses.push_back(boost::dynamic_pointer_cast<FLHTTPStatusEvent_impl>(event));
            } else if (event->type().text() == FLProgressEvent_impl::kProgress.text()) {
                into->progressLoaded.push_back(boost::dynamic_pointer_cast<FLProgressEvent_impl>(event)->bytesLoaded);
            }
        });
        for (const fl::FLString* type :
             {&FLEvent_impl::kOpen, &FLEvent_impl::kComplete, &FLHTTPStatusEvent_impl::kHttpStatus,
              &FLHTTPStatusEvent_impl::kHttpResponseStatus, &FLProgressEvent_impl::kProgress,
              &FLIOErrorEvent_impl::kIoError, &FLSecurityErrorEvent_impl::kSecurityError}) {
            loader->addEventListener(*type, record, false, 0, false);
        }
    }
    const std::vector<std::string>& events() const { return heard->events; }
    // The events other than "progress".
    std::vector<std::string> milestones() const
    {
        std::vector<std::string> out;
        for (const std::string& type : heard->events) {
            if (type != "progress") out.push_back(type);
        }
        return out;
    }
    void load(const std::string& url, const char* format = "binary", std::function<void(FlRequest&)> adjust = {})
    {
        auto request = flcore::fl_make_shared<FlRequest>(fl::FLString(url));
        if (adjust) adjust(*request);
        loader->dataFormat = fl::FLString(format);
        loader->load(request);
    }
};

class FlLoaderRun {
public:
    static constexpr std::chrono::seconds kDeadline{10};

    // `authority`, when given, is the data path's CA bundle the network
    // finds at its start.
    explicit FlLoaderRun(const HttpTestCertificate* authority = nullptr)
    {
        if (authority != nullptr) authority->writeCaBundle(network_.dataPath());
        network_.start();
        flcore::fl_net_controller::initialize();
        fl::createTraceStreams();
        flcore::fl_main_thread_tasks::setLive(&tasks_);
        manager_ = std::make_unique<flcore::fl_url_loader_manager_impl>();
    }
    ~FlLoaderRun()
    {
        manager_->dispose();
        runUntil([this] { return manager_->collectForShutdown(); });
        manager_.reset();
        flcore::fl_main_thread_tasks::setLive(nullptr);
        fl::destroyTraceStreams();
        flcore::fl_net_controller::finalize();
    }
    FlLoaderRun(const FlLoaderRun&) = delete;
    FlLoaderRun& operator=(const FlLoaderRun&) = delete;

    // The manager's frame step, then the dispatch of what was posted.
    void frame()
    {
        manager_->onFrame();
        tasks_.runMainThreadTasks();
    }
    // Frames until `done` holds; false at the deadline.
    bool runUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + kDeadline;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Until every loader has finished and been retired, and its events
    // dispatched.
    bool runUntilRetired()
    {
        const bool retired = runUntil([this] { return manager_->activeCount() == 0 && manager_->waitingCount() == 0; });
        frame();
        return retired;
    }
    flcore::fl_url_loader_manager_impl& manager() { return *manager_; }
    std::string dataPath() const { return network_.dataPath(); }
    // A file below the data path (its folders made).
    void writeDataFile(std::string_view relative, std::string_view bytes) const
    {
        const std::string path = dataPath() + "/" + std::string(relative);
        fw::util::FileUtil::makeParentDirectories(path, 0700);
        fw::util::FileUtil::writeFile(path, bytes.data(), bytes.size(), 0600);
    }
    std::vector<std::string> traced() const { return log_.texts(); }

private:
    ScopedLogThreshold threshold_{orlet::OlLogLevel::Debug};
    CapturingSink log_;
    net::NetworkScope network_;
    flcore::fl_main_thread_tasks tasks_;
    std::unique_ptr<flcore::fl_url_loader_manager_impl> manager_;
};

} // namespace dravel::test
