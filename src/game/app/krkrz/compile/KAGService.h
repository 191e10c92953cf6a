#pragma once
// The one KAG service object: the runtime state manager, the shared timeline
// builder with its fixed contexts and their reset callbacks, the name tables,
// the command types of the tags, the tag attribute readers and the resets a
// jump makes.
//
// The process's own is made on first use and kept for the process, so that
// the stage model and the script compiler can use it without a running Kag
// module; the font creator, whose workers are threads, lives from
// `Kag::initialize` to `Kag::terminate` instead. The Kag module works on the
// service installed when it was initialised, a scenario on the one installed
// when it was made. A test installs a fresh one in its place before either:
// its contexts, and so their resets, start from the fixed ones, whatever
// scripts the process compiled before.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dravel/fw/timeline/TlBuilder.h"
#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/base/KagCommandType.h"
#include "game/app/krkrz/base/KagLayerCodes.h"
#include "game/app/krkrz/stage/KagStageServices.h"

namespace tvn::gui {
class GuiFontCreator;
}

namespace mirel::app::krkrz {

class KAGLayer;
struct JumpInfo;
template <class T>
class KAGStateManager;

// The service's fixed timeline contexts, in the order they are made.
// clang-format off
enum class KAGFixedContext : std::uint8_t {
    title, smud, voice, cond, cont, wlay, wimg, play, quak,
    lb_4, lb_2, lb_3, lb_0, lb_1, lf_4, lf_2, lf_3, lf_0, lf_1,
    txsp, cine, haze, hzbk, antq, noiz, move, txvi, wdvi, fbmd, ffmd, sp, so, nocm, gamm, clfg, dm, bm,
    count
};
// clang-format on

class KAGService final : public KagStageServices {
public:
    using HashedName = dravel::fw::timeline::HashedName;
    // The letterbox bars that transitions place at the top and the bottom.
    static constexpr const char* kCinescoUpName = "cinescoU";
    static constexpr const char* kCinescoDownName = "cinescoD";
    // The command type of the story-flag tags, which jumps replay or revert.
    static constexpr std::uint8_t kStoryFlagCommandType = static_cast<std::uint8_t>(KagCommandType::storyFlag);

    // The interned names of attributes, layers and contexts, built once in
    // this order; `at` reaches them by that order. Members are initialised in
    // declaration order, so a composed name may read the names above it.
    struct Names {
        static constexpr std::size_t kCount = 95;
        // The name at `index` (0 to kCount - 1) of the order above.
        const HashedName& at(std::size_t index) const;

        // Attribute names; "lf_", "lb_" and "lr_" also prefix a layer's
        // fore-page, back-page and storage contexts, "cg_" the parts of a
        // composed picture.
        HashedName clonemover{"clonemover"}, enable{"enable"}, copyframebuf{"copyframebuf"}, time{"time"}, file{"file"},
            storage{"storage"}, mode{"mode"}, backlaymode{"backlaymode"}, antioffset{"antioffset"}, opacity{"opacity"},
            haze{"haze"}, tvnclef{"tvnclef"}, lf{"lf_"}, lb{"lb_"}, lr{"lr_"}, cg{"cg_"}, continuous{"continuous"},
            dscondoff{"dscondoff"}, dsfixcol{"dsfixcol"}, dsaroundofs{"dsaroundofs"}, transonce{"transonce"}, fg{"fg"},
            bg{"bg"}, target{"target"}, condition{"condition"}, imcond{"imcond"}, volume{"volume"}, filter{"filter"},
            ldoverride{"ldoverride"}, nobgcond{"nobgcond"}, condsync{"condsync"}, flipud{"flipud"}, fliplr{"fliplr"},
            isbg{"isbg"}, bgcondupdate{"bgcondupdate"}, replace{"replace"}, colorfmt{"colorfmt"}, texton{"texton"};
        // The layers that the position words place pictures in.
        HashedName layer4{"4"}, layer0{"0"}, layer2{"2"}, layer1{"1"}, layer3{"3"}, all{"all"};
        // Layers and contexts.
        HashedName base{"base"}, superpose{"superpose"}, empty{""}, title{"title"}, imageBase{"image_base"},
            voice{"voice"}, play{"play"}, cond{"cond"}, cont{"cont"}, wimg{"wimg"}, wlay{"wlay"}, smud{"smud"},
            quak{"quak"};
        // The page contexts of the positioned layers.
        HashedName lb_4{lb.name() + layer4.name()}, lb_2{lb.name() + layer2.name()}, lb_3{lb.name() + layer3.name()},
            lb_0{lb.name() + layer0.name()}, lb_1{lb.name() + layer1.name()}, lf_4{lf.name() + layer4.name()},
            lf_2{lf.name() + layer2.name()}, lf_3{lf.name() + layer3.name()}, lf_0{lf.name() + layer0.name()},
            lf_1{lf.name() + layer1.name()};
        // Further contexts, the prefixes of the indexed and named context
        // sets ("text" "font" "ftsz" "rf" "dash", "se_" "sv_") and layers.
        HashedName txsp{"txsp"}, cine{"cine"}, dash{"dash"}, hazeContext{"haze"}, hzbk{"hzbk"}, antq{"antq"},
            noiz{"noiz"}, move{"move"}, txvi{"txvi"}, wdvi{"wdvi"}, fbmd{"fbmd"}, ffmd{"ffmd"}, text{"text"},
            font{"font"}, ftsz{"ftsz"}, rf{"rf"}, sp{"sp"}, so{"so"}, nocm{"nocm"}, gamm{"gamm"}, clfg{"clfg"},
            se{"se_"}, sv{"sv_"}, dm{"dm"}, bm{"bm"}, cinescoU{kCinescoUpName}, cinescoD{kCinescoDownName},
            black{kBlackStorage};

