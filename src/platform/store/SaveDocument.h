#pragma once
// The XML form of a key-value store, kept in memory as the document itself so a save only has to
// print it. Each key is one element under the root whose name is its type:
//
//   <save version="1">
//     <int key="coins" value="-5"/>
//     <bool key="tutorialDone" value="false"/>
//     <string key="name" value="Hunter &lt;3"/>          (encoding="base64" when it holds NUL bytes)
//     <record key="rifle" type="Rifle"><value .../></record>
//     <array key="catalogue" type="Rifle"><value .../><value .../></array>
//   </save>
//
// A record's `<value>` element holds its registered fields (RecordXml.h). Parsing is strict: anything
// unexpected makes the whole document unreadable, because quietly dropping an entry and saving would
// lose it for good. A record that does not fit its type's fields is refused when it is loaded.

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hunt {

class SaveDocument {
public:
    /// `rootName` names the root element ("save", "prefs").
    explicit SaveDocument(std::string rootName = "save");
    SaveDocument(const SaveDocument&) = delete;
    SaveDocument& operator=(const SaveDocument&) = delete;

    /// Replaces the contents with the parsed text. On failure returns why and leaves the contents as
    /// they were.
    std::optional<std::string> parse(std::string_view xml);
    /// `pretty` indents, for files a person may read; otherwise compact.
    std::string serialize(bool pretty) const;
    void clear();

    std::size_t size() const { return m_index.size(); }
    bool contains(const std::string& key) const { return m_index.count(key) != 0; }

    void setInt(const std::string& key, std::int32_t value);
    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, std::string_view value);
    /// Writes one record's fields (TypeRegistry::writeFields), or an array of them, under the key,
    /// replacing whatever it held. Returns why they cannot be written; the key is then unchanged.
    std::optional<std::string> setRecord(const std::string& key, const std::string& typeName,
                                         const nlohmann::ordered_json& fields);
    std::optional<std::string> setArray(const std::string& key, const std::string& typeName,
                                        const std::vector<nlohmann::ordered_json>& records);

    /// Empty when the key is absent or holds another type.
    std::optional<std::int32_t> getInt(const std::string& key) const;
    std::optional<bool> getBool(const std::string& key) const;
    std::optional<std::string> getString(const std::string& key) const;
    /// The fields of the record under the key (one element), or of each record of the array, shaped
    /// like `shape` (TypeRegistry::shapeOf). Empty when the key is absent or holds another type; also
    /// empty, with the reason in `error`, when it holds that type but does not fit its fields.
    std::optional<std::vector<nlohmann::ordered_json>> getRecords(const std::string& key,
                                                                  const std::string& typeName, bool array,
                                                                  const nlohmann::ordered_json& shape,
                                                                  std::string& error) const;

    /// Every key with its type and value: {"key": {"type": "int", "value": 3}, ...}; records and
    /// arrays also carry "recordType", their values as JSON objects: typed by the registered record
    /// of that name, or read as the text suggests for a type this program does not know.
    nlohmann::ordered_json toJson() const;

private:
    pugi::xml_node root() const { return m_doc.document_element(); }
    pugi::xml_node replace(const std::string& key, const char* kind);
    /// Puts a copy of `entry` under the key in place of what it held.
    void place(const std::string& key, pugi::xml_node entry);
    pugi::xml_node entry(const std::string& key, const char* kind) const;

    std::string m_rootName;
    pugi::xml_document m_doc;
    std::unordered_map<std::string, pugi::xml_node> m_index;
};

/// Strict decimal 32-bit integer: optional '-', digits, nothing else, in range.
std::optional<std::int32_t> parseInt32(std::string_view text);

}  // namespace hunt
