// The streaming writer against the DOM's own serialisation: the same nodes
// give the same text, byte for byte, in both encodings.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/xml_dom.h"
#include "platform/xml_stream.h"
#include "test_util.h"

namespace {

using kxplat::xml::Document;
using kxplat::xml::Node;
using kxplat::xml::StreamWriter;

// Builds one random document both ways, in lockstep.
struct Twin {
    Document doc;
    StreamWriter out;
    struct Open {
        Node dom;
        StreamWriter::Node stream;
    };
    std::vector<Open> open;

    explicit Twin(const char* encoding) : out(encoding) {}
};

const std::vector<std::string> kNames = {"a", "b", "ZQR_Node", "\xe6\x97\xa5\xe6\x9c\xac", "x-y.z", "n2"};
const std::vector<std::string> kValues = {
    "", "0", "-1.500000 2.000000", "a&b<c>d\"e'f", "&amp;&#65;", "tab\tline\nreturn\rend", "]]>--?>",
    "\xe6\x9d\x90\xe8\xb3\xaa",  // CP932 holds it
    "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",  // é, €, an emoji: references in Shift_JIS
    std::string(300, 'v')};
const std::vector<std::string> kTexts = {"\n\t\t", "12 ", "a<b&c>d\re", "", "\xe3\x81\x82\xc3\xa9", "]]>"};

void Build(Twin& t, uint32_t seed) {
    std::mt19937 rng(seed);
    auto pick = [&](const std::vector<std::string>& v) -> const std::string& { return v[rng() % v.size()]; };
    const std::string& rootName = pick(kNames);
    Node root = t.doc.CreateElement(rootName);
    ASSERT_TRUE(t.doc.AppendChild(t.doc.DocumentNode(), root));
    const StreamWriter::Node sroot = t.out.Append(StreamWriter::kDocument, t.out.NewTag(rootName));
    ASSERT_NE(sroot, StreamWriter::kNoNode);
    t.open.push_back({root, sroot});
    for (int step = 0; step < 400; ++step) {
        // Anything appended goes to an open element, closing those below it.
        const size_t at = rng() % t.open.size();
        const Twin::Open parent = t.open[at];
        if (rng() % 3 == 0) {
            const std::string& text = pick(kTexts);
            t.open.resize(at + 1);
            ASSERT_TRUE(t.doc.AppendChild(parent.dom, t.doc.CreateTextNode(text)));
            ASSERT_TRUE(t.out.AppendText(parent.stream, text));
            continue;
        }
        const std::string& name = pick(kNames);
        Node el = t.doc.CreateElement(name);
        StreamWriter::Tag tag = t.out.NewTag(name);
        for (uint32_t n = rng() % 5; n > 0; --n) {
            const std::string& attr = pick(kNames);  // repeats replace in place
            const std::string& value = pick(kValues);
            t.doc.SetAttribute(el, attr, value);
            tag.Set(attr, value);
        }
        if (rng() % 5 == 0) continue;  // never appended: leaves nothing
        t.open.resize(at + 1);
        ASSERT_TRUE(t.doc.AppendChild(parent.dom, el));
        const StreamWriter::Node added = t.out.Append(parent.stream, std::move(tag));
        ASSERT_NE(added, StreamWriter::kNoNode);
        if (t.open.size() < 12) t.open.push_back({el, added});
    }
}

TEST(PlatformXmlStream, WritesWhatTheDomSaves) {
    for (const char* encoding : {"UTF-8", "Shift_JIS"}) {
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            Twin t(encoding);
            Build(t, seed);
            std::string expected, error;
            ASSERT_TRUE(t.doc.SaveToString(&expected, &error, encoding)) << error;
            ASSERT_TRUE(t.out.Finish(&error)) << error;
            ASSERT_EQ(t.out.Text(), expected) << encoding << " seed " << seed;
        }
    }
}

TEST(PlatformXmlStream, EmptyDocumentsAndElements) {
    StreamWriter none;
    ASSERT_TRUE(none.Finish());
    EXPECT_EQ(none.Text(), "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n");

    Document doc;
    StreamWriter out("UTF-8");
    Node r = doc.CreateElement("r");
    doc.AppendChild(doc.DocumentNode(), r);
    const StreamWriter::Node sr = out.Append(StreamWriter::kDocument, out.NewTag("r"));
    // An empty text still makes its element one with content.
    Node e = doc.CreateElement("e");
    doc.AppendChild(r, e);
    doc.AppendChild(e, doc.CreateTextNode(""));
    const StreamWriter::Node se = out.Append(sr, out.NewTag("e"));
    out.AppendText(se, "");
    doc.AppendChild(r, doc.CreateElement("f"));
    const StreamWriter::Node sf = out.Append(sr, out.NewTag("f"));
    // e is closed now: nothing more goes into it, and a second root is refused.
    EXPECT_EQ(out.Append(se, out.NewTag("g")), StreamWriter::kNoNode);
    EXPECT_FALSE(out.AppendText(se, "x"));
    EXPECT_EQ(out.Append(StreamWriter::kDocument, out.NewTag("s")), StreamWriter::kNoNode);
    EXPECT_NE(sf, StreamWriter::kNoNode);
    std::string expected;
    ASSERT_TRUE(doc.SaveToString(&expected, nullptr, "UTF-8"));
    ASSERT_TRUE(out.Finish());
    EXPECT_EQ(out.Text(), expected);
    EXPECT_EQ(out.Text(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><e></e><f/></r>\n");
}

TEST(PlatformXmlStream, FileReplacesItsTargetOnlyWhenComplete) {
    kxplat_test::TempDir dir;
    const std::string path = dir / "doc.xml";
    kxplat_test::WriteText(path, "old");
    {
        StreamWriter out;
        ASSERT_TRUE(out.OpenFile(path));
        const StreamWriter::Node r = out.Append(StreamWriter::kDocument, out.NewTag("r"));
        for (int k = 0; k < 300'000; ++k) out.AppendText(r, "\n\t0123456789");  // several flushes
        out.Abort();
    }
    EXPECT_EQ(kxplat_test::ReadText(path), "old");
    {
        StreamWriter out;
        ASSERT_TRUE(out.OpenFile(path));
        const StreamWriter::Node r = out.Append(StreamWriter::kDocument, out.NewTag("r"));
        for (int k = 0; k < 300'000; ++k) out.AppendText(r, "\n\t0123456789");
        EXPECT_EQ(kxplat_test::ReadText(path), "old") << "replaced before the end";
        ASSERT_TRUE(out.Finish());
    }
    const std::string written = kxplat_test::ReadText(path);
    EXPECT_EQ(written.size(), 43u + 3u + 300'000u * 12u + 5u);
    EXPECT_EQ(written.substr(written.size() - 5), "</r>\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1)
        << "no temporary file is left";

    StreamWriter lost;
    std::string error;
    EXPECT_FALSE(lost.OpenFile(dir / "missing/doc.xml", &error));
    EXPECT_FALSE(error.empty());
    // The document is still made, and dropped.
    EXPECT_NE(lost.Append(StreamWriter::kDocument, lost.NewTag("r")), StreamWriter::kNoNode);
    EXPECT_FALSE(lost.Finish());
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

}  // namespace
