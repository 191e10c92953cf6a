#pragma once
// Owns the fonts of one text client and renders its texts on worker threads
// of its own. Every worker has a FreeType library of its own and every font
// one face per worker, so workers never share FreeType state. Requests go to
// the workers in turn; a woken worker renders its whole queue and hands the
// finished images back to the GUI thread (task queue 0), where their last
// reference is dropped.
//
// Every operation runs on the owner's thread; rendering threads borrow faces
// through the font table.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "orlet/OlDwResource.h"
#include "orlet/OlQID.h"

namespace tvn::gui {

class FontWorker;
class GuiFontSprite;
class GuiFontTable;
struct FontConfigDocument;
struct FontParam;
struct FontRequest;
struct PreRenderSet;
struct TextLayout;

class GuiFontCreator {
public:
    static constexpr std::int32_t kMaxWorkers = 8;

    GuiFontCreator() : GuiFontCreator(kMaxWorkers) {}
    // Clamped to 1..8: a creator without workers could never render.
    explicit GuiFontCreator(std::int32_t workerCount);
    // Terminates first (unloading every font).
    virtual ~GuiFontCreator();
    GuiFontCreator(const GuiFontCreator&) = delete;
    GuiFontCreator& operator=(const GuiFontCreator&) = delete;

    // Makes one FreeType library per worker and starts the workers; a second
    // call only warns. Fonts are loaded after this.
    void initialize();
    // Stops and joins the workers in order (requests still queued are not
    // rendered), unloads every font, then releases the libraries. Nothing
    // without initialize; a second call does nothing.
    void terminate();

    // Reads the file through the GUI file access and registers it under the
    // label. False when the label exists, the file cannot be read or no
    // worker could open it (nothing is registered then).
    bool loadFont(const orlet::OlQID& label, const char* path);
    // The same over bytes that stay the caller's and must outlive the font;
    // `name` gives the entries' file name.
    bool loadFontFromMemory(const orlet::OlQID& label, const void* data, std::size_t size, const char* name);
    // Waits until no request is queued or being rendered and no face of the
    // label is held, then closes its faces and drops its bytes. After a
    // time-out (logged) the font stays loaded.
    void unloadFont(const orlet::OlQID& label);
    // Unloads every label, then forgets the per-label settings.
    void unloadAllFonts();
    bool hasFont(const orlet::OlQID& label) const;

    GuiFontTable& getFontTable();
    std::int32_t getWorkerCount() const { return workerCount_; }

    // Appends the request to the next worker's queue in turn and wakes it.
    void queueRequest(FontRequest request);
    // Wakes every worker that has queued requests; `seconds` is not used.
    void update(float seconds);
    // True while any worker has a request it has not taken yet.
    bool isBusy() const;
    // True while any worker has a request queued or is rendering one.
    bool hasWork() const;
    // Requests waiting for one worker; 0 for a worker the creator lacks.
    std::size_t getQueuedCount(std::int32_t worker) const;
    // The margin of a text image's glyph layer: both offsets -4, returns 8.
    std::int32_t getPaddingOffset(float& x, float& y) const;

    // The glyph load mode: native hinting, else the auto-hinter.
    void setNativeHinting(bool native) { nativeHinting_ = native; }
    bool getNativeHinting() const { return nativeHinting_; }

    // Whether labels longer than 15 bytes are hashed rather than cut.
    void setHashLongNames(bool hash) { hashLongNames_ = hash; }
    bool getHashLongNames() const { return hashLongNames_; }

    // The font configuration: "Font_%s.cfg" per language (when `exists` says
    // it is there) or "Font.cfg" under root + "/font/", or the named file
    // itself when `byName` (its folder is then the font folder). Loads the
    // fonts and pre-rendered glyph files it names; with `reload` the fonts
    // whose label and file name stay keep their faces and the others are
    // dropped. Waits until no request is queued or rendering first; after a
    // time-out (logged) nothing changes.
    void loadFontConfig(const std::string& rootOrName, std::int32_t languageIndex,
                        const std::function<bool(const char*)>& exists, bool byName, bool reload = false);
    // The line-break rules, root + "/font/prohibited.xml"; waits like
    // loadFontConfig.
    void loadProhibitedFile(const std::string& rootPath);
    // The same rules from the file at `path` itself.
    void loadProhibitedRulesFile(const std::string& path);
    const std::vector<std::uint16_t>& getLineHeadChars() const { return lineHeadChars_; }
    const std::vector<std::uint16_t>& getLineEndChars() const { return lineEndChars_; }

