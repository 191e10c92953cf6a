// The patch list's text: line rules, the checks of each field, archive
// names, and the file check's sums.
#include <string>
#include <vector>

#include "PatchDownloaderFixture.h"
#include "PatchTree.h"
#include "dravel/fw/util/FileUtil.h"

namespace dravel::test::patch {
namespace {

using fw::frame::PatchDownloader;
using fw::frame::PatchInfo;

// Byte n is n times 0x11, so a test can tell from the value which position was parsed: byte 10 is
// 0xaa and byte 15 is 0xff.
constexpr const char* kDigest = "00112233445566778899aabbccddeeff";

// Joins the fields with "::". An empty archive size drops its separator as well, giving a line of
// four fields instead of five, and both forms are valid.
std::string line(const std::string& digest, const std::string& size, const std::string& archive,
                 const std::string& path, const std::string& archiveSize = "")
{
    return digest + "::" + size + "::" + archive + "::" + path + (archiveSize.empty() ? "" : "::" + archiveSize);
}

// These three parts make up the a.b.c/rel/win that replaces the leading folders of an archive
// path. There is no server address, so it serves only tests that hand over the list text directly.
std::shared_ptr<PatchInfo> patchInfo()
{
    auto info = std::make_shared<PatchInfo>();
    info->shortName = "a.b.c";
    info->patchEnvironment = "rel";
    info->patchPlatform = "win";
    return info;
}

class PatchList : public PatchDownloaderTest {
protected:
    // Has to be set before any list text is read, because the archive names are built from it
    // during the reading.
    PatchList() { downloader_.setPatchInfo(patchInfo()); }

