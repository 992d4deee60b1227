// The texture list, the bake size of a texture and the save, reset and
// write-back of its placement values around a bake.
#include "layer.h"
#include "mel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char kMtOriginalFile[] = "originalFile";

namespace {

// Capacity starts here and doubles when the table is full: 16, 32, 64 and so on.
constexpr int kFirstCapacity = 16;

// The placement values of the texture being worked on. Only what was read
// is written back, so a getAttr that fails leaves its attribute alone
// instead of receiving another texture's values.
struct PlacementStore {
  // The enumerators index values, read and kFields alike, so a new field needs a row at the same
  // position in kFields and a place in kRestoreOrder. kFieldCount has to stay last because it
  // sizes the arrays.
  enum Field { kTranslateFrame, kRotateFrame, kOffset, kRotateUV, kRepeatUV, kFieldCount };
  std::string node;
  // Fields with one value use only the first slot.
  double values[kFieldCount][2] = {};
  bool read[kFieldCount] = {};
};

// There is a single store, so a save replaces the one before it. Each texture has to be restored
// before the next is saved.
PlacementStore store;

struct FieldInfo {
  const char* attribute;
  // The number of values getAttr must return for the field to count as read, and the number
  // written back.
  int count;
};

constexpr FieldInfo kFields[PlacementStore::kFieldCount] = {
    {"translateFrame", 2}, {"rotateFrame", 1}, {"offset", 2}, {"rotateUV", 1}, {"repeatUV", 2}};

// Write-back order: rotateFrame, translateFrame, rotateUV, offset, repeatUV.
constexpr PlacementStore::Field kRestoreOrder[] = {PlacementStore::kRotateFrame, PlacementStore::kTranslateFrame,
                                                   PlacementStore::kRotateUV, PlacementStore::kOffset,
                                                   PlacementStore::kRepeatUV};

// Fails for a null or empty texture name, because the MEL command would then lack its argument.
bool PlacementOf(const char* texture, std::string* placement) {
  if (!texture || !*texture) return false;
  return mdt::FirstConnection(std::string("listConnections -type place2dTexture ") + texture, placement);
}

// The return value is the success of the command. The number may be used only when it is true.
int MelInt(const std::string& command, int* value) {
  return static_cast<bool>(MGlobal::executeCommand(MString(command), *value, false, false));
}

// Shortest text that reads back as the same double.
std::string Exact(double value) {
  char buffer[40];
  // Seventeen significant digits are enough for any double to survive the round trip: 0.1 is
  // written as 0.10000000000000001. The longest such text has 24 characters, well inside the
  // buffer.
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

}  // namespace

int MtAddTex(MtTable* t, const char* name, const char* fileName, int isFile, std::vector<unsigned char>&& pixels,
             int width, int height, int components) {
  // Names are unique in the table. A duplicate returns 0 before the pixels are moved, so the
  // caller still owns them.
  if (!t || !name || MtFindTexture(t, name)) return 0;
  // The list is resized to its full capacity ahead of use, so only the first textureCount slots
  // are real entries. Growing can move them, so a pointer from MtFindTexture should not be kept
  // across an add.
  if (t->textureCount == t->textureCapacity) {
    t->textureCapacity = t->textureCapacity == 0 ? kFirstCapacity : t->textureCapacity * 2;
    t->textures.resize(static_cast<size_t>(t->textureCapacity));
  }
  MtTexture& entry = t->textures[t->textureCount];
  entry.name = name;
  entry.fileName = fileName ? fileName : "";
  std::string placement;
  if (PlacementOf(name, &placement)) entry.placementNode = placement;
  entry.isFile = isFile;
  entry.pixels = std::move(pixels);
  entry.width = width;
  entry.height = height;
  entry.components = components;
  // The index receives the count before it is raised, which is the slot just filled. Without this
  // step MtFindTexture would miss the texture and a duplicate could get in.
  t->textureIndex.emplace(entry.name, t->textureCount);
  ++t->textureCount;
  return 1;
}

MtTexture* MtFindTexture(MtTable* t, const char* name) {
  if (!t || !name) return nullptr;
  auto found = t->textureIndex.find(name);
  return found == t->textureIndex.end() ? nullptr : &t->textures[found->second];
}

// Records the placement values and then neutralises some of them for the bake. A texture without a
// placement node returns early and leaves the earlier save in the store.
void MtSavePlacement(const char* texture) {
  std::string p;
  if (!PlacementOf(texture, &p)) return;
  store = PlacementStore();
  store.node = p;
  for (int f = 0; f < PlacementStore::kFieldCount; ++f) {
    MDoubleArray values;
    std::string command = "getAttr " + p + "." + kFields[f].attribute;
    // An answer with the wrong number of values is treated like a failed command: the field stays
    // unread and is neither reset nor restored.
    if (!MGlobal::executeCommand(MString(command), values, false, false) ||
        values.length() != static_cast<unsigned>(kFields[f].count))
      continue;
    for (int k = 0; k < kFields[f].count; ++k) store.values[f][k] = values[k];
    store.read[f] = true;
  }
  // A value that could not be read cannot be written back: leave it.
  int wrapU = 0, wrapV = 0;
  bool repeat = store.read[PlacementStore::kRepeatUV];
  bool wrapUKnown = MelInt("getAttr " + p + ".wrapU", &wrapU);
  bool wrapVKnown = MelInt("getAttr " + p + ".wrapV", &wrapV);
  // Resets a field only if its old value was saved, since MtRestorePlacement could not bring it
  // back otherwise.
  auto reset = [&](PlacementStore::Field field, const char* values) {
    if (store.read[field]) mdt::MelRun("setAttr " + p + "." + kFields[field].attribute + " " + values);
  };
  // Only the presence of the variable counts, not its value. If it is set, the frame rotation and
  // translation are cleared and the UV rotation and offset stay in force; if not, it is the other
  // way round.
  if (std::getenv("MDT_USE_TEXTURE_TRANSFORMS")) {
    reset(PlacementStore::kRotateFrame, "0");
    reset(PlacementStore::kTranslateFrame, "0 0");
  } else {
    reset(PlacementStore::kRotateUV, "0");
    reset(PlacementStore::kOffset, "0 0");
  }
  // The repeat goes to 1 only in a direction that wraps, and only if both the old repeat and the
  // wrap flag could be read. Both directions are later restored together through repeatUV.
  if (repeat && wrapUKnown && wrapU != 0) mdt::MelRun("setAttr " + p + ".repeatU 1");
  if (repeat && wrapVKnown && wrapV != 0) mdt::MelRun("setAttr " + p + ".repeatV 1");
}

void MtRestorePlacement(const char* texture) {
  std::string p;
  // The values go back only to the node they were read from. If the texture has another placement
  // node by now, nothing is written.
  if (!PlacementOf(texture, &p) || p != store.node) return;
  for (PlacementStore::Field f : kRestoreOrder) {
    if (!store.read[f]) continue;
    std::string command = "setAttr " + p + "." + kFields[f].attribute;
    // Appends one or two values to the command, so an offset of 0.25 and 0.5 ends it with "offset
    // 0.25 0.5".
    for (int k = 0; k < kFields[f].count; ++k) command.append(" ").append(Exact(store.values[f][k]));
    mdt::MelRun(command);
  }
}

// The bake size and four components are the default answer. Only a file texture whose outSize
// returns at least two numbers replaces the width and height; components stay at 4 and the result
// is 1 either way.
int MtGetTextureSize(int isFile, const char* texture, int* width, int* height, int* components) {
  *width = DtExtGetBakeWidth();
  *height = DtExtGetBakeHeight();
  *components = 4;
  if (!isFile || !texture) return 1;
  MIntArray size;
  if (MGlobal::executeCommand(MString(std::string("getAttr ") + texture + ".outSize;"), size, false, false) &&
      size.length() >= 2) {
    *width = size[0];
    *height = size[1];
  }
  return 1;
}
