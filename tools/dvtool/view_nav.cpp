// dvtool view nav FILE [--do STEPS] [--reload FILE2]: loads a copy of FILE
// into a view service (printing "load true" or "load false"), runs the
// comma-separated STEPS ("push:NAME", "change:NAME", "pop"), each followed by
// one view-system frame and its "stack A/B/..." line; with --reload, FILE2
// is written over the copy, the service reloads it and the stack is printed
// again. The service's log lines go to stderr.
#include "view_nav.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "WholeFile.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/System.h"
#include "dravel/fw/view/View.h"
#include "tvn/gui/GuiManager.h"

namespace dvtool {
namespace {

namespace view = dravel::fw::view;

const Command kNavUsage{"view", "nav FILE [--do STEPS] [--reload FILE2]", "", nullptr};

// A temporary file that goes with the run.
class TempCopy {
public:
    TempCopy()
    {
        const char* dir = std::getenv("TMPDIR");
        path_ = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/dvtool-view-XXXXXX";
        const int fd = ::mkstemp(path_.data());
        if (fd < 0) {
            path_.clear();
        } else {
            ::close(fd);
        }
    }
    ~TempCopy()
    {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TempCopy(const TempCopy&) = delete;
    TempCopy& operator=(const TempCopy&) = delete;

    bool write(const std::string& bytes) const
    {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << bytes;
        return static_cast<bool>(out);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void printStack(const view::Service& service)
{
    std::string line;
    for (const view::View* v : service.viewStack()) {
        line += (line.empty() ? "" : "/") + v->getName();
    }
    std::printf("stack %s\n", line.c_str());
    std::fflush(stdout);
}

std::vector<std::string> splitSteps(const std::string& text)
{
    std::vector<std::string> steps;
    std::stringstream in(text);
    for (std::string step; std::getline(in, step, ',');) {
        if (!step.empty()) steps.push_back(step);
    }
    return steps;
}

// False for a step that is not one of the three forms.
bool runStep(view::Service& service, const std::string& step)
{
    if (step.rfind("push:", 0) == 0) {
        service.pushView(step.substr(5));
    } else if (step.rfind("change:", 0) == 0) {
        service.changeView(step.substr(7));
    } else if (step == "pop") {
        service.popView();
    } else {
        return false;
    }
    return true;
}

struct NavRun {
    // The System outlives the manager's weak view of its Service.
    NavRun() : system(view::System::create()) {}
    ~NavRun()
    {
        service.reset();
        view::System::destroy();
    }
    NavRun(const NavRun&) = delete;
    NavRun& operator=(const NavRun&) = delete;

    view::System* system;
    tvn::gui::GuiManager manager;
    std::shared_ptr<view::Service> service;
};

} // namespace

int runViewNav(const Arguments& args)
{
    if (args.empty()) return usageError(kNavUsage);
    std::string steps;
    std::string reloadFile;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--do" && i + 1 < args.size()) {
            steps = args[++i];
        } else if (args[i] == "--reload" && i + 1 < args.size()) {
            reloadFile = args[++i];
        } else {
            return usageError(kNavUsage);
        }
    }
    const std::vector<std::string> stepList = splitSteps(steps);
    for (const std::string& step : stepList) {
        if (step != "pop" && step.rfind("push:", 0) != 0 && step.rfind("change:", 0) != 0) {
            return usageError(kNavUsage);
        }
    }
    const std::optional<std::string> text = readWholeFile(args[0]);
    if (!text) return kExitFailed;
    std::optional<std::string> replacement;
    if (!reloadFile.empty()) {
        replacement = readWholeFile(reloadFile);
        if (!replacement) return kExitFailed;
    }
    TempCopy copy;
    if (copy.path().empty() || !copy.write(*text)) return failure("cannot write a copy of " + args[0]);

    attachStderrSink();
    NavRun run;
    run.service = run.system->createService("dvtool", &run.manager);
    const bool loaded = run.service->load(text->data(), text->size(), copy.path());
    std::fflush(stderr);
    std::printf("load %s\n", loaded ? "true" : "false");
    std::fflush(stdout);
    if (!loaded) return kExitFailed;
    for (const std::string& step : stepList) {
        runStep(*run.service, step);
        run.system->update();
        std::fflush(stderr);
        printStack(*run.service);
    }
    if (replacement) {
        if (!copy.write(*replacement)) return failure("cannot write over the copy");
        run.service->reload();
        run.system->update();
        std::fflush(stderr);
        printStack(*run.service);
    }
    return kExitOk;
}

} // namespace dvtool
