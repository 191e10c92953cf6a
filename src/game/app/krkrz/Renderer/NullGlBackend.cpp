/*
 * Imitates enough of OpenGL in plain memory for drawing code to run and be inspected without a
 * GPU. A call that changes state first passes through record, which counts it and, when asked,
 * logs its name and plants a scripted error; the handler then updates the maps and arrays that the
 * const getters read. Errors meet in the single slot pendingError_, which getError returns and
 * clears. As in GL, order matters: uploads act on the texture of the active unit, uniforms on the
 * current program, and attribute pointers capture the array buffer bound at that moment. A draw
 * ties these together by reading the enabled client arrays and saving a snapshot.
 */
#include "game/app/krkrz/Renderer/NullGlBackend.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace mirel::app::krkrz {

namespace {

// Size of one component in bytes, so an attribute of two GL_FLOAT takes 2 * 4 = 8. Types without a
// case, GL_FLOAT and GL_INT among them, count as 4.
std::size_t bytesOfType(std::uint32_t type)
{
    switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
        return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
    case GL_HALF_FLOAT:
        return 2;
    case GL_DOUBLE:
        return 8;
    default:
        return 4;
    }
}

// Built before the program's other statics, so it goes after them at exit
// (textures they release still reach it) and before the allocator's exit
// report, which counts what it recorded as freed.
NullGlBackend g_nullBackend __attribute__((init_priority(102)));

} // namespace

NullGlBackend& NullGlBackend::instance()
{
    return g_nullBackend;
}

NullGlBackend::NullGlBackend() = default;

// The range test must come first, because bitset::test throws for an index beyond its size. A
// capability that was never enabled reads as off.
bool NullGlBackend::isEnabled(std::uint32_t capability) const
{
    return capability < kCapabilityRange && enabled_.test(capability);
}

// Assigning a fresh object empties the maps and the bound image pointers together, so no pointer
// is left to a dropped texture. The two recording switches and the name counter are carried
// across; everything else the class declares returns to its default, including the call count, a
// pending error, and the answers set by setFramebufferSupport and setClearTexImageAvailable.
void NullGlBackend::reset()
{
    // Names keep counting: a texture that outlives the reset must not share
    // its name with a new one.
    const bool recordPixels = recordPixels_;
    const bool recordCalls = recordCalls_;
    const std::uint32_t nextName = nextName_;
    *this = NullGlBackend();
    recordPixels_ = recordPixels;
    recordCalls_ = recordCalls;
    nextName_ = nextName;
}

// Scripting the same call again replaces its earlier error and remaining count. With times = 2,
// the first two calls of that name plant the error and the third does not.
void NullGlBackend::scriptError(const std::string& call, std::uint32_t error, std::int32_t times)
{
    scripted_[call] = {error, times};
}

// Compares the text, not the pointers, since equal literals in different places need not share an
// address. Finds nothing while call recording is off.
std::size_t NullGlBackend::countCalls(const char* name) const
{
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [name](const char* call) { return std::strcmp(call, name) == 0; }));
}

// The pointer leads into textures_, so it holds until that texture is deleted or the backend is
// reset.
const NullGlBackend::Texture* NullGlBackend::texture(std::uint32_t name) const
{
    const auto found = textures_.find(name);
    return found == textures_.end() ? nullptr : &found->second;
}

// Takes a zero-based unit, not the GL_TEXTURE0 enum that doActiveTexture expects. Zero means
// nothing is bound or the unit is out of range.
std::uint32_t NullGlBackend::boundTexture(std::uint32_t unit) const
{
    return unit < kTextureUnits ? boundTextures_[unit] : 0;
}

// Zero also stands for a parameter not set since the last reset; GL's own defaults, such as 4 for
// GL_UNPACK_ALIGNMENT, are not filled in.
std::int32_t NullGlBackend::pixelStore(std::uint32_t parameter) const
{
    const auto found = pixelStore_.find(parameter);
    return found == pixelStore_.end() ? 0 : found->second;
}

