#pragma once
// Diagnostic lines of the scenario runtime kept in a text file of the data
// folder ("<data path>/MirelStoredDebugLog.txt"), appended by a writer thread
// of its own so producers never wait on the disk. It exists only while the
// game frame has it on ("use_stored_debug_log"): producers append through
// StoredDebugLog::append, which drops the text when no log exists.
#include <atomic>
#include <list>
#include <mutex>
#include <string>
#include <thread>

namespace mirel::app::debug {

class StoredDebugLog {
public:
    // The process-wide log: creates it and starts its writer when none
    // exists and a data path is known; true when a log exists afterwards.
    static bool create();
    // Stops the writer, writes what is still queued and destroys the log;
    // nothing when none exists.
    static void destroy();
    static bool exists();
    // Queues one text ("[%s:%d]%s\n" as the producer formatted it, written
    // as it is) when the log exists. Any thread.
    static void append(std::string text);

    // A log over `path` whose writer is not started yet.
    explicit StoredDebugLog(std::string path);
    // Stops the writer when it runs.
    ~StoredDebugLog();
    StoredDebugLog(const StoredDebugLog&) = delete;
    StoredDebugLog& operator=(const StoredDebugLog&) = delete;

    void add(std::string text);
    // One pass of the writer: takes every queued text and appends them, in
    // order, to the file; with nothing queued the file is not touched. When
    // the file cannot be opened the texts of the pass are lost.
    void flush();
    // Starts the writer: a flush every 10 ms until stop.
    void start();
    // Ends the writer, then one last flush, so the lines written just
    // before exit are kept.
    void stop();

private:
    void run();

    const std::string path_;
    std::list<std::string> lines_;
    std::mutex lock_;
    std::thread writer_;
    std::atomic<bool> stop_{false};
};

} // namespace mirel::app::debug
