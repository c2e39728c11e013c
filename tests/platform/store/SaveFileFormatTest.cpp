// The sealed file on its own: what the header records, and which headers are refused before any
// key derivation is attempted.

#include "StoreTestSupport.h"

#include "platform/store/SaveFileFormat.h"

#include <gtest/gtest.h>
#include <sodium.h>

namespace hunt::testing {
namespace {

using namespace savefile;

// Reads eight bytes, lowest first. The step through uint8_t matters where char is signed: a byte
// of 0x80 or more would otherwise turn negative when widened and set the bits above it too.
std::uint64_t u64At(const std::string& bytes, std::size_t at) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i) value |= std::uint64_t(std::uint8_t(bytes[at + i])) << (8 * i);
    return value;
}

void putU64(std::string& bytes, std::size_t at, std::uint64_t value) {
    for (std::size_t i = 0; i < 8; ++i) bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

TEST(SaveFileFormatTest, SealRecordsItsHeaderAndOpensBackToTheSameBytes) {
    // The two limits differ, so a header that swapped their fields would be noticed.
    const KdfLimits limits{2, 16384};
    const std::optional<SaveKey> key = SaveKey::deriveWithFreshSalt(kPassword, limits);
    ASSERT_TRUE(key);
    // The length 33 is 19 bytes of XML, a NUL, the byte 0xff and 12 bytes of text. Without it the
    // string would end at the NUL.
    const std::string plaintext("<save version=\"1\"/>\0\xff binary tail", 33);
    const std::string sealed = seal(plaintext, *key);

    // The cipher adds no padding: the sealed file is longer than its contents by exactly the
    // header and the tag.
    ASSERT_EQ(sealed.size(), kHeaderBytes + plaintext.size() + kTagBytes);
    EXPECT_EQ(sealed.substr(kMagicOffset, kMagic.size()), kMagic);
    // The version takes two bytes, the low one first, so version 1 is stored as 1 and 0.
    EXPECT_EQ(sealed[kVersionOffset], 1);
    EXPECT_EQ(sealed[kVersionOffset + 1], 0);
    EXPECT_EQ(std::uint8_t(sealed[kKdfOffset]), crypto_pwhash_ALG_ARGON2ID13);
    EXPECT_EQ(std::uint8_t(sealed[kCipherOffset]), kCipherXChaCha20Poly1305);
    EXPECT_EQ(u64At(sealed, kOpsLimitOffset), limits.opsLimit);
    EXPECT_EQ(u64At(sealed, kMemLimitOffset), limits.memLimitBytes);
    EXPECT_EQ(sealed.substr(kSaltOffset, kSaltBytes), std::string(key->salt().begin(), key->salt().end()));

    OpenedFile opened = open(sealed, kPassword);
    ASSERT_EQ(opened.error, OpenError::None);
    EXPECT_EQ(opened.plaintext, plaintext);
    ASSERT_TRUE(opened.key);
    EXPECT_EQ(opened.key->salt(), key->salt());
    EXPECT_EQ(opened.key->limits(), limits);
    // The key read back seals files the original key opens, and the other way round.
    EXPECT_EQ(open(seal("again", *opened.key), kPassword).plaintext, "again");

    // A failed open hands out neither partial contents nor a key, so a caller that overlooked the
    // error would have nothing to work with.
    const OpenedFile wrong = open(sealed, kOtherPassword);
    EXPECT_EQ(wrong.error, OpenError::AuthenticationFailed);
    EXPECT_TRUE(wrong.plaintext.empty());
    EXPECT_FALSE(wrong.key);
}

TEST(SaveFileFormatTest, HeaderLimitsOutOfRangeAreRefusedBeforeDeriving) {
    struct Case {
        std::uint64_t ops, mem;
        OpenError expected;
    };
    const KdfLimits low = KdfLimits::minimum();
    const KdfLimits high = KdfLimits::maximumAccepted();
    // The rows step just past both ends of the two ranges, and ~0ull is the largest value the
    // field can hold, which a narrowing or signed conversion would spoil.
    const Case cases[] = {
        {0, low.memLimitBytes, OpenError::LimitsOutOfRange},
        {high.opsLimit + 1, low.memLimitBytes, OpenError::LimitsOutOfRange},
        {~0ull, low.memLimitBytes, OpenError::LimitsOutOfRange},
        {low.opsLimit, low.memLimitBytes - 1, OpenError::LimitsOutOfRange},
        {low.opsLimit, high.memLimitBytes + 1, OpenError::LimitsOutOfRange},
        {low.opsLimit, ~0ull, OpenError::LimitsOutOfRange},
        // In range but not what the file was sealed with: derived, then refused by the tag.
        {low.opsLimit + 1, low.memLimitBytes, OpenError::AuthenticationFailed},
    };
    const std::optional<SaveKey> key = SaveKey::deriveWithFreshSalt(kPassword, low);
    ASSERT_TRUE(key);
    // One sealed file serves all the rows; only its two limit fields are overwritten, so the
    // limits alone decide the result.
    const std::string sealed = seal("<save version=\"1\"/>", *key);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ops) + " ops, " + std::to_string(c.mem) + " bytes");
        std::string bytes = sealed;
        putU64(bytes, kOpsLimitOffset, c.ops);
        putU64(bytes, kMemLimitOffset, c.mem);
        // The error code shows how far the open went: LimitsOutOfRange stops at the header,
        // AuthenticationFailed means that a key was derived and the tag did not match.
        EXPECT_EQ(open(bytes, kPassword).error, c.expected);
    }
    // Were these limits outside the accepted range, a store sealing with them would write files
    // that could not be opened again.
    EXPECT_TRUE(KdfLimits::interactive().acceptable());
}

}  // namespace
}  // namespace hunt::testing
