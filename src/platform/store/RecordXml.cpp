/*
 * Turns a record's JSON fields into pugixml nodes and back by two matching recursions. Writing
 * alternates between writeFields and writeValue for nested records and lists; reading mirrors it
 * with readFields and readValue, guided by a sample value for each field instead of by what the
 * text looks like. A mismatch throws a Problem, the levels it passes add where they were, and the
 * two public functions at the end turn it into a returned message.
 */
#include "platform/store/RecordXml.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace hunt::recordxml {

namespace {

constexpr const char* kValue = "value";

/// Carries the reason out of the recursion; the names of the fields around it are added on the way.
struct Problem : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& what) { throw Problem(what); }

// Applied once per level, so a bad number inside a nested record reads "field 'shoot': field 'x':
// expected a number".
std::string inField(const std::string& name, const Problem& problem) {
    return "field '" + name + "': " + problem.what();
}

bool isScalar(const Json& v) { return v.is_boolean() || v.is_number() || v.is_string(); }

// True for a record without fields too, which is then written as an element with no attributes.
bool allScalar(const Json& fields) {
    for (const auto& [name, value] : fields.items()) {
        if (!isScalar(value)) return false;
    }
    return true;
}

/// Text between elements is only the file's indentation; anything else was never written by us.
void refuseStrayText(pugi::xml_node node) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) continue;
        if (std::string_view(child.value()).find_first_not_of(" \t\r\n") != std::string_view::npos) {
            fail("unexpected text");
        }
    }
}

// pugixml writes names without checking them, so a name such as "2x" or "a b" would give a file
// that no longer parses.
bool isElementName(const std::string& name) {
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
    for (char c : name) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    }
    return true;
}

void setScalar(pugi::xml_attribute attribute, const Json& v) {
    if (v.is_boolean()) {
        // Unsigned is tested before integer because is_number_integer is also true for unsigned
        // values, and one above the signed 64-bit range would come out negative.
        attribute.set_value(v.get<bool>());
    } else if (v.is_number_unsigned()) {
        attribute.set_value(v.get<unsigned long long>());
    } else if (v.is_number_integer()) {
        attribute.set_value(v.get<long long>());
    } else if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d)) fail("it is not a finite number");
        // A float field reaches us widened to a double; printing it as a float keeps the file short
        // and reads back as the same float.
        if (double(float(d)) == d) {
            // 0.7f arrives as about 0.699999988, survives the trip through float and is printed
            // with nine digits. The double 0.7 changes on that trip, so it takes the branch below
            // and keeps its full precision.
            attribute.set_value(float(d));
        } else {
            attribute.set_value(d);
        }
    } else {
        const std::string& text = v.get_ref<const std::string&>();
        // set_value takes a C string and would cut the text at the NUL without a word.
        if (text.find('\0') != std::string::npos) fail("its text holds a NUL character");
        attribute.set_value(text.c_str());
    }
}

void writeValue(pugi::xml_node node, const Json& v);

void writeFields(pugi::xml_node node, const Json& fields) {
    // Decided once for the whole record: a single list or nested record among the fields moves the
    // scalars into child elements as well. readFields makes the same choice from the shape, so
    // both must go by allScalar or files stop reading back.
    const bool flat = allScalar(fields);
    for (const auto& [name, value] : fields.items()) {
        try {
            if (!isElementName(name)) fail("the name cannot be written in the file");
            if (flat) {
                setScalar(node.append_attribute(name.c_str()), value);
            } else {
                writeValue(node.append_child(name.c_str()), value);
            }
        } catch (const Problem& p) {
            fail(inField(name, p));
        }
    }
}

/// One field's or list element's element: a scalar's `value` attribute, a record, or a list.
void writeValue(pugi::xml_node node, const Json& v) {
    if (isScalar(v)) {
        setScalar(node.append_attribute(kValue), v);
    } else if (v.is_object()) {
        writeFields(node, v);
    } else if (v.is_array()) {
        for (const Json& element : v) writeValue(node.append_child(kValue), element);
    } else {
        fail("the save store holds no " + std::string(v.type_name()) + " value");
    }
}

