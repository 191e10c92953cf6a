// Text reveal: how long a run takes, how glyph levels advance each frame,
// and the quads each frame builds from them.
#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

#include "dravel/fw/util/Language.h"
#include "dravel/fw/util/StringUtil.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/text/FreeTypeFontMesh.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/text/KAGSpecialGlyphs.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/base/KagClock.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {
namespace {

using text::TextGlyphEntry;

// Computes how long text takes to appear and moves the glyphs' levels towards that. Levels run
// from 0 to 255000, a thousand per alpha step, so that slow speeds still advance by whole numbers.
// Each frame updateGlyphs raises the levels in order, passes every entry to buildGlyphQuads, which
// appends its vertices to the glyph or ruby mesh, and lastly calls linkRuby to tie ruby vertices
// to their base. clearDrawLists has to run before the meshes are built anew, since quads are
// appended and the entries store vertex positions. The time estimates use the same levels, but
// with a fixed 16 ms frame.
constexpr std::int64_t kFull = KAGTextLayer::kFullLevel;
// One frame of the display time.
constexpr std::int64_t kFrameMs = 16;
constexpr std::int32_t kInstantSpeed = 35;
constexpr float kGlyphDepth = 0.9961242f;
// The sub-frame play state that shows new glyphs at once.
constexpr std::int32_t kInstantPlayState = 2;

// Level advance of one frame at `speed`: 255000 spread over 4080000 / speed
// per 16 ms. A speed so large that the step is 0 would never finish (and
// divide by zero below): the step is at least 1.
std::int64_t displayStep(std::int32_t speed)
{
    return speed > 0 ? std::max<std::int64_t>(1, 4080000 / speed) : kFull;
}

// Rounds up, since a glyph needs a whole number of frames: at speed 35 the step is 116571, two
// frames reach 233142, and so the count is 3. A speed of 0 or less gives one frame.
std::uint64_t framesPerGlyph(std::int32_t speed)
{
    const auto step = static_cast<std::uint64_t>(displayStep(speed));
    return (step + static_cast<std::uint64_t>(kFull) - 1) / step;
}

bool isRuby(const TextGlyphEntry& entry)
{
    return (entry.flags & TextGlyphEntry::kRuby) != 0;
}

std::uint32_t fraction(std::int64_t time, std::int64_t perGlyph)
{
    // Expects time below perGlyph, which keeps the level under full: 12 of 48 ms gives 63750.
    return static_cast<std::uint32_t>(static_cast<double>(time) / static_cast<double>(perGlyph) * kFull);
}

void setLink(MeshVertex& vertex, std::size_t slot, std::int32_t index)
{
    // The slots are 32-bit integers, so the float is stored bit for bit and read back by linkOf. A
    // float holds whole numbers exactly up to 2^24; -1 means no link.
    vertex.reserved[slot] = std::bit_cast<std::uint32_t>(static_cast<float>(index));
}

} // namespace

std::int32_t KAGTextLayer::effectiveSpeed(bool perFrame) const
{
    // The override wins over instantFactor, and both win over the configured speeds. The first
    // entry's kRead flag decides for the whole list, and only callers that ask per frame get the
    // read speed; the time estimates use textSpeed.
    if (reveal_.speedOverride != 0) {
        return reveal_.speedOverride;
    }
    if (reveal_.instantFactor != 0.0f) {
        return kInstantSpeed;
    }
    const auto& entries = displayedEntries();
    const bool readPage = !entries.empty() && (entries.front().flags & TextGlyphEntry::kRead) != 0;
    return perFrame && readPage ? reveal_.readTextSpeed : reveal_.textSpeed;
}

std::int64_t KAGTextLayer::computeDisplayTime(const std::string& text) const
{
    std::int64_t total = 0;
    KagScenario::parseTextLine(text, [&](const std::string& run, bool) { total += measureTextDuration(run); }, {});
    return total;
}

std::int64_t KAGTextLayer::measureTextDuration(const std::string& run) const
{
    const std::size_t units = decodeUtf8(run).size();
    if (units == 0) {
        return 0;
    }
    // Ten units at speed 35 take 10 * 3 = 30 frames, or 480 ms. An empty run takes no time.
    const auto frames = static_cast<std::int64_t>(units * framesPerGlyph(effectiveSpeed(false)));
    const std::int64_t duration = frames * kFrameMs;
    kagLogV(200, __FILE__, __LINE__, "\"%s\" frame=%d, duration=%d", dravel::fw::StringUtil::utf8ToConsole(run).c_str(),
            static_cast<int>(frames), static_cast<int>(duration));
    return duration;
}

