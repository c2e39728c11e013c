#pragma once
// The sealed save file: a fixed header (magic, version, algorithms, Argon2id limits, salt, nonce)
// followed by the XChaCha20-Poly1305 ciphertext of the store's XML. The header is authenticated as
// additional data, so changing any byte of the file makes it unreadable rather than silently wrong.
//
// Layout, integers little-endian:
//   0  magic "HUNTSAVE"     8 bytes
//   8  version              u16 (1)
//  10  key derivation       u8  (crypto_pwhash_ALG_ARGON2ID13)
//  11  cipher               u8  (1 = XChaCha20-Poly1305 IETF)
//  12  Argon2id opslimit    u64
//  20  Argon2id memlimit    u64, bytes
//  28  salt                 16 bytes
//  44  nonce                24 bytes, fresh for every write
//  68  ciphertext + 16-byte tag

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hunt {

/// Argon2id cost of deriving the save key. Recorded in every file, so a file is always read with the
/// limits it was written with.
struct KdfLimits {
    std::uint64_t opsLimit = 0;
    std::uint64_t memLimitBytes = 0;

    /// libsodium's interactive limits; what the game uses.
    static KdfLimits interactive();
    /// The cheapest limits libsodium allows; tests use them to stay quick.
    static KdfLimits minimum();
    /// The dearest limits a file may ask for. A crafted header beyond them could make the game
    /// allocate gigabytes or spin for minutes before the tag check fails.
    static KdfLimits maximumAccepted();

    /// True when both limits lie between minimum() and maximumAccepted().
    bool acceptable() const;
    bool operator==(const KdfLimits&) const = default;
};

namespace savefile {

inline constexpr std::string_view kMagic{"HUNTSAVE", 8};
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::uint8_t kCipherXChaCha20Poly1305 = 1;

inline constexpr std::size_t kSaltBytes = 16;
inline constexpr std::size_t kNonceBytes = 24;
inline constexpr std::size_t kKeyBytes = 32;
inline constexpr std::size_t kTagBytes = 16;

inline constexpr std::size_t kMagicOffset = 0;
inline constexpr std::size_t kVersionOffset = 8;
inline constexpr std::size_t kKdfOffset = 10;
inline constexpr std::size_t kCipherOffset = 11;
inline constexpr std::size_t kOpsLimitOffset = 12;
inline constexpr std::size_t kMemLimitOffset = 20;
inline constexpr std::size_t kSaltOffset = 28;
inline constexpr std::size_t kNonceOffset = 44;
inline constexpr std::size_t kHeaderBytes = 68;

using Salt = std::array<std::uint8_t, kSaltBytes>;

/// A key derived from the password, with the salt and limits it came from. The key bytes are wiped
/// when the object goes away; it moves but never copies, so no stray copy outlives it.
class SaveKey {
public:
    SaveKey(SaveKey&& other) noexcept;
    SaveKey& operator=(SaveKey&& other) noexcept;
    SaveKey(const SaveKey&) = delete;
    SaveKey& operator=(const SaveKey&) = delete;
    ~SaveKey();

    /// Runs Argon2id. Empty when it could not get its memory (or libsodium failed to start).
    static std::optional<SaveKey> derive(std::string_view password, const Salt& salt, KdfLimits limits);
    /// Same with a new random salt, for a file that does not exist yet.
    static std::optional<SaveKey> deriveWithFreshSalt(std::string_view password, KdfLimits limits);

    const Salt& salt() const { return m_salt; }
    KdfLimits limits() const { return m_limits; }
    const std::uint8_t* bytes() const { return m_key.data(); }

private:
    SaveKey() = default;
    void wipe();

    std::array<std::uint8_t, kKeyBytes> m_key{};
    Salt m_salt{};
    KdfLimits m_limits;
};

enum class OpenError {
    None,
    TooShort,
    BadMagic,
    UnsupportedVersion,
    UnsupportedAlgorithm,
    LimitsOutOfRange,
    /// Argon2id could not run (out of memory): says nothing about the file, which must be left alone.
    KeyDerivationFailed,
    /// Wrong password, or some byte of the file changed.
    AuthenticationFailed,
};

/// A short phrase for log lines ("the header asks for key derivation limits out of range", ...).
const char* describe(OpenError error);

struct OpenedFile {
    OpenError error = OpenError::None;
    std::string plaintext;
    /// The key the file was read with, to seal later writes without deriving again.
    std::optional<SaveKey> key;
};

/// True when the bytes start with the sealed file's magic.
bool isSealed(std::string_view fileBytes);

/// Header and ciphertext of the plaintext under the key, with a fresh random nonce.
std::string seal(std::string_view plaintext, const SaveKey& key);
/// The size of what seal() makes of a plaintext of `plaintextBytes`, known before any key is.
inline std::size_t sealedSize(std::size_t plaintextBytes) {
    return kHeaderBytes + plaintextBytes + kTagBytes;
}

/// Checks the header, derives the key from the password with the header's salt and limits (refusing
/// limits outside KdfLimits::acceptable()), and decrypts.
OpenedFile open(std::string_view fileBytes, std::string_view password);

}  // namespace savefile
}  // namespace hunt
