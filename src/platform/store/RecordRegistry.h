#pragma once
// The process-wide list of record types the save store can hold. Game code registers each type once
// (SaveStore::registerRecord) with a stable name, written into the file, and an XML codec.

#include <pugixml.hpp>

#include <functional>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace hunt {

/// A record type's codec with the type erased. `write` gets a `const R*`; `read` fills a
/// `std::optional<R>*`.
struct RecordCodec {
    std::string typeName;
    std::function<void(pugi::xml_node, const void*)> write;
    std::function<void(pugi::xml_node, void*)> read;
};

class RecordRegistry {
public:
    static RecordRegistry& instance();

    /// Registering the same type under the same name again changes nothing. Another name for a
    /// registered type, or a name already used by another type, is a bug and asserts.
    void add(std::type_index type, RecordCodec codec);
    /// Null when the type was never registered. The codec stays valid for the life of the process.
    const RecordCodec* find(std::type_index type) const;

private:
    mutable std::mutex m_mutex;
    std::unordered_map<std::type_index, RecordCodec> m_byType;
    std::unordered_map<std::string, std::type_index> m_typeByName;
};

}  // namespace hunt