void KAGTextLayer::applyElapsed(std::vector<TextGlyphEntry>& entries, bool atLineHead, std::int64_t elapsed,
                                std::size_t first) const
{
    if (first >= entries.size()) {
        return;
    }
    // Trace with 48 ms per glyph, atLineHead set and 120 ms elapsed: the first entry becomes full
    // and leaves 72 ms, the second becomes full and leaves 24 ms, and the third gets 24/48 of
    // full, 127500. Later entries keep their level.
    const auto perGlyph = static_cast<std::int64_t>(framesPerGlyph(effectiveSpeed(false))) * kFrameMs;
    std::int64_t t = std::max<std::int64_t>(elapsed, 0);
    std::size_t i = first;
    std::uint32_t level = kFull;
    if (atLineHead) {
        if (t < perGlyph) {
            entries[i].level = fraction(t, perGlyph);
            return;
        }
        entries[i++].level = kFull;
        t -= perGlyph;
    } else if (first > 0) {
        // Away from a line head, finished entries take the level of the entry before the range
        // rather than full, so they match a neighbour that is dimmed.
        level = entries[first - 1].level;
    }
    // Limited to the entries left, so a long elapsed time cannot run past the list.
    const auto whole = std::min<std::int64_t>(static_cast<std::int64_t>(entries.size() - i), t / perGlyph);
    for (std::int64_t k = 0; k < whole; ++k) {
        entries[i++].level = level;
        t -= perGlyph;
    }
    if (i < entries.size() && t > 0) {
        entries[i].level = fraction(t, perGlyph);
    }
}

bool KAGTextLayer::fadingOrAnimating() const
{
    return isFading() || hasOpacityAnimation();
}

void KAGTextLayer::setGlyphOffsetRule(std::size_t index, const GlyphOffsetRule& rule)
{
    if (index < offsetRules_.size()) {
        offsetRules_[index] = rule;
    }
}

// Both meshes are cleared together, because ruby vertices hold indices into the glyph mesh.
void KAGTextLayer::clearDrawLists()
{
    glyphMesh_->mutableVertices().clear();
    rubyMesh_->mutableVertices().clear();
}

