#pragma once
// What the KAG renderer last set in GL, so that a draw asks GL only for what
// changed. Each setter answers whether the call must reach GL: true when the
// value differs from the one recorded or nothing is known of it, and then it
// records the new value. A value is unknown until first set, after the name
// it refers to is deleted and after markUnknown, which the frame calls where
// other code (the GUI library) draws on the same context.
//
// Releases (texture 0 on a unit, texturing off on it, program 0, a vertex
// attribute off) wait: the next draw mostly sets the same state again, so a
// release and the set that follows it never reach GL. What a release leaves
// is taken (takeReleases) and sent before anything reads that state: a draw,
// an upload into the bound texture, other code drawing.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace mirel::app::krkrz {

// GL's enums, written out: this header pulls in no GL header.
namespace glrecord {
constexpr std::uint32_t kTexture2D = 0x0DE1;
constexpr std::uint32_t kArrayBuffer = 0x8892;
constexpr std::uint32_t kWrapS = 0x2802;
constexpr std::uint32_t kWrapT = 0x2803;
constexpr std::uint32_t kMinFilter = 0x2801;
constexpr std::uint32_t kMagFilter = 0x2800;
// The switches the renderer turns; their place here is their slot.
constexpr std::array<std::uint32_t, 5> kRecordedCapabilities{
    0x0BE2, // GL_BLEND
    0x0B71, // GL_DEPTH_TEST
    0x0BC0, // GL_ALPHA_TEST
    0x4000, // GL_LIGHT0
    0x0B50, // GL_LIGHTING
};
// Those GL keeps per texture unit.
constexpr std::array<std::uint32_t, 5> kUnitCapabilities{
    kTexture2D,
    0x0C60, // GL_TEXTURE_GEN_S
    0x0C61, // GL_TEXTURE_GEN_T
    0x0C62, // GL_TEXTURE_GEN_R
    0x0C63, // GL_TEXTURE_GEN_Q
};

template <std::size_t N>
constexpr int slotOf(const std::array<std::uint32_t, N>& table, std::uint32_t capability)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (table[i] == capability) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

constexpr int textureParameterSlot(std::uint32_t parameter)
{
    switch (parameter) {
    case kWrapS:
        return 0;
    case kWrapT:
        return 1;
    case kMinFilter:
        return 2;
    case kMagFilter:
        return 3;
    default:
        return -1;
    }
}
} // namespace glrecord

class GlStateRecord {
public:
    // GL's own minimums: 32 texture units, 16 vertex attributes.
    static constexpr std::uint32_t kTextureUnits = 32;
    static constexpr std::uint32_t kVertexAttributes = 16;
    static constexpr std::uint32_t kTextureUnit0 = 0x84C0; // GL_TEXTURE0

    GlStateRecord() = default;
    ~GlStateRecord() = default;
    // A copy knows nothing: it may serve another context, and the pointers
    // into its own tables must not point into the original's.
    GlStateRecord(const GlStateRecord&) {}
    GlStateRecord& operator=(const GlStateRecord&)
    {
        markUnknown();
        return *this;
    }

    // Forgets everything: the next call of each kind reaches GL.
    void markUnknown();
    // Counts every change of a recorded value, forgotten names and markUnknown
    // among them: while it stays, GL holds what it held (the releases aside).
    // One count for every record, so that a value seen on one backend never
    // comes round again on another made in its place.
    static std::uint64_t changes() { return changes_; }
    // The releases a plain draw leaves (GlBackend::drawAsBefore): unit 0's
    // binding and texturing, the program and the first `attributes` vertex
    // attributes. Hold takes them back, as the next draw's own calls would;
    // leave sets them waiting again, as its end would.
    void holdPlainReleases(std::uint32_t attributes)
    {
        releases_.textures &= ~1u;
        releases_.texturing &= ~1u;
        releases_.program = false;
        releases_.attributes &= ~((1u << attributes) - 1u);
    }
    void leavePlainReleases(std::uint32_t attributes)
    {
        releases_.textures |= 1u;
        releases_.texturing |= 1u;
        releases_.program = true;
        releases_.attributes |= (1u << attributes) - 1u;
    }

    // The releases waiting, a bit per texture unit or attribute.
    struct Releases {
        std::uint32_t textures = 0;  // bind texture 0
        std::uint32_t texturing = 0; // GL_TEXTURE_2D off
        std::uint32_t attributes = 0;
        bool program = false;
    };

