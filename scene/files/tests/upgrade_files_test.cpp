// The upgrade's binding of the 0.90 library, its file path from a 0.90 file
// to a generation-1 scene, and the IDs it gives the materials of an object.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/reader_support.h"
#include "upgrade/upgrade_support.h"
#include "zqrfile.h"

namespace upgrade_test {
namespace {

TEST(UpgradeBinding, Version) {
    EXPECT_STREQ(zqUpgradeGetVersion(), "ZQR 0.90 to ZQR 1.00 Version 0.33.03 Build: Nov 14 2008 14:59:33");
}

// Every export is required; nothing stays loaded when one is missing.
TEST(UpgradeBinding, LibraryWithoutTheReaderIsRefused) {
    EXPECT_EQ(zqUpgradeLoadLibrary(KX_ZQR090_STUB), 0);
    EXPECT_EQ(zqUpgradeIsLoaded(), 0);
    ZQR_HANDLE scene{};
    uint32_t attribute = 77;
    int32_t detail = 77;
    EXPECT_EQ(zqUpgradeZqr090(&scene, "old.zqa", KX_ZQR090_STUB, &attribute, &detail), 0);
    EXPECT_EQ(zqUpgradeIsLoaded(), 0);
    EXPECT_EQ(attribute, 77u);
    EXPECT_TRUE(zqIsNullHandle(&scene));
    EXPECT_EQ(zqUpgradeLoadLibrary("/nonexistent/Zqr0_90.so"), 0);
    EXPECT_EQ(zqUpgradeIsLoaded(), 0);
}

TEST(UpgradeBinding, LoadsOnceAndUnloads) {
    ASSERT_EQ(zqUpgradeLoadLibrary(KX_ZQR090_LIBRARY), 1);
    EXPECT_EQ(zqUpgradeIsLoaded(), 1);
    EXPECT_EQ(zqUpgradeLoadLibrary(KX_ZQR090_STUB), 1);  // already loaded: kept
    zqUpgradeUnload(nullptr);
    EXPECT_EQ(zqUpgradeIsLoaded(), 0);
    ZQR090_HANDLE none{};
    EXPECT_EQ(zqUpgradeReadFile(&none, "old.zqa", nullptr, nullptr), 0);
}

// Without a path the library beside the running program is loaded; a
// relative path is taken from the current folder, not the search path.
TEST(UpgradeBinding, FindsTheLibraryBesideTheProgramOrFromTheCurrentFolder) {
    ASSERT_EQ(zqUpgradeLoadLibrary(nullptr), 1);
    zqUpgradeUnload(nullptr);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const std::string library = KX_ZQR090_LIBRARY;
    ASSERT_EQ(chdir(library.substr(0, library.rfind('/')).c_str()), 0);
    EXPECT_EQ(zqUpgradeLoadLibrary("Zqr0_90.so"), 1);
    zqUpgradeUnload(nullptr);
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(zqUpgradeLoadLibrary("Zqr0_90.so"), 0);
    ASSERT_EQ(chdir(cwd), 0);
}

class UpgradeFiles : public Upgrade {
protected:
    // A 0.90 scene: camera changes, one object with a picture and two nodes
    // whose models both have material 1.
    H90 Scene() {
        H90 scene = b_.Make(0x1000);
        b_.Text(scene, 0, 0x1005, "old scene");
        H90 changes = b_.Make(0x104000, 2);
        b_.Float(changes, 1, 0x104001, 12);
        b_.Int(changes, 1, 0x104002, 3);
        b_.Int(changes, 1, 0x104003, 7);
        b_.Link(scene, 0, 0x100B, changes);
        b_.Int(scene, 0, 0x100A, 2);
        H90 object = b_.Make(0x2000);
        b_.Int(object, 0, 0x2001, 5);
        b_.Text(object, 0, 0x2002, "obj");
        H90 pictures = b_.Make(0x19000);
        b_.Text(pictures, 0, 0x19002, "a.tga");
        b_.Link(object, 0, 0x2010, pictures);
        b_.Int(object, 0, 0x200F, 1);
        b_.Link(scene, 0, 0x1007, object);
        b_.Int(scene, 0, 0x1006, 1);
        H90 first = NodeWithModel(1, 1);
        b_.Link(object, 0, 0x200B, first);
        b_.Int(object, 0, 0x2005, 2);
        b_.Link(first, 0, 0x3015, NodeWithModel(2, 1));
        return scene;
    }

