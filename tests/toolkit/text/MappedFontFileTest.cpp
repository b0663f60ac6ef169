// Reading a font file for FreeType: its contents as they are, and where it cannot be read, the
// path and the cause a person can act on.

#include "toolkit/text/MappedFontFile.h"

#include "tests/toolkit/text/ProcessLimits.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace {

using ::testing::HasSubstr;

const std::string Contents = "not a face, but bytes to map";

// Each case's files go to a folder of the build tree, made afresh for it.
class MappedFontFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(FFolder);
        std::filesystem::create_directories(FFolder);
    }
    void TearDown() override { std::filesystem::remove_all(FFolder); }

    std::string Write(const std::string& name, const std::string& text) const {
        const std::string path = (FFolder / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::string Folder() const { return FFolder.string(); }

private:
    std::filesystem::path FFolder =
        std::filesystem::current_path() /
        ("MappedFontFileTest." +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

// The message of the failure to read path.
std::string FailureOf(const std::string& path) {
    try {
        const TMappedFontFile file(path);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    ADD_FAILURE() << path << " was read";
    return "";
}

TEST_F(MappedFontFileTest, HoldsTheFileAsItIs) {
    const TMappedFontFile file(Write("face.ttf", Contents));
    ASSERT_EQ(file.Size(), Contents.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.Bytes()), file.Size()), Contents);
}

TEST_F(MappedFontFileTest, NamesThePathAndTheCauseOfWhatCannotBeRead) {
    const std::string empty = Write("empty.ttf", "");
    const struct {
        std::string Path;
        const char* Cause;
    } cases[] = {
        {Folder() + "/missing.ttf", "No such file or directory"},
        {Folder(), "it is not a regular file"},
        {empty, "it is empty"},
    };
    for (const auto& c : cases) {
        const std::string message = FailureOf(c.Path);
        EXPECT_THAT(message, HasSubstr("'" + c.Path + "'"));
        EXPECT_THAT(message, HasSubstr(c.Cause));
    }
}

TEST_F(MappedFontFileTest, NamesTooManyOpenFilesWhenNoDescriptorIsLeft) {
    if (SanitizerBuild) {
        GTEST_SKIP() << SanitizerSkip;
    }
    const std::string path = Write("face.ttf", Contents);
    std::string message;
    {
        const TLoweredLimit limit(RLIMIT_NOFILE, NoDescriptorLeft());
        message = FailureOf(path);
    }
    EXPECT_THAT(message, HasSubstr("'" + path + "'"));
    EXPECT_THAT(message, HasSubstr("Too many open files"));
    EXPECT_EQ(TMappedFontFile(path).Size(), Contents.size());
}

TEST_F(MappedFontFileTest, NamesPermissionDeniedForAnUnreadableFile) {
    if (geteuid() == 0) {
        // Root reads every file whatever its permissions, so the open would succeed.
        GTEST_SKIP() << "run as root, who may read a file without read permission";
    }
    const std::string path = Write("unreadable.ttf", Contents);
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    const std::string message = FailureOf(path);
    EXPECT_THAT(message, HasSubstr("'" + path + "'"));
    EXPECT_THAT(message, HasSubstr("Permission denied"));
}

} // namespace