    // GL_BLEND and the few fixed-function switches the renderer turns
    // (texturing and texture coordinate generation per texture unit); any
    // other capability always reaches GL.
    bool setCapability(std::uint32_t capability, bool on);
    // Each true when the release waits (nothing to send now).
    bool deferTexturingOff();
    bool deferTextureRelease(std::uint32_t target);
    bool deferProgramRelease();
    bool deferAttributeOff(std::uint32_t index);
    bool hasReleases() const
    {
        return (releases_.textures | releases_.texturing | releases_.attributes) != 0 || releases_.program;
    }
    // The waiting releases, which no longer wait.
    Releases takeReleases();
    // Whether the active unit's texture release waited; it no longer does.
    bool takeActiveTextureRelease()
    {
        if (!activeUnit_.known || (releases_.textures & (1u << activeUnit_.value)) == 0) {
            return false;
        }
        releases_.textures &= ~(1u << activeUnit_.value);
        return true;
    }
    bool setDepthFunc(std::uint32_t function);
    bool setBlendFunc(std::uint32_t sourceColor, std::uint32_t destinationColor, std::uint32_t sourceAlpha,
                      std::uint32_t destinationAlpha);
    bool setBlendEquation(std::uint32_t equation);
    // Whether blending is on with `equation` and these factors and the depth
    // test as given (on with `depthFunction`, or off when that is 0): a mesh
    // draw's set-up, mostly as the last draw left it, in one look instead of
    // four or five.
    bool depthAndBlendInPlace(std::uint32_t depthFunction, std::uint32_t equation, std::uint32_t sourceColor,
                              std::uint32_t destinationColor, std::uint32_t sourceAlpha,
                              std::uint32_t destinationAlpha) const;

    // `unit` is the GL enum (GL_TEXTURE0 + n).
    bool setActiveTexture(std::uint32_t unit);
    // The active unit's GL enum, -1 while unknown.
    std::int64_t activeTexture() const
    {
        return activeUnit_.known ? static_cast<std::int64_t>(activeUnit_.value) + kTextureUnit0 : -1;
    }
    // On the active unit; targets other than GL_TEXTURE_2D are not recorded.
    bool bindTexture(std::uint32_t target, std::uint32_t texture);
    // The 2D texture bound on the active unit, -1 while unknown.
    std::int64_t boundTexture() const
    {
        if (!activeUnit_.known || !boundTextures_[activeUnit_.value].known) {
            return -1;
        }
        return boundTextures_[activeUnit_.value].value;
    }
    // Wrap and filter parameters of the 2D texture bound on the active unit.
    bool setTextureParameter(std::uint32_t target, std::uint32_t parameter, std::int32_t value);
    // Whether the switches of a draw's texture set-up on unit `unit` (an
    // index) are in place: that unit active, texturing on, coordinate
    // generation and the alpha test off. When so, the unit's waiting
    // texturing release goes, as the set-up's own enable would take it.
    bool textureSwitchesInPlace(std::uint32_t unit);
    // Whether the 2D texture bound on the active unit has the wrap and filter
    // modes given (GL values, -1 for one left alone) on record already.
    bool textureParametersInPlace(std::int32_t wrap, std::int32_t filter) const;

    bool useProgram(std::uint32_t program);
    // `count` 32-bit words (at most 16) for `location` of the current
    // program; values are compared bit for bit.
    bool setUniform(std::int32_t location, const void* words, std::uint32_t count);

    bool bindBuffer(std::uint32_t target, std::uint32_t buffer);
    // One vertex attribute read from client memory.
    struct ClientAttribute {
        std::int32_t size = 0;
        std::uint32_t type = 0;
        bool normalized = false;
        const void* pointer = nullptr;
    };
    // Whether attributes 0 to `count` - 1 are on and point as given (with
    // `stride`) into client memory, no array buffer bound. When so their
    // waiting releases go, as the set-up's own enables would take them.
    bool clientAttributesInPlace(const ClientAttribute* attributes, std::uint32_t count, std::int32_t stride);
    bool setAttributeEnabled(std::uint32_t index, bool on);
    bool setAttributePointer(std::uint32_t index, std::int32_t size, std::uint32_t type, bool normalized,
                             std::int32_t stride, const void* pointer);

    bool setViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    // The recorded viewport, null while it is unknown.
    const std::int32_t* viewport() const { return viewportKnown_ ? viewport_.data() : nullptr; }
    // What a viewport query answered.
    void noteViewport(const std::int32_t* values);
    bool bindFramebuffer(std::uint32_t framebuffer);

