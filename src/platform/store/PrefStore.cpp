/*
 * Holds integer preferences in a SaveDocument and writes the whole document out when a value
 * changes. The public methods here call ensureLoaded first, so the file is read on first use and
 * not in the constructor. m_memoryOnly and m_fileBehind record when memory and file may differ.
 */
#include "platform/store/PrefStore.h"

#include "platform/core/Log.h"
#include "platform/store/DurableFile.h"
#include "platform/store/KeepAside.h"
#include "platform/store/SaveDocument.h"

namespace hunt {

namespace {
constexpr std::size_t kMaxFileBytes = 1u << 20;
}

PrefStore::PrefStore(std::filesystem::path dataDir, std::string fileName)
    : m_path(std::move(dataDir) / std::move(fileName)), m_doc(std::make_unique<SaveDocument>("prefs")) {}

PrefStore::~PrefStore() = default;

void PrefStore::ensureLoaded() {
    if (m_loaded) return;
    // Set before reading, so a failed load is not tried again.
    m_loaded = true;
    const FileBytes file = readFileBytes(m_path, kMaxFileBytes);
    if (file.status == FileBytes::Status::Missing) return;
    std::string reason = file.error;
    if (file.status == FileBytes::Status::Ok) {
        std::optional<std::string> problem = m_doc->parse(file.bytes);
        if (!problem) return;
        reason = *problem;
    }
    // Once moved aside, the old file cannot be overwritten by later saves. If it could not be
    // moved, writing stops for this store's lifetime to preserve it.
    if (!keepAsideUnreadable(m_path, reason, "STORE", "starting with default preferences")) {
        m_memoryOnly = true;
    }
}

std::int32_t PrefStore::getInt(const std::string& key) {
    ensureLoaded();
    return m_doc->getInt(key).value_or(0);
}

bool PrefStore::hasKey(const std::string& key) {
    ensureLoaded();
    return m_doc->contains(key);
}

bool PrefStore::setInt(const std::string& key, std::int32_t value) {
    ensureLoaded();
    if (m_memoryOnly) {
        m_doc->setInt(key, value);
        // False means not on disk, although getInt now returns the new value.
        return false;
    }
    // Menus set the same value over and over; an fsync each time would be wasted.
    if (!m_fileBehind && m_doc->getInt(key) == value) return true;
    m_doc->setInt(key, value);
    std::string error;
    // After a failed save of 5, the flag makes another setInt of 5 write again instead of
    // returning early. A later success for any key also stores the earlier changes.
    m_fileBehind = !writeFileDurably(m_path, m_doc->serialize(true), &error);
    if (m_fileBehind) {
        log::error("STORE", "could not save " + m_path.string() + ": " + error + "; kept in memory only");
    }
    return !m_fileBehind;
}

nlohmann::ordered_json PrefStore::dump() {
    ensureLoaded();
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    const nlohmann::ordered_json entries = m_doc->toJson();
    for (const auto& [key, entry] : entries.items()) out[key] = entry["value"];
    return out;
}

}  // namespace hunt
