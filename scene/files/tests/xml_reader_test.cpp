// Reading XML scene files: names of either language, the node tree, layer
// texts, and values that earlier versions lost on the way back.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <tuple>
#include <vector>

#include "platform/codepage.h"
#include "support/fixture_scene.h"
#include "support/reader_support.h"
#include "xml_test_util.h"
#include "xml_values.h"
#include "zqrxml.h"

namespace {

class XmlReader : public testing::Test {
protected:
    void SetUp() override {
        ResetSceneLibrary();
        xmltest::FixClock();
    }
    void TearDown() override { zqxml::SetClockForTest(nullptr); }

    // Reads a document given as UTF-8 text (declared Shift_JIS, stored as CP932).
    ZQR_HANDLE ReadText(const std::string& utf8, const char* name) {
        const std::string path = xmltest::TempFile(name);
        xmltest::Spit(path, "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>" + *kxplat::Utf8ToCp932(utf8));
        ZQR_HANDLE scene = xmltest::NullHandle();
        int32_t error = -1;
        zquXMLImportZQRFile(&scene, path.c_str(), 0, &error);
        EXPECT_EQ(error, 0) << name;
        std::remove(path.c_str());
        return scene;
    }
    ZQR_HANDLE RoundTrip(ZQR_HANDLE* scene, int32_t flags) {
        const std::string path = xmltest::TempFile("values_" + std::to_string(flags) + ".xml");
        int32_t error = -1;
        zquXMLExportZQRFile(scene, flags, path.c_str(), 0, &error);
        EXPECT_EQ(error, 0);
        ZQR_HANDLE read = xmltest::NullHandle();
        zquXMLImportZQRFile(&read, path.c_str(), 0, &error);
        EXPECT_EQ(error, 0);
        std::remove(path.c_str());
        return read;
    }
};

ZQR_HANDLE Link(ZQR_HANDLE* h, int32_t i, uint32_t member) {
    ZQR_HANDLE out = xmltest::NullHandle();
    zqGetHandle(h, i, member, &out);
    return out;
}

std::string Name(ZQR_HANDLE* h, int32_t i = 0) {
    char buffer[64] = {};
    zqGetString2(h, i, ZQM_NAME, buffer, sizeof buffer);
    return buffer;
}

// {ID, previous object's ID, next object's ID} along the NEXT chain from the
// scene's first object, -1 for none; a chain that loops stops after 16 steps.
using ChainEntry = std::tuple<int32_t, int32_t, int32_t>;
std::vector<ChainEntry> ObjectChain(ZQR_HANDLE* scene) {
    auto id = [](ZQR_HANDLE* h) {
        int32_t v = -1;
        if (!zqIsNullHandle(h)) zqGetValueSint32(h, 0, ZQM_ID, &v);
        return v;
    };
    std::vector<ChainEntry> chain;
    ZQR_HANDLE object = Link(scene, 0, ZQM_OBJECT);
    while (!zqIsNullHandle(&object) && chain.size() < 16) {
        ZQR_HANDLE prev = Link(&object, 0, ZQM_PREV), next = Link(&object, 0, ZQM_NEXT);
        chain.emplace_back(id(&object), id(&prev), id(&next));
        object = next;
    }
    return chain;
}

// The ID the next new object takes from the library's counter.
int32_t NextObjectId() {
    ZQR_HANDLE object = xmltest::NullHandle();
    int32_t id = -1;
    zqCreateHandle(&object, 1, ZQM_OBJECT);
    zqGetValueSint32(&object, 0, ZQM_ID, &id);
    zqDeleteHandle(&object);
    return id;
}

// Replaces every second occurrence of each English name with its Japanese one.
std::string MixLanguages(std::string text) {
    const std::pair<const char*, const char*> names[] = {
        {"<ZQR_Node ", "<ZQR_ノード "}, {"</ZQR_Node>", "</ZQR_ノード>"}, {" Name=\"", " 名前=\""},
        {" ID=\"", " 番号=\""},          {"<ZQR_Matrix ", "<ZQR_マトリックス "}, {"=\"Degree\"", "=\"ディグリー\""},
        {" KeyFrame=\"", " キーフレーム=\""}, {" num=\"", " 数=\""}, {"<ZQR_FloatKey ", "<ZQR_フロートキー "},
        {"=\"FloatKey\"", "=\"フロートキー\""}, {"<ZQR_Texture ", "<ZQR_テクスチャ "}, {"</ZQR_Texture>", "</ZQR_テクスチャ>"},
    };
    for (const auto& [en, ja] : names) {
        const std::string from = en, to = *kxplat::Utf8ToCp932(ja);
        size_t at = 0;
        for (int n = 0; (at = text.find(from, at)) != std::string::npos; ++n) {
            if (n % 2) {
                text.replace(at, from.size(), to);
                at += to.size();
            } else {
                at += from.size();
            }
        }
    }
    return text;
}

TEST_F(XmlReader, FileMixingEnglishAndJapaneseNamesReadsAlike) {
    ZQR_HANDLE scene;
    ASSERT_EQ(BuildFixtureScene(&scene), 0);
    const std::string english = xmltest::TempFile("mixed_source.xml");
    int32_t error = -1;
    zquXMLExportZQRFile(&scene, 0, english.c_str(), 0, &error);
    ASSERT_EQ(error, 0);
    const std::string en = xmltest::Slurp(english);
    const std::string mixed = MixLanguages(en);
    ASSERT_NE(mixed, en);
    const std::string path = xmltest::TempFile("mixed.xml");
    xmltest::Spit(path, mixed);

    ZQR_HANDLE fromEnglish = xmltest::NullHandle(), fromMixed = xmltest::NullHandle();
    zquXMLImportZQRFile(&fromEnglish, english.c_str(), 0, &error);
    ASSERT_EQ(error, 0);
    zquXMLImportZQRFile(&fromMixed, path.c_str(), 0, &error);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(CompareScenes(&fromEnglish, &fromMixed), "");
    std::remove(english.c_str());
    std::remove(path.c_str());
}

TEST_F(XmlReader, PathsWrittenOnWindowsFindTheFile) {
    const std::string path = xmltest::TempFile("Case_Scene.xml");
    xmltest::Spit(path, "<ZQR_XML><ZQR_Scene SceneName=\"found\"/></ZQR_XML>");
    const std::string dir = path.substr(0, path.rfind('/'));
    const std::string file = path.substr(path.rfind('/') + 1);
    std::string upper = file;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const std::string& asked : {dir + "\\" + file, dir + "/" + upper}) {
        ZQR_HANDLE scene = xmltest::NullHandle();
        int32_t error = -1;
        zquXMLImportZQRFile(&scene, asked.c_str(), 0, &error);
        EXPECT_EQ(error, 0) << asked;
        EXPECT_EQ(Name(&scene), "found") << asked;
    }
    std::remove(path.c_str());
}

