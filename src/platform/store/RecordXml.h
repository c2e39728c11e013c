#pragma once
// RecordXml: how a registered record's fields (TypeRegistry::writeFields) are written into the save
// file's `<value>` element and read back, with the record's registration as the one description.
//
// A record whose fields are all scalars is one element of attributes, in declared order:
//
//   <value name="Ranger" price="1200" unlocked="true" />
//
// Any other record writes each field as a child element, in declared order: a scalar as its
// `value` attribute, a record in this same form, a list as one `<value>` child per element:
//
//   <value>
//       <shoot x="540.5" y="-260.25" width="150" height="150" />
//       <sensitivity value="0.699999988" />
//   </value>
//
// Floats are written with nine significant digits, which read back as the same float; booleans as
// true and false. Reading is guided by the record's shape (TypeRegistry::shapeOf), so a string
// field holding "500" stays a string; a missing field keeps its default, anything unexpected is an
// error that names the field.

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <optional>
#include <string>

namespace hunt::recordxml {

using Json = nlohmann::ordered_json;

/// Fills the empty element `node` with `fields`. Returns why the fields cannot be written (a NUL
/// in a string, a value that is not finite, a reference), leaving `node` partly written.
std::optional<std::string> write(pugi::xml_node node, const Json& fields);

/// The fields written in `node`, shaped like `shape`. On failure returns nothing and puts the
/// reason in `error`.
std::optional<Json> read(pugi::xml_node node, const Json& shape, std::string& error);

}  // namespace hunt::recordxml
