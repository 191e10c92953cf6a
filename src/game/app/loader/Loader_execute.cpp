// Executing one load on a decode thread: where the bytes come from, then
// decoding and scaling by the command's flags and the machine's settings.
#include <algorithm>
#include <cstring>

#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/Language.h"
#include "game/app/loader/Loader.h"
#include "game/app/loader/LoaderEnvironment.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::loader {
namespace FileUtil = dravel::fw::util::FileUtil;
namespace {

// Raw content is followed by this many zero bytes so text can be read in place.
constexpr std::uint32_t kTrailingZeros = 16;
constexpr std::int32_t kLanguageUs = 1;
constexpr std::int32_t kLanguageCk = 9;
constexpr float kLargeImageSide = 4096.0f;

// Images of one scene drawn at twice their usual size; they are halved
// once more to keep their memory in bounds.
constexpr std::size_t kHalvedPrefixBytes = 22;
constexpr const char* kHalvedPrefixes[] = {
    "csラストep04(雲01)",
    "csラストep04(雲02)",
    "csラストep04(雲03)",
    "csラストep04(雲04)",
};

// Searched in this order by loadLooseScript, and the first folder with a readable copy wins. A
// release machine looks only in the list below.
constexpr const char* kLooseScriptFoldersDeveloper[] = {"/kag/", "/root/data/kag/", "/rep_ks/", "/root/data/rep_ks/"};
constexpr const char* kLooseScriptFoldersRelease[] = {"/root/data/kag/"};

struct SplitName {
    std::string base;
    std::string ext;
};

// Splits at the last dot, so "a.b.webp" gives "a.b" and "webp". A name without a dot comes back
// whole in both parts, so ext is never a sign by itself that a dot was there.
SplitName splitName(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return {name, name};
    }
    return {name.substr(0, dot), name.substr(dot + 1)};
}

// Each prefix is 22 bytes in UTF-8 (2 for "cs", 9 for the three kana, 4 for "ep04", 7 for the
// bracketed part), so the comparison covers it whole. Whatever follows, such as an extension or a
// language suffix, does not matter.
bool hasHalvedPrefix(const char* name)
{
    return std::any_of(std::begin(kHalvedPrefixes), std::end(kHalvedPrefixes),
                       [name](const char* prefix) { return std::strncmp(name, prefix, kHalvedPrefixBytes) == 0; });
}

// The buffer of a whole-file read, taken over with its trailing zeros set.
OlBytes takeFileBytes(dravel::fw::util::FileBuffer& file)
{
    // The file must have been read with kTrailingZeros of extra room, or this writes past its
    // buffer.
    std::memset(file.data + file.size, 0, kTrailingZeros);
    OlBytes bytes(file.data);
    // Ownership has moved to bytes, so the FileBuffer must let go of the pointer or the memory
    // would have two owners.
    file.data = nullptr;
    return bytes;
}

// Copies rows into a second buffer in reverse order, at 4 bytes per pixel. With width 100 and
// height 3, a row is 400 bytes and row 0 lands at offset 800. The source pixels are consumed even
// when the allocation fails and an empty result is returned.
OlBytes flipRows(OlBytes pixels, std::int32_t width, std::int32_t height)
{
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    OlBytes flipped = allocateBytes(stride * static_cast<std::size_t>(height));
    if (!flipped) {
        return flipped;
    }
    for (std::int32_t row = 0; row < height; ++row) {
        std::memcpy(flipped.get() + stride * static_cast<std::size_t>(height - 1 - row),
                    pixels.get() + stride * static_cast<std::size_t>(row), stride);
    }
    return flipped;
}

// decoded tells whether a decoder was chosen, not whether it succeeded: a failed decode shows as
// an empty result with decoded still true. Other extensions get their bytes back untouched, with
// size, width and height as the caller set them. The comparison is case-sensitive.
OlBytes decodeByExtension(const std::string& ext, OlBytes bytes, std::int32_t& size, std::int32_t& width,
                          std::int32_t& height, bool& decoded)
{
    decoded = true;
    if (ext == "png") {
        return Decoder::decodePng(std::move(bytes), size, width, height);
    }
    if (ext == "webp") {
        return Decoder::decodeWebp(std::move(bytes), size, width, height);
    }
    decoded = false;
    return bytes;
}

} // namespace

