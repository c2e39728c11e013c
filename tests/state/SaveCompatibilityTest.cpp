// Saves written by earlier builds of the game: tests/state/data holds one plain and one sealed file
// made by the store as it was before records were read from their registrations (the layout in them
// is testing::sampleLayout()). Every value must
// read back as it was written, and saving again must give the very same XML.

#include "StateTestSupport.h"
#include "state/control.h"
#include "state/guns.h"

#include "platform/store/SaveFileFormat.h"
#include "platform/store/SaveStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace hunt {
namespace {

namespace fs = std::filesystem;

// The sealed fixture opens only with this password, so it has to stay as it is for as long as that
// file is used.
constexpr const char* kFixturePassword = "Bk7mQx2";

std::string readBytes(const fs::path& path) {
    // Binary mode keeps line endings and control bytes untouched on platforms that translate text.
    // A file that can't be opened yields an empty string, which SetUp turns into a failure.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

/// The XML inside a save file, sealed or not.
std::string plainText(const std::string& bytes, bool sealed) {
    if (!sealed) return bytes;
    savefile::OpenedFile opened = savefile::open(bytes, kFixturePassword);
    // An opening error is recorded here, so a wrong password shows up as itself and not only as a
    // text mismatch in the caller.
    EXPECT_EQ(opened.error, savefile::OpenError::None);
    return opened.plaintext;
}

struct Fixture {
    const char* file;
    bool sealed;
};

// GoogleTest finds this by argument lookup and prints the file name for a parameter instead of its
// raw bytes.
void PrintTo(const Fixture& fixture, std::ostream* out) { *out << fixture.file; }

class SaveCompatibility : public ::testing::TestWithParam<Fixture> {
protected:
    void SetUp() override {
        // The process id and the variant are both in the name, so test processes running side by
        // side don't share a directory. Leftovers of an earlier run with the same id are cleared
        // first.
        m_dir = fs::temp_directory_path() / ("hunt-compat-" + std::to_string(::getpid()) + "-" +
                                             (GetParam().sealed ? "sealed" : "plain"));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_original = readBytes(fs::path(HUNT_CONTENT_DIR) / "../tests/state/data" / GetParam().file);
        ASSERT_FALSE(m_original.empty());
        // The tests work on a copy, so saving never touches the fixture. The temporary stream
        // closes at the end of the statement, which puts the bytes on disk before open() reads
        // them.
        std::ofstream(m_dir / "save.dat", std::ios::binary) << m_original;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::unique_ptr<SaveStore> open() {
        SaveStoreOptions options;
        // The lowest key-derivation limits keep the password work cheap for the sealed variant.
        options.kdfLimits = KdfLimits::minimum();
        auto store = std::make_unique<SaveStore>(m_dir, options);
        store->setSerializer(StoreSerializer::Xml);
        store->setEncoder(StoreEncoder::Password);
        store->setPassword(kFixturePassword);
        // Only this setting differs between the two variants; serializer, encoder and password are
        // the same for both.
        store->setEncoding(GetParam().sealed);
        return store;
    }

    fs::path m_dir;
    std::string m_original;
};

TEST_P(SaveCompatibility, EveryValueReadsBackAsItWasWritten) {
    auto store = open();
    EXPECT_EQ(store->loadInt("gold"), 5400);
    EXPECT_EQ(store->loadInt("curgun"), 0);
    // A value of 0 or false could also be what a missing key reads as, so exists() proves that the
    // key itself was kept.
    EXPECT_TRUE(store->exists("curgun"));
    EXPECT_EQ(store->loadInt("lowest"), INT32_MIN);
    EXPECT_EQ(store->loadInt("highest"), INT32_MAX);
    EXPECT_TRUE(store->loadBool("sound"));
    EXPECT_FALSE(store->loadBool("rated"));
    EXPECT_TRUE(store->exists("rated"));
    EXPECT_EQ(store->loadString("language"), "english");
    EXPECT_EQ(store->loadString("empty"), "");
    // The text contains "&amp;" literally, so unescaping twice would shorten it to "&".
    EXPECT_EQ(store->loadString("marks"), R"(<save version="2"> & 'quotes' "double" &amp; ]]>)");
    EXPECT_EQ(store->loadString("unicode"), "Hirsch, élan, 鹿, 🦌");
    // XML parsers turn a literal carriage return into a line feed, so this value survives only if
    // the return is stored in escaped or encoded form.
    EXPECT_EQ(store->loadString("spaces"), "  line\nbreak\ttab\rreturn  ");
    // The length is given because a plain C string would end at the first zero byte: 3 + 1 + 6 + 1
    // = 11 bytes.
    EXPECT_EQ(store->loadString("nul"), std::string("nul\0inside\0", 11));
    EXPECT_EQ(store->loadString("notutf8"), std::string("\x01\x7f\xff not UTF-8"));
    EXPECT_EQ(store->loadRecord<control>("controls"), testing::sampleLayout());
    EXPECT_EQ(store->loadArray<guns>("guns"),
              (std::vector<guns>{{"Hunter \"308\" <&>", 0, 40, 300, 4, 2, true},
                                 {"", INT32_MAX, INT32_MIN, -1, 0, 99, false},
                                 {"Marsh 12", 2500, 55, 350, 6, 1, false}}));
    // A saved empty array is a present value holding no elements, unlike a missing key, which
    // loads as no array at all.
    EXPECT_EQ(store->loadArray<guns>("noguns"), std::vector<guns>{});
    EXPECT_EQ(store->loadRecord<guns>("onegun"), (guns{"Ranger", 1200, 35, 300, 4, 3, true}));
    std::vector<std::string> keys;
    const nlohmann::ordered_json dump = store->dump();
    for (const auto& [key, entry] : dump.items()) keys.push_back(key);
    // The ordered dump keeps the sequence of the file, so this checks the order of the keys as
    // well as their presence.
    EXPECT_EQ(keys, (std::vector<std::string>{"gold", "curgun", "lowest", "highest", "sound", "rated",
                                              "language", "empty", "marks", "unicode", "spaces", "nul",
                                              "notutf8", "controls", "guns", "noguns", "onegun"}));
}

TEST_P(SaveCompatibility, SavingAgainWritesTheSameXml) {
    auto store = open();
    // Any save writes the whole store; this one changes no value.
    ASSERT_TRUE(store->saveInt("gold", 5400));
    const std::string rewritten = readBytes(m_dir / "save.dat");
    // The XML is compared, not the raw file, because sealed bytes need not repeat from one save to
    // the next.
    EXPECT_EQ(plainText(rewritten, GetParam().sealed), plainText(m_original, GetParam().sealed));
    // Records written afresh take the same form as the old ones.
    ASSERT_TRUE(store->saveRecord("controls", testing::sampleLayout()));
    // Saving under a key that exists must leave it in its old place; moving "guns" to the end
    // would change the XML even with equal values.
    ASSERT_TRUE(store->saveArray("guns", *store->loadArray<guns>("guns")));
    EXPECT_EQ(plainText(readBytes(m_dir / "save.dat"), GetParam().sealed),
              plainText(m_original, GetParam().sealed));
}

INSTANTIATE_TEST_SUITE_P(Files, SaveCompatibility,
                         ::testing::Values(Fixture{"save-plain.xml", false},
                                           Fixture{"save-sealed.dat", true}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // file names, with their dashes and dots, can't serve.
                             return std::string(info.param.sealed ? "Sealed" : "Plain");
                         });

}  // namespace
}  // namespace hunt