TEST_F(XmlReader, NodeArrayRebuildsTheTreeFromChildAndSiblingFlags) {
    ZQR_HANDLE scene = ReadText(
        "<ZQR_XML><ZQR_Scene><ZQR_Object><ZQR_NodeArray num=\"4\">\n"
        "\t<ZQR_Node ID=\"0\" Name=\"A\" ChildNode=\"true\"/>\n"
        "\t<ZQR_Node ID=\"1\" Name=\"B\" ChildNode=\"true\" SiblingNode=\"true\"/>\n"
        "\t<!-- comments are skipped -->\n"
        "\t<ZQR_Node ID=\"3\" Name=\"D\"/>\n"
        "\t<ZQR_ノード 番号=\"2\" 名前=\"C\" SiblingNode=\"true\"/>\n"
        "</ZQR_NodeArray></ZQR_Object></ZQR_Scene></ZQR_XML>",
        "tree.xml");
    ZQR_HANDLE object = Link(&scene, 0, ZQM_OBJECT);
    ZQR_HANDLE a = Link(&object, 0, ZQM_NODE);
    ZQR_HANDLE b = Link(&a, 0, ZQM_CHILD);
    ZQR_HANDLE d = Link(&b, 0, ZQM_CHILD);
    ZQR_HANDLE c = Link(&b, 0, ZQM_SIBLING);
    EXPECT_EQ(Name(&a), "A");
    EXPECT_EQ(Name(&b), "B");
    EXPECT_EQ(Name(&d), "D");
    EXPECT_EQ(Name(&c), "C");
    ZQR_HANDLE parentOfC = Link(&c, 0, ZQM_PARENT);
    EXPECT_EQ(Name(&parentOfC), "A");
    // C's sibling flag has no element after it: nothing is linked.
    ZQR_HANDLE none = Link(&c, 0, ZQM_SIBLING);
    EXPECT_TRUE(zqIsNullHandle(&none));

    ZQR_HANDLE noNodes = ReadText(
        "<ZQR_XML><ZQR_Scene><ZQR_Object><ZQR_NodeArray num=\"1\"><ZQR_Model/><ZQR_Node Name=\"X\"/>"
        "</ZQR_NodeArray></ZQR_Object></ZQR_Scene></ZQR_XML>",
        "no_nodes.xml");
    ZQR_HANDLE object2 = Link(&noNodes, 0, ZQM_OBJECT);
    ZQR_HANDLE first = Link(&object2, 0, ZQM_NODE);
    EXPECT_TRUE(zqIsNullHandle(&first));
}

