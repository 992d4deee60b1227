/*
 * Checks UserDataHolder, a list of named byte blocks that scene items carry. The first test uses a
 * holder by itself; the others reach the holder inside an item by casting the object pointer of
 * its handle to the concrete class. They then copy, delete or exit, and use zqMemCount to see that
 * the data goes when its item goes.
 */
#include <cstring>
#include <string>
#include <vector>

#include "animations.h"
#include "geometry.h"
#include "motion.h"
#include "node_items.h"
#include "scene_items.h"
#include "surface.h"
#include "test_support.h"
#include "userdata.h"

namespace {

using ZQR_CORE::UserDataHolder;

class UserDataTest : public SceneTest {};

std::string DataOf(const UserDataHolder& holder, const char* name) {
    int32_t size = -1;
    if (holder.GetData(name, nullptr, &size) != 0) return "<none>";
    std::string bytes(size_t(size), '\0');
    EXPECT_EQ(holder.GetData(name, bytes.data(), &size), 0);
    return bytes;
}

TEST_F(UserDataTest, HolderKeepsCopiesAndReadsTheFirstEntryOfAName) {
    UserDataHolder holder;
    EXPECT_EQ(holder.GetCount(), 0);
    int32_t size = -1;
    EXPECT_EQ(holder.GetData("pose", nullptr, &size), ZQR_ERR_NOTFOUNDTARGET);

    // The zero in the middle shows that data is kept by length and not as a C string.
    char bytes[] = {'a', '\0', 'b', 'c'};
    ASSERT_EQ(holder.SetData("pose", bytes, 4), 0);
    bytes[0] = 'z';  // the holder keeps its own copy
    EXPECT_EQ(holder.GetCount(), 1);
    size = -1;
    EXPECT_EQ(holder.GetData("pose", nullptr, &size), 0) << "no buffer: only the size";
    EXPECT_EQ(size, 4);
    // The explicit length is needed, since the literal alone would end at the zero byte.
    EXPECT_EQ(DataOf(holder, "pose"), std::string("a\0bc", 4));

    ASSERT_EQ(holder.SetData("flags", "12345", 5), 0);
    ASSERT_EQ(holder.SetData("pose", "newer", 5), 0);
    EXPECT_EQ(holder.GetCount(), 3) << "a second entry of a name is appended";
    EXPECT_EQ(DataOf(holder, "pose"), std::string("a\0bc", 4)) << "reading finds the older entry";
    EXPECT_EQ(DataOf(holder, "flags"), "12345");
    EXPECT_EQ(DataOf(holder, "Pose"), "<none>") << "names compare exactly";
    EXPECT_EQ(DataOf(holder, "pos"), "<none>");
    EXPECT_TRUE(TakeReports().empty()) << "a missing entry is not an error report";
}

// The pointer goes from void* to Ref* first, because dynamic_cast needs a class type to start
// from. This relies on the handle storing its object as a Ref*. The result is null if the item is
// not a T.
template <class T>
UserDataHolder* HolderOf(void* object) {
    auto* item = dynamic_cast<T*>(static_cast<ZQR_CORE::Ref*>(object));
    return item ? &item->userData : nullptr;
}

TEST_F(UserDataTest, CopiesOfAnItemCarryTheirOwnUserData) {
    // Pairs each item type with the function that finds its holder. The template instances all
    // have one signature, so they fit in one table.
    const struct {
        int32_t type;
        UserDataHolder* (*holder)(void*);
    } cases[] = {
        {ZQM_SCENE, &HolderOf<ZQR_CORE::Scene>},
        {ZQM_OBJECT, &HolderOf<ZQR_CORE::Object>},
        {ZQM_NODE, &HolderOf<ZQR_CORE::Node>},
        {ZQM_MODEL, &HolderOf<ZQR_CORE::Model>},
        {ZQM_MATERIAL, &HolderOf<ZQR_CORE::Material>},
        {ZQM_TEXTURE, &HolderOf<ZQR_CORE::Texture>},
        {ZQM_MATERIALCLUSTER, &HolderOf<ZQR_CORE::MaterialCluster>},
        {ZQM_MOTION, &HolderOf<ZQR_CORE::Motion>},
        {ZQM_MODELMOT, &HolderOf<ZQR_CORE::ModelMotion>},
        {ZQM_INSTMDL, &HolderOf<ZQR_CORE::Instance>},
        {ZQM_BONE, &HolderOf<ZQR_CORE::Bone>},
        {ZQM_CAMERA, &HolderOf<ZQR_CORE::Camera>},
        {ZQM_LIGHT, &HolderOf<ZQR_CORE::Light>},
        {ZQM_SICHAINRT, &HolderOf<ZQR_CORE::SI_ChainRoot>},
        {ZQM_SIBONE, &HolderOf<ZQR_CORE::SI_Bone>},
        {ZQM_SIEFF, &HolderOf<ZQR_CORE::SI_Effector>},
        {ZQM_MATANI, &HolderOf<ZQR_CORE::MaterialAnimation>},
        {ZQM_TEXANI, &HolderOf<ZQR_CORE::TextureAnimation>},
        {ZQM_CAMERAMOT, &HolderOf<ZQR_CORE::CameraMotion>},
        {ZQM_LIGHTMOT, &HolderOf<ZQR_CORE::LightMotion>},
    };
    for (const auto& c : cases) {
        // Taken anew for each row before the item exists, so memory left behind is blamed on the
        // right type.
        const uint32_t empty = zqMemCount(nullptr);
        ZQR_HANDLE item = Create(c.type);
        UserDataHolder* source = c.holder(item.object);
        ASSERT_NE(source, nullptr) << std::hex << c.type;
        EXPECT_EQ(source->GetCount(), 0) << std::hex << c.type;
        // Storing the type itself gives each row different bytes to compare.
        ASSERT_EQ(source->SetData("id", &c.type, sizeof c.type), 0);
        ASSERT_EQ(source->SetData("note", "made by hand", 12), 0);

        ZQR_HANDLE copy{};
        ASSERT_EQ(zqCopyModule(&item, 0, &copy, 0), 0);
        UserDataHolder* copied = c.holder(copy.object);
        ASSERT_NE(copied, nullptr) << std::hex << c.type;
        EXPECT_EQ(copied->GetCount(), 2) << std::hex << c.type;
        // Grows the source after the copy was made; the copy has to stay at two entries.
        ASSERT_EQ(source->SetData("later", "x", 1), 0);
        EXPECT_EQ(copied->GetCount(), 2) << std::hex << c.type << ": the lists are not shared";

        // With the source gone, the reads below work only if the copy owns its bytes.
        ASSERT_EQ(zqDeleteHandle(&item), 0);
        int32_t type = 0, size = 0;
        // The size goes in as 0 and the whole value still arrives, so it is an output and does not
        // limit the copy. The buffer has to be large enough.
        ASSERT_EQ(copied->GetData("id", &type, &size), 0) << std::hex << c.type;
        EXPECT_EQ(size, int32_t(sizeof type));
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(DataOf(*copied, "note"), "made by hand");
        ASSERT_EQ(zqDeleteHandle(&copy), 0);
        EXPECT_EQ(zqMemCount(nullptr), empty) << std::hex << c.type << ": user data outlived its item";
    }
}

TEST_F(UserDataTest, ExitFreesUserDataWithTheScene) {
    ZQR_HANDLE object, node;
    ZQR_HANDLE scene = MakeScene(&object, &node);
    ZQR_HANDLE material = Create(ZQM_MATERIAL, 2);
    zqSetHandle(&object, 0, ZQM_MATERIAL, &material);
    std::vector<char> big(4096, 'q');
    // The data sits on the scene, on a node and on a material list, so exit has to reach it at
    // several depths.
    ASSERT_EQ(HolderOf<ZQR_CORE::Scene>(scene.object)->SetData("blob", big.data(), int32_t(big.size())), 0);
    ASSERT_EQ(HolderOf<ZQR_CORE::Node>(node.object)->SetData("n", "1", 1), 0);
    ASSERT_EQ(HolderOf<ZQR_CORE::Material>(material.object)->SetData("m", "2", 1), 0);
    ASSERT_GT(zqMemCount(nullptr), 0u);
    // Nothing is deleted by hand, so exit alone has to free it all. TearDown calls exit again
    // afterwards, which makes two exits in a row part of this test.
    zqSysExitSystem();
    EXPECT_EQ(zqMemCount(nullptr), 0u);
}

}  // namespace
