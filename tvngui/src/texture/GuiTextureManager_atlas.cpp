// The atlas side of the texture manager: descriptions of the sprites one
// atlas image holds, loaded by name, and the lookup of a sprite by the CRC-32
// of its name. Everything here runs on the GUI thread, without a lock.
//
// Folder forms of a description (root R, folder F, description D, image I;
// the image path is relative to R/textures/):
//   none           R/atlas/D                       ../atlas/I
//   F              R/textures/atlas/FD             atlas/FI
//   "../" G        R/textures/GD                   GI
//   "../../" G     R/GD                            ../GI
//   "../../../" G  R less its last two pieces, /GD  ../../GI
// Names from layouts are joined only when they cannot climb out of where they
// are joined; the leading "../" of those forms is the only way up.
#include "GuiTextureManager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include <tinyxml2.h>

#include "GuiTextureManager_local.h"
#include "TextureFileProbe.h"
#include "TexturePath.h"
#include "orlet/OlCrc32.h"
#include "orlet/OlLogger.h"
#include "../file/GuiFileAccess.h"
#include "tvn/gui/GuiServices.h"
#include "../gut/GutDocument.h"
#include "../file/GuiXmlFile.h"

namespace tvn::gui {

namespace {

// Where a description and its image lie, as formed from the folder.
struct AtlasLocation {
    std::string descriptionPath;
    // Relative to R/textures/, and the whole path the image is requested by.
    std::string imagePath;
    std::string texturePath;
};

// A decimal number from the leading digits after an optional sign; no digits
// give 0. Saturates instead of overflowing on absurd digit runs.
std::int32_t readAtlasNumber(const char* text)
{
    if (text == nullptr) {
        return 0;
    }
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = std::min(value * 10 + (*text - '0'), kLimit);
    }
    value = negative ? -value : value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Stored in 16 bits (the low 16 bits, as an int16 keeps them); halved by an
// arithmetic shift for half-size textures.
std::int16_t readAtlasCoordinate(const tinyxml2::XMLElement& element, const char* attribute, bool halfSize)
{
    const auto value = static_cast<std::int16_t>(readAtlasNumber(element.Attribute(attribute)));
    return halfSize ? static_cast<std::int16_t>(value >> 1) : value;
}

// The CRC-32 a sprite is found by: its name without a leading "./" or "/".
// False for a missing name or one longer than a path buffer holds: cutting it
// could make it another sprite's name, so such an entry is skipped.
bool atlasSpriteHash(const char* name, std::uint32_t& hash)
{
    if (name == nullptr) {
        return false;
    }
    std::string_view view(name);
    if (view.size() > kMaxTexturePath) {
        return false;
    }
    if (view.starts_with("./")) {
        view.remove_prefix(2);
    } else if (view.starts_with("/")) {
        view.remove_prefix(1);
    }
    hash = orlet::calcCrc32(view.data(), static_cast<std::int32_t>(view.size()));
    return true;
}

// `root` less its last two pieces; false when it has not that many.
bool dropTwoRootPieces(std::string_view root, std::string_view& shortened)
{
    for (int i = 0; i < 2; ++i) {
        const std::size_t slash = root.rfind('/');
        if (slash == std::string_view::npos) {
            return false;
        }
        root = root.substr(0, slash);
    }
    shortened = root;
    return true;
}

// A folder piece written before a file name: empty, or confined.
bool isAtlasFolderRest(std::string_view rest)
{
    return rest.empty() || isConfinedName(rest);
}

// Both paths by the folder form; false when a name would leave its place or a
// path would not fit a 512-byte buffer.
bool formAtlasPaths(const std::string& root, const char* folder, std::string_view description, std::string_view image,
                    AtlasLocation& location)
{
    if (!isConfinedName(description) || !isConfinedName(image)) {
        return false;
    }
    if (folder == nullptr) {
        return joinTexturePath(location.descriptionPath, {root, "/", "atlas/", description}) &&
               joinTexturePath(location.imagePath, {"../", "atlas/", image});
    }
    std::string_view rest(folder);
    int ups = 0;
    while (ups < 3 && rest.starts_with("../")) {
        rest.remove_prefix(3);
        ++ups;
    }
    if (!isAtlasFolderRest(rest)) {
        return false;
    }
    bool formed = false;
    switch (ups) {
    case 0:
        return joinTexturePath(location.descriptionPath, {root, "/", "textures/", "atlas/", rest, description}) &&
               joinTexturePath(location.imagePath, {"atlas/", rest, image});
    case 1:
        formed = joinTexturePath(location.descriptionPath, {root, "/", "textures/", rest, description}) &&
                 joinTexturePath(location.imagePath, {rest, image});
        break;
    case 2:
        formed = joinTexturePath(location.descriptionPath, {root, "/", rest, description}) &&
                 joinTexturePath(location.imagePath, {"../", rest, image});
        break;
    default: {
        std::string_view shortened;
        formed = dropTwoRootPieces(root, shortened) &&
                 joinTexturePath(location.descriptionPath, {shortened, "/", rest, description}) &&
                 joinTexturePath(location.imagePath, {"../../", rest, image});
        break;
    }
    }
    if (formed) {
        orlet::OlLogger::debug("tvngui check path : %s", location.descriptionPath.c_str());
    }
    return formed;
}

// The absolute form through the file access; false when it would not fit a
// 512-byte buffer (one byte more is asked for to tell a cut path apart).
bool fullAtlasPath(const std::string& path, std::string& full)
{
    char buffer[kMaxTexturePath + 2] = {};
    GuiFileAccess::get().getFullPath(buffer, path.c_str(), sizeof buffer);
    full = buffer;
    return full.size() <= kMaxTexturePath;
}

// The image's whole path has to fit as well: the atlas is refused rather than
// its image later.
bool locateAtlas(const std::string& root, const char* folder, std::string_view description, std::string_view image,
                 AtlasLocation& location)
{
    return formAtlasPaths(root, folder, description, image, location) &&
           joinTexturePath(location.texturePath, {root, "/", "textures/", location.imagePath});
}

const char* atlasFileAttribute(const GutElement& element, const char* name)
{
    for (const GutAttribute* attribute = element.getAttributes(); attribute != nullptr;
         attribute = attribute->getNext()) {
        if (std::strcmp(attribute->getName(), name) == 0) {
            return attribute->getValue();
        }
    }
    return nullptr;
}

} // namespace

GuiAtlasInfo* GuiTextureManager::loadAtlasInfo(const char* folder, const char* descriptionFile, const char* imageFile,
                                               bool loadImage)
{
    const std::string_view description = descriptionFile != nullptr ? descriptionFile : "";
    const std::string_view image = imageFile != nullptr ? imageFile : "";
    const std::size_t slash = description.rfind('/');
    const std::string name(slash == std::string_view::npos ? description : description.substr(slash + 1));
    if (const auto loaded = atlases_.find(name); loaded != atlases_.end()) {
        return loaded->second.get();
    }

    const std::string& root = owner_.getRootPath();
    AtlasLocation location;
    std::string fullPath;
    if (!locateAtlas(root, folder, description, image, location) ||
        !fullAtlasPath(location.descriptionPath, fullPath)) {
        // A refused name has no path to show; the name itself stands for it.
        const std::string shown =
            location.descriptionPath.empty() ? std::string(description) : location.descriptionPath;
        orlet::OlLogger::debug("tvngui loadAtlasInfo error : %s", shown.c_str());
        return nullptr;
    }
    tinyxml2::XMLDocument document;
    // A document that does not parse whole is unreadable, whatever part of it
    // was read.
    const bool parsed = loadGuiXml(document, fullPath.c_str()) == tinyxml2::XML_SUCCESS;
    const tinyxml2::XMLElement* atlasElement = parsed ? document.FirstChildElement("TextureAtlas") : nullptr;
    if (atlasElement == nullptr) {
        orlet::OlLogger::debug("tvngui loadAtlasInfo error : %s", fullPath.c_str());
        return nullptr;
    }

    std::int32_t count = 0;
    if (const tinyxml2::XMLElement* info = atlasElement->FirstChildElement("Info"); info != nullptr) {
        count = readAtlasNumber(info->Attribute("count"));
    } else {
        for (const tinyxml2::XMLElement* e = atlasElement->FirstChildElement("SubTexture"); e != nullptr;
             e = e->NextSiblingElement("SubTexture")) {
            ++count;
        }
    }
    auto atlas = std::make_unique<GuiAtlasInfo>(location.imagePath, count);
    const bool halfSize = isHalfSize();
    std::int32_t index = 0;
    for (const tinyxml2::XMLElement* e = atlasElement->FirstChildElement("SubTexture"); e != nullptr && index < count;
         e = e->NextSiblingElement("SubTexture"), ++index) {
        GuiAtlasSprite sprite;
        if (!atlasSpriteHash(e->Attribute("name"), sprite.nameHash)) {
            continue;
        }
        sprite.x = readAtlasCoordinate(*e, "x", halfSize);
        sprite.y = readAtlasCoordinate(*e, "y", halfSize);
        sprite.width = readAtlasCoordinate(*e, "width", halfSize);
        sprite.height = readAtlasCoordinate(*e, "height", halfSize);
        atlas->addSprite(sprite);
    }
    orlet::OlLogger::debug("tvngui loadAtlasInfo : %s count %d", name.c_str(), count);
    GuiAtlasInfo* stored = atlases_.emplace(name, std::move(atlas)).first->second.get();

    if (loadImage) {
        std::string& texturePath = location.texturePath;
        GuiFileAccess::normalizePath(texturePath.data());
        texturePath.resize(std::strlen(texturePath.c_str()));
        std::shared_ptr<GuiTexture> texture = requestTexture(texturePath.c_str(), false, true, true, false);
        const auto sameName = [&texture](const std::shared_ptr<GuiTexture>& held) {
            return held->getName() == texture->getName();
        };
        if (texture != nullptr && std::none_of(atlasTextures_.begin(), atlasTextures_.end(), sameName)) {
            atlasTextures_.push_back(std::move(texture));
        }
    }
    return stored;
}

void GuiTextureManager::loadAtlasList(const GutElement& listElement, const char* folder, bool resident, bool loadImage)
{
    const std::uint32_t fileKey = gutKey("file");
    for (const GutElement* file = listElement.findChild(fileKey); file != nullptr;
         file = file->findNextSibling(fileKey)) {
        GuiAtlasInfo* atlas =
            loadAtlasInfo(folder, atlasFileAttribute(*file, "layout"), atlasFileAttribute(*file, "image"), loadImage);
        if (atlas != nullptr) {
            atlas->setResident(resident);
        }
    }
}

void GuiTextureManager::unloadAtlasInfo(const char* name)
{
    if (name == nullptr) {
        return;
    }
    const auto atlas = atlases_.find(name);
    if (atlas == atlases_.end()) {
        return;
    }
    atlases_.erase(atlas);
    orlet::OlLogger::debug("tvngui unloadAtlasInfo : %s", name);
}

const GuiAtlasSprite* GuiTextureManager::findTexture(std::string* imagePathOut, const char* spriteName) const
{
    if (spriteName == nullptr) {
        return nullptr;
    }
    const auto lookUp = [this, imagePathOut](std::string_view name) -> const GuiAtlasSprite* {
        const std::uint32_t hash = orlet::calcCrc32(name.data(), static_cast<std::int32_t>(name.size()));
        for (const auto& [atlasName, atlas] : atlases_) {
            if (const GuiAtlasSprite* sprite = atlas->findSprite(hash); sprite != nullptr) {
                if (imagePathOut != nullptr) {
                    *imagePathOut = atlas->getImagePath();
                }
                return sprite;
            }
        }
        return nullptr;
    };
    const std::string plain(spriteName);
    if (owner_.getLanguageIndex() != 0 && plain.find('.') != std::string::npos) {
        const std::string localised = localisedTextureName(plain, textureNameContextOf(owner_));
        if (!localised.empty()) {
            if (const GuiAtlasSprite* sprite = lookUp(localised); sprite != nullptr) {
                return sprite;
            }
        }
    }
    return lookUp(plain);
}

void GuiTextureManager::clearAtlases()
{
    atlases_.clear();
}

const GuiAtlasInfo* GuiTextureManager::findAtlas(const std::string& name) const
{
    const auto atlas = atlases_.find(name);
    return atlas != atlases_.end() ? atlas->second.get() : nullptr;
}

} // namespace tvn::gui