TEST_F(XmlReader, LayerTextsSplitAtBlanksOnly) {
    const struct {
        const char* text;
        int32_t count;
        std::vector<int32_t> expected;  // 99 marks an entry left as it was
    } cases[] = {
        {"3  7 9", 3, {3, 7, 9}},
        {"3 7", 3, {3, 7, 99}},
        {"1 2 3 4", 2, {1, 2}},
        {"3 7 ", 3, {3, 7, 99}},
        {" 5", 2, {0, 5}},
        {"4\t6 8", 2, {4, 8}},
        {"-2 x1", 2, {-2, 0}},
    };
    for (const auto& c : cases) {
        ResetSceneLibrary();
        ZQR_HANDLE list = xmltest::NullHandle();
        ASSERT_EQ(zqCreateHandle(&list, c.count, ZQM_UVLAYER), 0);
        for (int32_t k = 0; k < c.count; ++k) zqSetValueSint32(&list, k, ZQM_IDXF2D, 99);
        zqxml::zquXMLReadIntList(&list, c.count, ZQM_IDXF2D, c.text);
        for (size_t k = 0; k < c.expected.size(); ++k) {
            int32_t v = -1;
            zqGetValueSint32(&list, static_cast<int32_t>(k), ZQM_IDXF2D, &v);
            EXPECT_EQ(v, c.expected[k]) << '"' << c.text << "\" entry " << k;
        }
    }
}

TEST_F(XmlReader, ListCountsDecideWhatIsCreated) {
    ZQR_HANDLE scene = ReadText(
        "<ZQR_XML><ZQR_Scene><ZQR_Object>"
        "<ZQR_MaterialArray num=\"0\"><ZQR_Material Name=\"skipped\"/></ZQR_MaterialArray>"
        "<ZQR_PictureArray num=\"2\"><ZQR_Picture Name=\"p0\" Unknown=\"1\"/><ZQR_Picture Name=\"p1\"/>"
        "</ZQR_PictureArray>"
        "<ZQR_CustomShaderArray num=\"1\"><ZQR_CustomShader Name=\"s0\"/><ZQR_CustomShader Name=\"s1\"/>"
        "</ZQR_CustomShaderArray>"
        "</ZQR_Object></ZQR_Scene></ZQR_XML>",
        "counts.xml");
    ZQR_HANDLE object = Link(&scene, 0, ZQM_OBJECT);
    ZQR_HANDLE materials = Link(&object, 0, ZQM_MATERIAL);
    EXPECT_TRUE(zqIsNullHandle(&materials));
    ZQR_HANDLE pictures = Link(&object, 0, ZQM_PICTURE);
    ASSERT_EQ(zqGetHandleDataCount(&pictures), 2);
    char file[16] = {};
    zqGetString2(&pictures, 1, ZQM_FILENAME, file, sizeof file);
    EXPECT_STREQ(file, "p1");
    ZQR_HANDLE shaders = Link(&object, 0, ZQM_CUSTOMSHADER);
    ASSERT_EQ(zqGetHandleDataCount(&shaders), 1);
    EXPECT_EQ(Name(&shaders, 0), "s0");
}

