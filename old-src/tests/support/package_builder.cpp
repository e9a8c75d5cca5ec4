#include "support/package_builder.h"

namespace tvdispo::testing {

namespace {

const char* const main_namespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const relationship_namespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const content_base = "application/vnd.openxmlformats-officedocument.spreadsheetml.";

std::string relationship(const std::string& id, const std::string& type,
                         const std::string& target) {
    return "<Relationship Id=\"" + id + "\" Type=\"" + relationship_namespace + "/" + type +
           "\" Target=\"" + target + "\"/>";
}

std::string override_of(const std::string& part, const std::string& type) {
    return "<Override PartName=\"/" + part + "\" ContentType=\"" + content_base + type + "\"/>";
}

std::string content_types(const package_parts& parts) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>" +
        override_of("xl/workbook.xml", "sheet.main+xml");
    for (std::size_t i = 0; i < parts.sheets.size(); ++i) {
        xml += override_of("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", "worksheet+xml");
    }
    if (!parts.shared_strings.empty())
        xml += override_of("xl/sharedStrings.xml", "sharedStrings+xml");
    if (!parts.styles.empty())
        xml += override_of("xl/styles.xml", "styles+xml");
    if (!parts.calc_chain.empty())
        xml += override_of("xl/calcChain.xml", "calcChain+xml");
    return xml + "</Types>";
}

std::string workbook_relationships(const package_parts& parts) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (std::size_t i = 0; i < parts.sheets.size(); ++i) {
        xml += relationship("rId" + std::to_string(i + 1), "worksheet",
                            "worksheets/sheet" + std::to_string(i + 1) + ".xml");
    }
    if (!parts.shared_strings.empty())
        xml += relationship("rId90", "sharedStrings", "sharedStrings.xml");
    if (!parts.styles.empty())
        xml += relationship("rId91", "styles", "styles.xml");
    if (!parts.calc_chain.empty())
        xml += relationship("rId92", "calcChain", "calcChain.xml");
    return xml + "</Relationships>";
}

std::string workbook_part(const package_parts& parts) {
    std::string xml =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") +
        "<workbook xmlns=\"" + main_namespace + "\" xmlns:r=\"" + relationship_namespace + "\">";
    if (parts.date1904)
        xml += "<workbookPr date1904=\"1\"/>";
    xml += "<sheets>";
    for (std::size_t i = 0; i < parts.sheets.size(); ++i) {
        std::string number = std::to_string(i + 1);
        xml += "<sheet name=\"" + parts.sheets[i].first + "\" sheetId=\"" + number +
               "\" r:id=\"rId" + number + "\"/>";
    }
    return xml + "</sheets></workbook>";
}

}  // namespace

std::string worksheet_xml(const std::string& rows, const std::string& after) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") +
           "<worksheet xmlns=\"" + main_namespace + "\" xmlns:r=\"" + relationship_namespace +
           "\"><sheetData>" + rows + "</sheetData>" + after + "</worksheet>";
}

std::string styles_xml(const std::string& cell_formats, const std::string& number_formats,
                       const std::string& fills) {
    std::string xml =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") +
        "<styleSheet xmlns=\"" + main_namespace + "\">";
    if (!number_formats.empty())
        xml += "<numFmts>" + number_formats + "</numFmts>";
    return xml +
           "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
           "<fills><fill><patternFill patternType=\"none\"/></fill>"
           "<fill><patternFill patternType=\"gray125\"/></fill>" +
           fills +
           "</fills><borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border>"
           "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
           "borderId=\"0\"/></cellStyleXfs><cellXfs>" +
           cell_formats + "</cellXfs></styleSheet>";
}

std::string shared_strings_xml(const std::vector<std::string>& texts) {
    std::string xml =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") +
        "<sst xmlns=\"" + main_namespace + "\" count=\"" + std::to_string(texts.size()) +
        "\" uniqueCount=\"" + std::to_string(texts.size()) + "\">";
    for (const std::string& text : texts)
        xml += "<si><t xml:space=\"preserve\">" + text + "</t></si>";
    return xml + "</sst>";
}

std::vector<zip_entry> package_entries(const package_parts& parts) {
    std::vector<zip_entry> entries = {
        {"[Content_Types].xml", content_types(parts)},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
             relationship("rId1", "officeDocument", "xl/workbook.xml") + "</Relationships>"},
        {"xl/workbook.xml", workbook_part(parts)},
        {"xl/_rels/workbook.xml.rels", workbook_relationships(parts)},
    };
    for (std::size_t i = 0; i < parts.sheets.size(); ++i) {
        entries.push_back(
            {"xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", parts.sheets[i].second});
    }
    if (!parts.shared_strings.empty())
        entries.push_back({"xl/sharedStrings.xml", parts.shared_strings});
    if (!parts.styles.empty())
        entries.push_back({"xl/styles.xml", parts.styles});
    if (!parts.calc_chain.empty())
        entries.push_back({"xl/calcChain.xml", parts.calc_chain});
    return entries;
}

void package_write(const std::string& path, const package_parts& parts) {
    zip_write(path, package_entries(parts));
}

}  // namespace tvdispo::testing