// Only the type of `shape` matters here, not its value. The text must be used up to its end, so
// "12px", " 12" and "+12" are refused, as is a number too large for 64 bits.
Json readScalar(const char* text, const Json& shape) {
    const std::string_view t(text);
    const char* end = t.data() + t.size();
    if (shape.is_boolean()) {
        if (t == "true") return true;
        if (t == "false") return false;
        fail("expected true or false");
    }
    // Must come before the signed test, which also accepts unsigned shapes; "-5" is refused here
    // but passes below.
    if (shape.is_number_unsigned()) {
        unsigned long long value = 0;
        const auto [stop, error] = std::from_chars(t.data(), end, value);
        if (t.empty() || error != std::errc() || stop != end) fail("expected a whole number from 0");
        return value;
    }
    if (shape.is_number_integer()) {
        long long value = 0;
        const auto [stop, error] = std::from_chars(t.data(), end, value);
        if (t.empty() || error != std::errc() || stop != end) fail("expected a whole number");
        return value;
    }
    if (shape.is_number_float()) {
        double value = 0;
        const auto [stop, error] = std::from_chars(t.data(), end, value);
        // from_chars also accepts "inf" and "nan", hence the check for a finite value.
        if (t.empty() || error != std::errc() || stop != end || !std::isfinite(value))
            fail("expected a number");
        return value;
    }
    if (shape.is_string()) return std::string(t);
    fail("the save store holds no such field");
}

Json readValue(pugi::xml_node node, const Json& shape);

Json readFields(pugi::xml_node node, const Json& shape) {
    if (!shape.is_object()) fail("the record's description is not a list of fields");
    refuseStrayText(node);
    Json out = Json::object();
    // The layout follows the shape and not what the file holds, so a flat record written with
    // child elements is an error. Fields come out in the file's order, and those the file lacks
    // are simply absent from the result.
    if (allScalar(shape)) {
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_element)
                fail(std::string("unexpected element <") + child.name() + ">");
        }
        for (pugi::xml_attribute attribute : node.attributes()) {
            const std::string name = attribute.name();
            const auto field = shape.find(name);
            if (field == shape.end()) fail("unknown field '" + name + "'");
            if (out.contains(name)) fail("field '" + name + "' appears twice");
            try {
                out[name] = readScalar(attribute.value(), *field);
            } catch (const Problem& p) {
                fail(inField(name, p));
            }
        }
        return out;
    }
    if (node.first_attribute())
        fail(std::string("unexpected attribute '") + node.first_attribute().name() + "'");
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string name = child.name();
        const auto field = shape.find(name);
        if (field == shape.end()) fail("unknown field '" + name + "'");
        if (out.contains(name)) fail("field '" + name + "' appears twice");
        try {
            out[name] = readValue(child, *field);
        } catch (const Problem& p) {
            fail(inField(name, p));
        }
    }
    return out;
}

Json readValue(pugi::xml_node node, const Json& shape) {
    refuseStrayText(node);
    if (isScalar(shape)) {
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_element)
                fail(std::string("unexpected element <") + child.name() + ">");
        }
        for (pugi::xml_attribute attribute : node.attributes()) {
            if (std::strcmp(attribute.name(), kValue) != 0) {
                fail(std::string("unexpected attribute '") + attribute.name() + "'");
            }
        }
        const pugi::xml_attribute value = node.attribute(kValue);
        if (!value) fail("no value");
        return readScalar(value.value(), shape);
    }
    if (shape.is_object()) return readFields(node, shape);
    // A list's shape is an array with one sample element, which serves for every element read. An
    // array shape of any other size falls through to the failure at the end.
    if (shape.is_array() && shape.size() == 1) {
        if (node.first_attribute())
            fail(std::string("unexpected attribute '") + node.first_attribute().name() + "'");
        Json out = Json::array();
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), kValue) != 0)
                fail(std::string("unexpected element <") + child.name() + ">");
            try {
                out.push_back(readValue(child, shape.front()));
            } catch (const Problem& p) {
                // The count of elements read so far is the index of the one that failed: a bad
                // third element gives "[2]".
                fail("[" + std::to_string(out.size()) + "]: " + p.what());
            }
        }
        return out;
    }
    fail("the save store holds no such field");
}

}  // namespace

// Only a Problem becomes a message; other exceptions, such as running out of memory, pass through
// to the caller. The same holds for read.
std::optional<std::string> write(pugi::xml_node node, const Json& fields) {
    try {
        if (!fields.is_object()) fail("a record is written from its fields");
        writeFields(node, fields);
    } catch (const Problem& p) {
        return p.what();
    }
    return std::nullopt;
}

std::optional<Json> read(pugi::xml_node node, const Json& shape, std::string& error) {
    try {
        return readFields(node, shape);
    } catch (const Problem& p) {
        // `error` is written only on this path, so after a success it still holds whatever the
        // caller had in it.
        error = p.what();
    }
    return std::nullopt;
}

}  // namespace hunt::recordxml
