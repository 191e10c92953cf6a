/*
 * Checks the helpers that turn codes, byte counts, meminfo and os-release text into system
 * information, then the objects that read such text from disk. The helpers get literal input. The
 * file readers get paths into a TempDir through SystemInfoSources or a folder argument, so most
 * expected values do not hang on the host. OsDescription and DeploymentVersion keep the text they
 * have read, so their tests rewrite the file and then ask both the old object and a new one.
 */
#include "dravel/fw/platform/SystemInfo.h"
#include "fw/platform/posix/SystemInfo_local.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace platform = dravel::fw::platform;

TEST(SystemInfo, ArchitectureNamesByCodeAndMachine)
{
    // 11 and 12 lie just past the last low code with a name and give plain "Unknown", which is a
    // different text from the one for the real code 0xFFFF.
    const struct {
        std::uint32_t code;
        const char* name;
    } names[] = {
        {0, "PROCESSOR_ARCHITECTURE_INTEL"},
        {5, "PROCESSOR_ARCHITECTURE_ARM"},
        {9, "PROCESSOR_ARCHITECTURE_AMD64"},
        {10, "PROCESSOR_ARCHITECTURE_IA32_ON_WIN64"},
        {0xFFFF, "PROCESSOR_ARCHITECTURE_UNKNOWN"},
        {11, "Unknown"},
        {12, "Unknown"},
    };
    for (const auto& c : names) {
        EXPECT_STREQ(platform::getProcessorArchitectureName(c.code), c.name) << c.code;
    }
    // The other direction: a machine string gives the code. One without a code of its own, such as
    // riscv64, gives 0xFFFF and not 0, because 0 already means Intel.
    EXPECT_EQ(platform::processorArchitectureCode("x86_64"), 9u);
    EXPECT_EQ(platform::processorArchitectureCode("i686"), 0u);
    EXPECT_EQ(platform::processorArchitectureCode("riscv64"), 0xFFFFu);
}

TEST(SystemInfo, VideoMemoryInMegabytesWithFallback)
{
    EXPECT_EQ(platform::videoMemoryMBFromBytes(512ull << 20), 512);
    // The division rounds down, so 1000 bytes over 512 MB still count as 512.
    EXPECT_EQ(platform::videoMemoryMBFromBytes((512ull << 20) + 1000), 512);
    EXPECT_EQ(platform::videoMemoryMBFromBytes(1ull << 20), 1);
    // One byte short of a megabyte divides to 0, and 0 is replaced by the fallback of 64. The
    // smallest figure that is kept is therefore exactly 1 MB, as in the line above.
    EXPECT_EQ(platform::videoMemoryMBFromBytes((1ull << 20) - 1), 64);
    EXPECT_EQ(platform::videoMemoryMBFromBytes(0), 64);
    // A fresh thread has no current GL context.
    std::int32_t withoutContext = 0;
    // join() ends the thread before the value is read, so the plain integer needs no lock.
    std::thread([&] { withoutContext = platform::getVideoMemoryMB(); }).join();
    EXPECT_EQ(withoutContext, 64);
}

