/*
 * Holds a set of keyed, typed entries as one XML tree, with an index from key to node so that a
 * lookup needs no walk. Setters put a new entry where the key's old one stood; getters go through
 * entry(), which also demands the right kind, and turn attribute text back into values. The
 * contents of records and arrays are left to recordxml. parse checks a whole document before any
 * of it replaces the current one. The tree and the index must change together, since the index
 * holds handles into the tree.
 */
#include "platform/store/SaveDocument.h"

#include "platform/core/JsonText.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/RecordXml.h"

#include <sodium.h>

#include <charconv>
#include <cstring>
#include <map>

namespace hunt {

namespace {

// parse compares with a literal 1, so a new number here needs a matching change there, or the
// program refuses the files it writes.
constexpr const char* kVersion = "1";
// These kind names are the element names in the file and also the "type" text in toJson, so
// renaming one makes existing files unreadable.
constexpr const char* kInt = "int";
constexpr const char* kBool = "bool";
constexpr const char* kString = "string";
constexpr const char* kRecord = "record";
constexpr const char* kArray = "array";
constexpr const char* kValue = "value";
constexpr const char* kBase64 = "base64";
constexpr int kBase64Variant = sodium_base64_VARIANT_ORIGINAL;

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, std::size_t size) override {
        out.append(static_cast<const char*>(data), size);
    }
};

// The encoded length counts a closing NUL, which the resize drops: three bytes need a buffer of
// five and leave four characters.
std::string toBase64(std::string_view bytes) {
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), kBase64Variant), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), kBase64Variant);
    out.resize(std::strlen(out.c_str()));
    return out;
}

std::optional<std::string> fromBase64(std::string_view text) {
    // Four characters carry three bytes, and the extra three cover the rounding: eight characters
    // get nine bytes of room and decode to six at most.
    std::string out(text.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                          nullptr, &length, &end, kBase64Variant) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    out.resize(length);
    return out;
}

std::optional<bool> parseBool(std::string_view text) {
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

/// Attribute text as the JSON value it reads as, but only when printing that value gives the same
/// text back: "12" and "true" become a number and a bool, while "007" or "1.50" stay strings.
nlohmann::ordered_json scalar(const char* text) {
    const std::optional<nlohmann::ordered_json> parsed = tryParseJsonText(text);
    if (parsed && (parsed->is_number() || parsed->is_boolean()) && parsed->dump() == text) return *parsed;
    return text;
}

// The untyped view of an element. `<a x="1"><b value="2"/><b value="3"/></a>` becomes {"x": 1,
// "b": [{"value": 2}, {"value": 3}]}. An element with neither attributes nor child elements
// becomes its text, or an empty object when it has none.
nlohmann::ordered_json xmlToJson(pugi::xml_node node) {
    // Counted up front so that the first of several elements with one name already starts a list.
    // Otherwise a first value that is itself an array could not be told from the list.
    std::map<std::string, int> childCounts;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) ++childCounts[child.name()];
    }
    const bool hasAttributes = bool(node.first_attribute());
    const char* text = node.child_value();
    if (!hasAttributes && childCounts.empty()) return *text ? scalar(text) : nlohmann::ordered_json::object();

    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (pugi::xml_attribute attribute : node.attributes()) out[attribute.name()] = scalar(attribute.value());
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        nlohmann::ordered_json value = xmlToJson(child);
        nlohmann::ordered_json& slot = out[child.name()];
        // Repeated elements become a list; so does a name an attribute already took.
        if (slot.is_null() && childCounts[child.name()] == 1) {
            slot = std::move(value);
        } else {
            if (!slot.is_array()) {
                // With an attribute b="1" and one `<b>` child, the slot holds 1 and becomes [1]
                // before the child's value is added.
                slot =
                    slot.is_null() ? nlohmann::ordered_json::array() : nlohmann::ordered_json::array({slot});
            }
            slot.push_back(std::move(value));
        }
    }
    if (*text) out["#text"] = text;
    return out;
}

/// Keeps an element's text when it is only whitespace (a codec's "  " must read back as "  "); that
/// also keeps the indentation of an empty pretty-printed root, hence isStrayText.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

bool isStrayText(pugi::xml_node node) {
    if (node.type() != pugi::node_pcdata && node.type() != pugi::node_cdata) return false;
    return std::string_view(node.value()).find_first_not_of(" \t\r\n") != std::string_view::npos;
}

/// Saves nest four elements deep, records a little more; far deeper is not ours, and would make the
/// readers that walk it recurse without end.
constexpr int kMaxDepth = 32;

