#pragma once
// The part of the scenario text layer that turns text into positioned
// glyphs: the glyph builder of the run being laid out, the word-wrap and
// line-fit decisions, ruby placement and the glyph entry lists. The text
// layer derives from it and supplies the glyph makers and the new-line
// operation; the pen, metrics and style fields are kept here so that the
// layout can be run without the layer (tests, fuzzing).
//
// Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace mirel::app::krkrz {
class GlyphComponentMesh;
} // namespace mirel::app::krkrz

namespace mirel::app::text {

// One glyph as the layout sees it: the mesh the renderer draws (may be
// empty where no renderer is involved), the metrics copied from it when it
// was made, and the placement the layout gives it.
struct TextGlyph {
    std::shared_ptr<krkrz::GlyphComponentMesh> mesh;
    char16_t code = 0;
    std::uint8_t repeat = 1;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t left = 0; // bearing from the pen to the picture's left edge
    std::int32_t top = 0;  // bearing from the baseline up to the picture's top
    std::int32_t advance = 0;
    float scale = 1.0f;
    float centreX = 0.0f;
    float centreY = 0.0f;
};

// One glyph of the page.
struct TextGlyphEntry {
    static constexpr std::uint8_t kRuby = 1;
    static constexpr std::uint8_t kRead = 2;
    static constexpr std::uint8_t kLineHead = 4;
    static constexpr std::uint8_t kEdgeColour = 8;
    static constexpr std::uint8_t kItalic = 16;
    static constexpr std::uint8_t kPreShown = 32;

    std::shared_ptr<TextGlyph> glyph;
    std::uint32_t colour = 0xffffff;
    std::uint32_t edgeColour = 0;
    std::uint32_t level = 0; // 0 to 255000
    std::uint8_t flags = 0;
    std::int32_t page = 0;
    std::int32_t shift = 0; // vertical shift in percent of the glyph height
    std::int32_t reserved = 0;
    std::int32_t rubyBase = -1;
    std::int32_t vertexStart = -1;
    std::int32_t vertexCount = -1;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
};

// A ruby glyph's code and the index of its entry in the working list.
struct RubyPair {
    char16_t code = 0;
    std::int32_t entry = 0;
};

// The schedule a text is added from: the span, its skipping flag and the
// time offset into the span when a jump arrived in it (0 in normal play).
struct TextHost {
    std::uint64_t span = 0;
    bool skipping = false;
    std::int64_t remaining = 0;
};

class TextLayerBase {
public:
    using SpanId = std::uint64_t;
    using GlyphPtr = std::shared_ptr<TextGlyph>;

    // The glyphs of one run, made lazily along the line.
    class GlyphComponentMeshBuilder {
    public:
        static constexpr std::uint8_t kShrineStyle = 1;
        // The dash glyph, whose repeats are each 2 pixels wider.
        static constexpr char16_t kDashCode = 0x21AC;

        struct Element {
            GlyphPtr glyph;
            float startX = 0.0f;
            float endX = 0.0f;
            std::uint8_t repeat = 1;
        };
        using ElementPtr = std::shared_ptr<Element>;
        using Factory = std::function<GlyphPtr(char16_t code, std::uint8_t repeat)>;

        GlyphComponentMeshBuilder(Factory factory, TextLayerBase& layer, std::u16string codes, ElementPtr continuation,
                                  std::uint8_t repeat, std::uint8_t flags);

        // Element i (making those before it); null when i >= code count.
        ElementPtr element(std::size_t i);
        // Element i's advance in pixels with the glyph scale; 0 without one.
        float advance(std::size_t i);
        // Starts a new line at element i.
        void breakAt(SpanId span, std::size_t i);
        // The last element made, else the continuation (may be null).
        ElementPtr lastElement() const;

        const std::u16string& codes() const { return codes_; }
        std::size_t size() const { return codes_.size(); }
        std::uint8_t repeat() const { return repeat_; }
        // The run holds one of the words that are never broken.
        bool holdsNoBreakWord() const { return noBreakWord_; }

    private:
        float unscaledAdvance(const Element& element) const;

        Factory factory_;
        TextLayerBase& layer_;
        std::u16string codes_;
        std::vector<ElementPtr> elements_;
        ElementPtr continuation_;
        std::uint8_t repeat_ = 1;
        std::uint8_t flags_ = 0;
        bool noBreakWord_ = false;
    };
    using BuilderPtr = std::shared_ptr<GlyphComponentMeshBuilder>;

    TextLayerBase();
    virtual ~TextLayerBase();
    TextLayerBase(const TextLayerBase&) = delete;
    TextLayerBase& operator=(const TextLayerBase&) = delete;

    // UTF-16 code units of the text up to its first invalid UTF-8 sequence
    // (all of it when there is none); code points above U+FFFF become
    // surrogate pairs, encoded surrogates count as invalid.
    static std::u16string decodeUtf8(const std::string& text);

    // The glyph of a single code repeated n times (special glyphs).
    virtual GlyphPtr makeGlyph(char16_t code, std::uint8_t repeat) = 0;
    virtual void newLine(SpanId span, bool endDryRun);
    virtual void restoreEntries();
    virtual void addText(const TextHost& host, const std::string& text, std::int32_t opacity);
    // Ends the line: inside the current run at its end, else at once.
    virtual void breakLine(SpanId span, bool endDryRun, bool pending);
    virtual void rewindTo(const std::set<SpanId>* spans);

    // The builder of a text run (repeat 1, the text font's glyphs) and of a
    // single code repeated n times (the layer's glyph operation); both
    // continue on the current builder's line and become the current one.
    BuilderPtr makeRunBuilder(const std::string& text);
    BuilderPtr makeGlyphBuilder(char16_t code, std::uint8_t repeat);
    const BuilderPtr& currentBuilder() const { return builder_; }