    void setFontParam(const orlet::OlQID& label, const FontParam& param);
    // Creates the label's settings with their defaults when missing.
    void setLineBreak(const orlet::OlQID& label, float value);
    // Null for a label without settings.
    const FontParam* findFontParam(const orlet::OlQID& label) const;
    // pixelSize x lines x FixedLineBreak (1.5 when 0); 0 for an empty text or
    // a label without settings.
    float getTextHeight(const orlet::OlQID& label, std::int32_t pixelSize, const std::string& text) const;
    using PreRenderSets = std::map<std::uint32_t, std::shared_ptr<const PreRenderSet>>;
    // Null for a label without pre-rendered glyph files.
    const PreRenderSets* findPreRenderSets(const orlet::OlQID& label) const;

    // The option bytes: the fixed set-up mode and two more.
    void setOption(bool value) { option_ = value; }
    void setOptionA(bool value) { optionA_ = value; }
    void setOptionB(bool value) { optionB_ = value; }
    bool getOption() const { return option_; }
    bool getOptionA() const { return optionA_; }
    bool getOptionB() const { return optionB_; }

    // Carried by every request to its sprite's layers, which then log glyph
    // rows that fall outside them.
    void setReportOverflow(bool report) { reportOverflow_ = report; }
    bool getReportOverflow() const { return reportOverflow_; }
    // The line-spacing factor that requests with bit 27 use when above 0.
    void setLineSpacing(float factor) { lineSpacingOverride_ = factor; }
    float getLineSpacing() const { return lineSpacingOverride_; }

    // A text image of `text` (UTF-8 with control codes). With bit 25 of
    // `flags` it is rendered on the calling thread before this returns;
    // otherwise it is queued to the next worker and filled later.
    // `unusedFlag` is accepted and not used.
    orlet::dw::OlRefPtr<GuiFontSprite> createFont(const orlet::OlQID& font, const orlet::OlQID& subFont,
                                                  const std::string& text, std::int32_t pixelSize, std::int32_t outline,
                                                  std::int32_t dropShadow, std::int32_t blur, std::int32_t wrapWidth,
                                                  std::int32_t alignment, bool fixedPitch, bool wrap, bool unusedFlag,
                                                  bool useConfiguredLineSpacing, std::uint32_t flags,
                                                  std::int32_t outlineMiddle, std::int32_t outlineBack);
    // Requests made through createFont, and the measure-only ones among them:
    // what the callers' measuring is counted in.
    std::uint64_t getRequestCount() const { return requestCount_.load(std::memory_order_relaxed); }
    std::uint64_t getMeasureRequestCount() const { return measureRequestCount_.load(std::memory_order_relaxed); }
    // The request createFont renders, with a new sprite; nothing is queued.
    FontRequest makeRequest(const orlet::OlQID& font, const orlet::OlQID& subFont, const std::string& text,
                            std::int32_t pixelSize, std::int32_t outline, std::int32_t dropShadow, std::int32_t blur,
                            std::int32_t wrapWidth, std::int32_t alignment, bool fixedPitch, bool wrap,
                            bool useConfiguredLineSpacing, std::uint32_t flags, std::int32_t outlineMiddle,
                            std::int32_t outlineBack) const;
    // Measures one request and sizes its sprite, then draws it unless it is
    // measure-only; on this thread. Returns the lines it measured (none
    // without a face for the main font, which leaves the sprite empty).
    TextLayout renderRequest(const FontRequest& request);

private:
    // Opens one face per worker in parallel and registers them; false (and
    // nothing registered) when no face opened.
    bool registerFaces(const orlet::OlQID& label, const std::uint8_t* data, std::size_t size, const char* name);
    // Waits until no worker has work: workers read the settings, pre-rendered
    // sets and prohibited characters without a lock. False after the
    // time-out, which is logged with `what`.
    bool waitUntilIdle(const char* what) const;
    void loadPreRenderFile(const orlet::OlQID& label, const std::string& path);
    // Applies a parsed configuration read from `path` in `folder`.
    void applyFontConfig(const FontConfigDocument& document, const std::string& path, const std::string& folder,
                         bool reload);

    // The font table and the per-label settings, whose types are the
    // library's own.
    struct Tables;

    std::array<FT_Library, kMaxWorkers> libraries_{};
    std::unique_ptr<Tables> tables_;
    std::vector<std::uint16_t> lineHeadChars_;
    std::vector<std::uint16_t> lineEndChars_;
    std::array<std::unique_ptr<FontWorker>, kMaxWorkers> workers_;
    std::int32_t workerCount_ = 1;
    std::int32_t nextWorker_ = 0;
    std::atomic<bool> stopRequested_{false};
    std::atomic<std::uint64_t> requestCount_{0};
    std::atomic<std::uint64_t> measureRequestCount_{0};
    bool nativeHinting_ = false;
    bool hashLongNames_ = false;
    bool option_ = false;
    bool optionA_ = false;
    bool optionB_ = false;
    bool initialized_ = false;
    bool reportOverflow_ = false;
    float lineSpacingOverride_ = 0.0f;
};

} // namespace tvn::gui
