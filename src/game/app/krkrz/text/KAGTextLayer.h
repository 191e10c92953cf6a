#pragma once
// The text room: the message window (this layer), the reveal of its glyphs,
// the cursor, the glyph atlas and the fonts. (The choice window belongs to
// the game menu module's windows, asked through module/KagWindows.h.)
//
// The message window of the scenario: a KAG layer (category 2, no name)
// that also is the text layout base. It picks its fonts from the text
// configuration for the current language and text mode, places itself and
// the window image where the configuration says, keeps the page text for
// the backlog and records a state per text span so that a page can be
// rebuilt after a jump.
//
// KAGTextLayer.cpp: construction, fonts, metrics and placement;
// KAGTextLayer_page.cpp: pages, lines, span states, rewinding and glyphs;
// KAGTextLayer_reveal.cpp: display time, glyph levels and their quads;
// KAGTextLayer_draw.cpp: the glyph passes and the cursors.
//
// Main thread.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/text/KAGTextConfig.h"
#include "game/app/krkrz/text/KAGTextCursor.h"
#include "game/app/text/TextLayerBase.h"

namespace mirel::app::krkrz {

class FreeTypeFont;
class FreeTypeFontGroupContainer;
class ScenarioSpan;
struct KagExecContext;

// Moves the glyph at list position index + baseCount - pageRubyCount -
// addedCount of page `page` by (dx, dy) pixels while text is being added.
struct GlyphOffsetRule {
    std::int32_t page = 0;
    std::int32_t index = 0;
    float dx = 0.0f;
    float dy = 0.0f;
};

// How the glyphs of a page appear and are drawn.
struct TextRevealStyle {
    std::int32_t textSpeed = 35;
    std::int32_t readTextSpeed = 35; // for the per-frame advance of a read page
    std::int32_t speedOverride = 0;  // 0: none
    float instantFactor = 0.0f;      // non-zero: speed 35
    std::uint32_t readColour = 0xccffcc;
    bool readColourOn = true;
    // Glyphs fade in rather than appear whole once complete.
    bool fadeInNormal = true;
    bool fadeInRead = true;
    bool shadowOn = true;
    bool quadOverlay = false; // the glyph quads drawn again in red
    bool pageCursorOn = true;
    // Glyph positions are multiplied by it; the story frame sets 1.
    float displayScale = 1.0f;
};

// Where the page stood after one text span.
struct TextSpanState {
    std::uint64_t span = 0;
    float penX = 0.0f;
    float penY = 0.0f;
    std::int32_t baseCount = 0;
    std::int32_t rubyCount = 0;
    std::int32_t pageRubyCount = 0;
};

class KAGTextLayer : public KAGLayer, public text::TextLayerBase {
public:
    static constexpr std::int32_t kCategory = 2;
    // The glyph and ruby vertex buffers at the start; they grow with a page.
    static constexpr std::int32_t kGlyphVertices = 12000;
    static constexpr std::int32_t kRubyVertices = 1200;
    static constexpr std::int32_t kFullLevel = 255000;

    // Text modes.
    static constexpr std::int32_t kScenarioMode = 0;
    static constexpr std::int32_t kInterludeMode = 1;
    static constexpr std::int32_t kBonusMode = 2;
    static constexpr std::int32_t kShrineMode = 3;

    // The span whose text is being added and the index of its first entry.
    struct Entry {
        std::uint64_t span = 0;
        std::int32_t firstGlyph = 0;
    };

    // Reads the renderer's window size and the module's text configuration.
    KAGTextLayer();
    ~KAGTextLayer() override;

    const KAGTextFontConfig& currentFontConfig() const;
    void selectFontSet(std::int32_t set);
    void reloadFonts();
    void loadFontSet(std::int32_t set, const KAGTextFontConfig& record, const KAGTextFontConfig& main);
    // Sizes in layout units that hold until resetToDefaultStyle.
    void setTextScale(std::int32_t textSize, std::int32_t rubySize);
    // The size the text is rendered at (the constructor takes the
    // renderer's); recalcTextMetrics then applies it to the metrics and fonts.
    void setRenderSize(std::int32_t width, std::int32_t height);
    void recalcTextMetrics();
    void syncFontMode();
    void resetToDefaultStyle();
    void placeWindow();
    void applyWindowMargins();
    // The margins and line widths of another mode's window entry (the
    // shrine layout takes entry 1's).
    void applyWindowMarginsOf(std::int32_t mode);

