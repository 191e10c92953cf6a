/*
 * Loads fonts from files or memory, opening each font once per worker on that worker's own
 * FreeType library, and deals render requests out to the workers in turn. initialize must run
 * before the first load, because it creates the libraries that registerFaces opens faces on. The
 * font table is shared with the workers, so the code here takes its mutex for each lookup or
 * change. Shutting down runs the other way round: threads are joined, then faces are closed, then
 * libraries are released.
 */
#include "tvn/gui/GuiFontCreator.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "FontWorker_local.h"
#include "GuiFontCreator_local.h"
#include "orlet/OlLogger.h"
#include "GuiFileAccess.h"

namespace tvn::gui {

namespace {

// How long an unload waits for rendering to let go of the font.
constexpr auto kUnloadWaitLimit = std::chrono::seconds(5);
constexpr auto kUnloadPollInterval = std::chrono::milliseconds(1);
// The alignment the font files are read with.
constexpr std::size_t kFontFileAlignment = 16;

// Keeps the count within 1 and kMaxWorkers, so 0 or -3 gives one worker. The per-worker arrays are
// indexed up to this count, and queueRequest divides by it.
std::int32_t clampWorkerCount(std::int32_t count)
{
    return count < 1 ? 1 : (count > GuiFontCreator::kMaxWorkers ? GuiFontCreator::kMaxWorkers : count);
}

// Opens the bytes as face 0 on `library` with the Unicode character map;
// null when FreeType refuses them.
FT_Face openFace(FT_Library library, const std::uint8_t* data, std::size_t size, const orlet::OlQID& label,
                 std::int32_t worker, std::int32_t workerCount)
{
    FT_Face face = nullptr;
    // FreeType reads from these bytes for as long as the face is open and makes no copy, so
    // whoever supplies them must keep them until the face is closed.
    if (FT_New_Memory_Face(library, data, static_cast<FT_Long>(size), 0, &face) != 0) {
        orlet::OlLogger::warn("[tvngui] %s, can't create font ", label.c_str());
        return nullptr;
    }
    // A font without a Unicode map is only logged; its face is still returned and counts as
    // opened.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        orlet::OlLogger::warn("[tvngui] %s, can't convert charamap to Unicode", label.c_str());
    }
    orlet::OlLogger::info("[tvngui] create font %d/%d [%s] done", worker, workerCount, label.c_str());
    return face;
}

} // namespace

GuiFontCreator::GuiFontCreator(std::int32_t workerCount)
    : tables_(std::make_unique<Tables>()), workerCount_(clampWorkerCount(workerCount))
{
    for (std::int32_t i = 0; i < workerCount_; ++i) {
        workers_[i] = std::make_unique<FontWorker>(i, *this, stopRequested_);
    }
}

GuiFontCreator::~GuiFontCreator()
{
    terminate();
}

GuiFontTable& GuiFontCreator::getFontTable()
{
    return tables_->fonts;
}

void GuiFontCreator::initialize()
{
    if (initialized_) {
        orlet::OlLogger::warn("[tvngui] GuiFontCreator already initialized.");
        return;
    }
    for (std::int32_t i = 0; i < workerCount_; ++i) {
        FT_Init_FreeType(&libraries_[i]);
    }
    // terminate leaves the flag set, so it has to be cleared before the threads start, or
    // restarted workers would be told to stop at once.
    stopRequested_.store(false);
    for (std::int32_t i = 0; i < workerCount_; ++i) {
        workers_[i]->start();
    }
    initialized_ = true;
}

void GuiFontCreator::terminate()
{
    if (!initialized_) {
        return;
    }
    stopRequested_.store(true);
    for (std::int32_t i = 0; i < workerCount_; ++i) {
        workers_[i]->join();
    }
    // Cleared before the unload so that hasWork answers false; otherwise requests left in the
    // queues would make each unloadFont wait for its full limit.
    initialized_ = false;
    // Releasing a library frees its faces, which the entries would still
    // hold.
    unloadAllFonts();
    for (FT_Library& library : libraries_) {
        if (library != nullptr) {
            FT_Done_FreeType(library);
            library = nullptr;
        }
    }
}

bool GuiFontCreator::loadFont(const orlet::OlQID& label, const char* path)
{
    // Spares the file read when the label is taken; registerFaces tests the label again.
    if (hasFont(label)) {
        return false;
    }
    const std::unique_ptr<GuiFileBuffer> buffer = GuiFileAccess::readWholeFile(path, kFontFileAlignment);
    if (!buffer) {
        orlet::OlLogger::warn("[tvngui] file read error %s", path != nullptr ? path : "");
        return false;
    }
    auto file = std::make_shared<FontFileData>();
    file->label = label;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(buffer->data());
    file->bytes.assign(bytes, bytes + buffer->size());
    if (!registerFaces(label, file->bytes.data(), file->bytes.size(), path)) {
        return false;
    }
    // The table takes over the file because the open faces still read from its bytes. Only the
    // shared pointer is moved, so the address given to FreeType stays the same.
    std::lock_guard lock(tables_->fonts.mutex());
    tables_->fonts.addFile(std::move(file));
    return true;
}

// The bytes are not copied, so the caller has to keep them until the font is unloaded. Null data
// is passed on with size 0, which FreeType refuses, and the load returns false.
bool GuiFontCreator::loadFontFromMemory(const orlet::OlQID& label, const void* data, std::size_t size, const char* name)
{
    return registerFaces(label, static_cast<const std::uint8_t*>(data), data != nullptr ? size : 0, name);
}

