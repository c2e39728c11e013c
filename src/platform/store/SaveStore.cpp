#include "platform/store/SaveStore.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/DurableFile.h"
#include "platform/store/KeepAside.h"
#include "platform/store/SaveDocument.h"

#include <sodium.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace hunt {

namespace {

constexpr const char* kTag = "STORE";

void wipe(std::string& secret) {
    if (!secret.empty()) sodium_memzero(secret.data(), secret.size());
    secret.clear();
}

/// The files a writer of this process has yet to write. A store that reads one first waits for its
/// writer, so every read sees every save made before it, whichever store of the process made it.
class PendingFiles {
public:
    /// Never destroyed: a writer may finish while the program's statics go.
    static PendingFiles& instance() {
        static PendingFiles* pending = new PendingFiles;
        return *pending;
    }
    void add(const std::filesystem::path& path) {
        std::lock_guard lock(m_mutex);
        m_paths.push_back(path);
    }
    void remove(const std::filesystem::path& path) {
        {
            std::lock_guard lock(m_mutex);
            m_paths.erase(std::find(m_paths.begin(), m_paths.end(), path));
        }
        m_written.notify_all();
    }
    void waitFor(const std::filesystem::path& path) {
        std::unique_lock lock(m_mutex);
        m_written.wait(lock,
                       [&] { return std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end(); });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_written;
    std::vector<std::filesystem::path> m_paths;
};

}  // namespace

struct SaveStore::Writer {
    std::mutex mutex;
    /// The newest plain text not yet written; the ones before it need not be.
    std::optional<std::string> next;
    /// Until the writer has written the newest text and stopped.
    bool busy = true;
    /// The key it sealed with, for the store to keep sealing with.
    std::optional<savefile::SaveKey> key;
    /// Writes that failed, for the main thread to log.
    std::vector<std::string> problems;
    std::thread thread;
};

SaveStore::SaveStore(std::filesystem::path dataDir, SaveStoreOptions options)
    : m_path(std::move(dataDir) / options.fileName),
      m_options(std::move(options)),
      m_doc(std::make_unique<SaveDocument>()) {
    assert(m_options.kdfLimits.acceptable() &&
           "SaveStoreOptions::kdfLimits must lie between KdfLimits::minimum() and maximumAccepted(), "
           "or the game could not read its own files");
}

SaveStore::~SaveStore() {
    // What the writer holds reaches the disk before the program goes.
    joinWriter();
    if (m_worker.valid()) m_worker.wait();
    wipe(m_password);
    wipe(m_prefetchPassword);
}

void SaveStore::prefetch() {
    if (!configured() || m_loaded || m_worker.valid()) return;
    m_prefetchPassword = m_password;
    m_prefetchEncoding = m_encoding;
    std::promise<Prefetched> read;
    std::promise<std::optional<savefile::SaveKey>> fresh;
    m_prefetch = read.get_future();
    m_freshKey = fresh.get_future();
    m_worker = std::async(
        std::launch::async,
        [path = m_path, limit = m_options.maxFileBytes, kdf = m_options.kdfLimits, password = m_password,
         encoding = m_encoding, read = std::move(read), fresh = std::move(fresh)]() mutable {
            PendingFiles::instance().waitFor(path);
            Prefetched out{readFileBytes(path, limit), std::nullopt};
            if (encoding && out.file.status == FileBytes::Status::Ok)
                out.opened = savefile::open(out.file.bytes, password);
            const bool keyFromFile = out.opened && out.opened->error == savefile::OpenError::None;
            read.set_value(std::move(out));
            // Without a file to take the key from (a first start, or one set aside), the first save
            // would derive one on the main thread. It is derived here, after the read is handed over,
            // so that the first access never waits for it.
            fresh.set_value(encoding && !keyFromFile ? savefile::SaveKey::deriveWithFreshSalt(password, kdf)
                                                     : std::nullopt);
            wipe(password);
        });
}

bool SaveStore::settled() const {
    return m_loaded || !m_prefetch.valid() ||
           m_prefetch.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void SaveStore::setSerializer(StoreSerializer serializer) {
    // XML is the only serialiser; remembering that it was chosen is what matters.
    (void)serializer;
    m_serializerSet = true;
}

void SaveStore::setEncoder(StoreEncoder encoder) {
    (void)encoder;
    m_encoderSet = true;
}

void SaveStore::setPassword(std::string password) {
    if (password.empty()) {
        log::error(kTag, "an empty password was refused; the store stays as it was configured");
        return;
    }
    if (m_passwordSet && password == m_password) {
        wipe(password);
        return;
    }
    wipe(m_password);
    m_password.assign(password);
    wipe(password);
    m_passwordSet = true;
    forgetKey();
}

void SaveStore::setEncoding(bool on) {
    if (m_encodingSet && m_encoding == on) return;
    if (m_encoding != on) forgetKey();
    m_encodingSet = true;
    m_encoding = on;
}

bool SaveStore::configured() const {
    return m_serializerSet && m_encoderSet && m_passwordSet && m_encodingSet;
}

void SaveStore::forgetKey() {
    // The values in memory stay; the next save derives a new key with a new salt. What the writer
    // holds was saved under the old configuration and is written under it first.
    joinWriter();
    m_key.reset();
    m_freshKey = {};
}

bool SaveStore::ready(std::string_view operation, const std::string* key) {
    const auto call = [&] { return std::string(operation) + (key ? "('" + *key + "')" : "()"); };
    // Keys come from scripts and files too, so this is bad input rather than a bug of ours.
    if (key && key->find('\0') != std::string::npos) {
        log::error(kTag, call() + ": the key contains a NUL character; ignored");
        return false;
    }
    if (!configured()) {
        const std::pair<bool, const char*> steps[] = {{m_serializerSet, "serializer"},
                                                      {m_encoderSet, "encoder"},
                                                      {m_passwordSet, "password"},
                                                      {m_encodingSet, "encoding"}};
        std::string missing;
        for (const auto& [set, name] : steps) {
            if (!set) missing += (missing.empty() ? "" : ", ") + std::string(name);
        }
        log::error(kTag, call() + " before the store was configured (still to set: " + missing +
                             "); nothing was read or written");
        return false;
    }
    if (!m_loaded) load();
    return true;
}

void SaveStore::load() {
    m_loaded = true;
    m_doc->clear();
    m_persisted.clear();
    std::optional<Prefetched> early;
    if (m_prefetch.valid()) {
        early = m_prefetch.get();
        // Read with another configuration than the one in force: of no use.
        if (m_prefetchPassword != m_password || m_prefetchEncoding != m_encoding) early.reset();
        wipe(m_prefetchPassword);
    }
    if (!early) PendingFiles::instance().waitFor(m_path);
    const FileBytes file = early ? std::move(early->file) : readFileBytes(m_path, m_options.maxFileBytes);
    if (!early) m_freshKey = {};
    if (file.status == FileBytes::Status::Missing) return;

    std::string reason;
    if (file.status == FileBytes::Status::Failed) {
        reason = file.error;
    } else if (m_encoding) {
        savefile::OpenedFile opened =
            early && early->opened ? std::move(*early->opened) : savefile::open(file.bytes, m_password);
        if (opened.error == savefile::OpenError::KeyDerivationFailed) {
            // Nothing is known about the file, so it stays exactly where it is.
            m_memoryOnly = true;
            log::error(kTag, m_path.string() + " was left unread: " + describe(opened.error) +
                                 "; nothing will be saved this session");
            return;
        }
        if (opened.error != savefile::OpenError::None) {
            reason = describe(opened.error);
        } else if (std::optional<std::string> problem = m_doc->parse(opened.plaintext)) {
            reason = "its contents are damaged: " + *problem;
        } else {
            m_key = std::move(opened.key);
            m_persisted = std::move(opened.plaintext);
            return;
        }
    } else if (savefile::isSealed(file.bytes)) {
        reason = "it is sealed, and the store is configured without encoding";
    } else if (std::optional<std::string> problem = m_doc->parse(file.bytes)) {
        reason = *problem;
    } else {
        m_persisted = file.bytes;
        return;
    }
    m_doc->clear();
    if (!keepAsideUnreadable(m_path, reason, kTag, "starting with an empty store")) m_memoryOnly = true;
}

bool SaveStore::persist() {
    // Already logged when it began; repeating it on every save would drown the log.
    if (m_memoryOnly) return false;
    if (m_batchDepth > 0) {
        m_batchDirty = true;
        return true;
    }
    const std::string plain = m_doc->serialize(!m_encoding);
    if (m_encoding)
        if (std::optional<bool> handed = handToWriter(plain)) return *handed;
    std::string bytes = plain;
    if (m_encoding) {
        // A store that started without a usable file seals with the key the prefetch derived.
        if (!m_key && m_freshKey.valid()) m_key = m_freshKey.get();
        if (!m_key) {
            m_key = savefile::SaveKey::deriveWithFreshSalt(m_password, m_options.kdfLimits);
            if (!m_key) {
                log::error(kTag, "could not derive the key to seal " + m_path.string() +
                                     " (out of memory?); the change is kept in memory only");
                return false;
            }
        }
        bytes = savefile::seal(bytes, *m_key);
    }
    if (refuseOversize(bytes.size())) return false;
    std::string error;
    if (!writeFileDurably(m_path, bytes, &error)) {
        log::error(
            kTag, "could not save " + m_path.string() + ": " + error + "; the change is kept in memory only");
        return false;
    }
    m_persisted = plain;
    return true;
}

bool SaveStore::refuseOversize(std::size_t bytes) {
    if (bytes <= m_options.maxFileBytes) return false;
    log::error(kTag, "a save was refused: it would make " + m_path.string() + " " + std::to_string(bytes) +
                         " bytes, more than the " + std::to_string(m_options.maxFileBytes) +
                         " the store reads back; the store and its file stay as they were");
    restorePersisted();
    return true;
}

std::optional<bool> SaveStore::handToWriter(const std::string& plain) {
    if (m_writer) {
        std::lock_guard lock(m_writer->mutex);
        if (m_writer->busy) {
            if (refuseOversize(savefile::sealedSize(plain.size()))) return false;
            m_writer->next = plain;
            m_persisted = plain;
            return true;
        }
    }
    joinWriter();
    // Only the prefetch's own derivation is worth waiting for off the main thread; with the key at
    // hand, or no derivation under way, the save writes at once.
    if (m_key || !m_freshKey.valid() ||
        m_freshKey.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        return std::nullopt;
    if (refuseOversize(savefile::sealedSize(plain.size()))) return false;
    m_persisted = plain;
    m_writer = std::make_unique<Writer>();
    m_writer->next = plain;
    PendingFiles::instance().add(m_path);
    m_writer->thread =
        std::thread([w = m_writer.get(), path = m_path, fresh = std::move(m_freshKey)]() mutable {
            std::optional<savefile::SaveKey> key = fresh.get();
            std::unique_lock lock(w->mutex);
            while (w->next) {
                const std::string text = std::move(*w->next);
                w->next.reset();
                lock.unlock();
                std::string problem;
                if (!key) {
                    problem = "could not derive the key to seal " + path.string() +
                              " (out of memory?); the change is kept in memory only";
                } else if (std::string error; !writeFileDurably(path, savefile::seal(text, *key), &error)) {
                    problem = "could not save " + path.string() + ": " + error +
                              "; the change is kept in memory only";
                }
                lock.lock();
                if (!problem.empty()) w->problems.push_back(std::move(problem));
            }
            w->key = std::move(key);
            w->busy = false;
            lock.unlock();
            PendingFiles::instance().remove(path);
        });
    return true;
}

void SaveStore::joinWriter() {
    if (!m_writer) return;
    m_writer->thread.join();
    if (!m_key) m_key = std::move(m_writer->key);
    for (const std::string& problem : m_writer->problems) log::error(kTag, problem);
    m_writer.reset();
}

void SaveStore::restorePersisted() {
    if (m_persisted.empty()) {
        m_doc->clear();
    } else if (std::optional<std::string> problem = m_doc->parse(m_persisted)) {
        // It parsed when it was read or written; failing now is a bug of ours.
        assert(false && "the store could not read back its own text");
        log::error(kTag, "could not go back to the saved values: " + *problem);
    }
}

bool SaveStore::saveInt(const std::string& key, std::int32_t value) {
    if (!ready("saveInt", &key)) return false;
    m_doc->setInt(key, value);
    return persist();
}

bool SaveStore::saveBool(const std::string& key, bool value) {
    if (!ready("saveBool", &key)) return false;
    m_doc->setBool(key, value);
    return persist();
}

bool SaveStore::saveString(const std::string& key, std::string_view value) {
    if (!ready("saveString", &key)) return false;
    m_doc->setString(key, value);
    return persist();
}

std::int32_t SaveStore::loadInt(const std::string& key) {
    return ready("loadInt", &key) ? m_doc->getInt(key).value_or(0) : 0;
}

bool SaveStore::loadBool(const std::string& key) {
    return ready("loadBool", &key) ? m_doc->getBool(key).value_or(false) : false;
}

std::optional<std::string> SaveStore::loadString(const std::string& key) {
    return ready("loadString", &key) ? m_doc->getString(key) : std::nullopt;
}

bool SaveStore::exists(const std::string& key) { return ready("exists", &key) && m_doc->contains(key); }

bool SaveStore::deleteAll() {
    if (!ready("deleteAll", nullptr)) return false;
    m_doc->clear();
    return persist();
}

bool SaveStore::batch(const std::function<void()>& writes) {
    // Ends the batch however `writes` leaves, so memory and disk never stay apart for longer.
    struct Close {
        SaveStore& store;
        bool& result;
        ~Close() {
            if (--store.m_batchDepth > 0) return;
            const bool dirty = std::exchange(store.m_batchDirty, false);
            result = dirty ? store.persist() : !store.m_memoryOnly;
        }
    };
    bool result = true;
    {
        ++m_batchDepth;
        Close close{*this, result};
        writes();
    }
    return result;
}

nlohmann::ordered_json SaveStore::dump() {
    return ready("dump", nullptr) ? m_doc->toJson() : nlohmann::ordered_json::object();
}

namespace {

const TypeInfo* recordType(std::type_index type, std::string_view operation) {
    const TypeInfo* info = TypeRegistry::instance().find(type);
    if (!info || info->isComponent) {
        assert(false && "register the record type with HUNT_REGISTER_RECORD before storing or loading it");
        log::error(kTag, std::string(operation) + ": record type " + type.name() + " was never registered");
        return nullptr;
    }
    return info;
}

}  // namespace

bool SaveStore::writeRecords(const std::string& key, std::type_index type, bool array, std::size_t count,
                             const std::function<const void*(std::size_t)>& recordAt) {
    const char* operation = array ? "saveArray" : "saveRecord";
    const TypeInfo* info = recordType(type, operation);
    if (!info || !ready(operation, &key)) return false;
    std::vector<nlohmann::ordered_json> records;
    for (std::size_t i = 0; i < count; ++i) records.push_back(TypeRegistry::writeFields(*info, recordAt(i)));
    const std::optional<std::string> problem = array ? m_doc->setArray(key, info->name, records)
                                                     : m_doc->setRecord(key, info->name, records.front());
    if (problem) {
        log::error(kTag, std::string(operation) + "('" + key + "'): the " + info->name +
                             " cannot be saved: " + *problem + "; nothing changed");
        return false;
    }
    return persist();
}

bool SaveStore::readRecords(const std::string& key, std::type_index type, bool array,
                            const std::function<void*()>& append) {
    const char* operation = array ? "loadArray" : "loadRecord";
    const TypeInfo* info = recordType(type, operation);
    if (!info || !ready(operation, &key)) return false;
    std::string problem;
    std::optional<std::vector<nlohmann::ordered_json>> records =
        m_doc->getRecords(key, info->name, array, TypeRegistry::shapeOf(*info), problem);
    if (records) {
        // Saved records hold no references, so nothing needs resolving.
        struct NoReferences : LoadContext {
            SceneObject* resolveObject(std::string_view) override { return nullptr; }
            SceneObject* resolveTemplate(std::string_view) override { return nullptr; }
        } none;
        try {
            for (const nlohmann::ordered_json& fields : *records)
                TypeRegistry::readFields(*info, append(), fields, none);
            return true;
        } catch (const FieldError& e) {
            problem = e.what();
        }
    }
    if (!problem.empty()) {
        log::error(kTag, std::string(operation) + "('" + key + "'): the saved " + info->name +
                             " does not fit its fields (" + problem + "); read as none");
    }
    return false;
}

}  // namespace hunt
