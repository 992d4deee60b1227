// Writes the bundled sample: a textured cube that spins and bobs over 30
// frames (sample.zqa), and its 16 x 16 checker texture (checker.tga).
//   zqkg_make_sample <folder>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "zqr.h"
#include "zqrfile.h"

namespace {

ZQR_HANDLE Make(uint32_t type, int32_t count = 1) {
  ZQR_HANDLE h{};
  zqCreateHandle(&h, count, type);
  return h;
}

int32_t IdOf(ZQR_HANDLE* list, int32_t index = 0) {
  int32_t id = -1;
  zqGetValueSint32(list, index, ZQM_ID, &id);
  return id;
}

ZQR_HANDLE FloatKeys(const std::vector<std::pair<float, float>>& keys) {
  ZQR_HANDLE list = Make(ZQM_FLOATKEY, int32_t(keys.size()));
  for (size_t i = 0; i < keys.size(); ++i) {
    zqSetValueFloat(&list, int32_t(i), ZQM_FRAME, keys[i].first);
    zqSetValueFloat(&list, int32_t(i), ZQM_KEY, keys[i].second);
  }
  return list;
}

// Uncompressed 32-bit TGA, bottom-up rows.
std::vector<uint8_t> CheckerTga(int size) {
  std::vector<uint8_t> t(18, 0);
  t[2] = 2;
  t[12] = uint8_t(size);
  t[13] = uint8_t(size >> 8);
  t[14] = uint8_t(size);
  t[15] = uint8_t(size >> 8);
  t[16] = 32;
  t[17] = 8;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      bool light = ((x / 4) + (y / 4)) % 2 == 0;
      t.push_back(light ? 0xE0 : 0x30);  // B
      t.push_back(light ? 0xC0 : 0x60);  // G
      t.push_back(light ? 0x40 : 0xA0);  // R
      t.push_back(0xFF);
    }
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  zqSysInitSystem();
  ZQR_HANDLE scene = Make(ZQM_SCENE), object = Make(ZQM_OBJECT), root = Make(ZQM_NODE);
  zqSetString(&scene, 0, ZQM_NAME, "sample");
  zqSetValueFloat(&scene, 0, ZQM_STARTFRAME, 0);
  zqSetValueFloat(&scene, 0, ZQM_ENDFRAME, 30);
  zqSetValueFloat(&scene, 0, ZQM_FRAMERATE, 30);
  zqSetString(&object, 0, ZQM_NAME, "cube");
  zqSetString(&root, 0, ZQM_NAME, "root");
  zqSetHandle(&object, 0, ZQM_NODE, &root);
  zqSetHandle(&scene, 0, ZQM_OBJECT, &object);
  ZQR_HANDLE box = Make(ZQM_NODE);
  zqSetString(&box, 0, ZQM_NAME, "box");
  zqSetHandle(&root, 0, ZQM_CHILD, &box);

  ZQR_HANDLE pictures = Make(ZQM_PICTURE);
  zqSetString(&pictures, 0, ZQM_FILENAME, "checker.tga");
  zqSetValueSint32(&pictures, 0, ZQM_WIDTH, 16);
  zqSetValueSint32(&pictures, 0, ZQM_HEIGHT, 16);
  zqSetHandle(&object, 0, ZQM_PICTURE, &pictures);
  ZQR_HANDLE materials = Make(ZQM_MATERIAL);
  zqSetString(&materials, 0, ZQM_NAME, "checker");
  ZQR_HANDLE textures = Make(ZQM_TEXTURE);
  zqSetValueSint32(&textures, 0, ZQM_PICTURE, IdOf(&pictures));
  zqSetHandle(&materials, 0, ZQM_TEXTURE, &textures);
  zqSetHandle(&object, 0, ZQM_MATERIAL, &materials);
  ZQR_HANDLE clusters = Make(ZQM_MATERIALCLUSTER);
  zqSetValueSint32(&clusters, 0, ZQM_MATERIAL, IdOf(&materials));
  zqSetHandle(&object, 0, ZQM_MATERIALCLUSTER, &clusters);