// Resolves in two steps, name to location and location to values. The result is empty when the
// program is not live, when getUniformLocation was never asked for the name, or when no value was
// stored.
std::vector<float> NullGlBackend::uniform(std::uint32_t program, const std::string& name) const
{
    const auto found = programs_.find(program);
    if (found == programs_.end()) {
        return {};
    }
    const auto location = found->second.locations.find(name);
    if (location == found->second.locations.end()) {
        return {};
    }
    const auto value = found->second.values.find(location->second);
    return value == found->second.values.end() ? std::vector<float>{} : value->second;
}

std::vector<std::pair<std::uint32_t, std::string>> NullGlBackend::attributeBindings(std::uint32_t program) const
{
    const auto found = programs_.find(program);
    return found == programs_.end() ? std::vector<std::pair<std::uint32_t, std::string>>{} : found->second.attributes;
}

// Runs before the handler's own work, so a scripted error is already pending when doTexImage2D
// checks for one. An error the handler finds itself then overwrites the scripted one. The log
// keeps the bare pointer, so names must be string literals or live as long.
void NullGlBackend::recordCall(const char* call)
{
    if (recordCalls_) {
        calls_.push_back(call);
    }
    if (scripted_.empty()) {
        return;
    }
    const auto found = scripted_.find(call);
    // A spent script stays in the map with a count of 0, which this test skips.
    if (found != scripted_.end() && found->second.second > 0) {
        pendingError_ = found->second.first;
        --found->second.second;
    }
}

// Reading clears the slot, so a second call in a row returns GL_NO_ERROR. Only the latest error is
// kept. The call is counted but does not go through record, so it never shows in the log and
// cannot be scripted.
std::uint32_t NullGlBackend::getError()
{
    ++callCount_;
    const std::uint32_t error = pendingError_;
    pendingError_ = GL_NO_ERROR;
    return error;
}

// A capability outside the bitset leaves the state alone and reports an invalid enum.
void NullGlBackend::doEnable(std::uint32_t capability)
{
    record("glEnable");
    if (capability >= kCapabilityRange) {
        pendingError_ = GL_INVALID_ENUM;
        return;
    }
    enabled_.set(capability);
}

void NullGlBackend::doDisable(std::uint32_t capability)
{
    record("glDisable");
    if (capability >= kCapabilityRange) {
        pendingError_ = GL_INVALID_ENUM;
        return;
    }
    enabled_.reset(capability);
}

// One pair of factors serves both colour and alpha, so all four fields are written and a former
// separate setting leaves nothing behind.
void NullGlBackend::doBlendFunc(std::uint32_t source, std::uint32_t destination)
{
    record("glBlendFunc");
    blend_.sourceColor = blend_.sourceAlpha = source;
    blend_.destinationColor = blend_.destinationAlpha = destination;
    blend_.separate = false;
}

void NullGlBackend::doBlendFuncSeparate(std::uint32_t sourceColor, std::uint32_t destinationColor,
                                        std::uint32_t sourceAlpha, std::uint32_t destinationAlpha)
{
    record("glBlendFuncSeparate");
    blend_.sourceColor = sourceColor;
    blend_.destinationColor = destinationColor;
    blend_.sourceAlpha = sourceAlpha;
    blend_.destinationAlpha = destinationAlpha;
    blend_.separate = true;
}

void NullGlBackend::doBlendEquation(std::uint32_t equation)
{
    record("glBlendEquation");
    blend_.equation = equation;
}

void NullGlBackend::doDepthFunc(std::uint32_t function)
{
    record("glDepthFunc");
    depthFunction_ = function;
}

void NullGlBackend::flush()
{
    record("glFlush");
}

void NullGlBackend::finish()
{
    record("glFinish");
}

// The value is only kept for pixelStore to report. The upload code here does not consult it and
// takes rows as tightly packed.
void NullGlBackend::pixelStorei(std::uint32_t parameter, std::int32_t value)
{
    record("glPixelStorei");
    pixelStore_[parameter] = value;
}

// Textures, shaders, programs, framebuffers and buffers draw on the same counter, so no two
// objects share a name even across kinds. It starts at 1, which leaves 0 to mean none.
std::uint32_t NullGlBackend::doGenTexture()
{
    record("glGenTextures");
    const std::uint32_t name = nextName_++;
    // Indexing creates the empty entry, so the texture is live before its first bind.
    textures_[name];
    return name;
}