// Values the first XML version wrote but could not read back as themselves.
TEST_F(XmlReader, EnumerationsAndMembersOnceLostComeBackAsThemselves) {
    for (int32_t flags : {0, ZQRXML_FLAG_JAPANESE}) {
        ResetSceneLibrary();
        // A scene with 13 nodes (one per rotation order), a light, and textures.
        ZQR_HANDLE scene = xmltest::NullHandle(), object = xmltest::NullHandle();
        ASSERT_EQ(zqCreateHandle(&scene, 1, ZQM_SCENE), 0);
        ASSERT_EQ(zqCreateHandle(&object, 1, ZQM_OBJECT), 0);
        ASSERT_EQ(zqSetHandle(&scene, 0, ZQM_OBJECT, &object), 0);
        std::vector<ZQR_HANDLE> nodes(13);
        for (int32_t r = 0; r < 13; ++r) {
            ASSERT_EQ(zqCreateHandle(&nodes[r], 1, ZQM_NODE), 0);
            ASSERT_EQ(zqSetValueSint32(&nodes[r], 0, ZQM_ROTATIONTYPE, r), 0);
            if (r == 0) ASSERT_EQ(zqSetHandle(&object, 0, ZQM_NODE, &nodes[0]), 0);
            else ASSERT_EQ(zqSetHandle(&nodes[r - 1], 0, ZQM_SIBLING, &nodes[r]), 0);
        }
        ZQR_HANDLE light = xmltest::NullHandle();
        ASSERT_EQ(zqCreateHandle(&light, 1, ZQM_LIGHT), 0);
        ASSERT_EQ(zqSetValueSint32(&light, 0, ZQM_TYPE, 99), 0);
        const float direction[3] = {0, -1, 0.5f};
        ASSERT_EQ(zqSetFloatX(&light, 0, ZQM_VECTOR, direction), 0);
        ASSERT_EQ(zqSetHandle(&nodes[0], 0, ZQM_ITEM, &light), 0);
        ZQR_HANDLE materials = xmltest::NullHandle(), textures = xmltest::NullHandle();
        ASSERT_EQ(zqCreateHandle(&materials, 1, ZQM_MATERIAL), 0);
        ASSERT_EQ(zqSetHandle(&object, 0, ZQM_MATERIAL, &materials), 0);
        const int32_t pictureTypes[] = {0, 1, 3, 7, 99};
        ASSERT_EQ(zqCreateHandle(&textures, 5, ZQM_TEXTURE), 0);
        ASSERT_EQ(zqSetHandle(&materials, 0, ZQM_TEXTURE, &textures), 0);
        for (int32_t t = 0; t < 5; ++t) {
            ASSERT_EQ(zqSetValueSint32(&textures, t, ZQM_PICTURETYPE, pictureTypes[t]), 0);
            ASSERT_EQ(zqSetValueSint32(&textures, t, ZQM_BLENDTYPE, 19 + t % 2), 0);  // Overlay, Blend
            ASSERT_EQ(zqSetValueFloat(&textures, t, ZQM_BLEND, 0.25f * static_cast<float>(t)), 0);
        }

        ZQR_HANDLE read = RoundTrip(&scene, flags);
        ZQR_HANDLE readObject = Link(&read, 0, ZQM_OBJECT);
        ZQR_HANDLE node = Link(&readObject, 0, ZQM_NODE);
        for (int32_t r = 0; r < 13; ++r) {
            int32_t type = -1;
            zqGetValueSint32(&node, 0, ZQM_ROTATIONTYPE, &type);
            EXPECT_EQ(type, r) << "flags " << flags;
            node = Link(&node, 0, ZQM_SIBLING);
        }
        ZQR_HANDLE readNode = Link(&readObject, 0, ZQM_NODE);
        ZQR_HANDLE readLight = Link(&readNode, 0, ZQM_ITEM);
        int32_t lightType = -1;
        float v[3] = {};
        zqGetValueSint32(&readLight, 0, ZQM_TYPE, &lightType);
        zqGetFloatX(&readLight, 0, ZQM_VECTOR, v);
        EXPECT_EQ(lightType, 99);
        EXPECT_EQ(v[1], -1.0f);
        EXPECT_EQ(v[2], 0.5f);
        ZQR_HANDLE readMaterials = Link(&readObject, 0, ZQM_MATERIAL);
        ZQR_HANDLE readTextures = Link(&readMaterials, 0, ZQM_TEXTURE);
        for (int32_t t = 0; t < 5; ++t) {
            int32_t pictureType = -1, blendType = -1;
            float blend = -1;
            zqGetValueSint32(&readTextures, t, ZQM_PICTURETYPE, &pictureType);
            zqGetValueSint32(&readTextures, t, ZQM_BLENDTYPE, &blendType);
            zqGetValueFloat(&readTextures, t, ZQM_BLEND, &blend);
            EXPECT_EQ(pictureType, pictureTypes[t]) << "flags " << flags;
            EXPECT_EQ(blendType, 19 + t % 2) << "flags " << flags;
            EXPECT_EQ(blend, 0.25f * static_cast<float>(t));
        }
    }
}