    void startNewPage();
    void newLine(SpanId span, bool endDryRun) override;
    void keepEntries();
    void restoreEntries() override;
    void recordSpanState(SpanId span);
    void rewindTo(const std::set<SpanId>* spans) override;
    // After a jump: the page as it stood after `span` (the span before the
    // jump target), from the span states of it and the spans before it;
    // none empties the page.
    void rewindToSpan(const ScenarioSpan* span);
    // The identity a span's states are recorded under.
    static SpanId spanId(const ScenarioSpan* span);
    std::int32_t getFadeLevel() const;
    // The last base entry when it is completely shown or pre-shown.
    const text::TextGlyphEntry* findLastShownGlyph() const;
    GlyphPtr makeGlyph(char16_t code, std::uint8_t repeat) override;

    // Reveal (KAGTextLayer_reveal.cpp). Milliseconds a run of script text
    // takes to appear at this layer's speed; tags take no time.
    std::int64_t computeDisplayTime(const std::string& text) const;
    // One plain run of text, counted up to its first invalid UTF-8 sequence.
    std::int64_t measureTextDuration(const std::string& run) const;
    // Gives entries from `first` on the levels they would have `elapsed`
    // milliseconds after they were added (a jump entered their span late).
    void applyElapsed(std::vector<text::TextGlyphEntry>& entries, bool atLineHead, std::int64_t elapsed,
                      std::size_t first) const;
    // Advances the levels of the entries in [first, end) by one frame and
    // appends their quads to the glyph and ruby meshes.
    void updateGlyphs(std::size_t first, std::size_t end);
    // The layer draw of the frame update: reveal, then the cursors after
    // the last shown glyph.
    void updateAndDrawCursor();
    // Empties the vertex lists of both meshes (before the frame update).
    void clearDrawLists();
    // Drawing (KAGTextLayer_draw.cpp): the glyph and ruby meshes.
    void draw();
    // The layer's frame update, whose draw is updateAndDrawCursor.
    bool updateFrame(bool drawIt) override;
    TextRevealStyle& revealStyle() { return reveal_; }
    const TextRevealStyle& revealStyle() const { return reveal_; }
    // Rules 0 to 9; others are ignored.
    void setGlyphOffsetRule(std::size_t index, const GlyphOffsetRule& rule);
    void setSplitIndex(std::int32_t index) { splitIndex_ = index; }

    // Adding text (KAGTextLayer_text.cpp). The host of a tag's context.
    static text::TextHost hostOf(const KagExecContext* context);
    // A run of script text; `opacity` is the layer's opacity byte.
    void addText(const text::TextHost& host, const std::string& text, std::int32_t opacity) override;
    // The measuring path of addText: line breaks only.
    void measureText(const text::TextHost& host, const std::string& text);
    // One glyph repeated n times (clamped to 255; nothing for n <= 0).
    void putChar(const text::TextHost& host, char16_t code, std::int32_t n);

    // Puts the pen where the next glyph lands at (x, y), each 0 to 1 across
    // the text target, whatever the window's corner and margins.
    void placePenAt(float x, float y);