void NullGlBackend::doDeleteTexture(std::uint32_t texture)
{
    record("glDeleteTextures");
    textures_.erase(texture);
    // One texture may be bound on several units, so all are searched. Clearing the image pointer
    // as well is essential: the erased entry is gone, and doTexParameteri would otherwise write
    // through a dangling pointer.
    for (std::uint32_t unit = 0; unit < kTextureUnits; ++unit) {
        if (boundTextures_[unit] == texture) {
            boundTextures_[unit] = 0;
            boundImages_[unit] = nullptr;
        }
    }
}

void NullGlBackend::doActiveTexture(std::uint32_t unit)
{
    record("glActiveTexture");
    // Checking the lower bound first keeps the unsigned subtraction from wrapping. GL_TEXTURE0 + 3
    // selects unit 3, while GL_TEXTURE0 + 32 is refused and the active unit stays as it was.
    if (unit < GL_TEXTURE0 || unit - GL_TEXTURE0 >= kTextureUnits) {
        pendingError_ = GL_INVALID_ENUM;
        return;
    }
    activeUnit_ = unit - GL_TEXTURE0;
}

// The name and the image pointer of a unit must change together. A name that is not live, or 0, is
// still stored but gets a null image. The target is ignored, so a unit has a single binding.
void NullGlBackend::doBindTexture(std::uint32_t target, std::uint32_t texture)
{
    (void)target;
    record("glBindTexture");
    boundTextures_[activeUnit_] = texture;
    const auto found = textures_.find(texture);
    boundImages_[activeUnit_] = found != textures_.end() ? &found->second : nullptr;
}

