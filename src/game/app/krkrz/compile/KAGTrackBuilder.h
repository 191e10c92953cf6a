#pragma once
// The track builder: turns the commands of one KAG script, in script order,
// into the spans of a timeline track and records on each span what its
// command leaves on the stage, through the timeline contexts.
//
// Units: KAGTrackBuilder.cpp (construction, addCommand and the dispatch by
// command type, the handlers the builder carries itself) |
// KAGTrackBuilder_contexts.cpp (the context sets and the layer-context
// writers) | KAGTrackBuilder_layerStates.cpp (the dispatch of the layer-state
// handlers) | KAGTrackBuilder_imageStates.cpp, _loadStates.cpp,
// _transitionStates.cpp, _backgroundStates.cpp, _dashStates.cpp,
// _replaceStates.cpp, _hazeStates.cpp, _moveStates.cpp (the layer-state
// handlers by family) | KAGTrackBuilder_contextStates.cpp (the states of the
// tags that switch a fixed context, with their dispatch).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dravel/fw/timeline/TlBuilder.h"
#include "game/app/krkrz/base/KAGAttributes.h"

namespace dravel::fw::timeline {
class TlTrack;
template <class T>
class TlTrackBuilderOf;
template <class T>
class TlSpanBuilderOf;
} // namespace dravel::fw::timeline

namespace mirel::app::krkrz {

class KAGLayerStateBuilder;
class KAGService;
enum class KAGFixedContext : std::uint8_t;
template <class T>
class KAGStateManager;
class ScenarioSpan;
struct ScenarioData;

class TrackBuilder {
public:
    using TlContext = dravel::fw::timeline::TlContext;
    using HashedName = dravel::fw::timeline::HashedName;
    using SpanBuilder = dravel::fw::timeline::TlSpanBuilderOf<ScenarioSpan>;
    using StateManager = KAGStateManager<KAGLayerStateBuilder>;
    using Attribute = std::pair<std::string, std::string>;

    // Contexts named by a base name and a running number ("text0",
    // "text1", ...), handed out in order and all cleared together, so that
    // every page reuses the same few contexts.
    class IndexedContextSet {
    public:
        IndexedContextSet(TrackBuilder& owner, std::string baseName);

        // The context of the base name and the number of contexts handed out
        // so far, after recording it as handed out. Null when the timeline
        // has no room for a new name.
        const TlContext* addContext();
        // Clears every context handed out on the span and starts again at 0.
        void clearContexts(SpanBuilder& span);

        const std::string& baseName() const { return basename_; }
        std::size_t size() const { return contexts_.size(); }

    private:
        TrackBuilder& owner_;
        std::string basename_;
        std::vector<const TlContext*> contexts_;
        // The contexts of the numbers 0, 1, ... as far as they were made.
        std::vector<const TlContext*> named_;
    };

    // A map from a prefixed name to what the derived class makes for it on
    // first use. Keys are built in a 64-byte buffer: cut at 63 characters.
    template <class T>
    class ContextMap {
    public:
        ContextMap(TrackBuilder& owner, std::string prefix);
        virtual ~ContextMap() = default;
        ContextMap(const ContextMap&) = delete;
        ContextMap& operator=(const ContextMap&) = delete;

        const std::string& prefix() const { return prefix_; }

    protected:
        // The entry of the prefix followed by `name`, made when missing.
        const T& lookup(const char* name);
        virtual T create(const std::string& key) = 0;
        // Calls `visit` with every entry made so far, then forgets them all.
        template <class Visit>
        void drain(Visit&& visit)
        {
            for (const auto& entry : map_) visit(entry.second);
            map_.clear();
        }

        TrackBuilder& owner_;

    private:
        struct KeyHash {
            std::size_t operator()(const HashedName& name) const { return static_cast<std::size_t>(name.hash()); }
        };

        std::string prefix_;
        std::unordered_map<HashedName, T, KeyHash> map_;
    };

    // Contexts named by a prefix and a name: "se_" and "sv_" followed by a
    // sound file name.
    class NamedContextSet : public ContextMap<const TlContext*> {
    public:
        using ContextMap::ContextMap;
        // Null when the timeline has no room for a new name.
        const TlContext* getContext(const char* name) { return lookup(name); }
        // Clears every context the set has made on the span, then forgets
        // them, so the next `getContext` registers its name again.
        void clearAll(SpanBuilder& span);

    private:
        const TlContext* create(const std::string& key) override;
    };

    // The parts of each composed layer picture: for the layer "base" the set
    // "cg_base_" with the contexts cg_base_0, cg_base_1, ...
    class ContextVectorMap : public ContextMap<std::shared_ptr<IndexedContextSet>> {
    public:
        using ContextMap::ContextMap;
        IndexedContextSet& getSet(const char* layer) { return *lookup(layer); }

    private:
        std::shared_ptr<IndexedContextSet> create(const std::string& key) override;
    };