    // True when the line broke before element `first` (see the .cpp).
    bool lineFits(SpanId span, std::size_t first, std::size_t length, std::int32_t remaining);
    bool checkWrap(SpanId span, GlyphComponentMeshBuilder& builder, std::size_t i, std::int32_t remaining,
                   bool lineHead, bool hyphenation, std::int32_t& countdown);
    // Places the glyph of element i (or of the next later one that has a
    // glyph); `next` becomes the index after it. False when nothing was placed.
    bool layoutElement(SpanId span, GlyphComponentMeshBuilder& builder, std::size_t i, std::size_t& next, bool read);
    // After the base glyph of element a was placed: places the pending ruby
    // when its base is complete.
    void placeRuby(std::size_t a, GlyphComponentMeshBuilder& builder, bool read);
    // Spreads `ruby` over the base entries [first, last] of the working list;
    // each ruby entry gets `rubyBase`.
    void spreadRuby(std::size_t first, std::size_t last, float baseLeft, float baseline,
                    const std::vector<GlyphPtr>& ruby, bool read, std::int32_t rubyBase);

    void addGlyphEntry(const GlyphPtr& glyph, bool lineHead, bool read);
    void addRubyEntry(const GlyphPtr& glyph, bool read, std::int32_t rubyBase);
    // The pending ruby text's glyphs from the ruby font.
    void buildRubyGlyphs();
    // Enters the pairs under `key` unless the key is present.
    void storeRubyPairs(std::int32_t key, const std::vector<RubyPair>& pairs);
    void clearText();

    // Pen, metrics and style read and written by the layout.
    struct Layout {
        float penX = 0.0f;
        float penY = 0.0f;
        float textPx = 0.0f;
        std::int32_t lineHeight = 0;
        std::int32_t screenWidth = 1280;
        float glyphScale = 1.0f;
        float tracking = 0.0f;   // em
        float italicRate = 0.4f; // of half the text size
        float rubyOffset = 0.0f; // of the text size
        std::int32_t lineWidthChars = 0;
        float lineWidthRatio = 0.0f;
        std::int32_t charsOnLine = 0;
        bool atLineHead = true;
        bool newLinePending = false;
        bool noWrap = false;
        std::int32_t hyphenCountdown = 0;
        std::uint8_t styleFlags = 0; // the builders' flags (shrine style)
        // Style of the next glyphs.
        std::uint32_t colour = 0xffffff;
        std::uint32_t edgeColour = 0;
        bool edgeColourOn = true;
        bool italic = false;
        std::int32_t shift = 0;
        // Counters.
        std::int32_t addedCount = 0;
        std::int32_t baseCount = 0;
        std::int32_t rubyCount = 0;
        std::int32_t pageRubyCount = 0;
        std::int32_t pageNumber = 0;
        std::int32_t pageCounter = 0;
        // Ruby of the current base: its length L and the per-character mode.
        std::int32_t rubyBaseLength = 0;
        bool perCharRuby = false;

        // The size, baseline, colours, edge, italics and wrapping of the next
        // glyphs back to their defaults (the script's style reset and the
        // stage resets).
        void resetGlyphStyle()
        {
            glyphScale = 1.0f;
            shift = 0;
            colour = 0xffffff;
            edgeColour = 0;
            edgeColourOn = true;
            italic = false;
            noWrap = false;
        }
    };
    Layout& layout() { return layout_; }
    const Layout& layout() const { return layout_; }

    std::string& pendingRubyText() { return pendingRuby_; }
    std::vector<GlyphPtr>& rubyGlyphs() { return rubyGlyphs_; }
    std::vector<RubyPair>& rubyPairs() { return rubyPairs_; }
    const std::map<std::int32_t, std::vector<RubyPair>>& runMap() const { return runMap_; }
    std::vector<TextGlyphEntry>& workingEntries() { return working_; }
    std::vector<TextGlyphEntry>& displayedEntries() { return displayed_; }
    const std::vector<TextGlyphEntry>& displayedEntries() const { return displayed_; }
    bool clearPending() const { return clearPending_; }
    void setClearPending(bool on) { clearPending_ = on; }

protected:
    // A text run's glyph from the current text font and one from the ruby
    // font (null when the font has none).
    virtual GlyphPtr textFontGlyph(char16_t code) = 0;
    virtual GlyphPtr rubyFontGlyph(char16_t code) = 0;
    // Called at the end of clearText, for what a derived layer keeps per page.
    virtual void onTextCleared() {}

    void dropBuilder() { builder_.reset(); }
    void clearRunMap() { runMap_.clear(); }

private:
    // Centres `glyph` for a pen at (penX, penY) with the glyph scale.
    void placeGlyph(TextGlyph& glyph, float compensation) const;
    float leftEdge(const TextGlyph& glyph) const;
    float rightEdge(const TextGlyph& glyph) const;
    float baseline(const TextGlyph& glyph) const;
    // Ruby over a base broken over two lines.
    void splitRuby(const std::vector<std::size_t>& base, std::size_t split, bool read, std::int32_t rubyBase);
    std::int32_t rubyLift() const;

    Layout layout_;
    std::string pendingRuby_;
    std::vector<GlyphPtr> rubyGlyphs_;
    std::vector<RubyPair> rubyPairs_;
    std::map<std::int32_t, std::vector<RubyPair>> runMap_;
    std::vector<TextGlyphEntry> working_;
    std::vector<TextGlyphEntry> displayed_;
    BuilderPtr builder_;
    bool clearPending_ = false;
};

} // namespace mirel::app::text