        // The story modes set by `setmirelmode` (0) and `setondrelmode` (1);
        // outside the order above. Kept here because the track builder reads
        // every service name from this table.
        HashedName mirel{"mirel"}, ondrel{"ondrel"};
    };

    using TlContext = dravel::fw::timeline::TlContext;
    using ContextReset = std::function<void(const TlContext*)>;

    // The installed service; the process's own (made on first use, kept
    // until the process ends) until another is installed.
    static KAGService& instance();
    // Installs `service` (not owned); null puts the process's own back.
    static void install(KAGService* service);

    // A service of its own, built as the process's is.
    KAGService();
    KAGService(const KAGService&) = delete;
    KAGService& operator=(const KAGService&) = delete;
    ~KAGService();

    const std::shared_ptr<KAGStateManager<KAGLayer>>& stateManager() const { return stateManager_; }
    KAGStateManager<KAGLayer>& runtimeStage() const override { return *stateManager_; }

    // Shared by every script compiled while the program runs, so context
    // names and indexes stay stable across scripts.
    const std::shared_ptr<dravel::fw::timeline::TimelineBuilder>& timelineBuilder() const { return timelineBuilder_; }
    const TlContext* fixedContext(KAGFixedContext which) const
    {
        return fixedContexts_[static_cast<std::size_t>(which)];
    }
    // The font creator of the text layers; null outside the Kag module's
    // life. Start makes and initialises it (its workers start) when there is
    // none; stop terminates it (its workers stop) and releases it.
    const std::shared_ptr<tvn::gui::GuiFontCreator>& fontCreator() const { return fontCreator_; }
    void startFontCreator();
    void stopFontCreator();

    // "play" and "title": a script's track takes every other context.
    const std::vector<const TlContext*>& excludedContexts() const { return excludedContexts_; }
    bool isExcludedContext(const TlContext* context) const;
    const Names& names() const { return names_; }

    // The layer number name a position word places its picture in ("left" and
    // "l" "0", "right" and "r" "1", "leftcenter" and "lc" "2", "rightcenter"
    // and "rc" "3", "center" and "c" "4", "all" "all"); null for any other
    // word.
    const HashedName* positionLayer(const HashedName& word) const;
    // The layer named by a position code, in this service's text.
    const char* codeLayerName(std::uint16_t code) const override;

    // The command type of a tag; 0 for a name the table lacks.
    std::uint8_t commandType(const dravel::fw::timeline::HashedName& name) const;
    std::size_t commandTypeCount() const { return commandTypes_.size(); }
    // The (tag, type) pairs the table is built from: one per typed tag
    // record, and the two pairs that the first list named twice.
    static std::size_t commandTypePairCount();
    // Whether some tag has `type`.
    bool isCommandTypeUsed(std::uint8_t type) const;

    // Runs the reset callback of `context`; false when it has none. Every
    // "lf_" and "lb_" context gets one as it is made: it removes the layer
    // named by the rest of the context name from the fore or the back page.
    bool resetContext(const TlContext* context) const;

    // Storage names beginning with one of these name no character. A
    // setting of the game; empty by default.
    const std::vector<std::string>& excludedStoragePrefixes() const override { return excludedStoragePrefixes_; }
    void setExcludedStoragePrefixes(std::vector<std::string> prefixes);

    // The state manager's display mode: 0 after `setmirelmode`, 1 after
    // `setondrelmode`.
    std::int32_t storyMode() const;
    void setStoryMode(std::int32_t mode);

    // "backlaymode" as a decimal number, its low byte; 0 when absent.
    static std::uint8_t getBacklayModeAttribute(const KAGAttributeMap& attributes);

    // --- jumps (module/KAGService_reset.cpp) ---
    // Before a jump: stops the one-shot effects and the voices, logs "[KAGService]
    // Reset all context", runs every context's reset callback (each logged
    // "[KAGService] -> context %s"), decides the looping sounds, then resets
    // the stage. `jump` may be null.
    void resetAllContexts(const JumpInfo* jump) const;
    // Music keeps playing when the jump's path plays music (type 43); a
    // looping effect keeps playing when the path starts it (type 45, logged
    // "KAGService: No reset loop se %s"); everything else stops. Without a
    // jump or path every looping effect stops.
    static void resetLoopSounds(const JumpInfo* jump);
    // Set while resetAllContexts runs.
    bool isResetting() const { return resetting_; }