    // Compiles against `service`'s timeline, names and fixed contexts.
    explicit TrackBuilder(KAGService& service);
    ~TrackBuilder();
    KAGService& service() const { return service_; }
    TrackBuilder(const TrackBuilder&) = delete;
    TrackBuilder& operator=(const TrackBuilder&) = delete;

    // Appends the span of one command, stamping "__line__" into its
    // attributes, and records the command's states on it.
    std::shared_ptr<ScenarioSpan> addCommand(const char* name, std::int32_t line, std::shared_ptr<ScenarioData> data);
    // The same with the command type of the name already looked up; the
    // span stays the track's (null when it could not be inserted).
    ScenarioSpan* addCommandOfType(std::uint8_t type, std::int32_t line, std::shared_ptr<ScenarioData> data);

    dravel::fw::timeline::TimelineBuilder& timeline() const { return *timeline_; }
    dravel::fw::timeline::TlTrack* track() const;
    // The compile-time layer set; null once the script is finished.
    const std::shared_ptr<StateManager>& stateManager() const { return statemanager_; }
    void releaseStateManager() { statemanager_.reset(); }
    // The contexts a preset transition clears; filled by the parser when the
    // script is finished.
    std::vector<const TlContext*>& extraContexts() { return extracontexts_; }

    IndexedContextSet& textContexts() { return *text_; }
    IndexedContextSet& fontContexts() { return *font_; }
    IndexedContextSet& fontSizeContexts() { return *ftsz_; }
    IndexedContextSet& rubyFontContexts() { return *rf_; }
    IndexedContextSet& dashContexts() { return *dash_; }
    NamedContextSet& soundContexts() { return *se_; }
    NamedContextSet& soundVolumeContexts() { return *sv_; }
    ContextVectorMap& layerParts() { return *cg_; }

    // Layer contexts. The page flag is 1 for the fore page and any other
    // value for the back page; no attributes clear the context.
    void setLayerParameter(SpanBuilder& span, int page, const char* layer, const KAGAttributeMap* attributes);
    void setLayerStorage(SpanBuilder& span, const char* layer, const KAGAttributeMap* attributes);
    void setLayerState(SpanBuilder& span, int page, const char* layer, const KAGAttributeMap* attributes);
    void setOtherPageLayerState(SpanBuilder& span, int page, const char* layer, const KAGAttributeMap* attributes);
    void setLayerPartState(SpanBuilder& span, const char* layer, const KAGAttributeMap* attributes);

    // The attribute pairs of a layer replacement (`rep`).
    static Attribute makeStorageAttr(const char* storage) { return {"storage", storage}; }
    static Attribute makeLayerBaseAttr() { return {"layer", "base"}; }
    static Attribute makeTimeAttr(const char* time) { return {"time", time}; }
    static Attribute makeMethodAttr(const char* method) { return {"method", method}; }
    static Attribute makeRepAttr() { return {"rep", "1"}; }
    static Attribute makeIsbgAttr() { return {"isbg", "true"}; }

    // The transition that `fg` and `clfg` add when their attributes ask for
    // one: the attributes with the crossfade defaults where absent and
    // "ignoretextoff" set; none without transition attributes. Made through
    // `allocator` (by default on the heap).
    static std::optional<KAGAttributeMap> makeImplicitTransition(
        const KAGAttributeMap& attributes,
        const dravel::fw::timeline::TlRecordAllocator& allocator = dravel::fw::timeline::TlRecordAllocator());

