#pragma once
// One compiled GLSL stage with the attribute and uniform names it declares
// (scanned from its source, in declaration order) and their locations once
// the program is linked.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mirel::app::krkrz {

class ShaderStage {
public:
    // Transparent, so a lookup by a literal builds no string.
    using Locations = std::map<std::string, std::int32_t, std::less<>>;

    // Creates, scans and compiles; null when GL gives no shader object. A
    // compile failure is reported (standard error, info log, assertion) and
    // the stage is returned all the same: the link then fails.
    static std::unique_ptr<ShaderStage> create(std::uint32_t type, std::string_view source);
    ~ShaderStage();
    ShaderStage(const ShaderStage&) = delete;
    ShaderStage& operator=(const ShaderStage&) = delete;

    // The attribute and uniform names of lines that start with "attribute" or
    // "uniform": the third token, cut at its last ';'.
    static void scanDeclarations(std::string_view source, std::vector<std::string>& attributes,
                                 std::vector<std::string>& uniforms);
    // The location stored for `name`; -1 when there is none.
    static std::int32_t findLocation(const Locations& locations, std::string_view name);

    std::uint32_t shader() const { return shader_; }
    // Deletes the GL shader (after the link, or with the stage).
    void deleteShader();
    const std::vector<std::string>& attributeNames() const { return attributeNames_; }
    const std::vector<std::string>& uniformNames() const { return uniformNames_; }
    Locations& attributeLocations() { return attributeLocations_; }
    Locations& uniformLocations() { return uniformLocations_; }
    const Locations& attributeLocations() const { return attributeLocations_; }
    const Locations& uniformLocations() const { return uniformLocations_; }

private:
    explicit ShaderStage(std::uint32_t shader) : shader_(shader) {}

    std::uint32_t shader_;
    std::vector<std::string> attributeNames_;
    std::vector<std::string> uniformNames_;
    Locations attributeLocations_;
    Locations uniformLocations_;
};

} // namespace mirel::app::krkrz