// Tries the sources in a fixed order: language variant, plain name, loose script, prologue file,
// pack. Debug files win over the pack entry of the same name, but a variant found in the pack wins
// over a debug file of the plain name. Returns an empty pointer when nothing is found or a step
// fails.
std::shared_ptr<FileImage> Loader::executeLoad(const LoadCommand& command)
{
    const std::string name = command.resname;
    const SplitName split = splitName(name);
    const FileEntry* entry = nullptr;
    // Points at the command whose name is really loaded. It moves to variant only once a pack
    // entry for the variant exists, so variant must outlive every use of it.
    const LoadCommand* working = &command;
    LoadCommand variant;
    std::string path;

    const std::int32_t language = dravel::fw::getLanguage();
    if (split.ext == "webp" && (language == kLanguageUs || language == kLanguageCk)) {
        variant = command;
        // In language 1 "bg.webp" becomes "bg_us.webp", in language 9 "bg_ck.webp".
        const std::string variantName = split.base + (language == kLanguageUs ? "_us." : "_ck.") + split.ext;
        std::strncpy(variant.resname, variantName.c_str(), sizeof(variant.resname) - 1);
        // strncpy leaves no terminator when the name fills the field, so the last byte is set by
        // hand.
        variant.resname[sizeof(variant.resname) - 1] = '\0';
        if (findDebugResource(variant.resname, path)) {
            return loadDebugFile(path, variant);
        }
        entry = resolveResource(variant.resname);
        if (entry != nullptr) {
            working = &variant;
        }
    }
    // Reached both when no variant applies and when the variant exists nowhere, so an untranslated
    // image falls back to its plain name.
    if (entry == nullptr) {
        if (findDebugResource(command.resname, path)) {
            return loadDebugFile(path, command);
        }
        entry = resolveEntry(split.base, split.ext);
    }

    // Checked before entry is tested, so a script that is in no pack can still be loaded from
    // disk.
    if (split.ext == "ks" || split.ext == "fcf") {
        if (std::shared_ptr<FileImage> loose = loadLooseScript(*working, split.base, split.ext)) {
            return loose;
        }
    }

    if (entry != nullptr) {
        std::shared_ptr<dravel::fw::util::FileBuffer> prologue;
        {
            std::lock_guard<std::mutex> lock(fileLock_);
            // A file in the prologue folder replaces the pack's bytes but keeps the entry's scale
            // and flags. It returns ahead of the image cache, as debug files and loose scripts do.
            prologue = FileUtil::readFile(prologueRoot_ + entry->name + "." + entry->ext, kTrailingZeros);
        }
        if (prologue) {
            const std::int32_t count = prologue->size;
            return makeImage(command, *entry, takeFileBytes(*prologue), count);
        }
        // The cache gets the pack read as a callback, which receives its command as cmd and keeps
        // only the entry pointer and this.
        return imageCache_.getOrCreate(*working,
                                       [this, entry](const LoadCommand& cmd) { return readPackEntry(*entry, cmd); });
    }

    // A missing thumbnail is an expected case and only warns. Any other missing resource is an
    // error and trips the assert.
    if (std::strcmp(command.hint, "flowchart") == 0) {
        MIREL_LOG_WARN("flowchart thumbnail <%s> not found.", name.c_str());
    } else if (std::strcmp(command.hint, "savethumb") == 0) {
        MIREL_LOG_WARN("saveload thumbnail <%s> not found.", name.c_str());
    } else {
        MIREL_LOG_ERROR("res <%s> not found", name.c_str());
        MIREL_ASSERT(false);
    }
    return {};
}

std::shared_ptr<FileImage> Loader::loadLooseScript(const LoadCommand& command, const std::string& base,
                                                   const std::string& ext)
{
    const bool developer = environment::isDeveloperSupport();
    const auto* folders = developer ? std::begin(kLooseScriptFoldersDeveloper) : std::begin(kLooseScriptFoldersRelease);
    const auto* foldersEnd = developer ? std::end(kLooseScriptFoldersDeveloper) : std::end(kLooseScriptFoldersRelease);
    for (; folders != foldersEnd; ++folders) {
        const std::string path = dataPath_ + *folders + base + "." + ext;
        MIREL_LOG_DEBUG("***** TRY TO OPEN %s", path.c_str());
        std::shared_ptr<dravel::fw::util::FileBuffer> file;
        {
            // The lock covers the check and the read together and is dropped before the next
            // folder is tried.
            std::lock_guard<std::mutex> lock(fileLock_);
            if (FileUtil::exists(path)) {
                file = FileUtil::readFile(path, kTrailingZeros);
            }
        }
        // A file that is absent and one that fails to read are treated alike: the next folder gets
        // its turn.
        if (!file) {
            continue;
        }
        std::shared_ptr<FileImage> image = FileImage::create();
        // For loose scripts size counts the trailing zeros and fileSize does not: a 1000-byte
        // script has size 1016 and fileSize 1000.
        image->size = file->size + static_cast<std::int32_t>(kTrailingZeros);
        image->fileSize = file->size;
        image->data = takeFileBytes(*file);
        image->setName(command.resname);
        MIREL_LOG_DEBUG("***** DETECT %s", path.c_str());
        return image;
    }
    return {};
}

