/*
 * Turns plaintext into sealed file bytes and back, with libsodium doing the cryptography. Sealing
 * fills in the whole header first, then encrypts the text with that header as authenticated
 * additional data. Opening goes from cheap checks to costly ones: magic, length, version,
 * algorithms and limits, then key derivation, then decryption. A successful open hands back the
 * derived key, so later seals can skip the derivation. Sealing does not start libsodium itself; it
 * relies on needing a key, which comes only from a derivation that has already done so.
 */
#include "platform/store/SaveFileFormat.h"

#include <sodium.h>

#include <cstring>

namespace hunt {

namespace savefile {
// The header spells these sizes as plain numbers, so a mismatch with libsodium has to stop the
// build here. The last two checks keep the fields contiguous: 28 + 16 = 44 for the nonce, 44 + 24
// = 68 for the ciphertext.
static_assert(kSaltBytes == crypto_pwhash_SALTBYTES);
static_assert(kNonceBytes == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
static_assert(kKeyBytes == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
static_assert(kTagBytes == crypto_aead_xchacha20poly1305_ietf_ABYTES);
static_assert(kHeaderBytes == kNonceOffset + kNonceBytes);
static_assert(kNonceOffset == kSaltOffset + kSaltBytes);
}  // namespace savefile

KdfLimits KdfLimits::interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

KdfLimits KdfLimits::minimum() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

KdfLimits KdfLimits::maximumAccepted() {
    // The memory ceiling is the moderate preset, not the sensitive one used for passes, so a file
    // made with libsodium's full sensitive preset is refused.
    return {crypto_pwhash_OPSLIMIT_SENSITIVE, crypto_pwhash_MEMLIMIT_MODERATE};
}

bool KdfLimits::acceptable() const {
    const KdfLimits low = minimum();
    const KdfLimits high = maximumAccepted();
    // Both ends are inclusive, and each limit is checked on its own.
    return opsLimit >= low.opsLimit && opsLimit <= high.opsLimit && memLimitBytes >= low.memLimitBytes &&
           memLimitBytes <= high.memLimitBytes;
}

namespace savefile {

namespace {

bool sodiumReady() {
    // sodium_init returns 1 when the library was already started, so only a negative result is a
    // failure. The static runs it once and remembers the outcome.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Overwrites bytes in place, low byte first (0x0102 becomes 02 01); the string must already reach
// past the field.
void putU16(std::string& out, std::size_t at, std::uint16_t value) {
    for (std::size_t i = 0; i < 2; ++i) out[at + i] = char((value >> (8 * i)) & 0xff);
}

void putU64(std::string& out, std::size_t at, std::uint64_t value) {
    for (std::size_t i = 0; i < 8; ++i) out[at + i] = char((value >> (8 * i)) & 0xff);
}

std::uint16_t getU16(std::string_view in, std::size_t at) {
    // Going through uint8_t matters where char is signed: a byte of 0xff would otherwise extend
    // into the upper bits.
    return std::uint16_t(std::uint8_t(in[at]) | (std::uint8_t(in[at + 1]) << 8));
}

std::uint64_t getU64(std::string_view in, std::size_t at) {
    std::uint64_t value = 0;
    // Each byte is widened before the shift, because shifting an int by 32 or more is undefined.
    for (std::size_t i = 0; i < 8; ++i) value |= std::uint64_t(std::uint8_t(in[at + i])) << (8 * i);
    return value;
}

const unsigned char* bytesOf(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

SaveKey::SaveKey(SaveKey&& other) noexcept
    : m_key(other.m_key), m_salt(other.m_salt), m_limits(other.m_limits) {
    // Moving an array copies its bytes, so the source would still hold the key without this.
    other.wipe();
}

SaveKey& SaveKey::operator=(SaveKey&& other) noexcept {
    // Without this test a self-move would wipe the only copy of the key.
    if (this != &other) {
        m_key = other.m_key;
        m_salt = other.m_salt;
        m_limits = other.m_limits;
        other.wipe();
    }
    return *this;
}

SaveKey::~SaveKey() { wipe(); }

// Unlike memset, sodium_memzero is not optimised away when the memory is never read again.
void SaveKey::wipe() { sodium_memzero(m_key.data(), m_key.size()); }

std::optional<SaveKey> SaveKey::derive(std::string_view password, const Salt& salt, KdfLimits limits) {
    if (!sodiumReady()) return std::nullopt;
    SaveKey key;
    key.m_salt = salt;
    key.m_limits = limits;
    // The limits are passed on unchecked, so limits read from a file must pass acceptable() first.
    // On failure the local key's destructor wipes its buffer.
    if (crypto_pwhash(key.m_key.data(), key.m_key.size(), password.data(), password.size(), salt.data(),
                      limits.opsLimit, std::size_t(limits.memLimitBytes),
                      crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return std::nullopt;
    }
    return key;
}

std::optional<SaveKey> SaveKey::deriveWithFreshSalt(std::string_view password, KdfLimits limits) {
    if (!sodiumReady()) return std::nullopt;
    Salt salt;
    randombytes_buf(salt.data(), salt.size());
    return derive(password, salt, limits);
}

const char* describe(OpenError error) {
    switch (error) {
        case OpenError::None:
            return "no error";
        case OpenError::TooShort:
            return "it is too short to be a save file";
        case OpenError::BadMagic:
            return "it is not a sealed save file";
        case OpenError::UnsupportedVersion:
            return "it was written by a version of the game this one cannot read";
        case OpenError::UnsupportedAlgorithm:
            return "its header names an unknown algorithm";
        case OpenError::LimitsOutOfRange:
            return "its header asks for key derivation limits out of range";
        case OpenError::KeyDerivationFailed:
            return "the key could not be derived (out of memory?)";
        case OpenError::AuthenticationFailed:
            return "it does not decrypt: another password, or the file was changed or damaged";
    }
    return "unknown error";
}

// substr shortens to what is there, so input shorter than the magic simply compares unequal.
bool isSealed(std::string_view fileBytes) { return fileBytes.substr(0, kMagic.size()) == kMagic; }

std::string seal(std::string_view plaintext, const SaveKey& key) {
    std::string out(sealedSize(plaintext.size()), '\0');
    std::memcpy(out.data() + kMagicOffset, kMagic.data(), kMagic.size());
    putU16(out, kVersionOffset, kVersion);
    out[kKdfOffset] = char(crypto_pwhash_ALG_ARGON2ID13);
    out[kCipherOffset] = char(kCipherXChaCha20Poly1305);
    putU64(out, kOpsLimitOffset, key.limits().opsLimit);
    putU64(out, kMemLimitOffset, key.limits().memLimitBytes);
    std::memcpy(out.data() + kSaltOffset, key.salt().data(), kSaltBytes);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data() + kNonceOffset);
    // A key derived once serves many writes, so every write needs its own nonce; 24 random bytes
    // make a repeat practically impossible.
    randombytes_buf(nonce, kNonceBytes);

    auto* cipher = reinterpret_cast<unsigned char*>(out.data() + kHeaderBytes);
    unsigned long long cipherLength = 0;
    // The nonce lies inside the authenticated header, so it must be in place before this call. A
    // plaintext of 100 bytes gives 116 bytes of ciphertext and tag, 184 with the header.
    crypto_aead_xchacha20poly1305_ietf_encrypt(cipher, &cipherLength, bytesOf(plaintext), plaintext.size(),
                                               bytesOf(out), kHeaderBytes, nullptr, nonce, key.bytes());
    out.resize(kHeaderBytes + std::size_t(cipherLength));
    return out;
}

OpenedFile open(std::string_view fileBytes, std::string_view password) {
    OpenedFile result;
    auto fail = [&](OpenError error) {
        result.error = error;
        // The move is required: `result` is captured by reference, and its key cannot be copied.
        return std::move(result);
    };
    if (fileBytes.size() < kMagic.size() || !isSealed(fileBytes)) {
        return fail(fileBytes.size() < kMagic.size() ? OpenError::TooShort : OpenError::BadMagic);
    }
    // The smallest valid file is 84 bytes, an empty plaintext. Passing this keeps the header reads
    // below in bounds and the later subtraction of the tag size from wrapping.
    if (fileBytes.size() < kHeaderBytes + kTagBytes) return fail(OpenError::TooShort);
    if (getU16(fileBytes, kVersionOffset) != kVersion) return fail(OpenError::UnsupportedVersion);
    if (std::uint8_t(fileBytes[kKdfOffset]) != crypto_pwhash_ALG_ARGON2ID13 ||
        std::uint8_t(fileBytes[kCipherOffset]) != kCipherXChaCha20Poly1305) {
        return fail(OpenError::UnsupportedAlgorithm);
    }
    const KdfLimits limits{getU64(fileBytes, kOpsLimitOffset), getU64(fileBytes, kMemLimitOffset)};
    // The header is not authenticated until decryption, so its limits are checked before any
    // memory or time is spent on them.
    if (!limits.acceptable()) return fail(OpenError::LimitsOutOfRange);

    Salt salt;
    std::memcpy(salt.data(), fileBytes.data() + kSaltOffset, kSaltBytes);
    std::optional<SaveKey> key = SaveKey::derive(password, salt, limits);
    if (!key) return fail(OpenError::KeyDerivationFailed);

    const std::string_view cipher = fileBytes.substr(kHeaderBytes);
    result.plaintext.resize(cipher.size() - kTagBytes);
    unsigned long long plainLength = 0;
    // The tag covers the header as well as the ciphertext, so an altered version, limit or salt
    // fails here too.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(result.plaintext.data()), &plainLength, nullptr, bytesOf(cipher),
            cipher.size(), bytesOf(fileBytes), kHeaderBytes, bytesOf(fileBytes.substr(kNonceOffset)),
            key->bytes()) != 0) {
        result.plaintext.clear();
        return fail(OpenError::AuthenticationFailed);
    }
    result.plaintext.resize(std::size_t(plainLength));
    result.key = std::move(key);
    return result;
}

}  // namespace savefile
}  // namespace hunt