TEST(SystemInfo, ParsesMeminfoAndOsRelease)
{
    // kB to MiB, rounded down: 16303412 / 1024 = 15921.3, so 15921.
    EXPECT_EQ(platform::parseMemTotalMiB("MemTotal:       16303412 kB\nMemFree:  1 kB\n"), 15921);
    EXPECT_EQ(platform::parseMemTotalMiB("MemFree:  1 kB\nMemTotal: 2048 kB\n"), 2);
    EXPECT_EQ(platform::parseMemTotalMiB("MemFree:  1 kB\n"), 0);
    // The key has to start its line; finding "MemTotal:" inside a longer key would give 4 here.
    EXPECT_EQ(platform::parseMemTotalMiB("HugeMemTotal: 4096 kB\n"), 0);

    // PRETTY_NAME wins although NAME comes first in the text.
    EXPECT_EQ(
        platform::parseOsReleaseName("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
        "Debian GNU/Linux 12 (bookworm)");
    // After the C++ escapes the file text is 'Arch \"Linux\"', so the quotes are stripped and the
    // backslashes resolved inside single quotes too.
    EXPECT_EQ(platform::parseOsReleaseName("ID=arch\nNAME='Arch \\\"Linux\\\"'\n"), "Arch \"Linux\"");
    EXPECT_EQ(platform::parseOsReleaseName("NAME=Plain\nID=plain"), "Plain");
    EXPECT_EQ(platform::parseOsReleaseName("ID=none\nXPRETTY_NAME=x\n"), "");
}

TEST(SystemInfo, OsDescriptionTextAndLimit)
{
    EXPECT_EQ(platform::formatOsDescription("Debian GNU/Linux 12 (bookworm)", "6.1.0-18-amd64", "#1 SMP"),
              "Debian GNU/Linux 12 (bookworm) Version 6.1.0-18-amd64 Build #1 SMP");
    EXPECT_EQ(platform::formatOsDescription("", "", ""), "Linux Unknown");
    // 506 ASCII bytes, then two three-byte characters; the second crosses
    // the 511-byte limit and is dropped whole.
    const std::string name(490, 'n');
    // 490 + 9 for " Version " + 7 for " Build " = 506 bytes. The first character ends at 509, the
    // second would end at 512.
    const std::string cut = platform::formatOsDescription(name, "", "日日");
    EXPECT_EQ(cut, name + " Version  Build 日");
    EXPECT_LE(cut.size(), 511u);
    EXPECT_FALSE(platform::getOsDescription().empty());
}

TEST(SystemInfo, OsDescriptionIsReadOnceFromItsSources)
{
    dravel::test::TempDir root;
    root.write("fallback", "NAME=Fallback\n");
    platform::SystemInfoSources sources;
    sources.osReleasePath = root.file("os-release");
    sources.fallbackOsReleasePath = root.file("fallback");

    // os-release does not exist yet, so this object has to take the fallback.
    platform::OsDescription fromFallback(sources);
    // rfind(x, 0) == 0 asks whether the text starts with x; what follows "Version" depends on the
    // running kernel.
    EXPECT_EQ(fromFallback.text().rfind("Fallback Version ", 0), 0u) << fromFallback.text();

    root.write("os-release", "PRETTY_NAME=\"First\"\n");
    platform::OsDescription description(sources);
    // Threads asking for the first time at once all get the one read.
    std::vector<std::string> seen(4);
    std::vector<std::thread> readers;
    for (std::string& text : seen) {
        // The vector has its full size before the threads start, so each one writes to its own
        // string and no element moves.
        readers.emplace_back([&] { text = description.text(); });
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    for (const std::string& text : seen) {
        EXPECT_EQ(text.rfind("First Version ", 0), 0u) << text;
    }

    root.write("os-release", "PRETTY_NAME=\"Second\"\n");
    EXPECT_EQ(description.text(), seen.front()) << "the sources are not read again";
    EXPECT_EQ(fromFallback.text().rfind("Fallback Version ", 0), 0u);
    EXPECT_EQ(platform::OsDescription(sources).text().rfind("Second Version ", 0), 0u) << "a new read sees the change";
}

TEST(SystemInfo, CollectFillsEveryFieldAndLeavesMissingFirmwareEmpty)
{
    dravel::test::TempDir root;
    // 8388608 / 1024 = 8192, the figure expected in `memory` below.
    root.write("meminfo", "MemTotal:        8388608 kB\n");
    // The firmware files end in a newline, which must not reach the fields.
    root.write("dmi/sys_vendor", "Maker Inc.\n");
    root.write("dmi/product_name", "Box 9000\n");
    root.write("dmi/product_family", "Boxes\n");
    platform::SystemInfoSources sources;
    sources.meminfoPath = root.file("meminfo");
    sources.dmiDirectory = root.file("dmi");

    platform::SystemInfo info;
    platform::SystemInfo::collect(info, sources);
    EXPECT_EQ(info.platform, "Linux");
    EXPECT_EQ(info.model, "-");
    EXPECT_EQ(info.manufacturer, "Maker Inc.");
    EXPECT_EQ(info.productName, "Box 9000");
    EXPECT_EQ(info.family, "Boxes");
    // The os-release paths in `sources` are left at their defaults, so the text is the host's and
    // can only be compared, not spelled out.
    EXPECT_EQ(info.osVersion, platform::getOsDescription());
    EXPECT_EQ(info.memory, "8192MB");
    EXPECT_EQ(info.reserved, "");
    EXPECT_EQ(info.ppi, 300);
    // The amount depends on the machine; three characters mean at least one before "MB". The check
    // also keeps substr() in range.
    ASSERT_GE(info.videoMemory.size(), 3u);
    EXPECT_EQ(info.videoMemory.substr(info.videoMemory.size() - 2), "MB");
#if defined(__x86_64__)
    EXPECT_EQ(info.cpuType, "x86(64bit)");
    EXPECT_EQ(info.cpuArchitecture, "PROCESSOR_ARCHITECTURE_AMD64");
#endif

    sources.dmiDirectory = root.file("no-firmware");
    sources.meminfoPath = root.file("no-meminfo");
    platform::SystemInfo bare;
    platform::SystemInfo::collect(bare, sources);
    EXPECT_EQ(bare.manufacturer, "");
    EXPECT_EQ(bare.productName, "");
    EXPECT_EQ(bare.family, "");
    EXPECT_EQ(bare.memory, "0MB");
    EXPECT_EQ(bare.platform, "Linux");
    EXPECT_EQ(bare.ppi, 300);
    EXPECT_FALSE(bare.osVersion.empty());
}

// A text of its own: the process's text is the frames' (read once per process).
TEST(VersionText, ReadsDepDatOnceAndCutsIt)
{
    dravel::test::TempDir exeDir;
    platform::DeploymentVersion version;
    // A missing file gives an empty text that is not kept: the same object reads the file once it
    // exists.
    EXPECT_EQ(version.text(exeDir.path().string()), "");
    const std::string longText = "1.0.7-" + std::string(300, 'x');
    exeDir.write("dep.dat", longText);
    // The text is 6 + 300 = 306 bytes long and is cut to 255.
    EXPECT_EQ(version.text(exeDir.path().string()), longText.substr(0, 255));
    exeDir.write("dep.dat", "2.0.0");
    EXPECT_EQ(version.text(exeDir.path().string()), longText.substr(0, 255));
    // The length of 10 is given because a string made from the bare literal would end at the zero
    // byte and lose "tail".
    exeDir.write("dep.dat", std::string("2.0.1\0tail", 10));
    EXPECT_EQ(platform::DeploymentVersion().text(exeDir.path().string()), "2.0.1") << "up to the first zero byte";
}