    // Window record.
    std::int32_t windowTop() const { return top_; }
    std::int32_t windowLeft() const { return left_; }
    std::int32_t topMargin() const { return topMargin_; }
    std::int32_t leftMargin() const { return leftMargin_; }
    // recalcTextMetrics places the text with them.
    void setMargins(std::int32_t left, std::int32_t top)
    {
        leftMargin_ = left;
        topMargin_ = top;
    }
    // Metrics.
    std::int32_t rubyPx() const { return rubyPx_; }
    float screenScale() const { return screenScale_; }
    std::int32_t screenHeight() const { return screenHeight_; }
    // Fonts.
    std::int32_t fontSet() const { return fontSet_; }
    // The layer's font groups by label.
    const std::shared_ptr<FreeTypeFontGroupContainer>& fontGroups() const { return fonts_; }
    const std::shared_ptr<FreeTypeFont>& textFont() const { return textFont_; }
    const std::shared_ptr<FreeTypeFont>& rubyFont() const { return rubyFont_; }
    const std::shared_ptr<FreeTypeFont>& specialFont() const { return specialFont_; }
    // Text mode; the tags that change it call syncFontMode.
    std::int32_t textMode() const { return textMode_; }
    void setTextMode(std::int32_t mode) { textMode_ = mode; }
    // Into `mode` with its window values, font set and margins; nothing when
    // the layer is in that mode already.
    void switchTextMode(std::int32_t mode)
    {
        if (textMode_ != mode) {
            textMode_ = mode;
            syncFontMode();
        }
    }
    bool notBonusMode() const { return notBonusMode_; }
    void setNotBonusMode(bool on) { notBonusMode_ = on; }
    // The shrine's message window: its frame and the glyph edges drawn.
    bool frameFlag() const { return frameFlag_; }
    void setFrameFlag(bool on) { frameFlag_ = on; }
    bool edgeFlag() const { return edgeFlag_; }
    void setEdgeFlag(bool on) { edgeFlag_ = on; }
    std::uint8_t lineOffsetMode() const { return lineOffsetMode_; }

    bool measuring() const { return measuring_; }
    void setMeasuring(bool on) { measuring_ = on; }
    bool dryRun() const { return dryRun_; }
    void setDryRun(bool on) { dryRun_ = on; }
    // Set around the synchronous replay of the last page.
    bool replaying() const { return replaying_; }
    void setReplay(bool on) { replaying_ = on; }
    // Empties the glyph lists and their counts, for the replay to refill.
    void clearGlyphs();
    bool windowShown() const { return windowShown_; }
    void setWindowShown(bool on) { windowShown_ = on; }
    bool blinkOn() const { return blinkOn_; }
    void setBlinkOn(bool on) { blinkOn_ = on; }
    std::int32_t updatedCount() const { return updatedCount_; }
    std::int32_t splitIndex() const { return splitIndex_; }
    std::int32_t measuredChars() const { return measuredChars_; }

    // What the text window of the `Kag` module keeps in the layer: the
    // blink level of pre-shown glyphs, the hide-once byte (set at
    // construction) and the pen and glyph entries saved before line and page
    // operations.
    struct SavedPen {
        std::int32_t charsOnLine = 0;
        float penX = 0.0f;
        float penY = 0.0f;
        std::vector<text::TextGlyphEntry> entries;
    };
    std::int32_t blinkLevel() const { return blinkLevel_; }
    void setBlinkLevel(std::int32_t level) { blinkLevel_ = level; }
    bool hideOnce() const { return hideOnce_; }
    void setHideOnce(bool on) { hideOnce_ = on; }
    const SavedPen& savedPen() const { return savedPen_; }
    void setSavedPen(SavedPen saved) { savedPen_ = std::move(saved); }

