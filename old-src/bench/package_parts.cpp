#include "package_parts.h"

#include <cstring>
#include <stdexcept>

namespace bench {

package::~package() {
    if (archive != nullptr)
        zip_discard(archive);
}

namespace {

bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Inflates entry `index` of `archive` whole.
std::string read_entry(zip_t* archive, zip_uint64_t index, const std::string& path) {
    zip_stat_t stat;
    if (zip_stat_index(archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0)
        throw std::runtime_error(path + ": cannot read entry " + std::to_string(index));
    std::string bytes(stat.size, '\0');
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (file == nullptr)
        throw std::runtime_error(path + ": cannot open entry " + stat.name);
    zip_int64_t read = bytes.empty() ? 0 : zip_fread(file, bytes.data(), bytes.size());
    zip_fclose(file);
    if (read != static_cast<zip_int64_t>(bytes.size()))
        throw std::runtime_error(path + ": cannot inflate entry " + stat.name);
    return bytes;
}

// An attribute by its local name, whatever its namespace prefix (r:id).
pugi::xml_attribute attribute_local(const pugi::xml_node& node, const char* local) {
    for (pugi::xml_attribute attribute : node.attributes()) {
        const char* name = attribute.name();
        const char* colon = std::strrchr(name, ':');
        if (std::strcmp(colon ? colon + 1 : name, local) == 0)
            return attribute;
    }
    return {};
}

// A child element by its local name, whatever its namespace prefix.
pugi::xml_node child_local(const pugi::xml_node& node, const char* local) {
    for (pugi::xml_node child : node.children()) {
        const char* name = child.name();
        const char* colon = std::strchr(name, ':');
        if (std::strcmp(colon ? colon + 1 : name, local) == 0)
            return child;
    }
    return {};
}

const package_entry* find_entry(const package& opened, const std::string& name) {
    for (const package_entry& entry : opened.entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

// The part name that a workbook relationship's target names.
std::string part_of_target(const std::string& target) {
    if (!target.empty() && target[0] == '/')
        return target.substr(1);
    return "xl/" + target;
}

// Relationship id -> (type, part name) of xl/workbook.xml.
std::map<std::string, std::pair<std::string, std::string>> workbook_relationships(
    const package& opened) {
    std::map<std::string, std::pair<std::string, std::string>> targets;
    const package_entry* rels = find_entry(opened, "xl/_rels/workbook.xml.rels");
    if (rels == nullptr || !rels->document)
        return targets;
    for (pugi::xml_node relation : rels->document->document_element().children())
        targets[relation.attribute("Id").value()] = {
            relation.attribute("Type").value(),
            part_of_target(relation.attribute("Target").value())};
    return targets;
}

void map_sheets(package& opened) {
    const package_entry* workbook = find_entry(opened, "xl/workbook.xml");
    if (workbook == nullptr || !workbook->document)
        throw std::runtime_error(opened.path + ": no xl/workbook.xml");
    auto targets = workbook_relationships(opened);
    pugi::xml_node sheets = child_local(workbook->document->document_element(), "sheets");
    for (pugi::xml_node sheet : sheets.children()) {
        std::string part = targets[attribute_local(sheet, "id").value()].second;
        for (std::size_t index = 0; index < opened.entries.size(); ++index)
            if (opened.entries[index].name == part)
                opened.sheet_parts[attribute_local(sheet, "name").value()] = index;
    }
}

// The plain text of an <si> or <is> element: its <t>, or its runs' <t> joined.
std::string string_item_text(const pugi::xml_node& item) {
    std::string text;
    for (pugi::xml_node child : item.children()) {
        const char* name = child.name();
        const char* colon = std::strchr(name, ':');
        std::string local = colon ? colon + 1 : name;
        if (local == "t")
            text += child.text().get();
        if (local == "r")
            text += child_local(child, "t").text().get();
    }
    return text;
}

}  // namespace

bool package_is_xml(const package_entry& entry) {
    return ends_with(entry.name, ".xml") || ends_with(entry.name, ".rels");
}

void package_load(package& opened, std::size_t index) {
    package_entry& entry = opened.entries.at(index);
    if (entry.document || !package_is_xml(entry))
        return;
    entry.text = read_entry(opened.archive, index, opened.path);
    entry.document = std::make_unique<pugi::xml_document>();
    pugi::xml_parse_result parsed =
        entry.document->load_buffer_inplace(entry.text.data(), entry.text.size());
    if (!parsed)
        throw std::runtime_error(opened.path + ": " + entry.name +
                                 " does not parse: " + parsed.description());
}

void package_unload(package& opened, std::size_t index) {
    package_entry& entry = opened.entries.at(index);
    entry.document.reset();
    std::string().swap(entry.text);
}

std::unique_ptr<package> package_open(const std::string& path, bool parse_all) {
    auto opened = std::make_unique<package>();
    opened->path = path;
    int error = 0;
    opened->archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (opened->archive == nullptr)
        throw std::runtime_error(path + ": not a zip archive");
    zip_int64_t count = zip_get_num_entries(opened->archive, 0);
    for (zip_int64_t index = 0; index < count; ++index)
        opened->entries.push_back({zip_get_name(opened->archive, index, 0), {}, nullptr});
    for (std::size_t index = 0; index < opened->entries.size(); ++index) {
        const std::string& name = opened->entries[index].name;
        if (parse_all || name == "xl/workbook.xml" || name == "xl/_rels/workbook.xml.rels")
            package_load(*opened, index);
    }
    map_sheets(*opened);
    return opened;
}

pugi::xml_document& package_sheet(package& opened, const std::string& name) {
    auto found = opened.sheet_parts.find(name);
    if (found == opened.sheet_parts.end())
        throw std::runtime_error(opened.path + ": no sheet named " + name);
    package_load(opened, found->second);
    return *opened.entries[found->second].document;
}

long long package_sheet_bytes(const std::string& path) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr)
        throw std::runtime_error(path + ": not a zip archive");
    long long total = 0;
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        if (zip_stat_index(archive, index, 0, &stat) != 0)
            continue;
        if (std::strncmp(stat.name, "xl/worksheets/", 14) == 0 && ends_with(stat.name, ".xml"))
            total += static_cast<long long>(stat.size);
    }
    zip_discard(archive);
    return total;
}

std::string column_letters(int column) {
    std::string letters;
    for (; column > 0; column = (column - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
    return letters;
}

std::pair<int, int> reference_position(const char* reference) {
    int column = 0, row = 0;
    const char* at = reference;
    for (; *at >= 'A' && *at <= 'Z'; ++at)
        column = column * 26 + (*at - 'A' + 1);
    for (; *at >= '0' && *at <= '9'; ++at)
        row = row * 10 + (*at - '0');
    if (*at != '\0' || column == 0 || row == 0)
        return {0, 0};
    return {row, column};
}

std::vector<std::string> shared_strings_of(const package& opened) {
    std::vector<std::string> strings;
    for (const auto& [id, target] : workbook_relationships(opened)) {
        if (!ends_with(target.first, "/sharedStrings"))
            continue;
        const package_entry* entry = find_entry(opened, target.second);
        if (entry == nullptr || !entry->document)
            continue;
        for (pugi::xml_node item : entry->document->document_element().children())
            strings.push_back(string_item_text(item));
    }
    return strings;
}

std::string cell_value_text(const pugi::xml_node& cell, const std::vector<std::string>& shared) {
    std::string type = cell.attribute("t").value();
    if (type == "inlineStr")
        return string_item_text(child_local(cell, "is"));
    std::string stored = child_local(cell, "v").text().get();
    if (type != "s")
        return stored;
    std::size_t index = std::stoul(stored);
    if (index >= shared.size())
        throw std::runtime_error("shared string " + stored + " is missing");
    return shared[index];
}

}  // namespace bench