    // A deleted name leaves the record: GL drops its bindings, and may hand
    // the name out again for a new object.
    void forgetTexture(std::uint32_t texture);
    void forgetProgram(std::uint32_t program);
    void forgetBuffer(std::uint32_t buffer);
    void forgetFramebuffer(std::uint32_t framebuffer);

private:
    // An optional value: `known` false until set.
    template <typename T>
    struct Known {
        T value{};
        bool known = false;

        // True (and the value recorded) when `next` differs or nothing is known.
        bool change(const T& next)
        {
            if (known && value == next) {
                return false;
            }
            value = next;
            known = true;
            return true;
        }
    };
    struct TextureParameters {
        // Wrap S, wrap T, minification, magnification.
        std::array<Known<std::int32_t>, 4> values;
    };
    struct UniformValue {
        std::uint32_t count = 0; // 0: unknown
        std::array<std::uint32_t, 16> words{};
    };
    // Field by field: compared on every draw, where an array's equality
    // becomes a call into the C library.
    struct BlendFunc {
        std::uint32_t sourceColor = 0;
        std::uint32_t destinationColor = 0;
        std::uint32_t sourceAlpha = 0;
        std::uint32_t destinationAlpha = 0;

        bool operator==(const BlendFunc&) const = default;
    };
    struct Pointer {
        std::int32_t size = 0;
        std::uint32_t type = 0;
        bool normalized = false;
        std::int32_t stride = 0;
        const void* pointer = nullptr;
        std::uint32_t buffer = 0; // the array buffer bound when it was set

        bool operator==(const Pointer&) const = default;
    };
    // Uniform locations above this are not recorded.
    static constexpr std::int32_t kRecordedLocations = 256;
    static constexpr std::size_t kCapabilities = 5;
    static constexpr std::size_t kUnitCapabilities = 5;

    void forgetBindings();
    static bool noted(bool changed)
    {
        changes_ += changed ? 1u : 0u;
        return changed;
    }
    // The parameter record of `texture` (not 0), made when first asked for.
    TextureParameters& parametersOf(std::uint32_t texture)
    {
        RecentParameters& recent = recentParameters_[texture % kRecentParameters];
        if (recent.texture != texture || recent.parameters == nullptr) {
            recent = {texture, &textureParameters_[texture]};
        }
        return *recent.parameters;
    }

    // A set of switches, a bit per slot: a draw's test of several of them
    // is one compare.
    struct Switches {
        std::uint8_t known = 0;
        std::uint8_t on = 0;

        // Switch `slot` turned `next`: true when it changes or was unknown.
        bool change(std::size_t slot, bool next)
        {
            const auto bit = static_cast<std::uint8_t>(1u << slot);
            const auto wanted = static_cast<std::uint8_t>(next ? bit : 0u);
            if ((known & bit) != 0 && (on & bit) == wanted) {
                return false;
            }
            known = static_cast<std::uint8_t>(known | bit);
            on = static_cast<std::uint8_t>((on & ~bit) | wanted);
            return true;
        }
        // Whether every switch of `mask` is known and as in `wanted`.
        bool hold(std::uint8_t mask, std::uint8_t wanted) const
        {
            return (known & mask) == mask && (on & mask) == wanted;
        }
    };
    static_assert(kCapabilities <= 8 && kUnitCapabilities <= 8);

    Switches capabilities_;
    std::array<Switches, kTextureUnits> unitCapabilities_{};
    Releases releases_;
    Known<std::uint32_t> depthFunc_;
    Known<BlendFunc> blendFunc_;
    Known<std::uint32_t> blendEquation_;
    Known<std::uint32_t> activeUnit_; // unit index
    std::array<Known<std::uint32_t>, kTextureUnits> boundTextures_{};
    // The parameters of each unit's bound texture, null while it is unknown
    // or 0; entries of textureParameters_ stay put (a node-based map).
    std::array<TextureParameters*, kTextureUnits> boundParameters_{};
    std::unordered_map<std::uint32_t, TextureParameters> textureParameters_;
    // The entries of the textures bound last, by name modulo the size: a
    // pass that switches pictures at every draw mostly finds its entry here
    // without hashing into the map.
    struct RecentParameters {
        std::uint32_t texture = 0;
        TextureParameters* parameters = nullptr;
    };
    static constexpr std::size_t kRecentParameters = 64;
    std::array<RecentParameters, kRecentParameters> recentParameters_{};
    Known<std::uint32_t> program_;
    // The uniform values of every program seen, by location: GL keeps them
    // per program, so a program used again keeps its record.
    std::unordered_map<std::uint32_t, std::vector<UniformValue>> uniforms_;
    std::vector<UniformValue>* programUniforms_ = nullptr; // the current program's
    Known<std::uint32_t> arrayBuffer_;
    std::array<Known<bool>, kVertexAttributes> attributeEnabled_{};
    std::array<Known<Pointer>, kVertexAttributes> attributePointers_{};
    std::array<std::int32_t, 4> viewport_{};
    bool viewportKnown_ = false;
    Known<std::uint32_t> framebuffer_;
    // GL thread only, as every call of a record.
    static inline std::uint64_t changes_ = 0;
};