// Objects read right after the library restarted, with IDs out of the order
// its counter hands them out: the chain keeps the IDs and links of the file,
// as the .zqa reader does, and takes one counter value per object as it does.
TEST_F(XmlReader, ObjectChainKeepsTheFileIdsInAnyOrder) {
    const std::vector<int32_t> cases[] = {{1, 0}, {0, 1, 2}, {2, 1, 0}, {1, 2, 0}, {7, 3}};
    for (const std::vector<int32_t>& ids : cases) {
        std::string label, xml = "<ZQR_XML><ZQR_Scene>";
        std::string zqa = "ZQRFormatText\nVersion\t1.0.3.34\nAttribute\t04000000\nRootData\t4096\n"
                          "#Scene\n{\nObjectNumber\t1\n}\n";
        std::vector<ChainEntry> wanted;
        for (size_t k = 0; k < ids.size(); ++k) {
            const std::string id = std::to_string(ids[k]);
            label += id + " ";
            xml += "\n<ZQR_Object ID=\"" + id + "\"/>";
            zqa += "#Object\n{\nID\t" + id + (k + 1 < ids.size() ? "\nNextObject\t----\n}\n" : "\n}\n");
            wanted.emplace_back(ids[k], k ? ids[k - 1] : -1, k + 1 < ids.size() ? ids[k + 1] : -1);
        }
        xml += "\n</ZQR_Scene></ZQR_XML>";

        ResetSceneLibrary();
        ZQR_HANDLE fromText = xmltest::NullHandle();
        ASSERT_EQ(ReadSceneBytes(zqa, &fromText).code, 0) << label;
        const std::vector<ChainEntry> textChain = ObjectChain(&fromText);
        const int32_t textCounter = NextObjectId();
        ASSERT_EQ(textChain, wanted) << label;

        ResetSceneLibrary();
        ZQR_HANDLE fromXml = ReadText(xml, "chain.xml");
        EXPECT_EQ(ObjectChain(&fromXml), textChain) << label;
        EXPECT_EQ(NextObjectId(), textCounter) << label;
    }
}

}  // namespace