void KAGTextLayer::updateGlyphs(std::size_t first, std::size_t end)
{
    // While the window is not shown no level advances and no quads are built, so the reveal waits
    // for it.
    if (!windowShown_) {
        return;
    }
    auto& entries = displayedEntries();
    end = std::min(end, entries.size());
    const std::int32_t speed = effectiveSpeed(true);
    const StoryFrameState& story = KagHost::current().storyState();
    bool instant = story.subFramePlayState == kInstantPlayState || story.instantText;
    std::int64_t step = kFull;
    if (speed <= 0) {
        instant = true;
    } else {
        // A larger speed value means a slower reveal. A frameStep of 16 at speed 35 gives 116571,
        // the same step that displayStep uses for the estimates.
        step = static_cast<std::int64_t>(Kag::frameStep()) * kFull / speed;
    }
    // Without a speed the step and its half are both a whole level.
    const std::int64_t half = speed <= 0 ? kFull : step / 2;
    const bool readPage = !entries.empty() && (entries.front().flags & TextGlyphEntry::kRead) != 0;
    const bool fadeIn = readPage ? reveal_.fadeInRead : reveal_.fadeInNormal;
    const auto& counters = layout();
    // Entries from before this page: 30 base + 4 ruby - 10 added - 2 page ruby leaves the first 22
    // as already shown. The loop sets the flag and does not clear it.
    const std::int64_t preShownBound = static_cast<std::int64_t>(counters.baseCount) + counters.rubyCount -
                                       counters.addedCount - counters.pageRubyCount;
    const bool frozen = fadingOrAnimating();
    const std::int64_t peak = blinkOn_ ? blinkLevel_ : kFull;

    // The nearest base entry before the one at hand.
    std::optional<std::size_t> earlierBase;
    // The scan runs backwards from the entry before first and stops at once if first lies beyond
    // the list.
    for (std::size_t k = first; k-- > 0 && k < entries.size();) {
        if (!isRuby(entries[k])) {
            earlierBase = k;
            break;
        }
    }
    std::int32_t updated = 0;
    for (std::size_t i = first; i < end; ++i) {
        TextGlyphEntry& entry = entries[i];
        if (static_cast<std::int64_t>(i) < preShownBound) {
            entry.flags |= TextGlyphEntry::kPreShown;
        }
        const bool preShown = (entry.flags & TextGlyphEntry::kPreShown) != 0;
        std::int64_t alphaLevel = entry.level;
        if (frozen) {
            // During a fade the stored level stays put and only the drawn alpha follows the
            // opacity: a full level at opacity 128 is drawn with alpha 128, and the reveal goes on
            // from the same point afterwards.
            alphaLevel = static_cast<std::int64_t>(entry.level) * opacity() / 255;
        } else {
            const std::int64_t level = entry.level;
            std::int64_t w = 0;
            if (preShown) {
                if (textMode_ == kBonusMode) {
                    // Old text sinks to the peak by half a step per frame and rises to it in one
                    // go. With peak 100000 and half 58285, a full level goes to 196715, 138430 and
                    // then 100000.
                    w = kFull;
                } else if (level <= peak || level - half < peak) {
                    w = peak;
                } else {
                    w = std::min(level - half, kFull);
                }
            } else {
                std::int64_t prev = 0;
                // The first entry of the range waits for nothing. The others stay at 0 until the
                // nearest earlier base entry is full. Ruby comes before its base in the list, so
                // both wait for the same earlier glyph.
                if (i == first) {
                    prev = kFull;
                } else if (earlierBase) {
                    const TextGlyphEntry& before = entries[*earlierBase];
                    const bool done = instant || (before.flags & TextGlyphEntry::kPreShown) != 0;
                    prev = done ? kFull : static_cast<std::int64_t>(before.level);
                }
                if (prev < kFull) {
                    w = 0;
                } else if (instant) {
                    w = kFull;
                } else {
                    w = level + step;
                    if (w > kFull) {
                        // The rest of this frame goes on to the next glyph.
                        step = w - kFull;
                        w = kFull;
                    }
                }
            }
            entry.level = static_cast<std::uint32_t>(w);
            alphaLevel = w;
            updatedCount_ = ++updated;
        }
        // Without fade-in a glyph stays hidden until its level is full and then appears at once;
        // the level still advances, so the timing is unchanged.
        if (!fadeIn && entry.level < kFull && !preShown) {
            alphaLevel = 0;
        }
        if (counters.addedCount > 0) {
            // Rule indices count from this position: with 30 base entries, 2 page ruby and 10
            // added, base is 18 and rule index 3 matches entry 21. A rule with both offsets zero
            // is skipped and leaves the entry's offsets as they are.
            const std::int64_t base =
                static_cast<std::int64_t>(counters.baseCount) - counters.pageRubyCount - counters.addedCount;
            for (const GlyphOffsetRule& rule : offsetRules_) {
                if ((rule.dx != 0.0f || rule.dy != 0.0f) && entry.page == rule.page &&
                    static_cast<std::int64_t>(i) == rule.index + base) {
                    entry.dx = static_cast<std::int32_t>(rule.dx);
                    entry.dy = static_cast<std::int32_t>(rule.dy);
                }
            }
        }
        buildGlyphQuads(entry, static_cast<std::uint32_t>(alphaLevel / 1000));
        if (!isRuby(entry)) {
            earlierBase = i;
        }
    }
    // Has to follow the loop, because a ruby entry comes before its base, whose vertex range is
    // not known until its quads are built.
    linkRuby(entries, first, end);
    workingEntries() = entries;
}