  ZQR_HANDLE vertices = Make(ZQM_VERTEX, 8);
  for (int v = 0; v < 8; ++v)
    zqSetValueFloatX3(&vertices, v, ZQM_POSITION, v & 1 ? 1.0f : -1.0f, v & 2 ? 1.0f : -1.0f, v & 4 ? 1.0f : -1.0f);
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  const float normals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
  ZQR_HANDLE model = Make(ZQM_MODEL);
  ZQR_HANDLE normalList = Make(ZQM_VECTOR3, 6);
  for (int i = 0; i < 6; ++i) zqSetValueFloatX3(&normalList, i, ZQM_VALUE, normals[i][0], normals[i][1], normals[i][2]);
  ZQR_HANDLE uvs = Make(ZQM_UV, 4);
  const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) zqSetValueFloatX2(&uvs, i, ZQM_VALUE, corners[i][0], corners[i][1]);
  zqSetHandle(&model, 0, ZQM_VERTEX, &vertices);
  zqSetHandle(&model, 0, ZQM_NORMAL, &normalList);
  zqSetHandle(&model, 0, ZQM_UV, &uvs);
  ZQR_HANDLE polygons = Make(ZQM_POLYGON, 6);
  for (int p = 0; p < 6; ++p) {
    zqSetValueSint32(&polygons, p, ZQM_MATERIALCLUSTER, IdOf(&clusters));
    ZQR_HANDLE cornerList = Make(ZQM_POLYVTX, 4);
    for (int k = 0; k < 4; ++k) {
      zqSetValueSint32(&cornerList, k, ZQM_VERTEX, IdOf(&vertices, faces[p][k]));
      zqSetValueSint32(&cornerList, k, ZQM_NORMAL, IdOf(&normalList, p));
      ZQR_HANDLE layers = Make(ZQM_UVLAYER, 1);
      zqSetValueSint32(&layers, 0, ZQM_UV, IdOf(&uvs, k));
      zqSetHandle(&cornerList, k, ZQM_UVLAYER, &layers);
    }
    zqSetHandle(&polygons, p, ZQM_POLYVTX, &cornerList);
  }
  zqSetHandle(&model, 0, ZQM_POLYGON, &polygons);
  zqSetHandle(&box, 0, ZQM_ITEM, &model);

  // A full turn about Y while the cube bobs up and down.
  ZQR_HANDLE motion = Make(ZQM_MOTION);
  ZQR_HANDLE trs = Make(ZQM_TRSMOTION);
  zqSetHandle(&motion, 0, ZQM_TRSMOTION, &trs);
  ZQR_HANDLE translate[3] = {{}, FloatKeys({{0, 0}, {15, 1}, {30, 0}}), {}};
  zqSetValueDataHandleX3(&trs, 0, ZQM_TRANSLATION, translate);
  ZQR_HANDLE rotate[3] = {{}, FloatKeys({{0, 0}, {15, 3.14159265f}, {30, 6.28318531f}}), {}};
  zqSetValueDataHandleX3(&trs, 0, ZQM_ROTATION, rotate);
  zqSetHandle(&box, 0, ZQM_MOTION, &motion);

  int32_t detail = 0;
  const std::string scenePath = folder + "/sample.zqa";
  int rc = zquExportZQRFile(&scene, 0, 0, scenePath.c_str(), &detail);
  zqSysExitSystem();
  if (rc != 0) {
    std::fprintf(stderr, "zqkg_make_sample: writing %s failed (%d, %d)\n", scenePath.c_str(), rc, int(detail));
    return 1;
  }
  std::vector<uint8_t> tga = CheckerTga(16);
  std::string error;
  if (!kxplat::WriteFileAtomic(folder + "/checker.tga", tga.data(), tga.size(), &error)) {
    std::fprintf(stderr, "zqkg_make_sample: writing checker.tga failed: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n%s/checker.tga\n", scenePath.c_str(), folder.c_str());
  return 0;
}
