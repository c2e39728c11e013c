// A save the game cannot read is never overwritten: it is kept aside whole, under a name of its own,
// the store starts empty and one log line says where the file went. And the file gives nothing away.

#include "StoreTestSupport.h"

#include "platform/store/PrefStore.h"
#include "platform/store/SaveFileFormat.h"
#include "platform/store/SaveStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <sys/stat.h>

namespace hunt::testing {
namespace {

namespace fs = std::filesystem;

// Tests here put something unreadable at savePath(), mostly by spoiling the bytes of a good save,
// and then let expectKeptAside open it and check the folder, the log and the play that follows.
// The helpers share one folder and one log, so a test that loops over cases calls startOver first
// to keep files and log lines of one case out of the next.
class SaveFileDamageTest : public StoreTest {
protected:
    std::unique_ptr<SaveStore> openStore(const std::string& password = kPassword, bool encoding = true) {
        auto store = std::make_unique<SaveStore>(dir(), fastOptions());
        configure(*store, password, encoding);
        return store;
    }

    void startOver() {
        fs::remove_all(dir());
        fs::create_directories(dir());
        EventLog::instance().clear();
    }

    // The store is destroyed on return, so the file is complete before a test reads or changes its
    // bytes. The two keys are the ones expectKeptAside later asks for and must not find.
    void writeGoodSave(bool encoding = true) {
        auto store = openStore(kPassword, encoding);
        store->saveInt("coins", 10);
        store->saveString("name", "Marker-Secret-Name-4411");
    }