bool tooDeep(pugi::xml_node top) {
    // Iterative, so the check itself cannot run out of stack.
    std::vector<std::pair<pugi::xml_node, int>> open = {{top, 1}};
    while (!open.empty()) {
        const auto [node, depth] = open.back();
        open.pop_back();
        if (depth > kMaxDepth) return true;
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_element) open.emplace_back(child, depth + 1);
        }
    }
    return false;
}

/// The registered record type of that name, or null for one this program does not know.
const TypeInfo* recordType(std::string_view name) {
    const TypeInfo* type = TypeRegistry::instance().find(name);
    return type && !type->isComponent ? type : nullptr;
}

/// Why an entry cannot be read, or empty when it is fine.
std::optional<std::string> checkEntry(pugi::xml_node node) {
    const std::string_view kind = node.name();
    const pugi::xml_attribute value = node.attribute(kValue);
    if (kind == kInt) {
        // A missing attribute reads as empty text, which parseInt32 refuses, as parseBool does
        // below. A string may rightly be empty, so that branch has to test for the attribute
        // itself.
        if (!parseInt32(value.value())) return "an int entry holds '" + std::string(value.value()) + "'";
    } else if (kind == kBool) {
        if (!parseBool(value.value())) return "a bool entry holds '" + std::string(value.value()) + "'";
    } else if (kind == kString) {
        if (!value) return "a string entry has no value";
        const pugi::xml_attribute encoding = node.attribute("encoding");
        if (encoding && (std::strcmp(encoding.value(), kBase64) != 0 || !fromBase64(value.value()))) {
            return "a string entry has a bad encoding";
        }
    } else if (kind == kRecord || kind == kArray) {
        if (!*node.attribute("type").value()) return "a " + std::string(kind) + " entry names no type";
        int values = 0;
        for (pugi::xml_node child : node.children()) {
            if (isStrayText(child)) return "a " + std::string(kind) + " entry holds stray text";
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), kValue) != 0) {
                return "a " + std::string(kind) + " entry holds an unknown element <" + child.name() + ">";
            }
            ++values;
        }
        // An array may hold no values at all; a record holds exactly one.
        if (kind == kRecord && values != 1) {
            return "a record entry holds " + std::to_string(values) + " values";
        }
        // Records are written as elements and attributes only; text anywhere inside is not ours, and
        // printing it again would not keep it as it was.
        std::vector<pugi::xml_node> open = {node};
        while (!open.empty()) {
            const pugi::xml_node at = open.back();
            open.pop_back();
            for (pugi::xml_node child : at.children()) {
                if (child.type() == pugi::node_cdata || isStrayText(child)) {
                    return "a " + std::string(kind) + " entry holds text";
                }
                if (child.type() == pugi::node_element) open.push_back(child);
            }
        }
    } else {
        return "unknown entry <" + std::string(kind) + ">";
    }
    return std::nullopt;
}

}  // namespace