inline void GlStateRecord::markUnknown()
{
    ++changes_;
    capabilities_ = {};
    unitCapabilities_ = {};
    releases_ = {};
    depthFunc_ = {};
    blendFunc_ = {};
    blendEquation_ = {};
    textureParameters_.clear();
    recentParameters_ = {};
    uniforms_.clear();
    forgetBindings();
    viewportKnown_ = false;
    framebuffer_ = {};
}

inline void GlStateRecord::forgetBindings()
{
    activeUnit_ = {};
    boundTextures_ = {};
    boundParameters_ = {};
    program_ = {};
    programUniforms_ = nullptr;
    arrayBuffer_ = {};
    attributeEnabled_ = {};
    attributePointers_ = {};
}

inline bool GlStateRecord::setCapability(std::uint32_t capability, bool on)
{
    const int slot = glrecord::slotOf(glrecord::kRecordedCapabilities, capability);
    if (slot >= 0) {
        return noted(capabilities_.change(static_cast<std::size_t>(slot), on));
    }
    const int unitSlot = glrecord::slotOf(glrecord::kUnitCapabilities, capability);
    if (unitSlot < 0 || !activeUnit_.known) {
        return true;
    }
    if (capability == glrecord::kTexture2D) {
        releases_.texturing &= ~(1u << activeUnit_.value);
    }
    return noted(unitCapabilities_[activeUnit_.value].change(static_cast<std::size_t>(unitSlot), on));
}

inline bool GlStateRecord::deferTexturingOff()
{
    if (!activeUnit_.known) {
        return false;
    }
    releases_.texturing |= 1u << activeUnit_.value;
    return true;
}

inline bool GlStateRecord::deferTextureRelease(std::uint32_t target)
{
    if (target != glrecord::kTexture2D || !activeUnit_.known) {
        return false;
    }
    releases_.textures |= 1u << activeUnit_.value;
    return true;
}

inline bool GlStateRecord::deferProgramRelease()
{
    releases_.program = true;
    return true;
}

inline bool GlStateRecord::deferAttributeOff(std::uint32_t index)
{
    if (index >= kVertexAttributes) {
        return false;
    }
    releases_.attributes |= 1u << index;
    return true;
}

inline GlStateRecord::Releases GlStateRecord::takeReleases()
{
    const Releases taken = releases_;
    releases_ = {};
    return taken;
}

inline bool GlStateRecord::setDepthFunc(std::uint32_t function)
{
    return noted(depthFunc_.change(function));
}

inline bool GlStateRecord::setBlendFunc(std::uint32_t sourceColor, std::uint32_t destinationColor,
                                        std::uint32_t sourceAlpha, std::uint32_t destinationAlpha)
{
    return noted(blendFunc_.change({sourceColor, destinationColor, sourceAlpha, destinationAlpha}));
}

inline bool GlStateRecord::setBlendEquation(std::uint32_t equation)
{
    return noted(blendEquation_.change(equation));
}

inline bool GlStateRecord::depthAndBlendInPlace(std::uint32_t depthFunction, std::uint32_t equation,
                                                std::uint32_t sourceColor, std::uint32_t destinationColor,
                                                std::uint32_t sourceAlpha, std::uint32_t destinationAlpha) const
{
    constexpr auto kBlend = static_cast<std::uint8_t>(1u << glrecord::slotOf(glrecord::kRecordedCapabilities, 0x0BE2));
    constexpr auto kDepth = static_cast<std::uint8_t>(1u << glrecord::slotOf(glrecord::kRecordedCapabilities, 0x0B71));
    const bool depthOn = depthFunction != 0;
    if (!capabilities_.hold(kBlend | kDepth, depthOn ? kBlend | kDepth : kBlend) ||
        (depthOn && !(depthFunc_.known && depthFunc_.value == depthFunction))) {
        return false;
    }
    return blendEquation_.known && blendEquation_.value == equation && blendFunc_.known &&
           blendFunc_.value == BlendFunc{sourceColor, destinationColor, sourceAlpha, destinationAlpha};
}

