#include "cells/package.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include <pugixml.hpp>

#include "cells/ascii_text.h"
#include "cells/xml_part.h"
#include "errors/fatal_error.h"

namespace tvdispo::detail {

namespace {

// Relationship types of the transitional and of the strict conformance class.
constexpr std::string_view transitional_types =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr std::string_view strict_types =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/";
// Excel 4 macro sheets have their own namespace.
constexpr std::string_view microsoft_types =
    "http://schemas.microsoft.com/office/2006/relationships/";

constexpr std::string_view shared_strings_content_type =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
constexpr std::string_view styles_content_type =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";

constexpr std::string_view content_types_part = "[Content_Types].xml";
constexpr std::string_view fallback_workbook_part = "xl/workbook.xml";

struct relationship {
    std::string id;
    std::string type;
    std::string target;  // resolved part name, without a leading "/"
};

// True when `type` is the relationship type `kind` of either conformance class.
bool relationship_is(std::string_view type, std::string_view kind) {
    for (std::string_view prefix : {transitional_types, strict_types, microsoft_types}) {
        if (starts_with_ignoring_ascii_case(type, prefix) &&
            equal_ignoring_ascii_case(type.substr(prefix.size()), kind)) {
            return true;
        }
    }
    return false;
}

// A stored entry name as a part name: backslashes read as "/".
std::string part_name_of(std::string_view stored) {
    std::string name(stored);
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// The folder of a part, with its trailing "/"; empty at the package root.
std::string part_folder(const std::string& part) {
    std::size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// The relationships part that belongs to `part` ("" for the package itself).
std::string relationships_part_of(const std::string& part) {
    std::string name = part_name_of(part);
    std::string folder = part_folder(name);
    return folder + "_rels/" + name.substr(folder.size()) + ".rels";
}

// Resolves a relationship target against the folder of its source part: an
// absolute target starts at the package root; "." and ".." segments are
// followed, never above the root.
std::string resolve_target(const std::string& source_folder, std::string_view target) {
    std::string path = part_name_of(target);
    if (!path.empty() && path.front() == '/') {
        path.erase(0, 1);
    } else {
        path = source_folder + path;
    }
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = std::min(path.find('/', start), path.size());
        std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string resolved;
    for (const std::string& segment : segments)
        resolved += (resolved.empty() ? "" : "/") + segment;
    return resolved;
}

// Parses the stored entry `stored` into `document`.
void read_xml(zip_archive& archive, const std::string& stored, pugi::xml_document& document) {
    xml_part_parse(document, zip_archive_read(archive, stored), zip_archive_where(archive, stored));
}

// The internal relationships of the part whose relationships part is stored
// as `stored`, targets resolved against `source_folder`.
std::vector<relationship> read_relationships(zip_archive& archive, const std::string& stored,
                                             const std::string& source_folder) {
    pugi::xml_document document;
    read_xml(archive, stored, document);
    std::vector<relationship> found;
    for (pugi::xml_node node : document.document_element().children()) {
        if (node.type() != pugi::node_element || xml_local_name(node) != "Relationship")
            continue;
        if (equal_ignoring_ascii_case(xml_attribute(node, "TargetMode").value(), "External"))
            continue;
        found.push_back({xml_attribute(node, "Id").value(), xml_attribute(node, "Type").value(),
                         resolve_target(source_folder, xml_attribute(node, "Target").value())});
    }
    return found;
}

const relationship* relationship_of_type(const std::vector<relationship>& relationships,
                                         std::string_view kind) {
    for (const relationship& each : relationships) {
        if (relationship_is(each.type, kind))
            return &each;
    }
    return nullptr;
}

// The stored name of the workbook part: the officeDocument target of the
// package relationships, else xl/workbook.xml as lenient readers do.
std::string find_workbook_part(zip_archive& archive) {
    if (std::optional<std::string> rels = zip_archive_find(archive, "_rels/.rels")) {
        std::vector<relationship> relationships = read_relationships(archive, *rels, "");
        if (const relationship* office = relationship_of_type(relationships, "officeDocument")) {
            if (std::optional<std::string> part = zip_archive_find(archive, office->target)) {
                return *part;
            }
        }
    }
    if (std::optional<std::string> part = zip_archive_find(archive, fallback_workbook_part)) {
        return *part;
    }
    throw fatal_error("Cannot open the workbook \"" + zip_archive_path(archive) +
                      "\": it holds no workbook part (no officeDocument relationship in "
                      "_rels/.rels leads to one, and there is no xl/workbook.xml), so it is not "
                      "an Office Open XML workbook");
}

// The content types that [Content_Types].xml overrides, by part name (in
// lower case, without the leading "/"); empty when the part is missing.
std::vector<std::pair<std::string, std::string>> read_content_overrides(zip_archive& archive) {
    std::vector<std::pair<std::string, std::string>> overrides;
    std::optional<std::string> stored = zip_archive_find(archive, content_types_part);
    if (!stored)
        return overrides;
    pugi::xml_document document;
    read_xml(archive, *stored, document);
    for (pugi::xml_node node : document.document_element().children()) {
        if (node.type() != pugi::node_element || xml_local_name(node) != "Override")
            continue;
        overrides.emplace_back(resolve_target("", xml_attribute(node, "PartName").value()),
                               xml_attribute(node, "ContentType").value());
    }
    return overrides;
}

// Whether the sheet part holds a cell grid: by its relationship type, else
// by its content type; a part that neither names reads as a worksheet.
bool sheet_is_worksheet(
    zip_archive& archive, const relationship& link,
    std::optional<std::vector<std::pair<std::string, std::string>>>& overrides) {
    if (relationship_is(link.type, "worksheet"))
        return true;
    for (std::string_view kind :
         {"chartsheet", "dialogsheet", "xlMacrosheet", "xlIntlMacrosheet"}) {
        if (relationship_is(link.type, kind))
            return false;
    }
    if (!overrides)
        overrides = read_content_overrides(archive);
    for (const auto& [part, type] : *overrides) {
        if (!equal_ignoring_ascii_case(part, link.target))
            continue;
        for (std::string_view kind : {"chartsheet", "dialogsheet", "macrosheet"}) {
            if (type.find(kind) != std::string::npos)
                return false;
        }
    }
    return true;
}

// The message for a package whose structure is unsound.
std::string structure_failure(const zip_archive& archive, const std::string& what) {
    return "Cannot open the workbook \"" + zip_archive_path(archive) + "\": " + what;
}

std::vector<package_sheet> read_sheets(zip_archive& archive, const pugi::xml_node& workbook,
                                       const std::vector<relationship>& relationships) {
    std::vector<package_sheet> sheets;
    std::optional<std::vector<std::pair<std::string, std::string>>> overrides;
    for (pugi::xml_node node : xml_child(workbook, "sheets").children()) {
        if (node.type() != pugi::node_element || xml_local_name(node) != "sheet")
            continue;
        std::string name = xml_attribute(node, "name").value();
        std::string id = xml_attribute(node, "id").value();
        auto link = std::find_if(relationships.begin(), relationships.end(),
                                 [&](const relationship& each) { return each.id == id; });
        if (link == relationships.end()) {
            throw fatal_error(structure_failure(
                archive, "the sheet \"" + name + "\" refers to the relationship \"" + id +
                             "\", which the workbook's relationships do not hold"));
        }
        std::optional<std::string> part = zip_archive_find(archive, link->target);
        if (!part) {
            throw fatal_error(structure_failure(
                archive,
                "the part \"" + link->target + "\" of the sheet \"" + name + "\" is missing"));
        }
        sheets.push_back({name, *part, sheet_is_worksheet(archive, *link, overrides)});
    }
    if (sheets.empty())
        throw fatal_error(structure_failure(archive, "the workbook lists no sheets"));
    return sheets;
}

// The stored name of the part that the first relationship of type `kind`
// leads to; empty when there is none or its part is missing.
std::string related_part(zip_archive& archive, const std::vector<relationship>& relationships,
                         std::string_view kind) {
    const relationship* link = relationship_of_type(relationships, kind);
    if (link == nullptr)
        return {};
    return zip_archive_find(archive, link->target).value_or(std::string());
}

// An xsd:boolean attribute that is set ("1" or "true").
bool attribute_is_true(const pugi::xml_attribute& attribute) {
    std::string_view value = attribute.value();
    return value == "1" || value == "true";
}

// The workbook's relationships; none when its relationships part is missing.
std::vector<relationship> read_workbook_relationships(zip_archive& archive,
                                                      const std::string& workbook_part) {
    std::optional<std::string> stored =
        zip_archive_find(archive, relationships_part_of(workbook_part));
    if (!stored)
        return {};
    return read_relationships(archive, *stored, part_folder(part_name_of(workbook_part)));
}

}  // namespace

package_info package_read(zip_archive& archive) {
    package_info info;
    info.workbook_part = find_workbook_part(archive);
    pugi::xml_document document;
    read_xml(archive, info.workbook_part, document);
    pugi::xml_node workbook = xml_part_root(document, "workbook", "a workbook part",
                                            zip_archive_where(archive, info.workbook_part));
    std::vector<relationship> relationships =
        read_workbook_relationships(archive, info.workbook_part);
    info.sheets = read_sheets(archive, workbook, relationships);
    info.shared_strings_part = related_part(archive, relationships, "sharedStrings");
    info.styles_part = related_part(archive, relationships, "styles");
    info.calc_chain_part = related_part(archive, relationships, "calcChain");
    info.date1904 = attribute_is_true(xml_attribute(xml_child(workbook, "workbookPr"), "date1904"));
    return info;
}

namespace {

// The current content of the stored part `stored`: as an earlier edit left
// it, else as the archive holds it.
void read_for_edit(zip_archive& archive, const package_changes& changes, const std::string& stored,
                   pugi::xml_document& document) {
    auto edited = changes.replaced.find(stored);
    if (edited == changes.replaced.end()) {
        read_xml(archive, stored, document);
    } else {
        xml_part_parse(document, edited->second, zip_archive_where(archive, stored));
    }
}

// The stored name of the workbook's relationships part; fatal error when
// the package has none (reading would have found no sheets then).
std::string workbook_relationships_part(zip_archive& archive, const package_info& info) {
    std::string name = relationships_part_of(info.workbook_part);
    std::optional<std::string> stored = zip_archive_find(archive, name);
    if (!stored)
        throw fatal_error(structure_failure(archive, "the part \"" + name + "\" is missing"));
    return *stored;
}

// True when a relationship of the part already uses `id`.
bool id_taken(const pugi::xml_node& relationships, const std::string& id) {
    for (pugi::xml_node node : relationships.children()) {
        if (node.type() == pugi::node_element && id == xml_attribute(node, "Id").value())
            return true;
    }
    return false;
}

// The type URI of `kind` in the conformance class that the relationships
// already use.
std::string relationship_type(const pugi::xml_node& relationships, std::string_view kind) {
    for (pugi::xml_node node : relationships.children()) {
        if (starts_with_ignoring_ascii_case(xml_attribute(node, "Type").value(), strict_types)) {
            return std::string(strict_types) + std::string(kind);
        }
    }
    return std::string(transitional_types) + std::string(kind);
}

// Points the workbook's relationship of type `kind` at `target` (relative
// to the workbook's folder), adding one with a fresh Id when there is none.
void register_relationship(zip_archive& archive, const package_info& info, package_changes& changes,
                           std::string_view kind, const std::string& target) {
    std::string stored = workbook_relationships_part(archive, info);
    pugi::xml_document document;
    read_for_edit(archive, changes, stored, document);
    pugi::xml_node root = document.document_element();
    pugi::xml_node link;
    for (pugi::xml_node node : root.children()) {
        if (xml_local_name(node) == "Relationship" &&
            relationship_is(xml_attribute(node, "Type").value(), kind)) {
            link = node;
            break;
        }
    }
    if (!link) {
        int number = 1;
        while (id_taken(root, "rId" + std::to_string(number)))
            ++number;
        link = root.append_child((xml_prefix(root.name()) + "Relationship").c_str());
        link.append_attribute("Id") = ("rId" + std::to_string(number)).c_str();
        link.append_attribute("Type") = relationship_type(root, kind).c_str();
        link.append_attribute("Target") = target.c_str();
    } else {
        pugi::xml_attribute target_attribute = xml_attribute(link, "Target");
        if (!target_attribute)
            target_attribute = link.append_attribute("Target");
        target_attribute = target.c_str();
        pugi::xml_attribute mode = xml_attribute(link, "TargetMode");
        if (mode)
            link.remove_attribute(mode);
    }
    changes.replaced[stored] = xml_part_serialize(document);
}

// True when the content-type override names the part (case aside).
bool override_names(const pugi::xml_node& node, const std::string& part) {
    return node.type() == pugi::node_element && xml_local_name(node) == "Override" &&
           equal_ignoring_ascii_case(resolve_target("", xml_attribute(node, "PartName").value()),
                                     part);
}

// Gives `part` the content type `type` in [Content_Types].xml; a package
// without that part is left without it.
void register_content_type(zip_archive& archive, package_changes& changes, const std::string& part,
                           std::string_view type) {
    std::optional<std::string> stored = zip_archive_find(archive, content_types_part);
    if (!stored)
        return;
    pugi::xml_document document;
    read_for_edit(archive, changes, *stored, document);
    pugi::xml_node root = document.document_element();
    pugi::xml_node entry;
    for (pugi::xml_node node : root.children()) {
        if (override_names(node, part))
            entry = node;
    }
    if (!entry) {
        entry = root.append_child((xml_prefix(root.name()) + "Override").c_str());
        entry.append_attribute("PartName") = ("/" + part).c_str();
        entry.append_attribute("ContentType");
    }
    xml_attribute(entry, "ContentType") = std::string(type).c_str();
    changes.replaced[*stored] = xml_part_serialize(document);
}

// Registers a new part `file_name` beside the workbook part with the
// relationship type `kind` and the content type `type`; returns its stored
// name (that of a stray entry of that name, when the archive has one).
std::string register_new_part(zip_archive& archive, const package_info& info,
                              package_changes& changes, const std::string& file_name,
                              std::string_view kind, std::string_view type) {
    std::string part = part_folder(part_name_of(info.workbook_part)) + file_name;
    register_relationship(archive, info, changes, kind, file_name);
    register_content_type(archive, changes, part, type);
    std::string stored = zip_archive_find(archive, part).value_or(part);
    changes.removed.erase(stored);
    return stored;
}

}  // namespace

std::string package_add_shared_strings(zip_archive& archive, package_info& info,
                                       package_changes& changes) {
    info.shared_strings_part = register_new_part(archive, info, changes, "sharedStrings.xml",
                                                 "sharedStrings", shared_strings_content_type);
    return info.shared_strings_part;
}

std::string package_add_styles(zip_archive& archive, package_info& info, package_changes& changes) {
    info.styles_part =
        register_new_part(archive, info, changes, "styles.xml", "styles", styles_content_type);
    return info.styles_part;
}

namespace {

void unregister_relationships(zip_archive& archive, const package_info& info,
                              package_changes& changes, std::string_view kind) {
    std::string stored = workbook_relationships_part(archive, info);
    pugi::xml_document document;
    read_for_edit(archive, changes, stored, document);
    if (xml_remove_children(document.document_element(), [&](const pugi::xml_node& node) {
            return xml_local_name(node) == "Relationship" &&
                   relationship_is(xml_attribute(node, "Type").value(), kind);
        })) {
        changes.replaced[stored] = xml_part_serialize(document);
    }
}

void unregister_content_type(zip_archive& archive, package_changes& changes,
                             const std::string& part) {
    std::optional<std::string> stored = zip_archive_find(archive, content_types_part);
    if (!stored)
        return;
    pugi::xml_document document;
    read_for_edit(archive, changes, *stored, document);
    if (xml_remove_children(document.document_element(), [&](const pugi::xml_node& node) {
            return override_names(node, part);
        })) {
        changes.replaced[*stored] = xml_part_serialize(document);
    }
}

}  // namespace

void package_remove_calc_chain(zip_archive& archive, package_info& info, package_changes& changes) {
    if (info.calc_chain_part.empty())
        return;
    unregister_relationships(archive, info, changes, "calcChain");
    unregister_content_type(archive, changes, part_name_of(info.calc_chain_part));
    changes.replaced.erase(info.calc_chain_part);
    changes.removed.insert(info.calc_chain_part);
    info.calc_chain_part.clear();
}

namespace {

// The elements that the schema puts before calcPr in a workbook.
bool comes_before_calculation_properties(std::string_view name) {
    for (std::string_view each :
         {"fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews", "sheets",
          "functionGroups", "externalReferences", "definedNames"}) {
        if (name == each)
            return true;
    }
    return false;
}

// The workbook's calcPr; made where the schema puts it when missing.
pugi::xml_node calculation_properties(pugi::xml_node workbook) {
    if (pugi::xml_node existing = xml_child(workbook, "calcPr"))
        return existing;
    pugi::xml_node after;
    for (pugi::xml_node child : workbook.children()) {
        if (comes_before_calculation_properties(xml_local_name(child)))
            after = child;
    }
    pugi::xml_node made = after ? workbook.insert_child_after(pugi::node_element, after)
                                : workbook.prepend_child(pugi::node_element);
    made.set_name((xml_prefix(workbook.name()) + "calcPr").c_str());
    return made;
}

}  // namespace

void package_request_full_calculation(zip_archive& archive, const package_info& info,
                                      package_changes& changes) {
    pugi::xml_document document;
    read_for_edit(archive, changes, info.workbook_part, document);
    pugi::xml_node properties = calculation_properties(document.document_element());
    pugi::xml_attribute full = xml_attribute(properties, "fullCalcOnLoad");
    if (std::string_view(full.value()) == "1")
        return;
    if (!full)
        full = properties.append_attribute("fullCalcOnLoad");
    full = "1";
    changes.replaced[info.workbook_part] = xml_part_serialize(document);
}

}  // namespace tvdispo::detail
