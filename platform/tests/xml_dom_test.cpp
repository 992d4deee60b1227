#include <gtest/gtest.h>

#include <string>

#include "platform/xml_dom.h"
#include "test_util.h"

namespace {

using kxplat::xml::Document;
using kxplat::xml::Node;
using kxplat::xml::NodeKind;

// <?pi?> <Root b="2" a="1">\n\t<日本 x="é"/>\n</Root>, built node by node.
void Build(Document& doc) {
    ASSERT_TRUE(doc.AppendChild(doc.DocumentNode(), doc.CreateProcessingInstruction("xml-stylesheet", "href=\"s.xsl\"")));
    Node root = doc.CreateElement("Root");
    ASSERT_TRUE(doc.AppendChild(doc.DocumentNode(), root));
    doc.SetAttribute(root, "b", "2");
    doc.SetAttribute(root, "a", "1");
    doc.AppendChild(root, doc.CreateTextNode("\n\t"));
    Node child = doc.CreateElement("\xe6\x97\xa5\xe6\x9c\xac");
    doc.SetAttribute(child, "x", "\xc3\xa9<&>\"");
    doc.AppendChild(root, child);
    doc.AppendChild(root, doc.CreateTextNode("\n"));
}

TEST(PlatformXml, SavesExactTextWithTheDeclaredEncoding) {
    Document doc;
    Build(doc);
    doc.SetAttribute(doc.Root(), "b", "3");  // replaced in place, order kept
    std::string text, error;
    ASSERT_TRUE(doc.SaveToString(&text, &error, "UTF-8")) << error;
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<?xml-stylesheet href=\"s.xsl\"?>\n"
              "<Root b=\"3\" a=\"1\">\n\t<\xe6\x97\xa5\xe6\x9c\xac x=\"\xc3\xa9&lt;&amp;&gt;&quot;\"/>\n</Root>\n");
    ASSERT_TRUE(doc.SaveToString(&text, &error));
    EXPECT_EQ(text.substr(0, 43), "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n");
    EXPECT_NE(text.find("<\x93\xfa\x96\x7b x=\"&#xE9;&lt;"), std::string::npos)
        << "names are written as CP932, what it cannot hold as references";
}

TEST(PlatformXml, LoadsBackWhiteSpaceOrderAndShiftJis) {
    kxplat_test::TempDir dir;
    Document doc;
    Build(doc);
    std::string error;
    ASSERT_TRUE(doc.Save(dir / "scene.xml", &error)) << error;

    Document back;
    ASSERT_TRUE(back.Load(dir / "scene.xml", &error)) << error;
    Node root = back.Root();
    ASSERT_TRUE(root);
    EXPECT_EQ(root.Name(), "Root");
    std::vector<Node> attrs = root.Attributes();
    ASSERT_EQ(attrs.size(), 2u);
    EXPECT_EQ(attrs[0].Name(), "b");
    EXPECT_EQ(attrs[1].Value(), "1");
    std::vector<Node> children = root.Children();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0].Kind(), NodeKind::Text);
    EXPECT_EQ(children[0].Value(), "\n\t");
    EXPECT_EQ(children[1].Name(), "\xe6\x97\xa5\xe6\x9c\xac");
    EXPECT_EQ(children[1].Attribute("x"), std::optional<std::string>("\xc3\xa9<&>\""));
    EXPECT_EQ(children[1].Parent(), root);
    std::vector<Node> top = back.DocumentNode().Children();
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(top[0].Kind(), NodeKind::ProcessingInstruction);
    EXPECT_EQ(top[0].Value(), "href=\"s.xsl\"");
}

TEST(PlatformXml, RefusesHostileAndBrokenDocuments) {
    std::string nested;
    for (int i = 0; i < 5000; ++i) nested += "<a>";
    for (int i = 0; i < 5000; ++i) nested += "</a>";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>"},
        {"internal entity", "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x \"boom\">]><r>&x;</r>"},
        {"undeclared entity", "<r>&x;</r>"},
        {"deep nesting", nested},
        {"huge attribute", "<r a=\"" + std::string(11'000'000, 'x') + "\"/>"},
        {"not closed", "<r><s></r>"},
        {"empty", ""},
        {"bad Shift_JIS", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r>\x93</r>"},
    };
    for (const auto& c : cases) {
        Document doc;
        std::string error;
        EXPECT_FALSE(doc.LoadFromMemory(c.text, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_FALSE(doc.Root()) << c.name;
    }
    Document doc;
    std::string error;
    EXPECT_FALSE(doc.Load("/nonexistent/scene.xml", &error));
}

}  // namespace