bool GuiFontCreator::registerFaces(const orlet::OlQID& label, const std::uint8_t* data, std::size_t size,
                                   const char* name)
{
    {
        std::lock_guard lock(tables_->fonts.mutex());
        if (tables_->fonts.hasLabel(label)) {
            return false;
        }
    }
    std::array<FT_Face, kMaxWorkers> faces{};
    {
        std::vector<std::jthread> openers;
        openers.reserve(static_cast<std::size_t>(workerCount_));
        for (std::int32_t i = 0; i < workerCount_; ++i) {
            // Each thread uses its own library and writes its own slot of faces, so they need no
            // lock among themselves. The closing brace joins them before faces is read.
            openers.emplace_back([&, i] { faces[i] = openFace(libraries_[i], data, size, label, i, workerCount_); });
        }
    } // joined in order
    const bool anyFace = std::any_of(faces.begin(), faces.begin() + workerCount_, [](FT_Face f) { return f; });
    if (!anyFace) {
        // Nothing would ever render with it: the load fails and the label
        // stays free.
        return false;
    }
    const std::string fileName = makeFontFileName(name != nullptr ? name : "");
    GuiFontTable::Entries entries;
    for (std::int32_t i = 0; i < workerCount_; ++i) {
        // A worker whose open failed still gets an entry, with a null face, so the entries line up
        // with the worker numbers.
        entries.push_back(std::make_unique<FontEntry>(FontEntry{label, faces[i], libraries_[i], fileName, false}));
    }
    {
        std::lock_guard lock(tables_->fonts.mutex());
        tables_->fonts.append(std::move(entries));
    }
    orlet::OlLogger::info("[tvngui] create font all done");
    return true;
}

// Polls until no worker has work and the label is not in use, then closes its faces. After
// kUnloadWaitLimit it gives up and the font stays loaded, so a caller can't take the unload for
// granted.
void GuiFontCreator::unloadFont(const orlet::OlQID& label)
{
    if (!hasFont(label)) {
        return;
    }
    // A face closed under a renderer would be read after it is freed.
    const auto deadline = std::chrono::steady_clock::now() + kUnloadWaitLimit;
    for (;;) {
        // Work for other fonts counts here too. The table lock is held just for the label test and
        // dropped before the sleep, so that rendering can get at the table meanwhile.
        bool held = hasWork();
        if (!held) {
            std::lock_guard lock(tables_->fonts.mutex());
            held = tables_->fonts.isLabelInUse(label);
        }
        if (!held) {
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            orlet::OlLogger::warn("[tvngui] %s, can't unload font while it is rendering", label.c_str());
            return;
        }
        std::this_thread::sleep_for(kUnloadPollInterval);
    }
    std::lock_guard lock(tables_->fonts.mutex());
    GuiFontTable::Removed removed = tables_->fonts.remove(label);
    for (const auto& entry : removed.entries) {
        if (entry->face != nullptr) {
            FT_Done_Face(entry->face);
        }
    }
}

void GuiFontCreator::unloadAllFonts()
{
    // The labels are copied first because unloadFont takes the table mutex itself and changes the
    // table being walked.
    std::vector<orlet::OlQID> labels;
    {
        std::lock_guard lock(tables_->fonts.mutex());
        labels = tables_->fonts.labels();
    }
    for (const orlet::OlQID& label : labels) {
        unloadFont(label);
    }
    tables_->fontParams.clear();
}

bool GuiFontCreator::hasFont(const orlet::OlQID& label) const
{
    std::lock_guard lock(tables_->fonts.mutex());
    return tables_->fonts.hasLabel(label);
}

// Goes round the workers: with three of them the requests land on 0, 1, 2, 0. The push comes
// before the wake so that the woken thread finds the request. nextWorker_ has no lock, so requests
// must come from one thread at a time.
void GuiFontCreator::queueRequest(FontRequest request)
{
    FontWorker& worker = *workers_[nextWorker_];
    worker.push(std::move(request));
    worker.wake();
    nextWorker_ = (nextWorker_ + 1) % workerCount_;
}

void GuiFontCreator::update(float /*seconds*/)
{
    for (std::int32_t i = 0; i < workerCount_; ++i) {
        if (workers_[i]->queuedCount() > 0) {
            workers_[i]->wake();
        }
    }
}

// Looks at queued requests alone, whereas the waits before an unload or a configuration change
// rely on hasWork.
bool GuiFontCreator::isBusy() const
{
    for (std::int32_t i = 0; i < workerCount_; ++i) {
        if (workers_[i]->queuedCount() > 0) {
            return true;
        }
    }
    return false;
}

std::size_t GuiFontCreator::getQueuedCount(std::int32_t worker) const
{
    return worker >= 0 && worker < workerCount_ ? workers_[worker]->queuedCount() : 0;
}

// Splits the padding of 8 evenly over both sides: x and y become -4 and 8 is returned.
std::int32_t GuiFontCreator::getPaddingOffset(float& x, float& y) const
{
    constexpr std::int32_t kPadding = 8;
    x = -kPadding / 2.0f;
    y = -kPadding / 2.0f;
    return kPadding;
}

bool GuiFontCreator::hasWork() const
{
    if (!initialized_) {
        return false; // no thread renders what is queued
    }
    for (std::int32_t i = 0; i < workerCount_; ++i) {
        if (workers_[i]->hasWork()) {
            return true;
        }
    }
    return false;
}

} // namespace tvn::gui
