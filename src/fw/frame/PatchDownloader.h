#pragma once
// The patch downloader: brings the installed files up to date from the patch
// server. A run is a step machine (steps 0 to 26, one step a frame, in
// PatchDownloader_steps.cpp) that the patch sub-frame starts: the list's
// digest against the applied one, the list, the file check, the user's
// confirmation, the presentation, the archives, the extraction and the
// commit, each error shown in a retry dialog and tried again. Its jobs (run
// on its one-worker pool "dl_patch", or directly by a tool) fetch the sealed
// patch list, check the listed files, fetch and unpack the archives of
// changed files over the installation and commit the list; its presentation
// (a movie or a slideshow, from PatchConfig) keeps the user company
// meanwhile. The root frame owns one from its construction on and its touch
// dispatch sets the movie-skip request and the slideshow's touch.
//
// Every transfer is https with the peer and host verified; the list and the
// archives are sealed under their public name stem, so their authenticity
// rests on that transport alone.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/frame/PatchConfig.h"
#include "dravel/fw/frame/PatchInfo.h"
#include "dravel/fw/frame/VersionChecker.h"
#include "dravel/fw/menu/ProgressDisplay.h"
#include "dravel/fw/thread/JobManager.h"
#include "orlet/OlQID.h"

namespace dravel::fw::media {
struct MovieOptions;
}

namespace tvn::gui {
class GuiManager;
}

namespace dravel::api {

enum class PatchDownloaderCode : std::int32_t {
    FILELIST_STARTED = 0,
    PRESENTATION_PREPARED = 1,
    PRESENTATION_CLOSED = 2,
    PATCH_APPLIED = 3,
    PATCH_NOT_NEEDED = 4,
    TEXT_REQUEST = 5,
};

} // namespace dravel::api

namespace dravel::fw::frame {

class PatchDownloader {
public:
    // Result codes of the jobs.
    enum Error : std::int32_t {
        kAborted = -11304,
        kEmptyBody = -11308,
        kListWriteFailed = -11309,
        kListUnpackFailed = -11310,
        kListDecryptFailed = -11311,
        kListReadFailed = -11312,
        kArchiveWriteFailed = -11313,
        kArchiveMissing = -11314,
        kArchiveReadFailed = -11315,
        kArchiveDecryptFailed = -11316,
        kArchiveTmpWriteFailed = -11317,
        kArchiveUnpackFailed = -11318,
        kBadListDigest = -11307,
    };

    // The working files in the patch directory.
    static constexpr const char* kDownloadedListName = "current.dat.enc";
    static constexpr const char* kPlainListName = "tmp.dat.enc";
    static constexpr const char* kAppliedListName = "fileinfo.bin";
    static constexpr std::uint32_t kFolderMode = 0700;
    static constexpr std::uint32_t kFileMode = 0600;
    // Lines of this length or more are skipped.
    static constexpr std::size_t kMaxLineLength = 2047;
    // The largest patch list body taken from the server.
    static constexpr std::uint64_t kMaxListBytes = 64ull << 20;
    // The largest archive taken when the list gives no size for it.
    static constexpr std::uint64_t kMaxUnlistedArchiveBytes = 256ull << 20;
    static constexpr std::int64_t kArchiveTimeoutMs = 10000;
    // Whole transfers of the list and of one archive.
    static constexpr std::int64_t kListDeadlineMs = 600000;
    static constexpr std::int64_t kArchiveDeadlineMs = 3600000;
    // Main-frame state-flag bits of the presentation.
    static constexpr unsigned kMovieFlag = 1u << 2;
    static constexpr unsigned kSlideshowFlag = 1u << 4;

    using Callback = std::function<void(api::PatchDownloaderCode, const std::string&, std::string&)>;
    using ListDigest = VersionChecker::ListDigest;