    /// The file on disk now cannot be read by a store so configured.
    void expectKeptAside(const std::string& password, bool encoding) {
        // The bytes have to be taken before a store reads the file, because that read moves it to
        // another name.
        const std::string unreadable = readBytes(savePath());
        EventLog::instance().clear();
        auto store = openStore(password, encoding);
        EXPECT_EQ(store->loadInt("coins"), 0);
        EXPECT_FALSE(store->exists("name"));
        EXPECT_EQ(store->dump(), nlohmann::ordered_json::object());
        EXPECT_FALSE(fs::exists(savePath()));

        const std::vector<fs::path> kept = keptAside(savePath());
        // An ASSERT leaves only this helper. The calling test carries on with its next case, which
        // is why callers set a SCOPED_TRACE.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(readBytes(kept[0]), unreadable);
        // Eight digits, a hyphen and six digits, then an optional hyphen and number that keeps
        // names apart when two files share the same stamp.
        EXPECT_TRUE(std::regex_match(kept[0].filename().string(),
                                     std::regex(R"(save\.dat\.unreadable-\d{8}-\d{6}(-\d+)?)")))
            << kept[0];
        const std::vector<nlohmann::ordered_json> lines = logLines("STORE");
        ASSERT_EQ(lines.size(), 1u);
        const std::string text = lines[0]["text"];
        EXPECT_NE(text.find(savePath().string()), std::string::npos) << text;
        EXPECT_NE(text.find(kept[0].string()), std::string::npos) << text;

        // Play goes on with a fresh file; the kept-aside one stays as it was.
        ASSERT_TRUE(store->saveInt("gems", 3));
        // The first store is still alive here, so the value is found only if saveInt had put it on
        // the disk before returning.
        auto reader = openStore(password, encoding);
        EXPECT_EQ(reader->loadInt("gems"), 3);
        EXPECT_EQ(reader->loadInt("coins"), 0);
        // Comparing with the earlier list shows that the new save neither renamed the kept file
        // nor added a second one.
        EXPECT_EQ(keptAside(savePath()), kept);
        EXPECT_EQ(readBytes(kept[0]), unreadable);
        EXPECT_EQ(logLines("STORE").size(), 1u);
    }
};

// Writes the low byte first whatever the machine's own byte order: 16384 is 0x4000, so the second
// byte becomes 0x40 and the other seven 0. Nothing checks the length, so the string must hold at
// least eight bytes from the offset on.
void putU64(std::string& bytes, std::size_t at, std::uint64_t value) {
    for (std::size_t i = 0; i < 8; ++i) bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

// The password is the one used for reading the file back. Its default lets a row that only damages
// bytes leave it out.
struct Damage {
    const char* name;
    std::function<void(std::string&)> apply;
    std::string password = kPassword;
};

TEST_F(SaveFileDamageTest, AnyDamageOrAnotherPasswordKeepsTheFileAside) {
    using namespace savefile;
    // An XOR with 1 changes a byte whatever its value, so no row can turn out to be undamaged by
    // chance, as it could if a fixed value were written. The offset is captured by copy because
    // the returned function outlives the call.
    auto flip = [](std::size_t at) { return [at](std::string& b) { b[at] = char(b[at] ^ 0x01); }; };
    // The limits changed within range pass the range check, so it is the derived key, now a
    // different one, that makes the tag fail. The last row would be a valid save for a store with
    // encoding off; here it must not be accepted in place of a sealed file.
    const Damage damages[] = {
        {"another password", [](std::string&) {}, kOtherPassword},
        {"a ciphertext byte flipped", flip(kHeaderBytes + 3)},
        {"a tag byte flipped", [](std::string& b) { b.back() = char(b.back() ^ 0x80); }},
        {"the magic changed", flip(kMagicOffset + 2)},
        {"a newer version", [](std::string& b) { b[kVersionOffset] = 2; }},
        {"an unknown key derivation", [](std::string& b) { b[kKdfOffset] = 1; }},
        {"an unknown cipher", [](std::string& b) { b[kCipherOffset] = 9; }},
        {"opslimit changed within range", [](std::string& b) { putU64(b, kOpsLimitOffset, 2); }},
        {"memlimit changed within range", [](std::string& b) { putU64(b, kMemLimitOffset, 16384); }},
        // Were this honoured, Argon2id would ask for a terabyte.
        {"memlimit absurd", [](std::string& b) { putU64(b, kMemLimitOffset, 1ull << 40); }},
        {"a salt byte flipped", flip(kSaltOffset + 7)},
        {"a nonce byte flipped", flip(kNonceOffset + 23)},
        {"truncated by one byte", [](std::string& b) { b.pop_back(); }},
        {"truncated inside the header", [](std::string& b) { b.resize(kSaltOffset + 3); }},
        {"cut to nothing", [](std::string& b) { b.clear(); }},
        {"a byte appended", [](std::string& b) { b.push_back('x'); }},
        {"replaced by plain XML",
         [](std::string& b) { b = R"(<save version="1"><int key="coins" value="999999"/></save>)"; }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // expectKeptAside insists on exactly one file kept aside, so the one from the previous row
        // has to go first.
        startOver();
        writeGoodSave();
        std::string bytes = readBytes(savePath());
        // The change is made on the raw bytes and written past the store, which therefore has no
        // chance to seal them again.
        damage.apply(bytes);
        writeBytes(savePath(), bytes);
        expectKeptAside(damage.password, true);
    }
}

TEST_F(SaveFileDamageTest, DamagedContentsInsideAGoodSealAreKeptAsideToo) {
    // These documents are sealed correctly in the first pass, so the tag check succeeds and only
    // the reading of the XML can refuse them. 2147483648 is one more than INT32_MAX, and "+1" and
    // " 1" are spellings that a lenient number parser would let through.
    const std::string badDocuments[] = {
        "",
        "not xml at all",
        R"(<save version="1"><int key="coins" value="10"/>)",
        R"(<save version="1"><int key="coins" value="ten"/></save>)",
        R"(<save version="1"><int key="coins" value="2147483648"/></save>)",
        R"(<save version="1"><int key="coins" value="+1"/></save>)",
        R"(<save version="1"><int key="coins" value=" 1"/></save>)",
        R"(<save version="1"><bool key="b" value="yes"/></save>)",
        R"(<save version="1"><string key="s"/></save>)",
        R"(<save version="1"><string key="s" encoding="base64" value="***"/></save>)",
        R"(<save version="1"><string key="s" encoding="rot13" value="nop"/></save>)",
        R"(<save version="1"><float key="f" value="1.5"/></save>)",
        R"(<save version="1"><int value="1"/></save>)",
        R"(<save version="1"><int key="a" value="1"/><bool key="a" value="true"/></save>)",
        R"(<save version="1"><record key="r"><value/></record></save>)",
        R"(<save version="1"><record key="r" type="Rifle"><value/><value/></record></save>)",
        R"(<save version="1"><record key="r" type="Rifle"></record></save>)",
        R"(<save version="1"><array key="a" type="Rifle"><value/><item/></array></save>)",
        R"(<save version="1">stray text</save>)",
        // Found by fuzzing: text inside a record printed back differently on the next save.
        R"(<save version="1"><record key="r" type="Rifle"><value><x a="1"/>oops</value></record></save>)",
        R"(<save version="1"><array key="a" type="Rifle"><value><![CDATA[x]]></value></array></save>)",
        R"(<save version="2"></save>)",
        R"(<save></save>)",
        R"(<prefs version="1"></prefs>)",
        R"(<save version="1"></save><save version="1"></save>)",
    };
    const std::string goodDocument = R"(<save version="1"><int key="coins" value="10"/></save>)";
    for (bool encoding : {true, false}) {
        auto place = [&](const std::string& document) {
            startOver();
            // The early return compiles only because writeBytes returns void, as the ASSERT below
            // also needs a lambda without a result.
            if (!encoding) return writeBytes(savePath(), document);
            // The document is sealed here by hand, since a store would never write one of these.
            // The header carries the salt and limits, so the password alone is enough to open it.
            const auto key = savefile::SaveKey::deriveWithFreshSalt(kPassword, KdfLimits::minimum());
            ASSERT_TRUE(key);
            writeBytes(savePath(), savefile::seal(document, *key));
        };
        SCOPED_TRACE(encoding ? "sealed" : "plain");
        // The harness itself is sound: a good document placed the same way reads.
        place(goodDocument);
        EXPECT_EQ(openStore(kPassword, encoding)->loadInt("coins"), 10);
        EXPECT_TRUE(keptAside(savePath()).empty());

        for (const std::string& document : badDocuments) {
            SCOPED_TRACE(document);
            place(document);
            expectKeptAside(kPassword, encoding);
        }
    }
}

TEST_F(SaveFileDamageTest, ASealedFileIsNotReadAsPlainXml) {
    writeGoodSave(true);
    // The password is the right one; only the encoding setting differs. The sealed bytes must be
    // preserved as they are, not parsed and not replaced by an empty plain save.
    expectKeptAside(kPassword, false);
}

TEST_F(SaveFileDamageTest, ALaterUnreadableFileNeverReplacesAnEarlierOne) {
    std::vector<std::string> unreadable;
    for (int round = 0; round < 3; ++round) {
        writeGoodSave();
        std::string bytes = readBytes(savePath());
        // Each round spoils a different ciphertext byte. The bad file of the round before has been
        // moved away by then, so writeGoodSave starts without a file again.
        bytes[savefile::kHeaderBytes + std::size_t(round)] ^= 0x40;
        writeBytes(savePath(), bytes);
        unreadable.push_back(bytes);
        // Asking for a key makes the store read the file, and that is when it is moved aside.
        EXPECT_FALSE(openStore()->exists("coins"));
    }
    // Usually all within one second, so the names differ only by their suffix.
    const std::vector<fs::path> kept = keptAside(savePath());
    ASSERT_EQ(kept.size(), 3u);
    std::vector<std::string> keptBytes;
    for (const fs::path& path : kept) keptBytes.push_back(readBytes(path));
    // Both lists are sorted because the order of the names need not be the order of the rounds;
    // what counts is that the three contents all survive.
    std::sort(keptBytes.begin(), keptBytes.end());
    std::sort(unreadable.begin(), unreadable.end());
    EXPECT_EQ(keptBytes, unreadable);
    // The log is not cleared between rounds, so this is one line for each of the three files.
    EXPECT_EQ(logLines("STORE").size(), 3u);
}

TEST_F(SaveFileDamageTest, EverySaveUsesAFreshNonceUnderTheSameKey) {
    auto store = openStore();
    store->saveInt("coins", 1);
    const std::string first = readBytes(savePath());
    // The same value is saved again, so the contents are equal and a difference between the two
    // files can only come from the sealing.
    store->saveInt("coins", 1);
    const std::string second = readBytes(savePath());

    ASSERT_EQ(first.size(), second.size());
    using savefile::kNonceBytes, savefile::kNonceOffset, savefile::kSaltBytes, savefile::kSaltOffset;
    // An equal salt shows that the store went on using the key it had. Reusing the key is fine
    // only as long as the nonce changes: the same pair would give the same keystream, and two
    // files combined would then reveal how their contents differ.
    EXPECT_EQ(first.substr(kSaltOffset, kSaltBytes), second.substr(kSaltOffset, kSaltBytes));
    EXPECT_NE(first.substr(kNonceOffset, kNonceBytes), second.substr(kNonceOffset, kNonceBytes));
    EXPECT_NE(first.substr(savefile::kHeaderBytes), second.substr(savefile::kHeaderBytes));

    // Opening both without a store proves that the differing bytes hold the same document.
    const savefile::OpenedFile a = savefile::open(first, kPassword);
    const savefile::OpenedFile b = savefile::open(second, kPassword);
    ASSERT_EQ(a.error, savefile::OpenError::None);
    ASSERT_EQ(b.error, savefile::OpenError::None);
    EXPECT_EQ(a.plaintext, b.plaintext);
}

TEST_F(SaveFileDamageTest, TheFileShowsNoneOfWhatItHolds) {
    auto store = openStore();
    store->saveString("hunterName", "Marker-Wapiti-1177");
    store->saveRecord("rifle", Rifle{"Marker-Rifle-42", 1, 1, 1, 1, 1, true});
    const std::string bytes = readBytes(savePath());
    // The list covers values, a key, the start of the XML and the password itself, so neither
    // contents nor structure may show in the file.
    for (const char* secret : {"Marker-Wapiti-1177", "Marker-Rifle-42", "hunterName", "<save", kPassword}) {
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
    }
}

// A FIFO there once made the start wait for ever in open(); a folder was read as an empty file.
TEST_F(SaveFileDamageTest, SomethingThatIsNoFileIsKeptAsideAtOnceAndPlayGoesOn) {
    // Opening a FIFO for reading normally waits until something opens it for writing, so a plain
    // open() here would hang the test. The folder is not empty, so it cannot be removed with a
    // simple rmdir or replaced by a rename.
    const std::function<void(const fs::path&)> plant[] = {
        [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
        [](const fs::path& p) { fs::create_directories(p / "inside"); },
    };
    for (const auto& make : plant) {
        startOver();
        make(savePath());
        PrefStore prefs(dir());
        // The store has to exist before it can name its file, so the obstacle is planted after it
        // is built but before its first read.
        make(prefs.filePath());
        auto store = openStore();
        EXPECT_EQ(store->loadInt("coins"), 0);
        EXPECT_EQ(prefs.getInt("ads"), 0);
        // Saving under the original name works only because the obstacle was moved out of the way,
        // not merely skipped.
        ASSERT_TRUE(store->saveInt("coins", 4));
        ASSERT_TRUE(prefs.setInt("ads", 1));
        EXPECT_EQ(openStore()->loadInt("coins"), 4);
        EXPECT_EQ(PrefStore(dir()).getInt("ads"), 1);
        EXPECT_EQ(keptAside(savePath()).size(), 1u);
        EXPECT_EQ(keptAside(prefs.filePath()).size(), 1u);
        // One line from the save and one from the preferences, which share the log.
        EXPECT_EQ(logLines("STORE").size(), 2u);
    }
}

}  // namespace
}  // namespace hunt::testing
