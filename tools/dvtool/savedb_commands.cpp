// dvtool savedb: drives the save database as the engine does, one request
// sequence per process: setup, request 13 (check or repair), then the
// operation, then terminate. Log lines go to stderr.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

#include "Command.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/db/SaveDatabaseStartup.h"

namespace dvtool {
namespace {

using dravel::fw::db::Database;
using dravel::fw::db::ThumbnailInfo;

// Runs one operation on the save database through numbered requests that are polled until they are
// answered. The command line is parsed first, then the start-up is stepped and its container check
// awaited, and only then does the operation run. Context operations load the stored context before
// they read or change it, and a change reaches the store only through a save request. Termination
// and destruction follow on success and failure alike.
constexpr auto kRequestTimeout = std::chrono::seconds(60);

int runSavedb(const Arguments& args);

const Command kSavedb{
    "savedb",
    "--root DIR [--env ENV] [--memory] [--slot N] [--flush] OP ...\n"
    "      OP: set INDEX KEY VALUE [--save] | get INDEX KEY | save INDEX | load INDEX | remove SLOT | thumbs | flush",
    "opens the save database under DIR (container udat_ENV.bin) and runs one operation; INDEX 0 is the system "
    "context, 1 the game context of --slot",
    runSavedb};
const RegisterCommand kRegisterSavedb(kSavedb);

struct Options {
    std::string root;
    std::string environment = "rel";
    bool memoryMode = false;
    bool flush = false;
    bool save = false;
    std::int32_t slot = 0;
    Arguments operation;
};

// Options may stand anywhere, even between the words of the operation, which are collected in
// their order. The slot is checked here against the context limit, so later code can use it as it
// is.
std::optional<Options> parse(const Arguments& args)
{
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // An option that lacks its value matches none of the value branches and falls through to
        // the "--" test, which refuses it. A final "--slot" therefore gives a usage error, not
        // slot 0.
        const bool hasValue = i + 1 < args.size();
        if (word == "--root" && hasValue) {
            options.root = args[++i];
        } else if (word == "--env" && hasValue) {
            options.environment = args[++i];
        } else if (word == "--slot" && hasValue) {
            options.slot = std::atoi(args[++i].c_str());
        } else if (word == "--memory") {
            options.memoryMode = true;
        } else if (word == "--flush") {
            options.flush = true;
        } else if (word == "--save") {
            options.save = true;
        } else if (word.rfind("--", 0) == 0) {
            // This also means that a KEY or VALUE starting with "--" cannot be given.
            return std::nullopt;
        } else {
            options.operation.push_back(word);
        }
    }
    if (options.root.empty() || options.operation.empty()) return std::nullopt;
    if (options.slot < 0 || options.slot >= Database::SAVE_CONTEXT_MAX_NUM) return std::nullopt;
    return options;
}

// Waits for a request; false (with a message) on a refusal or a time-out.
bool await(Database& database, std::int32_t id, const char* what)
{
    // A negative id means the request was never queued, so there is nothing to wait for.
    if (id < 0) {
        std::fprintf(stderr, "dvtool: %s: request queue full\n", what);
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + kRequestTimeout;
    while (database.isRequestPending(id)) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "dvtool: %s: no answer within 60 s\n", what);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The result is taken by reference because the request fills it during the wait; a copy made at
// the call would still hold the starting value. It is read only after the wait has succeeded.
bool succeeded(Database& database, std::int32_t id, const std::int32_t& result, const char* what)
{
    if (!await(database, id, what)) return false;
    if (result < 0) {
        std::fprintf(stderr, "dvtool: %s failed: %d\n", what, result);
        return false;
    }
    return true;
}

// Only the game context, index 1, belongs to a slot. With --slot 3, index 1 gives 3 and index 0
// gives -1.
std::int32_t contextNumOf(int index, const Options& options)
{
    return index == 1 ? options.slot : -1;
}

int runOperation(Database& database, const Options& options)
{
    const Arguments& op = options.operation;
    const std::string& name = op[0];
    std::int32_t result = 0;
    // The operations without an INDEX word are handled first, ahead of the index check below that
    // would refuse them.
    if (name == "thumbs" && op.size() == 1) {
        if (!succeeded(database, database.loadSaveDataThumbnailListRequest(&result), result, "thumbs")) {
            return kExitFailed;
        }
        for (const auto& [slot, info] : database.getSaveDataThumbnailPairList()) {
            std::printf("%d\t%lld\t%s\t%s\t%s\n", slot, static_cast<long long>(info->time), info->text1, info->text2,
                        info->text3);
        }
        return kExitOk;
    }
    if (name == "flush" && op.size() == 1) {
        return succeeded(database, database.flushSaveDataRequest(&result), result, "flush") ? kExitOk : kExitFailed;
    }
    if (name == "remove" && op.size() == 2) {
        const std::int32_t slot = std::atoi(op[1].c_str());
        if (slot < 0 || slot >= Database::SAVE_CONTEXT_MAX_NUM) return usageError(kSavedb);
        if (!succeeded(database, database.removeSaveDataRequest(slot, &result), result, "remove")) return kExitFailed;
        // A result that is not negative but differs from kResultDone is no request failure: it
        // means that the slot held nothing to remove.
        return result == dravel::fw::db::kResultDone ? kExitOk : failure("no such entry");
    }
    // The index is compared as text, so "01" or "x" is refused and not read as a number.
    if (op.size() < 2 || (op[1] != "0" && op[1] != "1")) return usageError(kSavedb);
    const int index = op[1] == "1" ? 1 : 0;
    const std::int32_t contextNum = contextNumOf(index, options);

    // Every context operation starts from the stored context; a missing
    // entry is an empty context, any other failure is reported.
    std::int32_t loaded = 0;
    // Uses await and not succeeded, because kResultNoData must pass here as an empty context.
    if (!await(database, database.loadSaveDataRequest(index, contextNum, &loaded), "load")) return kExitFailed;
    if (loaded < 0 && loaded != dravel::fw::db::kResultNoData) {
        std::fprintf(stderr, "dvtool: load failed: %d\n", loaded);
        // The reading operations stop at a failed load, while set and save go on after the
        // message.
        if (name == "get" || name == "load") return kExitFailed;
    }

    // True only for the two-word save. It also steers the chain below: the last branch turns away
    // whatever is neither a known form nor a plain save.
    bool save = name == "save" && op.size() == 2;
    if (name == "set" && op.size() == 4) {
        database.setString(index, op[2], op[3]);
        // Without --save the new text is set in the context but no save request follows.
        save = options.save;
    } else if (name == "get" && op.size() == 3) {
        // Stored texts end at their first NUL, so a text holding one cannot
        // come back from getString: it marks "no string under this key".
        const std::string absent(1, '\0');
        std::string value = absent;
        database.getString(index, op[2], value);
        if (value == absent) return failure("no string under " + op[2]);
        std::printf("%s\n", value.c_str());
        return kExitOk;
    } else if (name == "load" && op.size() == 2) {
        return loaded == dravel::fw::db::kResultDone ? kExitOk : failure("no data");
    } else if (!save) {
        return usageError(kSavedb);
    }
    if (save) {
        ThumbnailInfo thumbnail;
        thumbnail.time = std::int64_t(std::time(nullptr));
        // The thumbnail and the result are passed by address, so both are declared outside the
        // call and stay in scope during the wait below.
        const std::int32_t id = database.saveSaveDataRequestWithThumbnail(index, contextNum, &thumbnail, &result);
        if (!succeeded(database, id, result, "save")) return kExitFailed;
    }
    return kExitOk;
}

int runSavedb(const Arguments& args)
{
    const std::optional<Options> options = parse(args);
    if (!options) return usageError(kSavedb);
    attachStderrSink();

    // The environment is chosen before the database is created and the start-up is stepped.
    Database::setServerEnvironment(options->environment);
    Database* database = Database::create();
    dravel::fw::db::SaveDatabaseStartup startup;
    std::int32_t checked = 0;
    std::int32_t started = 0;
    // Zero means that the start-up needs another step. A positive value lets the run go on, and a
    // negative one skips straight to termination.
    while ((started = startup.update(*database, options->root, options->memoryMode, &checked)) == 0) {
    }
    int status = kExitFailed;
    // The check's request id is asked for only after a successful start. The operation waits for
    // the check's answer, so it never runs on a container whose check has failed.
    if (started > 0 && succeeded(*database, startup.checkRequestId(), checked, "container check")) {
        status = runOperation(*database, *options);
        std::int32_t flushed = 0;
        // The extra flush is sent only after an operation that succeeded, and its failure turns
        // the exit code into a failure.
        if (status == kExitOk && options->flush &&
            !succeeded(*database, database->flushSaveDataRequest(&flushed), flushed, "flush")) {
            status = kExitFailed;
        }
    }
    while (database->terminate() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Comes after terminate has returned nonzero; until then the loop above keeps stepping the
    // shutdown.
    Database::destroy();
    return status;
}

} // namespace
} // namespace dvtool