    // What the downloader asks of the root frame.
    class Host {
    public:
        // The data directory, without a trailing "/".
        virtual std::string dataPath() const = 0;
        virtual bool debugMode() const = 0;
        // Where the applied list's digest is kept; null without one.
        virtual VersionChecker* versionChecker() = 0;
        virtual void playMovie(const std::string& path, const media::MovieOptions& options) = 0;
        // False once the frame's update found no movie left.
        virtual bool isMoviePlaying() const = 0;
        virtual void pauseMovie() = 0;
        virtual void resumeMovie() = 0;
        virtual void stopMovie() = 0;
        virtual void setStateFlags(unsigned bits, bool on) = 0;
        // The vfx slideshow background: the picture `file` of the data
        // directory loaded at scale 1.0 and shown, or released and hidden.
        virtual void showSlideshowBackground(const std::string& file) = 0;
        virtual void hideSlideshowBackground() = 0;
        // What decides whether a run asks the server at all.
        virtual bool isOfflineApplication() const = 0;
        virtual bool enablePatch() const = 0;
        // Where the progress and slideshow layouts are loaded; null without
        // a GUI.
        virtual tvn::gui::GuiManager* systemGuiManager() = 0;
        // The frame's waiting, networking and accessing marks.
        virtual void setMarksHidden(bool waiting, bool networking, bool accessing) = 0;
        // Lowers the frame's input-block counter, never below 0.
        virtual void releaseInput() = 0;
        // Free bytes for this user on the data directory's file system; 0
        // when they cannot be asked.
        virtual std::int64_t freeDiskBytes() const = 0;

    protected:
        virtual ~Host() = default;
    };

    struct FileEntry {
        std::int32_t archiveIndex = 0;
        std::int32_t size = 0;
        std::array<std::uint8_t, 16> digest{};
        std::string path;
        std::int32_t archiveSize = 0;
        // The line had the archive size field (0 included).
        bool archiveSizeGiven = false;
        bool changed = false;
    };

    // The five words the progress menus show; the jobs write them while the
    // main thread reads.
    struct Progress {
        std::atomic<std::int32_t> totalCount{0};
        std::atomic<std::int32_t> currentIndex{0};
        std::atomic<std::int32_t> currentTotalBytes{0};
        std::atomic<std::int32_t> currentDoneBytes{0};
        std::atomic<std::int32_t> reserved{0};

        void set(std::int32_t total, std::int32_t current, std::int32_t totalBytes, std::int32_t doneBytes);
    };

    explicit PatchDownloader(Host& host);
    ~PatchDownloader();
    PatchDownloader(const PatchDownloader&) = delete;
    PatchDownloader& operator=(const PatchDownloader&) = delete;

    // One step of the run; finished jobs are handed back on the main thread
    // first. `dt` is not needed: every wait is on a job or a dialog.
    void update(float dt);
    // Ends the worker pool, unloads the layouts the run loaded, forgets the
    // lists and puts the configuration back to its defaults; the step and
    // the running flag stay.
    void stop();

    // What the patch sub-frame starts a run with (after the configuration,
    // the callback and the patch information) and reads of it.
    void requestStart() { startRequested_ = true; }
    bool isRunning() const { return running_; }
    std::int32_t step() const { return step_; }
    // The confirmation dialog's text (step 9) and the free bytes it shows.
    const std::string& confirmationText() const { return confirmationText_; }
    std::int64_t freeBytes() const { return freeBytes_; }