// The whole text must be one decimal number that fits 32 bits: "-5" passes, while "+5", " 5", "5x"
// and "2147483648" give nothing.
std::optional<std::int32_t> parseInt32(std::string_view text) {
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

SaveDocument::SaveDocument(std::string rootName) : m_rootName(std::move(rootName)) { clear(); }

// Resetting the tree leaves the index's handles dangling, so both are emptied together. The
// constructor relies on this to create the root element that the other methods expect.
void SaveDocument::clear() {
    m_doc.reset();
    m_doc.append_child(m_rootName.c_str()).append_attribute("version").set_value(kVersion);
    m_index.clear();
}

// All checks run on a local document, so after a failure the current entries and index are as they
// were. Returns the reason, or nothing on success.
std::optional<std::string> SaveDocument::parse(std::string_view xml) {
    pugi::xml_document parsed;
    const pugi::xml_parse_result result =
        parsed.load_buffer(xml.data(), xml.size(), kParseOptions, pugi::encoding_utf8);
    if (!result) {
        return "malformed XML at byte " + std::to_string(result.offset) + ": " + result.description();
    }
    int elements = 0;
    // pugixml accepts several top-level elements and document_element gives only the first, so
    // they are counted to refuse a file with a second one.
    for (pugi::xml_node top : parsed.children()) elements += top.type() == pugi::node_element;
    const pugi::xml_node top = parsed.document_element();
    if (elements != 1 || m_rootName != top.name()) {
        return "the document is not one <" + m_rootName + "> element";
    }
    if (tooDeep(top)) return "its elements nest more than " + std::to_string(kMaxDepth) + " deep";
    const std::optional<std::int32_t> version = parseInt32(top.attribute("version").value());
    if (!version) return "the document has no version";
    if (*version != 1) return "it was written by a version of the game this one cannot read";

    // Serves only to find duplicate keys; its handles belong to `parsed` and are dropped with it.
    std::unordered_map<std::string, pugi::xml_node> index;
    for (pugi::xml_node node : top.children()) {
        if (isStrayText(node)) return "the document holds stray text";
        if (node.type() != pugi::node_element) continue;
        const pugi::xml_attribute key = node.attribute("key");
        if (!key) return "an entry has no key";
        if (std::optional<std::string> problem = checkEntry(node)) return *problem;
        if (!index.emplace(key.value(), node).second) {
            return "key '" + std::string(key.value()) + "' appears twice";
        }
    }

    // Copy rather than move: node handles into a moved document are not guaranteed to survive.
    m_doc.reset(parsed);
    // The old handles pointed into the tree just replaced. The index is rebuilt from the copy,
    // where the check above has already ruled out duplicate keys.
    m_index.clear();
    for (pugi::xml_node node : root().children()) {
        if (node.type() == pugi::node_element) m_index.emplace(node.attribute("key").value(), node);
    }
    return std::nullopt;
}

// The pretty form has indentation and an XML declaration; the other has neither and comes out on
// one line.
std::string SaveDocument::serialize(bool pretty) const {
    StringWriter writer;
    m_doc.save(writer, "    ",
               pretty ? pugi::format_indent : (pugi::format_raw | pugi::format_no_declaration),
               pugi::encoding_utf8);
    // The explicit move is needed because a member of a local object is not moved on return by
    // itself.
    return std::move(writer.out);
}

// Returns an entry that carries only its key; the caller must add the value. Nothing of the old
// entry is kept, so a key may change its kind, say from int to string, and still hold its place.
pugi::xml_node SaveDocument::replace(const std::string& key, const char* kind) {
    pugi::xml_node node;
    if (auto found = m_index.find(key); found != m_index.end()) {
        // In place, so the file keeps its order and diffs of plain files stay small.
        node = root().insert_child_before(kind, found->second);
        root().remove_child(found->second);
        found->second = node;
    } else {
        node = root().append_child(kind);
        m_index.emplace(key, node);
    }
    node.append_attribute("key").set_value(key.c_str());
    return node;
}

// A key stored under another kind gives the same null node as a key that is absent, so values are
// not converted between kinds.
pugi::xml_node SaveDocument::entry(const std::string& key, const char* kind) const {
    auto found = m_index.find(key);
    if (found == m_index.end() || std::strcmp(found->second.name(), kind) != 0) return {};
    return found->second;
}

void SaveDocument::setInt(const std::string& key, std::int32_t value) {
    replace(key, kInt).append_attribute(kValue).set_value(std::to_string(value).c_str());
}

void SaveDocument::setBool(const std::string& key, bool value) {
    replace(key, kBool).append_attribute(kValue).set_value(value ? "true" : "false");
}

void SaveDocument::setString(const std::string& key, std::string_view value) {
    pugi::xml_node node = replace(key, kString);
    // XML can carry any byte but NUL; those few strings go as base64 rather than being cut short.
    if (value.find('\0') != std::string_view::npos) {
        node.append_attribute("encoding").set_value(kBase64);
        node.append_attribute(kValue).set_value(toBase64(value).c_str());
    } else {
        // A string_view need not end in a NUL, which set_value expects, hence the copy into a
        // string.
        node.append_attribute(kValue).set_value(std::string(value).c_str());
    }
}

// Copies `entry` with all its children into this document, so the caller's scratch document may be
// destroyed afterwards. The key attribute must already be set on `entry`, because only the index
// is given `key` here.
void SaveDocument::place(const std::string& key, pugi::xml_node entry) {
    pugi::xml_node node;
    if (auto found = m_index.find(key); found != m_index.end()) {
        node = root().insert_copy_before(entry, found->second);
        root().remove_child(found->second);
        found->second = node;
    } else {
        m_index.emplace(key, root().append_copy(entry));
    }
}

std::optional<std::string> SaveDocument::setRecord(const std::string& key, const std::string& typeName,
                                                   const nlohmann::ordered_json& fields) {
    // Written aside first, so a record that cannot be written leaves the key as it was.
    pugi::xml_document scratch;
    pugi::xml_node entry = scratch.append_child(kRecord);
    entry.append_attribute("key").set_value(key.c_str());
    entry.append_attribute("type").set_value(typeName.c_str());
    if (std::optional<std::string> problem = recordxml::write(entry.append_child(kValue), fields)) {
        return problem;
    }
    place(key, entry);
    return std::nullopt;
}

// One record that cannot be written cancels the whole array, and the message starts with its
// index. An empty list still stores an entry, so it reads back as an empty list and not as a
// missing key.
std::optional<std::string> SaveDocument::setArray(const std::string& key, const std::string& typeName,
                                                  const std::vector<nlohmann::ordered_json>& records) {
    pugi::xml_document scratch;
    pugi::xml_node entry = scratch.append_child(kArray);
    entry.append_attribute("key").set_value(key.c_str());
    entry.append_attribute("type").set_value(typeName.c_str());
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (std::optional<std::string> problem = recordxml::write(entry.append_child(kValue), records[i])) {
            return "[" + std::to_string(i) + "]: " + *problem;
        }
    }
    place(key, entry);
    return std::nullopt;
}