    // The builder's own tag states.
    void tag_p(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_quake(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_fg(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_clfg(SpanBuilder& span, const KAGAttributeMap& attributes);

    // ---- Compile-time layer states: image, load, clear, backlay,
    // transitions, backgrounds, presets, dash and slide ----
    // (KAGTrackBuilder_imageStates.cpp, _loadStates.cpp,
    // _transitionStates.cpp, _backgroundStates.cpp, _dashStates.cpp.)
    void tag_image(SpanBuilder& span, const KAGAttributeMap& attributes, bool storageContext);
    void tag_superpose(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_superpose_off(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_cl_notrans(SpanBuilder& span, const KAGAttributeMap& attributes);
    void backlayLayers(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_chgfg(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_trans(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_ld(SpanBuilder& span, const KAGAttributeMap& attributes, int flag);
    void clearWithTransition(SpanBuilder& span, const KAGAttributeMap& attributes, int flag);
    void tag_redraw(SpanBuilder& span, const KAGAttributeMap& attributes);
    void commitBaseLayer(SpanBuilder& span, const KAGAttributeMap& attributes);
    void commitPageLayers(SpanBuilder& span, const KAGAttributeMap& attributes);
    void purgeDeadLayers(SpanBuilder& span);
    void tag_bg(SpanBuilder& span, const KAGAttributeMap& attributes, int imageFlag);
    void clearExtraContexts(SpanBuilder& span);
    void tag_a2aT(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_white(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_black(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_pasttime(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_ldall(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_dash(SpanBuilder& span, const KAGAttributeMap& attributes);
    void dashBaseState(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_blackout(SpanBuilder& span, const KAGAttributeMap& attributes, int flag);
    void tag_cinesco_off(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_slideopencombo(SpanBuilder& span, const KAGAttributeMap& attributes);
    void renewForeBase(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_approachBrummelCorner(SpanBuilder& span, const KAGAttributeMap& attributes);

    // ---- Compile-time states: multi-layer replace, haze and anti-quake,
    // layer moves (KAGTrackBuilder_replaceStates.cpp, _hazeStates.cpp,
    // _moveStates.cpp) ----
    void tag_rep(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_haze(SpanBuilder& span, const KAGAttributeMap& attributes);
    void hazeLayerState(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_haze_back(SpanBuilder& span, const KAGAttributeMap& attributes, bool contextStep);
    void tag_hazeTrans(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_retainHaze(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_clearhaze(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_stophaze(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_setantiquakemode(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_move(SpanBuilder& span, const KAGAttributeMap& attributes);
    void _move(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_movefg(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_loopmove(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_stopmove(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_splinemovecombo(SpanBuilder& span, const KAGAttributeMap& attributes);
    void splineMoveLayer(SpanBuilder& span, const KAGAttributeMap& attributes);

    // ---- Context tag states (KAGTrackBuilder_contextStates.cpp) ----
    void tag_setondrelmode(SpanBuilder& span, const KAGAttributeMap& attributes);
    // Sets "wlay" (or "wimg") with "window" = `window`; null clears it.
    void setWindowLayer(SpanBuilder& span, const KAGAttributeMap& attributes, const char* window);
    void setWindowImage(SpanBuilder& span, const KAGAttributeMap& attributes, const char* window);
    void setColorFilter(SpanBuilder& span, const KAGAttributeMap& attributes, const char* filter);
    void tag_condoff(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_contrastoff(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_noise(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_noise_off(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_noise_back(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_noise_noback(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_tvoffcomboT(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_play(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_playstop(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_seloop(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_sestop(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_fadese(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_delay(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_textoff(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_visibleframe(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_fixedframemode(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_setnocameraresetmode(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_setblendmode(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_demomode_off(SpanBuilder& span, const KAGAttributeMap& attributes);

    // A map a state derives from the command's attributes, kept as one
    // parameter set until the next command, so that every
    // context recording it shares that one copy.
    const KAGAttributeMap& derive(SpanBuilder& span, KAGAttributeMap&& values);
    // The set a context records for `attributes`: the span's own or a derived
    // one when it is one of those, else a copy.
    dravel::fw::timeline::ParameterSetPtr parameterSetOf(const SpanBuilder& span,
                                                         const KAGAttributeMap& attributes) const;

private:
    void dispatchState(std::uint8_t type, SpanBuilder& span, const KAGAttributeMap& attributes);

    // The layer-state handlers by command type
    // (KAGTrackBuilder_layerStates.cpp, where the states still missing plug in).
    void runLayerStateHandler(std::uint8_t type, SpanBuilder& span, const KAGAttributeMap& attributes);
    // The context tag states by command type; other types record nothing
    // (KAGTrackBuilder_contextStates.cpp).
    void runContextStateHandler(std::uint8_t type, SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_ld_notrans(SpanBuilder& span, const KAGAttributeMap& attributes);
    void tag_transex(SpanBuilder& span, const KAGAttributeMap& attributes);
    bool clearLayers(SpanBuilder& span, const KAGAttributeMap& attributes, int withBase, int bothPages);

    // The context of a layer-context prefix and a layer name; null when the
    // timeline has no room for a new name.
    const TlContext* layerContext(const std::string& prefix, const char* layer);
    const TlContext* serviceContext(KAGFixedContext which) const;

    KAGService& service_;
    std::shared_ptr<StateManager> statemanager_;
    std::shared_ptr<dravel::fw::timeline::TimelineBuilder> timeline_;
    std::shared_ptr<dravel::fw::timeline::TlTrackBuilderOf<ScenarioSpan>> trackbuilder_;
    std::shared_ptr<IndexedContextSet> text_;
    std::shared_ptr<IndexedContextSet> font_;
    std::shared_ptr<IndexedContextSet> ftsz_;
    std::shared_ptr<IndexedContextSet> rf_;
    std::shared_ptr<IndexedContextSet> dash_;
    std::shared_ptr<NamedContextSet> se_;
    std::shared_ptr<NamedContextSet> sv_;
    std::shared_ptr<ContextVectorMap> cg_;
    std::vector<const TlContext*> extracontexts_;
    // The sets made by `derive` for the current layer-state command.
    std::vector<dravel::fw::timeline::ParameterSetPtr> derived_;
};

// Records the context as cleared on the span.
void clearState(TrackBuilder::SpanBuilder& span, const dravel::fw::timeline::TlContext* context);

} // namespace mirel::app::krkrz