void KAGTextLayer::buildGlyphQuads(TextGlyphEntry& entry, std::uint32_t alpha)
{
    // The early returns leave this empty range behind, which linkRuby reads as "no vertices to
    // link to".
    entry.vertexStart = -1;
    entry.vertexCount = 0;
    const text::TextGlyph* glyph = entry.glyph.get();
    if (glyph == nullptr || glyph->mesh == nullptr) {
        return;
    }
    const GlyphComponentMesh& mesh = *glyph->mesh;
    std::vector<MeshVertex>& quads = quad_;
    // Works on a copy, so the glyph's own mesh keeps its local coordinates for the next frame.
    // Shape, italic and shift are applied to these local coordinates, before scaling and placing.
    quads = mesh.vertices();
    if (quads.empty()) {
        return;
    }
    SpecialGlyphs::applyShape(quads, glyph->code, glyph->repeat, textMode_, dravel::fw::getLanguage());
    if ((entry.flags & TextGlyphEntry::kItalic) != 0) {
        // At a rate of 1 the angle is about 20 degrees, a slant of 0.364; rates outside 0 to 1 are
        // clamped.
        const float rate = std::clamp(layout().italicRate, 0.0f, 1.0f);
        SpecialGlyphs::applyItalic(quads, std::tan(rate * 0.34906587f));
    }
    if (entry.shift != 0) {
        SpecialGlyphs::applyShift(quads, entry.shift);
    }

    const float scale = reveal_.displayScale;
    const auto width = static_cast<float>(layout().screenWidth);
    const auto height = static_cast<float>(screenHeight_);
    const float lift = lineOffsetMode_ != 0 ? static_cast<float>(layout().lineHeight) * screenScale_ : 0.0f;
    // Maps pixels to the range -1 to 1 with y turned upwards: at scale 1 and without offsets,
    // textX 960 of 1920 gives 0 and textY 0 gives 1.
    const float x = (textX(glyph->centreX) - width * 0.5f + static_cast<float>(entry.dx)) * 2.0f / width * scale;
    const float y =
        (textY(glyph->centreY) - height * 0.5f - lift + static_cast<float>(entry.dy)) * -2.0f / height * scale;
    std::uint32_t colour = entry.colour & 0xFFFFFFu;
    // Only white text takes the read colour; text with a colour of its own keeps it.
    if (colour == 0xFFFFFFu && reveal_.readColourOn && (entry.flags & TextGlyphEntry::kRead) != 0) {
        colour = reveal_.readColour & 0xFFFFFFu;
    }
    const std::uint32_t edge = (entry.flags & TextGlyphEntry::kEdgeColour) != 0 ? entry.edgeColour & 0xFFFFFFu : 0;
    // The alpha goes into the text word and the edge word alike. Drawing compares and reads
    // colours with the top byte masked off.
    const std::uint32_t alphaBits = std::min<std::uint32_t>(alpha, 255) << 24;
    for (MeshVertex& vertex : quads) {
        vertex.x = vertex.x * glyph->scale + x;
        vertex.y = vertex.y * glyph->scale + y;
        vertex.z = kGlyphDepth;
        vertex.w = 1.0f;
        vertex.color = colour | alphaBits;
        vertex.mu = vertex.u;
        vertex.mv = vertex.v;
        setLink(vertex, 0, -1);
        setLink(vertex, 1, -1);
        vertex.reserved[2] = edge | alphaBits;
    }
    if (mesh.isRendered()) {
        // A sprite with a texture of its own is drawn now, not with the page.
        applyDisplayScale(quads);
        drawGlyphPasses(quads, mesh.imageTexture());
        return;
    }
    std::vector<MeshVertex>& target = (isRuby(entry) ? rubyMesh_ : glyphMesh_)->mutableVertices();
    // Taken before the insert, while the mesh size still equals the index of the first new vertex.
    entry.vertexStart = static_cast<std::int32_t>(target.size());
    entry.vertexCount = static_cast<std::int32_t>(quads.size());
    target.insert(target.end(), quads.begin(), quads.end());
}

void KAGTextLayer::linkRuby(std::vector<TextGlyphEntry>& entries, std::size_t first, std::size_t end) const
{
    std::vector<MeshVertex>& ruby = rubyMesh_->mutableVertices();
    std::int32_t earlierStart = -1;
    for (std::size_t k = first; k-- > 0 && k < entries.size();) {
        if (!isRuby(entries[k])) {
            earlierStart = entries[k].vertexStart;
            break;
        }
    }
    for (std::size_t i = first; i < end; ++i) {
        TextGlyphEntry& entry = entries[i];
        if (!isRuby(entry)) {
            earlierStart = entry.vertexStart;
            continue;
        }
        const TextGlyphEntry* base = nullptr;
        // The base of a ruby entry is the next non-ruby entry inside the range. A range that ends
        // before it leaves the ruby without a base link.
        for (std::size_t j = i + 1; j < end; ++j) {
            if (!isRuby(entries[j])) {
                base = &entries[j];
                break;
            }
        }
        const std::int32_t start = entry.vertexStart;
        const std::int32_t count = start < 0 ? 0 : entry.vertexCount;
        const bool linked = base != nullptr && base->vertexStart >= 0 && base->vertexCount > 0;
        for (std::int32_t k = 0; k < count; k += 4) {
            std::int32_t target = -1;
            if (linked) {
                const std::int32_t d = base->vertexStart;
                const std::int32_t e = base->vertexCount;
                // Spreads the ruby quads over the base's vertices in proportion. With a base of 16
                // vertices from 40 and a ruby of 8, the second quad (k = 4) starts at 40 + 16/8 *
                // 4 = 48 and links to 48 to 51.
                target = std::clamp(d + static_cast<std::int32_t>(static_cast<float>(e) / static_cast<float>(count) *
                                                                  static_cast<float>(k)),
                                    d, d + e);
            }
            for (std::int32_t j = 0; j < 4 && k + j < count; ++j) {
                MeshVertex& vertex = ruby[static_cast<std::size_t>(start + k + j)];
                setLink(vertex, 0, earlierStart);
                setLink(vertex, 1, linked ? target + j : -1);
            }
        }
        // From here on the ruby entry's range points into the glyph mesh instead of the ruby mesh.
        // Its own range was read into start and count first, and buildGlyphQuads has to set it
        // anew before the entry is linked again.
        entry.vertexStart = linked ? base->vertexStart : -1;
        entry.vertexCount = linked ? base->vertexCount : 0;
    }
}

} // namespace mirel::app::krkrz
