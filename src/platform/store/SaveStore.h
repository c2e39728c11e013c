#pragma once
// SaveStore: the game's persistent typed key-value store (coins, unlocked rifles, the catalogue,
// tutorial flags). Each key holds one value of one type: a 32-bit integer, a bool, a string, a
// record type registered with HUNT_REGISTER_RECORD or an array of records; saving replaces the key's value
// and type, and loading a key that is absent or holds another type gives that type's empty value. The store
// lives in one file, `<dataDir>/save.dat`: the XML of every key, sealed with a key derived from the game's
// password (see SaveFileFormat.h). Every save rewrites the file durably and atomically. The file is read
// lazily on the first access after configuration and the values then stay in memory.
//
// No save waits for the key derivation. A save that comes while the prefetch is still deriving the key
// of a first start changes the values in memory at once and leaves the file to a writer thread, which
// seals and writes as soon as the key is there; later saves join it in order (it writes the newest
// values, so the file is always one of the states the store passed through) until it has caught up.
// The store's destruction, a change of password or encoding, and the first save after the writer
// has caught up wait for it, and so does another store of the process reading the same file. What
// still waits: the first access to a file that is there, made before the prefetch has read and
// opened it, for it needs the file's values (settled() says when an access would).
//
// The store must be configured before it touches its file: setSerializer, setEncoder, setPassword,
// setEncoding, all four. Until then every access logs an error, changes nothing and reads as empty,
// because reading a sealed file without its password would lose the player's data. It does not
// assert for this, so a headless tool can probe a store the game never configured. Setting the same
// configuration again does nothing; changing the password or the encoding keeps the values in memory
// and seals the file the new way on the next save.
//
// A record is stored by its registration: the registered name is written into the file (keep it
// stable across releases) and its fields are the record's XML (RecordXml.h).
//
// Strings are kept as the bytes they are, UTF-8 or not; dump() shows bytes that are not UTF-8 as
// they are too, so print it with a replacing error handler.
//
// A file that cannot be read (damaged, changed, another password) is moved aside with a timestamped
// name and the store starts empty, with one log line saying where the file went. A save that would
// make the file larger than the store reads back is refused: the store and its file stay as they
// were before it.
//
// Used from the main thread only (the prefetch and the writer are its own threads).

#include "platform/core/FileBytes.h"
#include "platform/store/SaveFileFormat.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace hunt {

class SaveDocument;

enum class StoreSerializer { Xml };
enum class StoreEncoder { Password };

struct SaveStoreOptions {
    /// File name inside the data folder.
    std::string fileName = "save.dat";
    /// Cost of deriving the key for a new file. Existing files are read with the limits in their header.
    KdfLimits kdfLimits = KdfLimits::interactive();
    /// The largest file the store reads, and so the largest it writes.
    std::size_t maxFileBytes = 16u << 20;
};

class SaveStore {
public:
    /// `dataDir` is created on the first save, not here.
    explicit SaveStore(std::filesystem::path dataDir, SaveStoreOptions options = {});
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // Configuration. The start-up order is serializer, encoder, password, encoding; only having
    // made all four calls matters.
    void setSerializer(StoreSerializer serializer);
    void setEncoder(StoreEncoder encoder);
    /// The password is never logged. An empty one is refused (logged) and leaves the store unconfigured.
    void setPassword(std::string password);
    /// On: the file is sealed. Off: plain XML, for looking at a save while developing.
    void setEncoding(bool on);
    bool configured() const;

    // Saving. Each returns true once the value is on the disk, or, while the first key is being
    // derived, once it is handed to the writer (a write it then fails is logged); false when it
    // could only be kept in memory (the reason is logged) or the store is not configured (nothing
    // changes).
    bool saveInt(const std::string& key, std::int32_t value);
    bool saveBool(const std::string& key, bool value);
    /// Stops `saveBool(key, "text")` and `saveBool(key, 3)` from compiling: say what you mean.
    template <typename T>
    bool saveBool(const std::string& key, T value) = delete;
    bool saveString(const std::string& key, std::string_view value);
    template <typename R>
    bool saveRecord(const std::string& key, const R& record);
    template <typename R>
    bool saveArray(const std::string& key, const std::vector<R>& records);

    // Loading: an absent key, or one holding another type, gives 0, false or an empty optional; so
    // does a record that does not fit its type's fields (logged).
    std::int32_t loadInt(const std::string& key);
    bool loadBool(const std::string& key);
    std::optional<std::string> loadString(const std::string& key);
    template <typename R>
    std::optional<R> loadRecord(const std::string& key);
    template <typename R>
    std::optional<std::vector<R>> loadArray(const std::string& key);

    /// True for any saved key, whatever its value (false and 0 included).
    bool exists(const std::string& key);
    /// Removes every key and saves the empty store. Returns as the save functions do.
    bool deleteAll();