inline bool GlStateRecord::setActiveTexture(std::uint32_t unit)
{
    if (unit < kTextureUnit0 || unit - kTextureUnit0 >= kTextureUnits) {
        activeUnit_ = {}; // GL refuses it; what it holds stays unknown to us
        return noted(true);
    }
    return noted(activeUnit_.change(unit - kTextureUnit0));
}

inline bool GlStateRecord::bindTexture(std::uint32_t target, std::uint32_t texture)
{
    if (!activeUnit_.known) {
        return true;
    }
    const std::uint32_t unit = activeUnit_.value;
    if (target != glrecord::kTexture2D) {
        return true;
    }
    releases_.textures &= ~(1u << unit);
    if (!noted(boundTextures_[unit].change(texture))) {
        return false;
    }
    boundParameters_[unit] = texture != 0 ? &parametersOf(texture) : nullptr;
    return true;
}

inline bool GlStateRecord::setTextureParameter(std::uint32_t target, std::uint32_t parameter, std::int32_t value)
{
    const int slot = glrecord::textureParameterSlot(parameter);
    if (target != glrecord::kTexture2D || slot < 0 || !activeUnit_.known) {
        return true;
    }
    TextureParameters* bound = boundParameters_[activeUnit_.value];
    return bound == nullptr || noted(bound->values[static_cast<std::size_t>(slot)].change(value));
}

inline bool GlStateRecord::textureSwitchesInPlace(std::uint32_t unit)
{
    if (unit >= kTextureUnits || !activeUnit_.known || activeUnit_.value != unit) {
        return false;
    }
    // Texturing on, every coordinate generation off; the alpha test off.
    constexpr auto kAlphaTest = static_cast<std::uint8_t>(
        1u << static_cast<unsigned>(glrecord::slotOf(glrecord::kRecordedCapabilities, 0x0BC0)));
    constexpr auto kAllUnitSwitches = static_cast<std::uint8_t>((1u << kUnitCapabilities) - 1u);
    constexpr auto kTexturingOn =
        static_cast<std::uint8_t>(1u << glrecord::slotOf(glrecord::kUnitCapabilities, 0x0DE1));
    if (!unitCapabilities_[unit].hold(kAllUnitSwitches, kTexturingOn) || !capabilities_.hold(kAlphaTest, 0)) {
        return false;
    }
    releases_.texturing &= ~(1u << unit);
    return true;
}

inline bool GlStateRecord::textureParametersInPlace(std::int32_t wrap, std::int32_t filter) const
{
    const TextureParameters* parameters = activeUnit_.known ? boundParameters_[activeUnit_.value] : nullptr;
    if (parameters == nullptr) {
        return false;
    }
    const auto holds = [](const Known<std::int32_t>& known, std::int32_t value) {
        return value < 0 || (known.known && known.value == value);
    };
    const auto& values = parameters->values;
    return holds(values[0], wrap) && holds(values[1], wrap) && holds(values[2], filter) && holds(values[3], filter);
}

inline bool GlStateRecord::useProgram(std::uint32_t program)
{
    releases_.program = false;
    if (!noted(program_.change(program))) {
        return false;
    }
    programUniforms_ = program != 0 ? &uniforms_[program] : nullptr;
    return true;
}

inline bool GlStateRecord::setUniform(std::int32_t location, const void* words, std::uint32_t count)
{
    if (programUniforms_ == nullptr || location < 0 || location >= kRecordedLocations || count > 16) {
        return true;
    }
    std::vector<UniformValue>& values = *programUniforms_;
    const auto index = static_cast<std::size_t>(location);
    if (index >= values.size()) {
        values.resize(index + 1);
    }
    UniformValue& value = values[index];
    // A matrix is compared in one C library call; a few words are cheaper
    // compared one by one than the call.
    const std::size_t bytes = count * sizeof(std::uint32_t);
    bool same = value.count == count;
    if (same && count > 4) {
        same = std::memcmp(value.words.data(), words, bytes) == 0;
    } else if (same) {
        const auto* bytesIn = static_cast<const unsigned char*>(words);
        for (std::uint32_t i = 0; i < count && same; ++i) {
            std::uint32_t word;
            std::memcpy(&word, bytesIn + i * sizeof(word), sizeof(word));
            same = value.words[i] == word;
        }
    }
    if (same) {
        return false;
    }
    value.count = count;
    std::memcpy(value.words.data(), words, bytes);
    return noted(true);
}

