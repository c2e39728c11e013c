// The one file-writing routine both stores use: it replaces whole files, makes its folders, and when
// it fails it leaves the old file and no debris.

#include "StoreTestSupport.h"

#include "platform/store/DurableFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace hunt::testing {
namespace {

namespace fs = std::filesystem;

using DurableFileTest = StoreTest;

// The second text is shorter than the first, so a routine that wrote over the old bytes without
// cutting the file would leave the tail of the long version behind. Neither "a" nor "b" exists at
// the start, so both folders have to come from the first call.
TEST_F(DurableFileTest, ReplacesTheWholeFileAndCreatesFolders) {
    const fs::path path = dir() / "a" / "b" / "save.dat";
    ASSERT_TRUE(writeFileDurably(path, "a long first version of the file"));
    // The length 6 counts five letters and the NUL. Built from the literal alone the string would
    // end at "short", and a routine that treats its input as a C string would go unnoticed.
    ASSERT_TRUE(writeFileDurably(path, std::string("short\0", 6)));
    EXPECT_EQ(readBytes(path), std::string("short\0", 6));
    EXPECT_EQ(folderListing(path.parent_path()), std::vector<std::string>{"save.dat"});

    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits, leaving the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const FileBytes read = readFileBytes(path, 1024);
    EXPECT_EQ(read.status, FileBytes::Status::Ok);
    EXPECT_EQ(read.bytes, std::string("short\0", 6));
}

TEST_F(DurableFileTest, AFailedWriteLeavesTheOldStateAndNoTemporaryFile) {
    struct Case {
        const char* name;
        fs::path target;
    };
    writeBytes(dir() / "plain-file", "was here");
    fs::create_directories(dir() / "a-folder" / "inside");
    // The first target needs a folder where a plain file stands; the second would put a file in
    // place of a folder that is not empty. Both must fail and say why.
    const Case cases[] = {
        {"parent is a file", dir() / "plain-file" / "save.dat"},
        {"target is a folder", dir() / "a-folder"},
    };
    const std::vector<std::string> before = folderListing(dir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(writeFileDurably(c.target, "new", &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(folderListing(dir()), before);
    }
    EXPECT_EQ(readBytes(dir() / "plain-file"), "was here");
    EXPECT_TRUE(fs::is_directory(dir() / "a-folder" / "inside"));
}

// The temporary file once had a fixed name, opened without O_EXCL: a link planted there made the
// game overwrite whatever it pointed at.
TEST_F(DurableFileTest, ALinkPlantedBesideTheFileIsNeverWrittenThrough) {
    const fs::path path = dir() / "save.dat";
    writeBytes(dir() / "victim", "the player's other file");
    // The second name is a mkstemp-style template left unfilled and the third one way of filling
    // it, so a routine that used such a name literally would meet a link to the victim.
    for (const char* name : {"save.dat.tmp", "save.dat.tmp-XXXXXX", "save.dat.tmp-000000"}) {
        fs::create_symlink(dir() / "victim", dir() / name);
    }
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(writeFileDurably(path, "save " + std::to_string(i)));
    EXPECT_EQ(readBytes(dir() / "victim"), "the player's other file");
    EXPECT_EQ(readBytes(path), "save 19");
    // Five entries: three links, the victim and save.dat.
    EXPECT_EQ(folderListing(dir()).size(), 5u) << "no temporary file stays";
    removeLeftoverTemporaries(path);
    EXPECT_EQ(folderListing(dir()), (std::vector<std::string>{"save.dat", "victim"}));
    EXPECT_EQ(readBytes(dir() / "victim"), "the player's other file");
}

TEST_F(DurableFileTest, ReadTellsMissingFromFailedAndRefusesHugeFiles) {
    EXPECT_EQ(readFileBytes(dir() / "absent", 100).status, FileBytes::Status::Missing);
    EXPECT_EQ(readFileBytes(dir(), 100).status, FileBytes::Status::Failed);
    // The limit is inclusive: 101 bytes fail against a limit of 100 and are read whole against
    // 101. Past the limit no part of the file is handed out.
    writeBytes(dir() / "big", std::string(101, 'x'));
    const FileBytes big = readFileBytes(dir() / "big", 100);
    EXPECT_EQ(big.status, FileBytes::Status::Failed);
    EXPECT_TRUE(big.bytes.empty());
    EXPECT_EQ(readFileBytes(dir() / "big", 101).bytes.size(), 101u);
}

}  // namespace
}  // namespace hunt::testing
