// dvtool discover and patchenv: one question to a discovery server through
// the engine's conductor, and the patch environment answer that a local
// conductor file gives for a question. Logs go to stderr.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "Command.h"
#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/purchase/FileUtilHooks.h"
#include "dravel/fw/util/Conductor.h"
#include "dravel/fw/util/FileUtil.h"
#include "fw/frame/obb/OfflineConductor.h"
#include "orlet/OlLogger.h"
#include "responder/Responder.h"

namespace dvtool {
namespace {

// Turns command-line options into one question and prints the answer on standard output, with logs
// kept apart on the error stream. The network command fills the engine configuration and a client
// object, sets up a conductor with them and polls it until it has a result or the time is up. The
// local command needs no polling: it installs the file hooks, loads the hardware database and has
// the answer written into a buffer in one call.
int runDiscover(const Arguments& args);
int runPatchenv(const Arguments& args);

const Command kDiscover{"discover", "--server HOST --ports LOW-HIGH [--tcp] QUESTION",
                        "asks the discovery server QUESTION (UDP first, TCP when UDP fails or with --tcp) and "
                        "prints \"result N\" and the answer",
                        runDiscover};
const Command kPatchenv{"patchenv", "--conf FILE --query QUESTION",
                        "prints the patch environment answer that the conductor file FILE gives for QUESTION",
                        runPatchenv};
const RegisterCommand kRegisterDiscover(kDiscover);
const RegisterCommand kRegisterPatchenv(kPatchenv);

// A query has its answer within four attempts of 600 ms and their pauses.
constexpr auto kDiscoverDeadline = std::chrono::seconds(10);
// The pause between two polls, about one frame at 60 frames a second.
constexpr auto kQueryFrame = std::chrono::milliseconds(16);

// Hands the server and port range from the command line to the conductor, which gets this object
// through setup.
class CommandLineClient final : public responder::ResponderClient {
public:
    CommandLineClient(std::string host, std::uint16_t low, std::uint16_t high)
        : host_(std::move(host)), low_(low), high_(high)
    {
    }
    void configure(responder::Configuration& configuration) override
    {
        // A host name longer than the field is cut to fit and still ends in a null byte.
        std::snprintf(configuration.host, sizeof(configuration.host), "%s", host_.c_str());
        configuration.portlow = low_;
        configuration.porthigh = high_;
    }

private:
    std::string host_;
    std::uint16_t low_;
    std::uint16_t high_;
};

// Accepts a decimal number from 1 to 65535 with nothing after it, and leaves port unchanged
// otherwise. A number too large for strtol comes back as the largest long and fails the range test
// too.
bool readPort(const std::string& text, std::uint16_t& port)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 1 || value > 65535) return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

int runDiscover(const Arguments& args)
{
    std::string server;
    std::string ports;
    std::string question;
    bool forceTcp = false;
    // Options may come in any order, and a repeated one replaces the earlier value. An option
    // without its value falls through to the usage error, because a question may not start with
    // "--". A second question ends there as well, since the first has already filled the string.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--server" && i + 1 < args.size()) {
            server = args[++i];
        } else if (args[i] == "--ports" && i + 1 < args.size()) {
            ports = args[++i];
        } else if (args[i] == "--tcp") {
            forceTcp = true;
        } else if (question.empty() && args[i].rfind("--", 0) != 0) {
            question = args[i];
        } else {
            return usageError(kDiscover);
        }
    }
    const std::size_t dash = ports.find('-');
    std::uint16_t low = 0;
    std::uint16_t high = 0;
    // The dash test comes before the two substr calls, which depend on its position. "5000-5010"
    // gives 5000 and 5010; a range of one port, such as "5000-5000", is valid.
    if (server.empty() || question.empty() || dash == std::string::npos || !readPort(ports.substr(0, dash), low) ||
        !readPort(ports.substr(dash + 1), high) || high < low) {
        return usageError(kDiscover);
    }

    attachStderrSink();
    orlet::OlLogger::setThreshold(static_cast<int>(orlet::OlLogLevel::Debug));
    // The conductor takes its server's name from the engine configuration.
    namespace config = dravel::fw::util::DravelConfig;
    // The server name thus goes two ways: through this configuration text and through the client's
    // host field. The text is loaded before the conductor is set up.
    config::load("dravel {\nconductor_server: " + server + "\n}\n");
    // Declared before the conductor, so it is destroyed after it.
    CommandLineClient client(server, low, high);
    dravel::fw::util::Conductor conductor;
    conductor.setup(client);
    std::string answer;
    int result = 0;
    // A steady clock keeps the limit correct when the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + kDiscoverDeadline;
    // Zero means the query is still pending, so the same question is passed again until the result
    // changes. At 16 ms a round, ten seconds allow at most about 625 rounds.
    while (result == 0 && std::chrono::steady_clock::now() < deadline) {
        result = conductor.query(question.c_str(), answer, forceTcp);
        if (result == 0) std::this_thread::sleep_for(kQueryFrame);
    }
    conductor.release();
    std::printf("result %d\n%s\n", result, answer.c_str());
    // Only 1 counts as success. A result still at zero when the deadline passes is a failure like
    // the other values, and the result line is printed either way.
    return result == 1 ? kExitOk : kExitFailed;
}

int runPatchenv(const Arguments& args)
{
    std::string conf;
    std::string query;
    bool haveQuery = false;
    // Walks the arguments in pairs and stops before a last one without a partner; the odd-count
    // test after the loop refuses that case.
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--conf") {
            conf = args[i + 1];
        } else if (args[i] == "--query") {
            query = args[i + 1];
            // Kept apart from the text so that an empty question can be asked, while an empty file
            // name is refused.
            haveQuery = true;
        } else {
            return usageError(kPatchenv);
        }
    }
    if (conf.empty() || !haveQuery || args.size() % 2 != 0) return usageError(kPatchenv);

    attachStderrSink();
    // The configuration reader reaches files through the library's hooks.
    dravel::fw::util::FileUtil::installServerClientFileHooks();
    dravel::fw::frame::obb::offlineconductor conductor(conf);
    conductor.loadHardwareDatabase();
    // makePatchEnv is given no buffer size, so the array must have the size that the conductor
    // class itself names.
    char answer[dravel::conductor::ConductorBase::kAnswerBytes];
    if (conductor.makePatchEnv(query.c_str(), query.size(), answer) != 0) {
        return failure("the answer does not fit in 4096 bytes");
    }
    // Written exactly as made, with no newline added.
    std::fputs(answer, stdout);
    return kExitOk;
}

} // namespace
} // namespace dvtool