void NullGlBackend::doTexImage2D(std::uint32_t target, std::int32_t width, std::int32_t height, const void* pixels)
{
    (void)target;
    record("glTexImage2D");
    // Catches the error record may just have planted. An error left by an earlier call and not yet
    // read by getError stops the upload too.
    if (pendingError_ != GL_NO_ERROR) {
        return; // a failed allocation leaves the texture as it was
    }
    const auto found = textures_.find(boundTexture(activeUnit_));
    // Also the case when nothing is bound, since no texture is ever named 0.
    if (found == textures_.end()) {
        pendingError_ = GL_INVALID_OPERATION;
        return;
    }
    Texture& image = found->second;
    image.width = width;
    image.height = height;
    image.pixels.clear();
    // Pixels are taken as four bytes each, so a 2 by 3 image copies 24 bytes. With a null pointer
    // only the size is kept, and later partial uploads are checked but store nothing.
    if (recordPixels_ && pixels != nullptr && width > 0 && height > 0) {
        const auto* bytes = static_cast<const std::uint8_t*>(pixels);
        image.pixels.assign(bytes, bytes + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    }
}

void NullGlBackend::doTexSubImage2D(std::uint32_t target, std::int32_t x, std::int32_t y, std::int32_t width,
                                    std::int32_t height, const void* pixels)
{
    (void)target;
    record("glTexSubImage2D");
    const auto found = textures_.find(boundTexture(activeUnit_));
    // The rectangle must lie fully inside the image; one that touches the right or bottom edge
    // still passes.
    if (found == textures_.end() || x < 0 || y < 0 || width < 0 || height < 0 || x + width > found->second.width ||
        y + height > found->second.height) {
        pendingError_ = GL_INVALID_OPERATION;
        return;
    }
    Texture& image = found->second;
    if (image.pixels.empty() || pixels == nullptr) {
        return;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(pixels);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // Source rows follow each other without gaps, while target rows are a full image width apart.
    // In an image 8 wide with x = 2 and y = 1, the first row lands at byte (1 * 8 + 2) * 4 = 40.
    for (std::int32_t row = 0; row < height; ++row) {
        const std::size_t target =
            (static_cast<std::size_t>(y + row) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) *
            4;
        std::copy_n(bytes + static_cast<std::size_t>(row) * rowBytes, rowBytes, image.pixels.begin() + target);
    }
}

// Works through the cached image pointer of the active unit. With no live texture bound the call
// is logged but changes nothing.
void NullGlBackend::doTexParameteri(std::uint32_t target, std::uint32_t parameter, std::int32_t value)
{
    (void)target;
    record("glTexParameteri");
    if (Texture* image = boundImages_[activeUnit_]) {
        image->parameters[parameter] = value;
    }
}

std::uint32_t NullGlBackend::createShader(std::uint32_t type)
{
    (void)type;
    record("glCreateShader");
    const std::uint32_t name = nextName_++;
    shaders_[name];
    return name;
}

// Replaces the whole source but leaves the compiled flag until the next compileShader.
void NullGlBackend::shaderSource(std::uint32_t shader, std::string_view source)
{
    record("glShaderSource");
    shaders_[shader].source = std::string(source);
}

void NullGlBackend::compileShader(std::uint32_t shader)
{
    record("glCompileShader");
    Shader& compiled = shaders_[shader];
    // A plain text search, so the word counts wherever it stands in the source, even inside a
    // comment or a longer identifier.
    compiled.compiled = compiled.source.find("main") != std::string::npos;
}

std::int32_t NullGlBackend::getShaderiv(std::uint32_t shader, std::uint32_t parameter)
{
    const auto found = shaders_.find(shader);
    if (found == shaders_.end()) {
        return 0;
    }
    if (parameter == GL_COMPILE_STATUS) {
        return found->second.compiled ? GL_TRUE : GL_FALSE;
    }
    if (parameter == GL_INFO_LOG_LENGTH) {
        // The length includes the terminating null, as in GL: the 31 characters of the log give
        // 32. A shader not yet compiled reports this log too.
        return found->second.compiled ? 0 : static_cast<std::int32_t>(getShaderInfoLog(shader, 4096).size() + 1);
    }
    return 0;
}

// The capacity counts the terminating null, so a capacity of 6 yields 5 characters. Refusing 1 or
// less also keeps capacity - 1 from going negative in the cast.
std::string NullGlBackend::getShaderInfoLog(std::uint32_t shader, std::int32_t capacity)
{
    const auto found = shaders_.find(shader);
    if (found == shaders_.end() || found->second.compiled || capacity <= 1) {
        return {};
    }
    const std::string log = "0:1(1): error: no main function";
    return log.substr(0, static_cast<std::size_t>(capacity - 1));
}

// Programs already linked keep their flag. One that still lists this shader fails if linked
// afterwards, because linkProgram looks its shaders up by name.
void NullGlBackend::deleteShader(std::uint32_t shader)
{
    record("glDeleteShader");
    shaders_.erase(shader);
}

std::uint32_t NullGlBackend::doCreateProgram()
{
    record("glCreateProgram");
    const std::uint32_t name = nextName_++;
    programs_[name];
    return name;
}

void NullGlBackend::attachShader(std::uint32_t program, std::uint32_t shader)
{
    record("glAttachShader");
    programs_[program].shaders.push_back(shader);
}

void NullGlBackend::bindAttribLocation(std::uint32_t program, std::uint32_t index, const char* name)
{
    record("glBindAttribLocation");
    programs_[program].attributes.emplace_back(index, name);
}

// Needs exactly two attached shaders, both live and compiled at this moment. The result is stored,
// so later changes to the shaders do not alter it; locations and values from an earlier link are
// kept.
void NullGlBackend::linkProgram(std::uint32_t program)
{
    record("glLinkProgram");
    Program& linked = programs_[program];
    linked.linked = linked.shaders.size() == 2 &&
                    std::all_of(linked.shaders.begin(), linked.shaders.end(), [this](std::uint32_t shader) {
                        const auto found = shaders_.find(shader);
                        return found != shaders_.end() && found->second.compiled;
                    });
}

std::int32_t NullGlBackend::getProgramiv(std::uint32_t program, std::uint32_t parameter)
{
    const auto found = programs_.find(program);
    if (found == programs_.end() || parameter != GL_LINK_STATUS) {
        return 0;
    }
    return found->second.linked ? GL_TRUE : GL_FALSE;
}

// The current program drops to 0 at once, after which setUniform ignores values until another
// program is used.
void NullGlBackend::doDeleteProgram(std::uint32_t program)
{
    record("glDeleteProgram");
    programs_.erase(program);
    if (program_ == program) {
        program_ = 0;
    }
}

// The shader source is not searched, so any name asked of a linked program gets a location, and -1
// is returned only with an error.
std::int32_t NullGlBackend::getUniformLocation(std::uint32_t program, const char* name)
{
    record("glGetUniformLocation");
    const auto found = programs_.find(program);
    if (found == programs_.end() || !found->second.linked) {
        pendingError_ = GL_INVALID_OPERATION;
        return -1;
    }
    auto& locations = found->second.locations;
    const auto location = locations.find(name);
    if (location != locations.end()) {
        return location->second;
    }
    // Locations follow the order of first request: 0, then 1, and so on. Entries are never removed
    // singly, so the map's size is always an unused number.
    const auto next = static_cast<std::int32_t>(locations.size());
    locations.emplace(name, next);
    return next;
}

void NullGlBackend::doUseProgram(std::uint32_t program)
{
    record("glUseProgram");
    // Program 0 is valid and means none; an unknown name leaves the current program in place.
    if (program != 0 && programs_.count(program) == 0) {
        pendingError_ = GL_INVALID_VALUE;
        return;
    }
    program_ = program;
}

// Values belong to the program in use now and replace the former ones at that location.
void NullGlBackend::setUniform(std::int32_t location, std::vector<float> values)
{
    // Location -1 is ignored, as GL does.
    const auto found = programs_.find(program_);
    if (location < 0 || found == programs_.end()) {
        return;
    }
    found->second.values[location] = std::move(values);
}

// Integers are stored as floats so that uniform can return one type. The call is counted and may
// raise a scripted error even when its value is not kept.
void NullGlBackend::doUniform1i(std::int32_t location, std::int32_t value)
{
    record("glUniform1i");
    if (!recordCalls_) {
        return; // values and draws are records too
    }
    setUniform(location, {static_cast<float>(value)});
}

void NullGlBackend::doUniform1f(std::int32_t location, float value)
{
    record("glUniform1f");
    if (!recordCalls_) {
        return; // values and draws are records too
    }
    setUniform(location, {value});
}

void NullGlBackend::doUniform2f(std::int32_t location, float x, float y)
{
    record("glUniform2f");
    if (!recordCalls_) {
        return; // values and draws are records too
    }
    setUniform(location, {x, y});
}

// Reads exactly four floats, a single vector.
void NullGlBackend::doUniform4fv(std::int32_t location, const float* values)
{
    record("glUniform4fv");
    if (!recordCalls_) {
        return; // values and draws are records too
    }
    setUniform(location, std::vector<float>(values, values + 4));
}

void NullGlBackend::doUniformMatrix3fv(std::int32_t location, const float* values)
{
    record("glUniformMatrix3fv");
    if (!recordCalls_) {
        return; // values and draws are records too
    }
    setUniform(location, std::vector<float>(values, values + 9));
}

void NullGlBackend::doUniformMatrix4fv(std::int32_t location, const float* values)
{
    record("glUniformMatrix4fv");
    if (!recordCalls_) {
        return; // values and draws are records too
    }
    setUniform(location, std::vector<float>(values, values + 16));
}

// Only the array buffer binding is kept; it decides what bufferData sizes and whether an attribute
// pointer means client memory. Other targets are just logged.
void NullGlBackend::doBindBuffer(std::uint32_t target, std::uint32_t buffer)
{
    record("glBindBuffer");
    if (target == GL_ARRAY_BUFFER) {
        arrayBuffer_ = buffer;
    }
}

void NullGlBackend::doEnableVertexAttribArray(std::uint32_t index)
{
    record("glEnableVertexAttribArray");
    if (index >= kVertexAttributes) {
        pendingError_ = GL_INVALID_VALUE;
        return;
    }
    enabledAttributes_[index] = true;
}

void NullGlBackend::doDisableVertexAttribArray(std::uint32_t index)
{
    record("glDisableVertexAttribArray");
    if (index >= kVertexAttributes) {
        pendingError_ = GL_INVALID_VALUE;
        return;
    }
    enabledAttributes_[index] = false;
}

// The bound array buffer is captured here, so it must be bound before this call; binding another
// one later does not change the attribute.
void NullGlBackend::doVertexAttribPointer(std::uint32_t index, std::int32_t size, std::uint32_t type, bool normalized,
                                          std::int32_t stride, const void* pointer)
{
    record("glVertexAttribPointer");
    if (index >= kVertexAttributes) {
        pendingError_ = GL_INVALID_VALUE;
        return;
    }
    attributes_[index] = {size, type, normalized, stride, pointer, arrayBuffer_};
}

void NullGlBackend::doDrawArrays(std::uint32_t mode, std::int32_t first, std::int32_t count)
{
    record("glDrawArrays");
    // Comes before the recording check so that the vertex reads, and their cost, happen with
    // recording off as well.
    readClientArrays(first, count);
    if (!recordCalls_) {
        return; // values and draws are records too
    }
    // The snapshot copies bindings and attribute settings, not vertices. Its pointers still refer
    // to the caller's memory, which may be gone when a test looks at the draw.
    Draw draw{program_, mode, first, count, {}, {boundTextures_[0], boundTextures_[1]}};
    for (std::uint32_t index = 0; index < kVertexAttributes; ++index) {
        if (enabledAttributes_[index]) {
            draw.enabledAttributes[index] = attributes_[index];
        }
    }
    draws_.push_back(std::move(draw));
}

// A driver copies the vertices of client arrays into its own upload buffer
// at each draw; so does this backend, so that a drawing path costs here what
// it costs over GL, and a draw from freed or too short memory shows under
// the sanitizers. Interleaved attributes are read once, as one span.
void NullGlBackend::readClientArrays(std::int32_t first, std::int32_t count)
{
    // Clearing keeps the capacity, so repeated draws of similar size need no new allocation.
    clientVertices_.clear();
    // Also guarantees that count - 1 below is not negative.
    if (first < 0 || count <= 0) {
        return;
    }
    struct Span {
        std::uintptr_t begin;
        std::uintptr_t end;
    };
    // Every draw passes here: no sort call and no cleared table, spans are
    // inserted in order as they are found.
    Span spans[kVertexAttributes];
    // Only the first `used` entries of the uninitialised array hold values.
    std::size_t used = 0;
    for (std::uint32_t index = 0; index < kVertexAttributes; ++index) {
        const Attribute& attribute = attributes_[index];
        // Attributes sourced from a buffer object have an offset in `pointer`, not an address, and
        // must not be read.
        if (!enabledAttributes_[index] || attribute.buffer != 0 || attribute.pointer == nullptr) {
            continue;
        }
        const std::size_t element = static_cast<std::size_t>(std::max(attribute.size, 0)) * bytesOfType(attribute.type);
        // Stride 0 means tightly packed in GL, so the step becomes the element's own size.
        const std::size_t stride = attribute.stride > 0 ? static_cast<std::size_t>(attribute.stride) : element;
        const auto begin =
            reinterpret_cast<std::uintptr_t>(attribute.pointer) + static_cast<std::size_t>(first) * stride;
        // Insertion step: later spans move up one place until the new one fits, which keeps the
        // array ordered by begin for the merge below.
        std::size_t at = used++;
        for (; at > 0 && spans[at - 1].begin > begin; --at) {
            spans[at] = spans[at - 1];
        }
        // The last vertex contributes only its element, not a full stride, so nothing past the
        // data is touched. Four vertices of two floats at stride 20 span 3 * 20 + 8 = 68 bytes.
        spans[at] = {begin, begin + static_cast<std::size_t>(count - 1) * stride + element};
    }
    for (std::size_t i = 0; i < used;) {
        Span merged = spans[i];
        // Joins spans that overlap or just touch. With stride 20, two floats at offset 0 cover 0
        // to 68 and three floats at offset 8 cover 8 to 80, giving one read of 80 bytes. The
        // maximum is needed because a span may lie wholly inside the one before it.
        for (++i; i < used && spans[i].begin <= merged.end; ++i) {
            merged.end = std::max(merged.end, spans[i].end);
        }
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(merged.begin);
        clientVertices_.insert(clientVertices_.end(), bytes, bytes + (merged.end - merged.begin));
    }
}

} // namespace mirel::app::krkrz