inline bool GlStateRecord::bindBuffer(std::uint32_t target, std::uint32_t buffer)
{
    return target != glrecord::kArrayBuffer || noted(arrayBuffer_.change(buffer));
}

inline bool GlStateRecord::clientAttributesInPlace(const ClientAttribute* attributes, std::uint32_t count,
                                                   std::int32_t stride)
{
    if (count > kVertexAttributes || !arrayBuffer_.known || arrayBuffer_.value != 0) {
        return false;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        const ClientAttribute& wanted = attributes[index];
        const Known<Pointer>& pointer = attributePointers_[index];
        if (!attributeEnabled_[index].known || !attributeEnabled_[index].value || !pointer.known ||
            !(pointer.value == Pointer{wanted.size, wanted.type, wanted.normalized, stride, wanted.pointer, 0})) {
            return false;
        }
    }
    releases_.attributes &= ~((1u << count) - 1u);
    return true;
}

inline bool GlStateRecord::setAttributeEnabled(std::uint32_t index, bool on)
{
    if (index < kVertexAttributes) {
        releases_.attributes &= ~(1u << index);
    }
    return index >= kVertexAttributes || noted(attributeEnabled_[index].change(on));
}

inline bool GlStateRecord::setAttributePointer(std::uint32_t index, std::int32_t size, std::uint32_t type,
                                               bool normalized, std::int32_t stride, const void* pointer)
{
    // The pointer is taken relative to the array buffer bound at the call.
    if (index >= kVertexAttributes || !arrayBuffer_.known) {
        if (index < kVertexAttributes) {
            attributePointers_[index] = {};
        }
        return noted(true);
    }
    return noted(attributePointers_[index].change({size, type, normalized, stride, pointer, arrayBuffer_.value}));
}

inline bool GlStateRecord::setViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    const std::array<std::int32_t, 4> next{x, y, width, height};
    if (viewportKnown_ && viewport_ == next) {
        return false;
    }
    viewport_ = next;
    viewportKnown_ = true;
    return noted(true);
}

inline void GlStateRecord::noteViewport(const std::int32_t* values)
{
    std::copy(values, values + 4, viewport_.begin());
    viewportKnown_ = true;
    ++changes_;
}

inline bool GlStateRecord::bindFramebuffer(std::uint32_t framebuffer)
{
    return noted(framebuffer_.change(framebuffer));
}

inline void GlStateRecord::forgetTexture(std::uint32_t texture)
{
    ++changes_;
    if (texture == 0) {
        return;
    }
    for (std::uint32_t unit = 0; unit < kTextureUnits; ++unit) {
        if (boundTextures_[unit].value == texture) {
            boundTextures_[unit] = {};
            boundParameters_[unit] = nullptr;
        }
    }
    RecentParameters& recent = recentParameters_[texture % kRecentParameters];
    if (recent.texture == texture) {
        recent = {};
    }
    textureParameters_.erase(texture);
}

inline void GlStateRecord::forgetProgram(std::uint32_t program)
{
    ++changes_;
    if (program == 0) {
        return;
    }
    if (program_.value == program) {
        program_ = {};
        programUniforms_ = nullptr;
    }
    uniforms_.erase(program);
}

inline void GlStateRecord::forgetBuffer(std::uint32_t buffer)
{
    ++changes_;
    if (buffer == 0) {
        return;
    }
    if (arrayBuffer_.value == buffer) {
        arrayBuffer_ = {};
    }
    for (Known<Pointer>& pointer : attributePointers_) {
        if (pointer.value.buffer == buffer) {
            pointer = {};
        }
    }
}

inline void GlStateRecord::forgetFramebuffer(std::uint32_t framebuffer)
{
    ++changes_;
    if (framebuffer != 0 && framebuffer_.value == framebuffer) {
        framebuffer_ = {};
    }
}

} // namespace mirel::app::krkrz