    // What a run is started with.
    void setConfig(const PatchConfig& config) { config_ = config; }
    const PatchConfig& config() const { return config_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    void setPatchInfo(std::shared_ptr<PatchInfo> info) { patchInfo_ = std::move(info); }
    // The file-list URL and its legacy twin from the patch information.
    void buildFileListUrls();
    const std::string& fileListUrl() const { return fileListUrl_; }
    const std::string& legacyFileListUrl() const { return legacyFileListUrl_; }
    // Test hook: the waits between archives and before a repeated transfer
    // are multiplied by `scale`.
    void setPauseScale(double scale) { pauseScale_ = scale; }

    // --- jobs ----------------------------------------------------------------
    void downloadFileList(const thread::JobManager::JobStartInfo& info);
    void checkFiles(const thread::JobManager::JobStartInfo& info);
    void downloadArchive(const thread::JobManager::JobStartInfo& info);
    void extractArchives(const thread::JobManager::JobStartInfo& info);
    void commitFileList(const thread::JobManager::JobStartInfo& info);

    // --- the list --------------------------------------------------------------
    // 1, or kListUnpackFailed / kListReadFailed.
    std::int32_t unpackFileList(const std::string& path, bool fromFileListUrl);
    // 0 or kListReadFailed.
    std::int32_t readFileList(const std::string& path, bool fromFileListUrl);
    // Parses the text of a list file: complete lines only.
    void readFileListText(std::string_view text, bool fromFileListUrl);
    void parseFileListLine(std::string_view line, bool fromFileListUrl);
    // The index of the archive the line belongs to.
    std::int32_t addArchive(const std::string& archivePath, bool fromFileListUrl);
    // The archive name a list line's archive path becomes.
    static std::string archiveName(const std::string& archivePath, const PatchInfo& info, bool fromFileListUrl);
    // The key a sealed file is opened with: the last path component up to
    // its first ".".
    static std::string nameStem(std::string_view path);
    // The MD5 of "<patch directory>/fileinfo.bin" (of empty input when it is
    // missing), stored as the checker's list digest when there is a checker.
    static ListDigest updateListDigest(const std::string& patchDirectory, VersionChecker* checker);

    // --- presentation ------------------------------------------------------------
    // Builds the slides from the configuration and copies its timing; the
    // hold follows the test hold in debug mode.
    void prepareSlides();
    // The movie or slideshow by the configuration's mode.
    void startPresentation();
    // Plays the prepared movie once the archive download begins.
    void playPresentationMovie();
    // True once no movie is shown or the shown one has ended.
    bool waitMovie();
    // After waitMovie: the state-flag bits cleared, the background released
    // and hidden, the slideshow menu and the dialog closed.
    void endPresentation();

    // --- the touch dispatch ---------------------------------------------------------
    // A touch asks to skip the movie only once the work is over (the movie
    // is skippable from waitMovie's first call on), and tells a shown
    // slideshow that it was touched.
    void noteTouch();
    bool isMovieSkippable() const { return movieSkippable_; }
    bool isSlideshowShown() const { return slideshowShown_; }
    std::int32_t slideshowMenuId() const { return slideshowId_; }

    // --- state the step machine and tools read ---------------------------------------
    std::string patchDirectory() const;
    void requestAbort() { abort_.store(1, std::memory_order_relaxed); }
    std::int32_t result() const { return result_.load(std::memory_order_acquire); }
    void setResult(std::int32_t value) { result_.store(value, std::memory_order_release); }
    const Progress& progress() const { return progress_; }
    const std::vector<std::string>& archiveNames() const { return archiveNames_; }
    const std::vector<FileEntry>& fileEntries() const { return fileEntries_; }
    const std::vector<std::string>& fetchList() const { return fetchList_; }
    std::int64_t downloadBytes() const { return downloadBytes_; }
    std::int64_t requiredBytes() const { return requiredBytes_; }
    const std::vector<std::string>& slides() const { return slides_; }
    std::int32_t hold() const { return hold_; }
    bool isMovieShown() const { return movieShown_; }
    bool isPresentationRunning() const { return presentationRunning_; }

private:
    // The progress layouts a run loads when the GUI has not.
    static constexpr std::array<const char*, 4> kRunLayouts = {"download2", "extract", "filecheck", "slideshow"};

    // --- the step machine (PatchDownloader_steps.cpp) ------------------------
    void runStep();
    void runCheckSteps();
    void runTransferSteps();
    void runEndSteps();
    void startRun();
    void reset();
    // Step 2: false (result set) when the server's digest is not 32 hex digits.
    bool listIsCurrent();
    void postJob(void (PatchDownloader::*job)(const thread::JobManager::JobStartInfo&));
    bool jobsPending() const;
    // True once the dialog is decided; it is then closed.
    bool takeDialogAnswer();
    void buildConfirmationText();
    void openRetryDialog();
    void send(api::PatchDownloaderCode code);
    void refreshShownProgress();
    menu::ProgressOptions progressOptions() const;
    void shutDownJobs();
    void unloadRunLayouts();

    // The list's and the archives' transfers, with their progress hooks.
    class filelistdownloader;
    class archivedownloader;
    // The configuration's patterns, compiled once a list.
    struct Filters;

    // True when the filters keep the path.
    bool passesFilters(const std::string& path);
    bool aborted() const { return abort_.load(std::memory_order_relaxed) != 0; }
    void pause(double seconds) const;
    void closeDialog();
    // Finds a slide's title or message: the text table, else the callback.
    std::string slideText(const std::string& format, std::int32_t number);
    // One archive of the fetch list to disk; 0 or a job result.
    std::int32_t fetchArchive(std::size_t index);
    // Decrypts the archive to its ".tmp2" copy and checks that copy whole;
    // 0 or a job result.
    std::int32_t unsealArchive(const std::string& name);
    // Unpacks the checked copy over the installation, only the entries the
    // list names for that archive; 0 or a job result.
    std::int32_t extractArchive(const std::string& name);
    // The most bytes the archive's body may have: the size the list gives
    // (0 refuses it), else kMaxUnlistedArchiveBytes.
    std::uint64_t archiveByteLimit(const std::string& name) const;
    // The data path's parent, where the archives' entries are unpacked.
    std::string installTarget() const;
    // The entry names of an archive that the list names: its files, and the
    // folders above them.
    struct ListedEntries {
        std::set<std::string> files;
        std::set<std::string> folders;
        bool names(std::string_view entry) const;
    };
    ListedEntries listedEntries(const std::string& archive) const;

    Host& host_;
    std::int32_t step_ = 0;
    std::int32_t lastLoggedStep_ = -1;
    bool startRequested_ = false;
    bool running_ = false;
    std::int64_t freeBytes_ = 0;
    std::string confirmationText_;
    // What the reset loaded, unloaded again by stop.
    std::vector<orlet::OlQID> loadedLayouts_;
    // The progress record as the menus read it: copied on the main thread
    // each update, so the menus never read what a job writes.
    menu::DownloadProgress downloadShown_;
    menu::CheckProgress checkShown_;
    thread::JobManager* jobManager_ = nullptr;
    Callback callback_;
    PatchConfig config_;
    std::shared_ptr<PatchInfo> patchInfo_;
    std::string fileListUrl_;
    std::string legacyFileListUrl_;

    std::atomic<std::int32_t> abort_{0};
    std::atomic<std::int32_t> result_{0};
    Progress progress_;
    std::vector<std::string> archiveNames_;
    std::set<std::string> knownArchiveNames_;
    std::vector<FileEntry> fileEntries_;
    std::unique_ptr<Filters> filters_;
    std::vector<std::string> fetchList_;
    std::int64_t downloadBytes_ = 0;
    std::int64_t requiredBytes_ = 0;
    double pauseScale_ = 1.0;

    // Presentation.
    bool slideshowShown_ = false;
    bool movieShown_ = false;
    bool movieSkippable_ = false;
    bool movieSkipRequested_ = false;
    bool presentationRunning_ = false;
    std::int32_t movieWaitState_ = 0;
    std::int32_t dialogId_ = -1;
    std::int32_t slideshowId_ = -1;
    std::int32_t hold_ = 0;
    float showSeconds_ = 0.0f;
    float moveSeconds_ = 0.0f;
    std::int32_t startIndex_ = 0;
    std::vector<std::string> slides_;
    std::string moviePath_;
};

} // namespace dravel::fw::frame
