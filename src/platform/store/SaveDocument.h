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
// A record's `<value>` element belongs to its codec. Parsing is strict: anything unexpected makes the
// whole document unreadable, because quietly dropping an entry and saving would lose it for good.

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
    /// A fresh `<value>` element for the codec to write into, replacing whatever the key held.
    pugi::xml_node setRecord(const std::string& key, const std::string& typeName);
    /// A fresh array entry; append one `<value>` child per element with appendArrayValue.
    pugi::xml_node setArray(const std::string& key, const std::string& typeName);
    static pugi::xml_node appendArrayValue(pugi::xml_node array);

    /// Empty when the key is absent or holds another type.
    std::optional<std::int32_t> getInt(const std::string& key) const;
    std::optional<bool> getBool(const std::string& key) const;
    std::optional<std::string> getString(const std::string& key) const;
    /// The record's `<value>` element, or an empty node when absent or not a record of that type.
    pugi::xml_node getRecord(const std::string& key, const std::string& typeName) const;
    /// The `<value>` elements of an array of that type; empty optional when absent or another type.
    std::optional<std::vector<pugi::xml_node>> getArray(const std::string& key,
                                                        const std::string& typeName) const;

    /// Every key with its type and value: {"key": {"type": "int", "value": 3}, ...}; records and
    /// arrays also carry "recordType", their values turned into JSON objects.
    nlohmann::ordered_json toJson() const;

private:
    pugi::xml_node root() const { return m_doc.document_element(); }
    pugi::xml_node replace(const std::string& key, const char* kind);
    pugi::xml_node entry(const std::string& key, const char* kind) const;

    std::string m_rootName;
    pugi::xml_document m_doc;
    std::unordered_map<std::string, pugi::xml_node> m_index;
};

/// Strict decimal 32-bit integer: optional '-', digits, nothing else, in range.
std::optional<std::int32_t> parseInt32(std::string_view text);

}  // namespace hunt
