/*
 * Identifies a build by comparing a 16-byte marker file with MD5 digests computed from known
 * names. identifyBuildEnvironment reads the file and tries each project with each table row until
 * one digest matches, then fills the caller's record. identifyServerEnvironment runs the same
 * search on a local record and returns just the environment.
 */
#include "dravel/fw/frame/BuildMarker.h"

#include <cstring>

#include "dravel/fw/frame/BuildMarkerConstants.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/FileUtil.h"

namespace dravel::fw::frame {
namespace {

// The assertions name the root frame's source and lines, as every build of
// the engine reports them.
constexpr const char* kAssertionSource = "src/fw/frame/MainFrame";
constexpr std::size_t kMarkerSize = 16;

void updateWith(MD5& context, std::string_view text)
{
    MD5::update(context, text.data(), static_cast<std::int32_t>(text.size()));
}

} // namespace

MD5::Digest computeBuildMarker(std::string_view project, std::string_view markerName)
{
    // The digest covers the four parts as one run of bytes without separators, so changing their
    // order or content stops existing marker files from matching. The salt's explicit length lets
    // it contain zero bytes.
    MD5 context;
    updateWith(context, std::string_view(BuildMarkerConstants::kSalt, BuildMarkerConstants::kSaltLength));
    updateWith(context, project);
    updateWith(context, kBuildMarkerPlatform);
    updateWith(context, markerName);
    MD5::Digest digest{};
    MD5::final(context, digest.data());
    return digest;
}

void identifyBuildEnvironment(BuildEnvironment& record, std::string_view executableDirectory)
{
    // Plain concatenation: no path separator is inserted between the directory and the file name.
    const std::string path = std::string(executableDirectory) + std::string(kBuildMarkerFileName);
    const std::shared_ptr<util::FileBuffer> fb = util::FileUtil::readFile(path, 0);
    if (fb == nullptr) {
        assertionFailed(kAssertionSource, 508, nullptr, "fb != nullptr");
    } else if (fb->size != static_cast<std::int32_t>(kMarkerSize)) {
        // The exact size is required before the comparison below, which reads 16 bytes and would
        // run past the end of a shorter file.
        assertionFailed(kAssertionSource, 509, nullptr, "fb->getSize() == 16");
    } else {
        for (const std::string_view project : BuildMarkerConstants::kProjects) {
            for (const BuildMarkerRow& row : kBuildMarkerTable) {
                const MD5::Digest digest = computeBuildMarker(project, row.markerName);
                if (std::memcmp(digest.data(), fb->data, kMarkerSize) == 0) {
                    record.serverenv_ = std::string(row.environment);
                    record.projectname_ = std::string(project);
                    record.steamBuild_ = row.markerName == kStoreBuildMarkerName;
                    // The first match wins, with projects as the outer loop, and returning here
                    // skips the checks at the end.
                    return;
                }
            }
        }
    }
    // Reached after an unreadable file, a wrong size or no match. The record is not cleared on
    // these paths, so fields the caller had already filled pass both checks.
    if (record.serverenv_.empty()) {
        assertionFailed(kAssertionSource, 538, nullptr, "serverenv_.length() > 0");
    }
    if (record.projectname_.empty()) {
        assertionFailed(kAssertionSource, 539, nullptr, "projectname_.length() > 0");
    }
}

std::string identifyServerEnvironment(std::string_view executableDirectory)
{
    BuildEnvironment record;
    identifyBuildEnvironment(record, executableDirectory);
    return record.serverenv_;
}

} // namespace dravel::fw::frame
