// dvtool cloud: one cloud transfer of the save container, run as the engine
// runs it: the database's cloud request record is filled and stepped every
// few milliseconds until its completion has run. Log lines go to stderr.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "Command.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/db/SaveDatabaseStartup.h"

namespace dvtool {
namespace {

using dravel::fw::db::CloudDataInfo;
using dravel::fw::db::Database;
using dravel::fw::db::DatabaseRequest;

// Longer than every pause of a transfer.
constexpr auto kTransferTimeout = std::chrono::seconds(60);
// The pause between two steps. The real gap is longer by the time a step takes, so the elapsed
// time is measured rather than assumed to be 5 ms.
constexpr auto kFrame = std::chrono::milliseconds(5);

int runCloud(const Arguments& args);

const Command kCloud{"cloud", "--root DIR [--env ENV] --project NAME upload | download [--force] | info",
                     "uploads the save container under DIR (udat_ENV.bin) to the cloud back-end, downloads it (only "
                     "when the cloud copy is newer than the last transfer, unless --force), or prints the cloud "
                     "information; prints the result",
                     runCloud};
const RegisterCommand kRegisterCloud(kCloud);

// Filled by parse(), which lets force through only together with a download.
struct Options {
    std::string root;
    std::string environment = "rel";
    std::string project;
    std::string operation;
    bool force = false;
};

// Options and the operation may come in any order. Nothing is checked against the operation until
// all words are read, so "--force download" and "download --force" mean the same.
std::optional<Options> parse(const Arguments& args)
{
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        const bool hasValue = i + 1 < args.size();
        if (word == "--root" && hasValue) {
            options.root = args[++i];
        } else if (word == "--env" && hasValue) {
            options.environment = args[++i];
        } else if (word == "--project" && hasValue) {
            options.project = args[++i];
        } else if (word == "--force") {
            options.force = true;
        } else if (options.operation.empty() && word.rfind("--", 0) != 0) {
            // The first word without leading dashes is the operation. A second one finds the place
            // taken and is refused, so "upload info" fails.
            options.operation = word;
        } else {
            return std::nullopt;
        }
    }
    const bool known = options.operation == "upload" || options.operation == "download" || options.operation == "info";
    if (options.root.empty() || options.project.empty() || !known) return std::nullopt;
    if (options.force && options.operation != "download") return std::nullopt;
    return options;
}

// Turns the operation into record fields. The branches set just what differs for them and leave
// the rest to reset(), so a new field that matters to one operation needs setting here.
void fill(DatabaseRequest& record, const Options& options)
{
    record.reset();
    if (options.operation == "info") {
        record.kind = DatabaseRequest::kKindUpload;
        // An information request has no kind of its own: it is an upload with this flag, and
        // without the flag the record would ask for a real upload.
        record.infoOnly = 1;
    } else if (options.operation == "upload") {
        record.kind = DatabaseRequest::kKindUpload;
    } else {
        record.kind = DatabaseRequest::kKindDownload;
        record.forceDownload = options.force ? 1 : 0;
    }
}

// The record's outcome, or nothing when it did not complete in time.
std::optional<std::int32_t> transfer(Database& database, const Options& options, CloudDataInfo& info)
{
    // Does two jobs: it carries the result, and being filled ends the loop below, whichever code
    // arrives, 0 and negative ones included.
    std::optional<std::int32_t> outcome;
    DatabaseRequest& record = database.cloudRequest();
    fill(record, options);
    // Installed after fill(), because that resets the record.
    record.onComplete = [&outcome, &info](std::int32_t result, CloudDataInfo* completed) {
        outcome = result;
        // A completion may come without data; info then keeps the values the caller gave it.
        if (completed != nullptr) info = *completed;
    };
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    while (!outcome) {
        const auto now = std::chrono::steady_clock::now();
        // Checked before each step, so the limit can be passed by the length of one step and one
        // pause.
        if (now - start > kTransferTimeout) {
            std::fprintf(stderr, "dvtool: cloud %s: no answer within 60 s\n", options.operation.c_str());
            return std::nullopt;
        }
        // The database gets the seconds since the previous step, for example about 0.005 after a
        // short one. The first step gets nearly 0, as last begins at start.
        database.updateCloudSave(std::chrono::duration<float>(now - last).count());
        last = now;
        std::this_thread::sleep_for(kFrame);
    }
    return outcome;
}

// Starts the database, runs one transfer and shuts down again. After the options are accepted
// there is no early return, so a failed start or a time-out still reaches terminate and destroy.
int runCloud(const Arguments& args)
{
    const std::optional<Options> options = parse(args);
    if (!options) return usageError(kCloud);
    attachStderrSink();

    Database::setServerEnvironment(options->environment);
    Database::setProjectName(options->project);
    Database* database = Database::create();
    dravel::fw::db::SaveDatabaseStartup startup;
    std::int32_t started = 0;
    // Start-up is done in steps: 0 asks for another call, a positive value means ready and a
    // negative one failed. The loop does not pause between calls.
    while ((started = startup.update(*database, options->root, false)) == 0) {
    }
    // Failure is the starting assumption; only a transfer that completes with a result of 0 or
    // more changes it.
    int status = kExitFailed;
    if (started > 0) {
        CloudDataInfo info;
        // An empty result is a time-out, which transfer() has already reported on stderr, so
        // nothing is printed here.
        if (const std::optional<std::int32_t> result = transfer(*database, *options, info)) {
            std::printf("result %d\n", *result);
            // Stamps and sizes are printed for a successful info request alone; after a failed one
            // info may still hold its initial values.
            if (options->operation == "info" && *result >= 0) {
                std::printf("local %lld %d\ncloud %lld %d\n", static_cast<long long>(info.localStamp), info.localSize,
                            static_cast<long long>(info.cloudTime), info.cloudSize);
            }
            status = *result >= 0 ? kExitOk : kExitFailed;
        }
    }
    while (database->terminate() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Comes after the loop above has seen terminate finish; database must not be used from here
    // on.
    Database::destroy();
    return status;
}

} // namespace
} // namespace dvtool