    const std::vector<TextSpanState>& spanStates() const { return spanStates_; }
    void setCurrentEntry(const Entry& entry) { entry_ = entry; }
    bool hasCurrentEntry() const { return entry_.has_value(); }
    std::vector<char16_t>& measuredText() { return measuredText_; }
    std::vector<char16_t>& pageText() { return pageText_; }
    const ComponentMesh& glyphMesh() const { return *glyphMesh_; }
    const ComponentMesh& rubyMesh() const { return *rubyMesh_; }
    KAGTextCursor& lineCursor() { return *lineCursor_; }
    KAGTextCursor& pageCursor() { return *pageCursor_; }

protected:
    GlyphPtr textFontGlyph(char16_t code) override;
    GlyphPtr rubyFontGlyph(char16_t code) override;
    // The glyph offset rules belong to the page that was cleared.
    void onTextCleared() override { offsetRules_ = {}; }

private:
    // The glyph of `font` with the current style, its metrics copied.
    GlyphPtr fontGlyph(const std::shared_ptr<FreeTypeFont>& font, char16_t code, std::uint8_t repeat) const;
    // textPx, lineHeight and rubyPx from the current record, with its
    // tracking, ruby offset and the italic rate.
    void computeMetrics();
    void applyRecordToLayout();
    // Reveal and drawing helpers.
    void catchUp(const text::TextHost& host, bool atLineHead, std::int32_t first);
    std::int32_t effectiveSpeed(bool perFrame) const;
    bool fadingOrAnimating() const;
    // Appends the entry's quads (or draws an own-texture glyph at once).
    void buildGlyphQuads(text::TextGlyphEntry& entry, std::uint32_t alpha);
    void linkRuby(std::vector<text::TextGlyphEntry>& entries, std::size_t first, std::size_t end) const;
    // Shadow, edge, body and mask of one run of vertices with `texture`.
    void drawGlyphPasses(const std::vector<MeshVertex>& vertices, const ComponentTexture* texture) const;
    void drawRubyPasses(const ComponentTexture* texture) const;
    void drawCursors(const text::TextGlyphEntry& last);
    // Shrinks clip-space vertices towards the top-left corner by the display
    // scale factor when it is below 1.
    static void applyDisplayScale(std::vector<MeshVertex>& vertices);
    // 1 / the main frame's display scale, taken once.
    static float displayScaleFactor();
    // Target pixels per design pixel (the window record's unit, 1920 x 1080):
    // 1 at full size, less when the target is divided.
    static float designToTargetX();
    static float designToTargetY();
    // Where a pen position lands on the target. The pen starts at the
    // window's corner in design pixels and moves in target pixels, so the
    // corner and margin are added here once, scaled to the target.
    float textX(float penX) const;
    float textY(float penY) const;

    // Window record.
    std::int32_t top_ = 0;
    std::int32_t left_ = 0;
    std::int32_t topMargin_ = 0;
    std::int32_t leftMargin_ = 0;
    // Metrics.
    std::int32_t rubyPx_ = 0;
    float screenScale_ = 1.0f;
    std::int32_t screenHeight_ = 0;
    // Pen.
    std::int32_t measuredChars_ = 0;
    std::uint8_t lineOffsetMode_ = 0;
    // Fonts.
    std::shared_ptr<FreeTypeFontGroupContainer> fonts_;
    std::shared_ptr<FreeTypeFont> textFont_;
    std::shared_ptr<FreeTypeFont> rubyFont_;
    std::shared_ptr<FreeTypeFont> specialFont_;
    std::int32_t fontSet_ = 0;
    KAGTextFontConfig record_;
    std::int32_t textSizeOverride_ = -1;
    std::int32_t rubySizeOverride_ = -1;
    // Style of the next glyphs beyond the layout's.
    std::uint8_t glyphRepeat_ = 1;
    std::int32_t textMode_ = kScenarioMode;
    // Reveal.
    std::int32_t blinkLevel_ = 105000;
    bool blinkOn_ = true;
    std::int32_t splitIndex_ = 0;
    std::int32_t updatedCount_ = 0;
    TextRevealStyle reveal_;
    std::array<GlyphOffsetRule, 10> offsetRules_{};
    // One run of the glyph mesh as built and with its colours forced to
    // white, kept to spare two allocations per run.
    mutable std::vector<MeshVertex> run_;
    mutable std::vector<MeshVertex> whiteRun_;
    // One glyph's vertices while its quad is placed.
    std::vector<MeshVertex> quad_;
    // Meshes, page text and span states.
    std::unique_ptr<ComponentMesh> glyphMesh_;
    std::unique_ptr<ComponentMesh> rubyMesh_;
    std::vector<char16_t> measuredText_;
    std::vector<char16_t> pageText_;
    std::vector<TextSpanState> spanStates_;
    std::optional<Entry> entry_;
    // Cursors.
    std::unique_ptr<KAGTextCursor> lineCursor_;
    std::unique_ptr<KAGTextCursor> pageCursor_;
    // Flags.
    bool windowShown_ = true;
    bool measuring_ = false;
    bool dryRun_ = false;
    bool replaying_ = false;
    bool notBonusMode_ = true;
    bool frameFlag_ = false;
    bool edgeFlag_ = false;
    bool hideOnce_ = true;
    SavedPen savedPen_;
};

} // namespace mirel::app::krkrz