    // ---- Tag attribute readers (KAGService_attributes.cpp) ----
    // Numbers are decimal: leading blanks, a sign, then digits up to the
    // first other byte, saturated to 32 bits; no digits read as 0.
    // "time"; -1 when absent.
    static std::int32_t getTimeAttribute(const KAGAttributeMap& attributes);
    // "mode" and "backlaymode" kept in 8 bits; 0 when absent.
    static std::uint8_t getModeAttribute(const KAGAttributeMap& attributes);
    // The text of "backlaymode"; empty when absent.
    static std::string getBacklayModeString(const KAGAttributeMap& attributes);
    // "imcond" when present, else `fallback`.
    static const char* findImcondAttribute(const KAGAttributeMap& attributes, const char* fallback);
    // "bg"; null when absent.
    static const char* getBgAttribute(const KAGAttributeMap& attributes);
    // Copy "imcond" (or "condsync") into `target` when `source` has it;
    // whether it was copied.
    static bool copyImcondAttribute(const KAGAttributeMap& source, KAGAttributeMap& target);
    static bool copyCondsyncAttribute(const KAGAttributeMap& source, KAGAttributeMap& target);
    // "condsync" as a truth value; false when absent.
    static bool getCondsyncAttribute(const KAGAttributeMap& attributes);
    // "opacity" clamped to 0..255; 255 when absent.
    static std::int32_t getOpacityAttribute(const KAGAttributeMap& attributes);
    // The sound file of a sound tag: "file", else "storage", through
    // `makeSoundFileName`; empty when the tag has neither.
    static std::string getSoundFileAttribute(const KAGAttributeMap& attributes);
    // A name without '.' gets ".fcd"; a name ending exactly in ".wav" or
    // ".ogg" (case as written) gets ".fcd" in its place; any other name, and
    // the empty name, stays as it is.
    static std::string makeSoundFileName(std::string_view name);
    // The position table: the layer of a short position word other than
    // "all" ("l" "0", "r" "1", "lc" "2", "rc" "3", "c" "4"); null for any
    // other word.
    static const char* positionTableLayer(std::string_view word);
    // The positional attributes of `rep`, in their fixed order.
    static constexpr std::array<const char*, 5> kRepPositionNames{"l", "lc", "c", "rc", "r"};
    // The brand picture: an image state loading this storage hides the dead
    // layers of the running stage. A product setting; empty (no brand
    // picture) by default.
    const std::string& brandPictureStorage() const { return brandpicturestorage_; }
    void setBrandPictureStorage(std::string storage) { brandpicturestorage_ = std::move(storage); }

private:
    struct NameHash {
        std::size_t operator()(const HashedName& name) const { return static_cast<std::size_t>(name.hash()); }
    };
    // FNV-1a over the pointer's bytes.
    struct ContextHash {
        std::size_t operator()(const TlContext* context) const;
    };
    using NameMap = std::unordered_map<HashedName, const HashedName*, NameHash>;

    // Construction, step by step in this order (KAGService.cpp).
    void buildCommandTypes();
    void buildPositionWords();
    void requestFixedContexts();
    void addFixedResets();
    void addLayerReset(const TlContext& context);
    void fillPositionLayers();

    // Members in the order they are made.
    std::shared_ptr<KAGStateManager<KAGLayer>> stateManager_;
    std::shared_ptr<dravel::fw::timeline::TimelineBuilder> timelineBuilder_;
    std::vector<const TlContext*> excludedContexts_;
    std::shared_ptr<tvn::gui::GuiFontCreator> fontCreator_;
    // Every position word to the layer number name in names_.
    NameMap positionLayers_;
    std::unordered_map<const TlContext*, ContextReset, ContextHash> contextResets_;
    mutable bool resetting_ = false;
    Names names_;
    std::unordered_map<HashedName, std::uint8_t, NameHash> commandTypes_;
    // "c" "l" "lc" "r" "rc" "all" "center" "left" "leftcenter" "right"
    // "rightcenter".
    std::vector<HashedName> positionWords_;
    // The short words in screen order: "l" "lc" "c" "rc" "r".
    std::array<const HashedName*, 5> positionsLeftToRight_{};
    // "l" "r" "lc" "rc" "c" "all" to their layer number names.
    NameMap shortPositionLayers_;
    std::vector<std::string> excludedStoragePrefixes_;
    std::array<const TlContext*, static_cast<std::size_t>(KAGFixedContext::count)> fixedContexts_{};

    // Of the compile-time layer states' block above.
    std::string brandpicturestorage_;
};

// The name the track builder reads the service's names by.
using KAGServiceNames = KAGService::Names;

} // namespace mirel::app::krkrz