    // A node with a model of one material and one polygon that uses it.
    H90 NodeWithModel(int32_t nodeID, int32_t materialID) {
        H90 node = b_.Make(0x3000);
        b_.Int(node, 0, 0x3001, nodeID);
        H90 model = b_.Make(0x4000);
        H90 material = b_.Make(0x12000);
        b_.Int(material, 0, 0x12001, materialID);
        b_.Link(model, 0, 0x4007, material);
        b_.Int(model, 0, 0x4006, 1);
        H90 polygon = b_.Make(0x6000);
        b_.Int(polygon, 0, 0x6006, materialID);
        b_.Link(model, 0, 0x4003, polygon);
        b_.Int(model, 0, 0x4002, 1);
        b_.Link(node, 0, 0x3006, model);
        return node;
    }

    // Adds to node a motion whose model motion animates `materialID` with
    // one transparency key of `value`.
    void AnimateMaterial(H90& node, int32_t materialID, float value, int32_t motionType = 0) {
        H90 motion = b_.Make(0x20000);
        H90 mm = b_.Make(0x21000);
        H90 anim = b_.Make(0x27000);
        b_.Int(anim, 0, 0x27001, materialID);
        b_.Channel(anim, 0x27004, 0x27002, 0x27003, b_.FloatKeys({{0, value}}), 1);
        b_.Link(mm, 0, 0x21006, anim);
        b_.Int(mm, 0, 0x21005, 1);
        b_.Link(motion, 0, 0x2000E, mm);
        if (motionType) b_.Int(motion, 0, 0x2000D, motionType);
        b_.Link(node, 0, 0x3017, motion);
    }
};

// The generation-1 reader sends 0.90 files to the upgrade with 1008, and the
// upgrade reads all three forms.
TEST_F(UpgradeFiles, OldFilesAnswer1008AndUpgrade) {
    H90 old = Scene();
    const std::string text = TempPath("old.zqa"), crlf = TempPath("old_crlf.zqa"), binary = TempPath("old.zqb");
    ASSERT_EQ(b_.Write(old, text, 0), 0);
    ASSERT_EQ(b_.Write(old, binary, 0x80000000u), 0);
    WriteWholeFile(crlf, Crlf(ReadWholeFile(text)));
    for (const std::string& path : {text, crlf, binary}) {
        SCOPED_TRACE(path);
        ZQR_HANDLE scene{};
        uint32_t attribute = 0;
        int32_t detail = 0;
        EXPECT_EQ(zquImportZQRFile(&scene, path.c_str(), &attribute, &detail), 1008);
        attribute = 0x1234;
        ASSERT_EQ(zqUpgradeZqr090(&scene, path.c_str(), KX_ZQR090_LIBRARY, &attribute, &detail), 1);
        EXPECT_EQ(zqUpgradeIsLoaded(), 0);
        EXPECT_EQ(attribute & 0x80000000u, path == binary ? 0x80000000u : 0u);
        EXPECT_EQ(GetText(scene, 0, ZQM_NAME), "old scene");
        ZQR_HANDLE object = Get(scene, 0, ZQM_OBJECT);
        EXPECT_EQ(GetInt(object, 0, ZQM_ID), 5);
        EXPECT_EQ(GetText(Get(object, 0, ZQM_PICTURE), 0, ZQM_FILENAME), "a.tga");
        ZQR_HANDLE changes = Get(scene, 0, ZQM_CAMERACHANGE);
        ASSERT_EQ(Count(changes), 2);
        EXPECT_EQ(GetFloats(changes, 1, ZQM_FRAME), std::vector<float>{12});
        EXPECT_EQ(GetInt(changes, 1, ZQM_OBJECT), 3);
        EXPECT_EQ(GetInt(changes, 1, ZQM_ITEM), 7);
        ZQR_HANDLE materials = Get(object, 0, ZQM_MATERIAL);
        ASSERT_EQ(Count(materials), 2);
        EXPECT_EQ(GetInt(materials, 0, ZQM_ID), (1 << 16) | 1);
        EXPECT_EQ(GetInt(materials, 1, ZQM_ID), (2 << 16) | 1);
        ZQR_HANDLE second = Get(Get(object, 0, ZQM_NODE), 0, ZQM_SIBLING);
        EXPECT_EQ(GetInt(Get(Get(second, 0, ZQM_ITEM), 0, ZQM_POLYGON), 0, ZQM_MATERIALCLUSTER), (2 << 16) | 1);
        ASSERT_EQ(zqUpgradeLoadLibrary(KX_ZQR090_LIBRARY), 1);  // for the next round
    }
}

// A failed read cleans up as a finished upgrade does: the library is
// unloaded (and with it the partly read scene), and the next upgrade works.
TEST_F(UpgradeFiles, FailedReadUnloads) {
    H90 old = Scene();
    const std::string good = TempPath("good.zqa"), cut = TempPath("cut.zqa");
    ASSERT_EQ(b_.Write(old, good, 0), 0);
    const std::string text = ReadWholeFile(good);
    WriteWholeFile(cut, text.substr(0, text.find("#Node")) + "#Node\n\t{\n\tID\t\t\t\t\t1\n");
    for (const std::string& path : {TempPath("missing.zqa"), cut}) {
        SCOPED_TRACE(path);
        ASSERT_EQ(zqUpgradeLoadLibrary(KX_ZQR090_LIBRARY), 1);
        ZQR_HANDLE scene{};
        uint32_t attribute = 0;
        int32_t detail = 0;
        EXPECT_EQ(zqUpgradeZqr090(&scene, path.c_str(), nullptr, &attribute, &detail), 0);
        EXPECT_EQ(zqUpgradeIsLoaded(), 0);
        EXPECT_TRUE(zqIsNullHandle(&scene));
    }
    ZQR_HANDLE scene{};
    uint32_t attribute = 0;
    EXPECT_EQ(zqUpgradeZqr090(&scene, good.c_str(), nullptr, &attribute, nullptr), 1);
    EXPECT_EQ(GetText(scene, 0, ZQM_NAME), "old scene");
}

TEST_F(UpgradeFiles, NullSceneConvertsNothing) {
    H90 none{};
    ZQR_HANDLE scene{};
    EXPECT_EQ(zqUpgradeConvertScene(&scene, &none), 1);
    EXPECT_TRUE(zqIsNullHandle(&scene));
}

// Node-qualified material IDs stay while they are unique; IDs above 65535 or
// node IDs above 32767 make the object's materials renumbered. Either way
// each model's polygon and material animation reach that model's material.
TEST_F(UpgradeFiles, MaterialIDsOfAnObjectStayDistinct) {
    struct Case {
        const char* name;
        int32_t nodes[2];
        int32_t materials[2];
        bool qualified;
    };
    const Case cases[] = {
        {"unique when qualified", {2, 3}, {1, 1}, true},
        {"material ID above 16 bits", {2, 3}, {0x10001, 1}, false},
        {"node ID above 15 bits", {40000, 3}, {1, 1}, false},
        {"node ID above 16 bits", {0x10003, 3}, {1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(zqUpgradeLoadLibrary(KX_ZQR090_LIBRARY), 1);
        H90 old = b_.Make(0x1000);
        H90 object = b_.Make(0x2000);
        b_.Link(old, 0, 0x1007, object);
        H90 first = NodeWithModel(c.nodes[0], c.materials[0]);
        H90 second = NodeWithModel(c.nodes[1], c.materials[1]);
        AnimateMaterial(first, c.materials[0], 10);
        AnimateMaterial(second, c.materials[1], 20);
        b_.Link(first, 0, 0x3015, second);
        b_.Link(object, 0, 0x200B, first);
        ZQR_HANDLE scene = Convert(old);
        zqUpgradeUnload(&old);

        ZQR_HANDLE obj = Get(scene, 0, ZQM_OBJECT);
        ZQR_HANDLE materials = Get(obj, 0, ZQM_MATERIAL);
        ZQR_HANDLE clusters = Get(obj, 0, ZQM_MATERIALCLUSTER);
        ASSERT_EQ(Count(materials), 2);
        const int32_t ids[2] = {GetInt(materials, 0, ZQM_ID), GetInt(materials, 1, ZQM_ID)};
        EXPECT_NE(ids[0], ids[1]);
        ZQR_HANDLE node = Get(obj, 0, ZQM_NODE);
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            EXPECT_GE(ids[k], 0);
            if (c.qualified) {
              EXPECT_EQ(ids[k], (c.nodes[k] << 16) | c.materials[k]);
            }
            EXPECT_EQ(GetInt(clusters, k, ZQM_ID), ids[k]);
            EXPECT_EQ(GetInt(clusters, k, ZQM_MATERIAL), ids[k]);
            EXPECT_EQ(GetInt(Get(Get(node, 0, ZQM_ITEM), 0, ZQM_POLYGON), 0, ZQM_MATERIALCLUSTER), ids[k]);
            ZQR_HANDLE keys = Get(Get(materials, k, ZQM_MATANI), 0, ZQM_TRANSPARENCY);
            EXPECT_EQ(GetFloats(keys, 0, ZQM_KEY), std::vector<float>{k == 0 ? 10.0f : 20.0f});
            if (k == 0) node = Get(node, 0, ZQM_SIBLING);
        }
    }
}

// An item motion type that names the node's item (0x4000), as the 0.90
// library allows, converts the model motion all the same.
TEST_F(UpgradeFiles, ItemMotionTypedAsTheNodeItem) {
    H90 old = b_.Make(0x1000);
    H90 object = b_.Make(0x2000);
    b_.Link(old, 0, 0x1007, object);
    H90 node = NodeWithModel(1, 1);
    AnimateMaterial(node, 1, 10, 0x4000);
    b_.Link(object, 0, 0x200B, node);
    ZQR_HANDLE scene = Convert(old);
    ZQR_HANDLE materials = Get(Get(scene, 0, ZQM_OBJECT), 0, ZQM_MATERIAL);
    EXPECT_TRUE(Has(materials, 0, ZQM_MATANI));
}

// Scenes built in memory may hold a material count above the materials in
// the list, or links that lead back into the chain or the tree: the list
// keeps its own length and the walk ends where it would repeat itself.
TEST_F(UpgradeFiles, CountsAndLinksThatDisagreeWithTheScene) {
    H90 old = b_.Make(0x1000);
    H90 object = b_.Make(0x2000);
    b_.Link(old, 0, 0x1007, object);
    b_.Link(object, 0, 0x2012, object);
    H90 node = b_.Make(0x3000);
    H90 model = b_.Make(0x4000);
    H90 material = b_.Make(0x12000);
    b_.Link(model, 0, 0x4007, material);
    b_.Int(model, 0, 0x4006, 5);
    b_.Link(node, 0, 0x3006, model);
    b_.Link(object, 0, 0x200B, node);
    b_.Link(node, 0, 0x3015, node);
    ZQR_HANDLE scene = Convert(old);
    ZQR_HANDLE obj = Get(scene, 0, ZQM_OBJECT);
    EXPECT_FALSE(Has(obj, 0, ZQM_NEXT));
    EXPECT_FALSE(Has(Get(obj, 0, ZQM_NODE), 0, ZQM_SIBLING));
    EXPECT_EQ(Count(Get(obj, 0, ZQM_MATERIAL)), 1);
}

}  // namespace
}  // namespace upgrade_test