std::optional<std::int32_t> SaveDocument::getInt(const std::string& key) const {
    const pugi::xml_node node = entry(key, kInt);
    return node ? parseInt32(node.attribute(kValue).value()) : std::nullopt;
}

std::optional<bool> SaveDocument::getBool(const std::string& key) const {
    const pugi::xml_node node = entry(key, kBool);
    return node ? parseBool(node.attribute(kValue).value()) : std::nullopt;
}

std::optional<std::string> SaveDocument::getString(const std::string& key) const {
    const pugi::xml_node node = entry(key, kString);
    if (!node) return std::nullopt;
    const char* value = node.attribute(kValue).value();
    // The attribute's presence alone selects base64: setString writes no other encoding and
    // checkEntry admits no other.
    if (node.attribute("encoding")) return fromBase64(value);
    return std::string(value);
}

// Nothing comes back in two cases. If the key is absent or holds another kind or type name,
// `error` is left untouched; if a value does not fit the shape, `error` says why. Pass it in empty
// to tell the two apart.
std::optional<std::vector<nlohmann::ordered_json>> SaveDocument::getRecords(
    const std::string& key, const std::string& typeName, bool array, const nlohmann::ordered_json& shape,
    std::string& error) const {
    const pugi::xml_node node = entry(key, array ? kArray : kRecord);
    if (!node || typeName != node.attribute("type").value()) return std::nullopt;
    std::vector<nlohmann::ordered_json> records;
    for (pugi::xml_node value : node.children(kValue)) {
        std::optional<nlohmann::ordered_json> fields = recordxml::read(value, shape, error);
        if (!fields) {
            // The number of records read so far is the index of the failing one. The records
            // before it are dropped with it, so a caller never gets part of a list.
            if (array) error = "[" + std::to_string(records.size()) + "]: " + error;
            return std::nullopt;
        }
        records.push_back(std::move(*fields));
    }
    return records;
}

// An int entry "coins" of 5 shows as {"coins": {"type": "int", "value": 5}}, in file order;
// records and arrays add a "recordType".
nlohmann::ordered_json SaveDocument::toJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (pugi::xml_node node : root().children()) {
        if (node.type() != pugi::node_element) continue;
        const std::string key = node.attribute("key").value();
        const std::string kind = node.name();
        nlohmann::ordered_json item = {{"type", kind}};
        if (kind == kInt) {
            item["value"] = getInt(key).value_or(0);
        } else if (kind == kBool) {
            item["value"] = getBool(key).value_or(false);
        } else if (kind == kString) {
            item["value"] = getString(key).value_or("");
        } else if (kind == kRecord || kind == kArray) {
            const char* typeName = node.attribute("type").value();
            item["recordType"] = typeName;
            // With a known type the values keep their field types, so a string field holding "500"
            // shows as "500"; read by its text alone it would show as the number 500.
            const TypeInfo* type = recordType(typeName);
            const nlohmann::ordered_json shape =
                type ? TypeRegistry::shapeOf(*type) : nlohmann::ordered_json();
            // A record that does not fit its type still shows, as its text reads.
            auto value = [&](pugi::xml_node v) {
                std::string ignored;
                std::optional<nlohmann::ordered_json> typed;
                if (type) typed = recordxml::read(v, shape, ignored);
                return typed ? std::move(*typed) : xmlToJson(v);
            };
            if (kind == kRecord) {
                item["value"] = value(node.child(kValue));
            } else {
                item["value"] = nlohmann::ordered_json::array();
                for (pugi::xml_node v : node.children(kValue)) item["value"].push_back(value(v));
            }
        }
        out[key] = std::move(item);
    }
    return out;
}

}  // namespace hunt
