/*
 * Makes small scenes and option records in memory and saves them as files for batch runs.
 * WriteScene starts the scene library, calls the given build function, exports the result and
 * shuts the library down, so QuadScene and its AddQuad calls belong inside that function.
 * WriteOptions edits one fresh entry of a target's option list before saving it.
 */
#include "support/fe_scenes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/zqkg.h"
#include "support/read_scene_builder.h"
#include "zqrfile.h"

namespace fetest {

using namespace readtest;

void WriteScene(const std::string& path, const std::function<ZQR_HANDLE()>& build, uint32_t attribute) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  zqSysInitSystem();
  ZQR_HANDLE scene = build();
  int32_t detail = 0;
  const int rc = zquExportZQRFile(&scene, 0, attribute, path.c_str(), &detail);
  zqSysExitSystem();
  // Checked after the library has shut down, because a failed assertion returns at once and would
  // leave it running.
  ASSERT_EQ(rc, 0) << path << " " << detail;
}

void WriteOptions(const std::string& path, const std::function<void(KXRConvertOptions&)>& change, int row,
                  const char* entry) {
  KxrOptions list{};
  kxrInitKxrOptions(&list, zqkg::GetTargetRow(row).getType);
  kxrAddEntryKxrOptions(&list, entry);
  change(*static_cast<KXRConvertOptions*>(list.entries[0].data));
  ASSERT_NE(kxrWriteFileOptions(path.c_str(), &list), KXR_FILE_FAIL);
  kxrFreeKxrOptions(&list);
}

void AddQuad(ZQR_HANDLE* parent, const char* nodeName) {
  ZQR_HANDLE node = AddNode(parent, nodeName);
  ZQR_HANDLE vertices = Make(ZQM_VERTEX, 4);
  // Bit 0 of v is x and bit 1 is y: v = 3 gives (1, 1), so the index order 0, 1, 3, 2 walks round
  // the edge.
  for (int v = 0; v < 4; ++v) zqSetValueFloatX3(&vertices, v, ZQM_POSITION, float(v & 1), float(v >> 1), 0);
  ZQR_HANDLE model = Model(&vertices, {{0, 1, 3, 2}}, {{0, 0, 1}}, -1);
  zqSetHandle(&node, 0, ZQM_ITEM, &model);
}

ZQR_HANDLE QuadScene(const std::vector<const char*>& nodeNames, bool withShader) {
  SceneParts s = MakeScene("quad", "root");
  zqSetString(&s.scene, 0, ZQM_NAME, "faults");
  for (const char* name : nodeNames) AddQuad(&s.root, name);
  if (withShader) {
    ZQR_HANDLE shaders = Make(ZQM_CUSTOMSHADER);
    zqSetString(&shaders, 0, ZQM_FILENAME, "glass.fx");
    zqSetString(&shaders, 0, ZQM_TECHNIQUENAME, "Glass");
    zqSetHandle(&s.object, 0, ZQM_CUSTOMSHADER, &shaders);
  }
  return s.scene;
}

}  // namespace fetest