// Loads an override straight from disk. It can be decoded, but it does not go through
// scaleDecodedImage, so resolution settings and the flip and blur flags have no effect here.
std::shared_ptr<FileImage> Loader::loadDebugFile(const std::string& path, const LoadCommand& command)
{
    std::shared_ptr<dravel::fw::util::FileBuffer> fb = FileUtil::readFile(path, kTrailingZeros);
    MIREL_ASSERT(fb.get() != 0);
    if (!fb) {
        return {};
    }
    // Kept apart because decoding may change size, while fileSize must stay the length on disk.
    const std::int32_t fileSize = fb->size;
    std::int32_t size = fileSize;
    std::int32_t width = 0;
    std::int32_t height = 0;
    OlBytes data = takeFileBytes(*fb);
    if ((command.flags & kLoadDecode) != 0) {
        // The extension comes from the path found, not from the resource name, so the decoder
        // follows the file that was actually read.
        const std::size_t dot = path.rfind('.');
        const std::string ext = dot == std::string::npos ? std::string() : path.substr(dot + 1);
        bool decoded = false;
        data = decodeByExtension(ext, std::move(data), size, width, height, decoded);
        if (!data) {
            MIREL_LOG_ERROR("buf");
            return {};
        }
    }

    std::shared_ptr<FileImage> image = FileImage::create();
    // A pack entry of the same name lends its scale and flags, so the override is shown like the
    // image it replaces. Without one, the values from FileImage::create stay.
    if (const FileEntry* entry = resolveResource(command.resname)) {
        image->scale = 4096.0f / static_cast<float>(entry->scale4096);
        image->imageFlagA = entry->imageFlagA;
        image->imageFlagB = entry->imageFlagB;
    }
    image->data = std::move(data);
    image->size = size;
    image->fileSize = fileSize;
    image->width = width;
    image->height = height;
    image->setName(command.resname);
    return image;
}

std::shared_ptr<FileImage> Loader::readPackEntry(const FileEntry& entry, const LoadCommand& command)
{
    if (entry.size < 0 || entry.offset < 0) {
        MIREL_LOG_ERROR("file check error(ret=%d)", -1);
        MIREL_ASSERT(false);
        return {};
    }
    OlBytes bytes = allocateBytes(static_cast<std::size_t>(entry.size) + kTrailingZeros);
    if (!bytes) {
        MIREL_LOG_ERROR("buf");
        return {};
    }
    // The padding is zeroed here because the read below fills only the first entry.size bytes.
    std::memset(bytes.get() + entry.size, 0, kTrailingZeros);
    std::int32_t read = 0;
    {
        // Only the read holds the file lock. Decoding and scaling in makeImage run after it is
        // released, so other threads can read meanwhile.
        std::lock_guard<std::mutex> lock(fileLock_);
        read = FileUtil::readFileAt(fileDatabase_.pack(entry.pack).datPath, entry.offset, bytes.get(), entry.size);
    }
    // A short read would hand out uninitialised bytes as the resource.
    if (read < 0 || read != entry.size) {
        MIREL_LOG_ERROR("file check error(ret=%d)", read);
        MIREL_ASSERT(false);
        return {};
    }
    return makeImage(command, entry, std::move(bytes), entry.size);
}

