/*
 * Keeps one codec per C++ type in two maps that change together under one mutex: the codec by
 * type, and the type by its stored name. A registration is accepted only when both the type and
 * the name are new, so the two stay paired one to one.
 */
#include "platform/store/RecordRegistry.h"

#include "platform/core/Log.h"

#include <cassert>

namespace hunt {

RecordRegistry& RecordRegistry::instance() {
    static RecordRegistry registry;
    return registry;
}

void RecordRegistry::add(std::type_index type, RecordCodec codec) {
    assert(!codec.typeName.empty() && "give the record type a non-empty name in SaveStore::registerRecord");
    assert(codec.write && codec.read && "SaveStore::registerRecord needs both a write and a read function");
    std::lock_guard lock(m_mutex);
    if (auto found = m_byType.find(type); found != m_byType.end()) {
        assert(found->second.typeName == codec.typeName &&
               "a record type was registered twice under different names; keep one name, it is in the files");
        if (found->second.typeName != codec.typeName) {
            log::error("STORE", "record type '" + found->second.typeName + "' registered again as '" +
                                    codec.typeName + "'; keeping the first name");
        }
        return;
    }
    if (auto taken = m_typeByName.find(codec.typeName); taken != m_typeByName.end()) {
        assert(false && "two record types were registered under one name; give each its own name");
        log::error("STORE", "record name '" + codec.typeName + "' is already used by another type; ignored");
        return;
    }
    // Copies the name before the next line moves the codec away.
    m_typeByName.emplace(codec.typeName, type);
    m_byType.emplace(type, std::move(codec));
}

// The pointer outlives the lock because unordered_map keeps its elements in place on rehash and no
// method here erases or replaces one.
const RecordCodec* RecordRegistry::find(std::type_index type) const {
    std::lock_guard lock(m_mutex);
    auto found = m_byType.find(type);
    return found == m_byType.end() ? nullptr : &found->second;
}

}  // namespace hunt