    /// Runs `writes` with the file write held back: each save inside changes the values in memory at
    /// once, in order, and they all reach the disk in one atomic write when `writes` returns, so an
    /// interruption leaves every one of them or none. Saves inside return true when accepted; the
    /// batch returns whether the file was written (true also when nothing changed). A batch inside a
    /// batch joins the outer one. Reads inside see the new values.
    bool batch(const std::function<void()>& writes);

    /// Every key with its type and value, for the headless runner: {"coins": {"type": "int",
    /// "value": 5}, "rifle": {"type": "record", "recordType": "Rifle", "value": {...}}, ...}. Strings
    /// are as saved, so print with an error handler if they may not be UTF-8.
    nlohmann::ordered_json dump();

    const std::filesystem::path& filePath() const { return m_path; }

    /// Starts reading and opening the file on a worker thread (a sealed file's key derivation takes
    /// a tenth of a second or more), so that the program's first screen can come up meanwhile; when
    /// there is no file to open, it derives the key the first save will seal with. The first access
    /// waits for what is left of it. Call once the store is configured; a change of password or
    /// encoding before the first access reads the file afresh.
    void prefetch();
    /// False while a prefetch is still reading and opening the file, so that an access now would
    /// wait for it; true otherwise (also when there is no prefetch, or the values are read already).
    bool settled() const;

private:
    struct Writer;
    /// Hands the plain text to the writer when the key for it is still being derived or the writer
    /// is still catching up, and gives the save's result; nothing when the caller writes it at once.
    std::optional<bool> handToWriter(const std::string& plain);
    /// Waits for the writer to catch up, takes over its key and logs what it could not write.
    void joinWriter();
    /// Logs and puts the values back when a file of `bytes` would be too large; true then.
    bool refuseOversize(std::size_t bytes);
    /// Loads the file if need be. False (after logging) when the store may not touch its file.
    bool ready(std::string_view operation, const std::string* key);
    void load();
    bool persist();
    void forgetKey();
    /// Puts back the values the file holds, after a save that could not be written was refused.
    void restorePersisted();

    bool writeRecords(const std::string& key, std::type_index type, bool array, std::size_t count,
                      const std::function<const void*(std::size_t)>& recordAt);
    /// Reads the record under the key (or each record of the array) into a fresh one from `append`.
    /// False when there is none of that type, or it does not fit (logged).
    bool readRecords(const std::string& key, std::type_index type, bool array,
                     const std::function<void*()>& append);

    std::filesystem::path m_path;
    SaveStoreOptions m_options;
    std::unique_ptr<SaveDocument> m_doc;
    /// The plain text the file holds now, to go back to when a save is refused.
    std::string m_persisted;

    bool m_serializerSet = false;
    bool m_encoderSet = false;
    bool m_passwordSet = false;
    bool m_encodingSet = false;
    bool m_encoding = false;
    std::string m_password;

    bool m_loaded = false;
    /// Set when the file could not be read but must not be overwritten: saves stay in memory.
    bool m_memoryOnly = false;
    /// Open batches; while non-zero, persist() only marks the file as behind.
    int m_batchDepth = 0;
    bool m_batchDirty = false;
    /// Derived once per configuration, on the first read of a sealed file or the first sealed write.
    std::optional<savefile::SaveKey> m_key;

    /// What prefetch() read, and the configuration it read it with.
    struct Prefetched {
        FileBytes file;
        std::optional<savefile::OpenedFile> opened;
    };
    /// The prefetch's thread: it hands over the read first, then the fresh key.
    std::future<void> m_worker;
    std::future<Prefetched> m_prefetch;
    /// A key with a new salt, derived by the prefetch when the file gave none; dropped with any
    /// change of configuration.
    std::future<std::optional<savefile::SaveKey>> m_freshKey;
    std::string m_prefetchPassword;
    bool m_prefetchEncoding = false;
    /// The writer of the saves made before the first key was there; null when there is none.
    std::unique_ptr<Writer> m_writer;
};

template <typename R>
bool SaveStore::saveRecord(const std::string& key, const R& record) {
    return writeRecords(key, typeid(R), false, 1, [&](std::size_t) -> const void* { return &record; });
}

template <typename R>
bool SaveStore::saveArray(const std::string& key, const std::vector<R>& records) {
    return writeRecords(key, typeid(R), true, records.size(),
                        [&](std::size_t i) -> const void* { return &records[i]; });
}

template <typename R>
std::optional<R> SaveStore::loadRecord(const std::string& key) {
    std::optional<R> record;
    if (!readRecords(key, typeid(R), false, [&]() -> void* { return &record.emplace(); }))
        return std::nullopt;
    return record;
}

template <typename R>
std::optional<std::vector<R>> SaveStore::loadArray(const std::string& key) {
    std::vector<R> records;
    if (!readRecords(key, typeid(R), true, [&]() -> void* { return &records.emplace_back(); })) {
        return std::nullopt;
    }
    return records;
}

}  // namespace hunt
