#pragma once
// One cached GUI texture: handed out at once by the texture manager, it shows
// the manager's transparent placeholder until a loader has decoded its file
// and the GUI thread has uploaded the pixels. It is never unloaded in place.
#include <cstdint>
#include <string>

#include "orlet/OlDwResource.h"
#include "orlet/OlMemory.h"
#include "orlet/OlTexture.h"

namespace tvn::gui {

class GuiManager;

class GuiTexture : public orlet::OlRefCountedAttr<orlet::noncopyable, int> {
public:
    // Where the pixels came from.
    enum Kind : std::uint8_t { kNotLoaded = 0, kTga = 1, kPng = 2, kWebp = 3, kAvif = 4 };

    GuiTexture(std::string name, std::string path, orlet::dw::OlRefPtr<orlet::dw::OlTexture> placeholder,
               GuiManager* manager);
    ~GuiTexture() override;

    virtual std::uint8_t getKind() const { return kind_; }
    virtual void setKind(std::uint8_t kind) { kind_ = kind; }

    // width x height x the bytes the format counts for (4, 2, 2, 3, 2, 2, 2,
    // 2 by format index); 0 without a texture or for an index of 8 or more.
    std::int64_t getDataSize() const;

    const std::string& getName() const { return name_; }
    // The cache key; once loaded, the path of the file actually used.
    const std::string& getPath() const { return path_; }
    orlet::dw::OlTexture* getTexture() const { return texture_.get(); }
    const orlet::dw::OlRefPtr<orlet::dw::OlTexture>& getTextureRef() const { return texture_; }
    GuiManager* getManager() const { return manager_; }
    std::int32_t getFormat() const { return format_; }
    std::int32_t getScale() const { return scale_; }
    std::int32_t getVariant() const { return variant_; }
    bool isConvert16() const { return convert16_; }
    bool isClearAlphaZero() const { return clearAlphaZero_; }

    // Installs uploaded pixels (GUI thread): the placeholder reference is
    // dropped for `texture`.
    void install(orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture, std::int32_t format, std::string path,
                 std::int32_t scale, std::int32_t variant, std::uint8_t kind, bool convert16, bool clearAlphaZero);

private:
    std::string name_;
    std::string path_;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture_;
    GuiManager* manager_;
    std::int32_t format_ = orlet::dw::kTextureAlpha8;
    std::int32_t scale_ = 1;
    std::int32_t variant_ = 0;
    bool convert16_ = false;
    bool clearAlphaZero_ = false;
    std::uint8_t kind_ = kNotLoaded;
};

} // namespace tvn::gui
