#pragma once
// PrefStore: the player's small preferences (volume, sensitivity steps, "rated the game"), 32-bit
// integers under string keys in their own plain XML file, `<dataDir>/prefs.xml`. Kept apart from the
// save so that wiping the save (SaveStore::deleteAll) leaves them alone. Needs no configuration; the
// file is read on first access and every change is written durably at once. An unreadable file is
// kept aside like the save's. Main thread only.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace hunt {

class SaveDocument;

class PrefStore {
public:
    /// `dataDir` is created on the first write, not here.
    explicit PrefStore(std::filesystem::path dataDir, std::string fileName = "prefs.xml");

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    /// 0 when the key was never set.
    std::int32_t getInt(const std::string& key);
    /// Returns true once the value is on the disk; false when it is kept in memory only (logged).
    bool setInt(const std::string& key, std::int32_t value);
    bool hasKey(const std::string& key);
    /// {"key": value, ...}
    nlohmann::ordered_json dump();

    const std::filesystem::path& filePath() const { return m_path; }

private:
    void ensureLoaded();

    std::filesystem::path m_path;
    std::unique_ptr<SaveDocument> m_doc;
    bool m_loaded = false;
    bool m_memoryOnly = false;
    /// The file lags behind memory after a failed write, so the next set must write even if unchanged.
    bool m_fileBehind = false;
};

}  // namespace hunt