// Turns raw bytes into an image. count is the number of bytes really held, which for a prologue
// file can differ from entry.size. Without decoding, size stays at count, width and height stay 0
// and magnification stays 1.
std::shared_ptr<FileImage> Loader::makeImage(const LoadCommand& command, const FileEntry& entry, OlBytes bytes,
                                             std::int32_t count)
{
    float magnification = 1.0f;
    std::int32_t size = count;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool decoded = false;
    if ((command.flags & kLoadDecode) != 0) {
        bytes = decodeByExtension(entry.ext, std::move(bytes), size, width, height, decoded);
        if (!bytes) {
            MIREL_LOG_ERROR("buf");
            return {};
        }
    }
    if (decoded) {
        if (!scaleDecodedImage(command, bytes, width, height, magnification)) {
            MIREL_LOG_ERROR("buf");
            return {};
        }
        // Scaling may have changed the dimensions, so the size is worked out again: 1280 by 720
        // gives 3686400 bytes.
        size = width * height * 4;
    }

    std::shared_ptr<FileImage> image = FileImage::create();
    image->data = std::move(bytes);
    image->size = size;
    image->fileSize = entry.size;
    image->width = width;
    image->height = height;
    // scale4096 is fixed point with 4096 as 1.0. An entry with 2048 whose pixels were halved
    // (magnification 2) gets scale 4.
    image->scale = magnification * 4096.0f / static_cast<float>(entry.scale4096);
    image->imageFlagA = entry.imageFlagA;
    image->imageFlagB = entry.imageFlagB;
    image->setName(command.resname);
    return image;
}

std::int32_t Loader::resolutionDivisor()
{
    // Decode threads may arrive here together; call_once lets one of them ask the environment. The
    // answer then holds for the life of the loader.
    std::call_once(divisorOnce_, [this] { resolutionDivisor_ = environment::resolutionDivisor(); });
    return resolutionDivisor_;
}

// False when a step could not get its buffer (the pixels are gone then).
bool Loader::scaleDecodedImage(const LoadCommand& command, OlBytes& pixels, std::int32_t& width, std::int32_t& height,
                               float& magnification)
{
    float limit = 1.0f;
    const bool limitOn = environment::isLargeImageLimit();
    if (limitOn) {
        const float byWidth = width > kLargeImageSide ? kLargeImageSide / static_cast<float>(width) : 1.0f;
        const float byHeight = height > kLargeImageSide ? kLargeImageSide / static_cast<float>(height) : 1.0f;
        // The smaller ratio brings both sides within 4096 and keeps the aspect: 8192 by 2048 gives
        // 0.5 and 1, so limit is 0.5.
        limit = std::min(byWidth, byHeight);
    }

    const std::int32_t divisor = resolutionDivisor();
    float resize = 1.0f;
    bool resizing = true;
    // The first matching case wins, so the shrinks do not add up: with a divisor of 2 or more, the
    // quarter flag and imageScale_ are ignored. The limit is folded into each case, so one resize
    // does both. Divisor 2 with limit 0.5 resizes by 0.25 and magnifies by 4.
    if (divisor >= 2) {
        // Shown at the size it had before the shrink, like the other cases.
        resize = limit / static_cast<float>(divisor);
        magnification = static_cast<float>(divisor) / limit;
    } else if ((command.flags & kLoadQuarter) != 0) {
        resize = limit / 4.0f;
        magnification = 4.0f / limit;
    } else if (imageScale_ < 1.0f) {
        resize = imageScale_ * limit;
        magnification = 1.0f / imageScale_ / limit;
    } else if (limitOn && limit != 1.0f) {
        resize = limit;
        magnification = 1.0f / limit;
    } else {
        resizing = false;
    }
    if (resizing) {
        pixels = Decoder::resizeImage(std::move(pixels), width, height, resize);
        if (!pixels) {
            return false;
        }
    }

    if (hasHalvedPrefix(command.resname)) {
        // Lets one thread at a time do this extra halving; the other steps run in parallel.
        std::lock_guard<std::mutex> lock(specialScaleLock_);
        pixels = Decoder::resizeImage(std::move(pixels), width, height, 0.5f);
        if (!pixels) {
            return false;
        }
        // Half the pixels per side need twice the magnification to keep the shown size.
        magnification *= 2.0f;
    }
    if ((command.flags & kLoadFlipRows) != 0) {
        pixels = flipRows(std::move(pixels), width, height);
        if (!pixels) {
            return false;
        }
    }
    if ((command.flags & kLoadBlur) != 0) {
        pixels = Decoder::blurImage(std::move(pixels), width, height);
        if (!pixels) {
            return false;
        }
    }
    return true;
}

} // namespace mirel::app::loader