    // Keeps the order of the list, so a comparison shows both which lines were accepted and that
    // they weren't rearranged.
    std::vector<std::string> entryPaths() const
    {
        std::vector<std::string> paths;
        for (const PatchDownloader::FileEntry& entry : downloader_.fileEntries()) {
            paths.push_back(entry.path);
        }
        return paths;
    }
};

TEST_F(PatchList, LineRulesTable)
{
    const struct {
        std::string line;
        bool accepted;
    } cases[] = {
        {line(kDigest, "12", "x/y/z/a.dat", "ok4"), true},
        {line(kDigest, "0", "x/y/z/a.dat", "ok5", "4294"), true},
        {line("00112233445566778899AABBCCDDEEFF", "1", "x/y/z/a.dat", "upper"), true},
        {line(kDigest, "2147483647", "x/y/z/a.dat", "largest"), true},
        {kDigest + std::string("::1::x/y/z/a.dat"), false},
        {line(kDigest, "1", "x/y/z/a.dat", "six", "1") + "::1", false},
        {"", false},
        {line("0011223344556677889aabbccddeeff", "1", "x/y/z/a.dat", "short-digest"), false},
        {line("00112233445566778899aabbccddeefg", "1", "x/y/z/a.dat", "not-hex"), false},
        {line(kDigest, "-1", "x/y/z/a.dat", "negative"), false},
        {line(kDigest, "2147483648", "x/y/z/a.dat", "too-large"), false},
        {line(kDigest, "12a", "x/y/z/a.dat", "not-decimal"), false},
        {line(kDigest, "1", "x/y/z/a.dat", "archive-size", "+5"), false},
        {line(kDigest, "1", "x/y/z/a.dat", "/etc/absolute"), false},
        {line(kDigest, "1", "x/y/z/a.dat", "back\\slash"), false},
        {line(kDigest, "1", "/x/a.dat", "absolute-archive"), false},
    };
    std::string text;
    int rejected = 0;
    for (const auto& c : cases) {
        // The line feed belongs to the rule under test: without it, the last line of the table
        // wouldn't count as a line.
        text += c.line + "\n";
        rejected += c.accepted ? 0 : 1;
    }
    // A line of 2047 bytes or more is skipped, the next one read; text after
    // the last line feed is not a line.
    text += line(kDigest, "1", "x/y/z/a.dat", std::string(2047, 'l')) + "\n";
    // Shows that reading picks up again right after the overlong line's end, and not somewhere
    // inside it.
    text += line(kDigest, "1", "x/y/z/a.dat", "after-long") + "\n";
    text += line(kDigest, "1", "x/y/z/a.dat", "unterminated");
    // The flag says that the list came from the first address, which makes the reader rewrite
    // archive paths.
    downloader_.readFileListText(text, true);

    EXPECT_EQ(entryPaths(), (std::vector<std::string>{"ok4", "ok5", "upper", "largest", "after-long"}));
    const PatchDownloader::FileEntry& five = downloader_.fileEntries()[1];
    // Entry 1 is "ok5", the accepted line with a fifth field. Its file size of 0 is valid too, so
    // an empty file can be listed.
    EXPECT_EQ(five.archiveSize, 4294);
    EXPECT_EQ(five.size, 0);
    EXPECT_EQ(downloader_.fileEntries()[0].digest[15], 0xff);
    // Entry 2 had its digest in capitals; "AA" must give the same byte as "aa".
    EXPECT_EQ(downloader_.fileEntries()[2].digest[10], 0xaa);
    int skipLines = 0;
    for (const std::string& logged : log_.texts()) {
        // The bracket matters: the overlong line is logged in other words, without it, and so
        // isn't counted. The table's 12 bad lines, the empty one among them, must each give one
        // match.
        skipLines += logged.find("skip filelist line <") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(skipLines, rejected) << "one log line for each bad line";
    EXPECT_TRUE(log_.contains("too-large"));
    EXPECT_TRUE(log_.contains("skip filelist line of 2"));
}

// A ".." is refused as a whole path component, in the file path or the archive path, wherever it
// stands. Dots inside a name, as in "last..dots", are allowed. The b.dat in the result comes from
// that last line alone.
TEST_F(PatchList, DotDotPathSkipped)
{
    const std::string text = line(kDigest, "1", "x/y/z/a.dat", "root/first") + "\n" +
                             line(kDigest, "1", "x/y/z/evil.dat", "root/../../../outside") + "\n" +
                             line(kDigest, "1", "x/y/z/../../up.dat", "root/fine") + "\n" +
                             line(kDigest, "1", "x/y/z/b.dat", "..") + "\n" +
                             line(kDigest, "1", "x/y/z/b.dat", "root/last..dots") + "\n";
    downloader_.readFileListText(text, true);
    EXPECT_EQ(entryPaths(), (std::vector<std::string>{"root/first", "root/last..dots"}));
    EXPECT_EQ(downloader_.archiveNames(), (std::vector<std::string>{"a.b.c/rel/win/a.dat", "a.b.c/rel/win/b.dat"}))
        << "a skipped line names no archive";
    EXPECT_TRUE(log_.contains("root/../../../outside"));
    EXPECT_TRUE(log_.contains("x/y/z/../../up.dat"));
}

TEST_F(PatchList, ArchiveNamesByListSource)
{
    const PatchInfo info = *patchInfo();
    const struct {
        const char* path;
        // With true, the first three folders are replaced if a file name still follows them:
        // x/y/z/deep/er/a.dat keeps deep/er/a.dat. A shorter path such as x/y/a.dat stays whole,
        // and with false nothing is replaced.
        bool fromFileListUrl;
        const char* name;
    } cases[] = {
        {"x/y/z/a.dat", true, "a.b.c/rel/win/a.dat"},
        {"x/y/z/deep/er/a.dat", true, "a.b.c/rel/win/deep/er/a.dat"},
        {"x/y/a.dat", true, "x/y/a.dat"},
        {"a.dat", true, "a.dat"},
        {"x/y/z/a.dat", false, "x/y/z/a.dat"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PatchDownloader::archiveName(c.path, info, c.fromFileListUrl), c.name) << c.path;
    }
    // Takes the part after the last slash and cuts it at its first dot, so
    // a.b.c_rel_win_patchinfo.dat.enc yields just "a".
    EXPECT_EQ(PatchDownloader::nameStem("https://h:1/p/a.b.c_rel_win_patchinfo.dat.enc"), "a");
    EXPECT_EQ(PatchDownloader::nameStem("a.b.c/rel/win/sub/arc2.dat"), "arc2");

    // A filtered line still names its archive; a line of an archive seen
    // before belongs to the latest one.
    fw::frame::PatchConfig config;
    config.excludePattern = "skip";
    // The pattern is applied while the text is read, so the configuration has to be set first.
    downloader_.setConfig(config);
    downloader_.readFileListText(line(kDigest, "1", "x/y/z/first.dat", "skip/me") + "\n" +
                                     line(kDigest, "1", "x/y/z/second.dat", "keep/a") + "\n" +
                                     line(kDigest, "1", "x/y/z/first.dat", "keep/b") + "\n",
                                 true);
    EXPECT_EQ(downloader_.archiveNames(),
              (std::vector<std::string>{"a.b.c/rel/win/first.dat", "a.b.c/rel/win/second.dat"}));
    ASSERT_EQ(entryPaths(), (std::vector<std::string>{"keep/a", "keep/b"}));
    // The third line names first.dat, which is already known as archive 0, yet the entry gets
    // index 1, the archive named last. The lines of one archive therefore need to stand together
    // in a list.
    EXPECT_EQ(downloader_.fileEntries()[1].archiveIndex, 1);
}

TEST_F(PatchList, ArchiveSizeOncePerArchive)
{
    writeData("root/same.txt", "same");
    // The same length as the listed content but other letters, so only the digest can tell them
    // apart.
    writeData("root/differs.txt", "abcd");
    std::string text = line(mkpatch::hexDigest("new!"), "4", "x/y/z/a.dat", "root/missing.txt", "1000") + "\n" +
                       line(mkpatch::hexDigest("ABCD"), "4", "x/y/z/a.dat", "root/differs.txt", "1000") + "\n" +
                       line(mkpatch::hexDigest("same"), "4", "x/y/z/b.dat", "root/same.txt", "500") + "\n";
    // Eleven more of the right size but another content: ten are logged.
    for (int i = 0; i < 11; ++i) {
        const std::string path = "root/d" + std::to_string(i);
        writeData(path, "xx");
        text += line(mkpatch::hexDigest("yy"), "2", "x/y/z/c.dat", path, "70") + "\n";
    }
    downloader_.readFileListText(text, true);
    downloader_.checkFiles({});

    // The 1000 stands on both lines of a.dat and the 70 on eleven lines of c.dat, but each counts
    // once. The 500 of b.dat is left out because its only file is unchanged.
    EXPECT_EQ(downloader_.downloadBytes(), 1000 + 70);
    // Adds the sizes of the changed files to the download: 1070 + 4 + 4 + 22 = 1100 bytes, since
    // archives and installed files need room at the same time.
    EXPECT_EQ(downloader_.requiredBytes(), 1000 + 70 + 4 + 4 + 11 * 2);
    EXPECT_EQ(downloader_.fetchList(), (std::vector<std::string>{"a.b.c/rel/win/a.dat", "a.b.c/rel/win/c.dat"}));
    EXPECT_FALSE(downloader_.fileEntries()[2].changed);
    EXPECT_TRUE(downloader_.fileEntries()[0].changed);
    // Unchanged entries count as well: 3 lines and the 11 from the loop.
    EXPECT_EQ(downloader_.progress().currentIndex.load(), 14);
    int differences = 0;
    for (const std::string& logged : log_.texts()) {
        differences += logged.find("**** file <") != std::string::npos ? 1 : 0;
    }
    // Twelve files have the right size and the wrong content, differs.txt and the eleven from the
    // loop, so two of them go unlogged.
    EXPECT_EQ(differences, 10);
    EXPECT_TRUE(log_.contains("**** file <" + dataPath() + "/root/differs.txt> is difference"));
    EXPECT_FALSE(log_.contains("root/missing.txt> is difference")) << "a missing file's size differs";
}

TEST_F(PatchList, AbortEndsTheCheck)
{
    downloader_.readFileListText(
        line(kDigest, "1", "x/y/z/a.dat", "one") + "\n" + line(kDigest, "1", "x/y/z/b.dat", "two") + "\n", true);
    // Requested before the check starts, yet the index below is 1: one entry is still handled
    // before the request is noticed. The fetch list stays empty although neither file exists.
    downloader_.requestAbort();
    downloader_.checkFiles({});
    EXPECT_EQ(downloader_.result(), PatchDownloader::kAborted);
    EXPECT_EQ(downloader_.progress().currentIndex.load(), 1);
    EXPECT_TRUE(downloader_.fetchList().empty());
}

TEST_F(PatchList, LegacyUrlOn404KeepsNames)
{
    mkpatch::PatchLayout layout;
    layout.archives.push_back({"x/y/z/arc.dat", {{"root/a.txt", "a"}}});
    const mkpatch::PatchTree tree = mkpatch::buildPatchTree(layout, kIdentity);
    ServedPatch server(dataPath(), tree.files, [](const std::string& name, HttpTestResponse& response) {
        if (name == "a.b.c/rel/win/patchinfo.dat.enc") {
            response.status = 404;
        }
    });
    // Replaces the information set by the fixture's constructor, which has no server address.
    downloader_.setPatchInfo(server.patchInfo());
    downloader_.buildFileListUrls();
    downloader_.downloadFileList({});

    // The 404 of the first address leaves no trace in the result, because the second address
    // delivered the list.
    EXPECT_EQ(downloader_.result(), 1);
    // A list from the second address keeps its archive paths as written, the false case of the
    // name table above.
    EXPECT_EQ(downloader_.archiveNames(), (std::vector<std::string>{"x/y/z/arc.dat"}));
    EXPECT_EQ(entryPaths(), (std::vector<std::string>{"root/a.txt"}));
    const std::vector<HttpTestRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/patch/app/a.b.c/rel/win/patchinfo.dat.enc");
    // The second address lies in the same folder, with the three name parts joined by underscores
    // in front of the file name.
    EXPECT_EQ(requests[1].target, "/patch/app/a.b.c/rel/win/a.b.c_rel_win_patchinfo.dat.enc");
    EXPECT_EQ(requests[1].header("Content-Type"), "application/octet-stream");
    EXPECT_FALSE(fw::util::FileUtil::isDirectory(dataPath() + "/.patch/info")) << "the list folder is removed";
}

} // namespace
} // namespace dravel::test::patch
