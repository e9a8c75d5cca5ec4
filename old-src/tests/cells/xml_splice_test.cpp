#include "cells/xml_splice.h"

#include <string>

#include <gtest/gtest.h>

#include "cells/xml_part.h"

namespace tvdispo::detail {
namespace {

std::string text_of(std::string_view xml, const xml_span& span) {
    return std::string(xml.substr(span.start, span.end - span.start));
}

TEST(XmlSplice, FindsTheRootPastDeclarationCommentsAndByteOrderMark) {
    const std::string xml =
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- <fake/> --><?pi <x/>?>\n"
        "<x:root xmlns:x=\"u\" a=\"1 > 0\"><x:a/>text</x:root>\n<!-- after -->";
    std::optional<xml_span> root = xml_splice_root(xml);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, "x:root");
    EXPECT_EQ(xml_splice_start_tag(xml, *root), "<x:root xmlns:x=\"u\" a=\"1 > 0\">");
    EXPECT_EQ(xml.substr(root->content_end, root->end - root->content_end), "</x:root>");
    EXPECT_FALSE(root->self_closing);
    EXPECT_FALSE(xml_splice_root("<!-- only a comment -->"));
}

TEST(XmlSplice, FindsChildrenByLocalNameSkippingNestedAndLiteralMarkup) {
    const std::string xml =
        "<root><a><b>inner</b></a><!-- <b>comment</b> --><![CDATA[<b>cdata</b>]]>"
        "<x:b n='1'><b/></x:b><c/><b n=\"3\"/></root>";
    xml_span root = *xml_splice_root(xml);
    std::optional<xml_span> first = xml_splice_child(xml, root, "b");
    ASSERT_TRUE(first);
    EXPECT_EQ(text_of(xml, *first), "<x:b n='1'><b/></x:b>");
    std::vector<xml_span> all = xml_splice_children(xml, root, "b");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(text_of(xml, all[1]), "<b n=\"3\"/>");
    EXPECT_TRUE(all[1].self_closing);
    EXPECT_FALSE(xml_splice_child(xml, root, "d"));
    EXPECT_FALSE(xml_splice_child(xml, *xml_splice_child(xml, root, "c"), "b"));
}

TEST(XmlSplice, ReadsAndSetsAttributesOfAStartTag) {
    const std::string tag = "<sst xmlns=\"u\" count='3' uniqueCount=\"2\" x:count=\"9\">";
    EXPECT_EQ(xml_splice_attribute(tag, "count"), "3");
    EXPECT_EQ(xml_splice_attribute(tag, "x:count"), "9");
    EXPECT_EQ(xml_splice_attribute(tag, "Count"), std::nullopt);
    EXPECT_EQ(xml_splice_set_attribute(tag, "count", "10"),
              "<sst xmlns=\"u\" count='10' uniqueCount=\"2\" x:count=\"9\">");
    EXPECT_EQ(xml_splice_set_attribute("<a b=\"1\"/>", "c", "2"), "<a b=\"1\" c=\"2\"/>");
    EXPECT_EQ(xml_splice_set_attribute("<a b=\"1\" />", "c", "2"), "<a b=\"1\" c=\"2\" />");
    EXPECT_EQ(xml_splice_set_attribute("<a>", "c", "2"), "<a c=\"2\">");
    EXPECT_EQ(xml_splice_set_attribute("<a\n  b = \"1\">", "b", "2"), "<a\n  b = \"2\">");
}

TEST(XmlSplice, AppendsToElementsAndOpensSelfClosingOnes) {
    const std::string xml = "<root><list count=\"1\"><i/></list><empty/></root>";
    xml_span root = *xml_splice_root(xml);
    xml_span list = *xml_splice_child(xml, root, "list");
    xml_span empty = *xml_splice_child(xml, root, "empty");
    std::vector<xml_edit> edits;
    xml_splice_append(edits, empty, "<empty n=\"1\"/>", "<j/>");
    xml_splice_append(edits, list, "<list count=\"2\">", "<i/>");
    EXPECT_EQ(xml_splice_apply(xml, edits),
              "<root><list count=\"2\"><i/><i/></list><empty n=\"1\"><j/></empty></root>");
    EXPECT_EQ(xml_splice_apply(xml, {}), xml);
}

TEST(XmlSplice, GivesUtf8TextForPartsInOtherEncodings) {
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"utf-8\"?><a>\xC5\xBD</a>";
    pugi::xml_document document;
    xml_part_parse(document, utf8, "part");
    EXPECT_EQ(xml_text_as_utf8(utf8, document), utf8);

    const std::string latin1 =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a b=\"\xE9\">\xE9</a>";
    xml_part_parse(document, latin1, "part");
    std::string converted = xml_text_as_utf8(latin1, document);
    EXPECT_EQ(converted,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a b=\"\xC3\xA9\">\xC3\xA9</a>");
}

TEST(XmlSplice, EscapesTextForContentAndAttributes) {
    EXPECT_EQ(xml_escape("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c'");
}

}  // namespace
}  // namespace tvdispo::detail
