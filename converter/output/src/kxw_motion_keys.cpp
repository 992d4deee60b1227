/*
 * Maps a motion type, sub-motion and interpolation to the name and byte size of the key structure
 * that stores it. Both public functions go through one lookup, which splits the sub-motion into
 * channel and angle width, picks the value or the angle table by that width, and finds the row for
 * motion type and channel. The interpolation then selects the plain key or a suffixed variant with
 * its own size. A combination without a structure gives an empty name and size 0. The tables are
 * constant and no state is kept between calls.
 */
#include <string>

#include "kxwriter.h"

namespace {

constexpr uint32_t kNode = 1, kCamera = 2, kLight = 4, kMorph = 8, kMaterial = 16;
constexpr uint32_t kNCL = kNode | kCamera | kLight, kCL = kCamera | kLight;

// kBezier and kAngle16 share the value 0x10 but are compared with different arguments, the
// interpolation type and the sub-motion type.
constexpr uint32_t kBezier = 0x10, kSiSpline = 0x20;
constexpr uint32_t kAngle32 = 0x8, kAngle16 = 0x10;
// Spline keys have one fixed size whatever the channel, so these replace the size in the row.
constexpr uint32_t kBezierSize = 24, kSiSplineSize = 16;
constexpr uint32_t kA16SiSplineSize = 12;

struct KeyRow {
  // A mask, since one row can serve several motion types. The channel alone does not identify a
  // row: 0x40000 is USER_UINT32 for nodes, TARGET_X for cameras and lights, and AMBIENT_R for
  // materials.
  uint32_t motionTypes;
  uint32_t channel;
  const char* name;
  uint32_t size;       // plain key (32-bit angles for angle channels)
  bool variants;       // has _BEZIER and _SI_SPLINE keys
  uint32_t size16 = 0;  // _A16 key, angle channels only
};

// Sizes follow 4 bytes plus 4 per component: 8 for one, 12 for OFFSET_UV, 16 for three, 20 for the
// quaternion. Rows that combine components have no spline variants.
constexpr KeyRow kValueRows[] = {
    {kNCL, 0x100, "KXS_MOTION_KEY_TRANSLATION_X", 8, true},
    {kNCL, 0x200, "KXS_MOTION_KEY_TRANSLATION_Y", 8, true},
    {kNCL, 0x400, "KXS_MOTION_KEY_TRANSLATION_Z", 8, true},
    {kNCL, 0x700, "KXS_MOTION_KEY_TRANSLATION_XYZ", 16, false},
    {kNCL, 0x4000, "KXS_MOTION_KEY_QUATERNION", 20, false},
    {kNode, 0x8000, "KXS_MOTION_KEY_SCALING_X", 8, true},
    {kNode, 0x10000, "KXS_MOTION_KEY_SCALING_Y", 8, true},
    {kNode, 0x20000, "KXS_MOTION_KEY_SCALING_Z", 8, true},
    {kNode, 0x38000, "KXS_MOTION_KEY_SCALING_XYZ", 16, false},
    {kNode, 0x80000, "KXS_MOTION_KEY_USER_FLOAT", 8, true},
    {kNode, 0x40000, "KXS_MOTION_KEY_USER_UINT32", 8, false},
    {kNode, 0x100000, "KXS_MOTION_KEY_NODEHIDE", 8, false},
    {kCL, 0x40000, "KXS_MOTION_KEY_TARGET_X", 8, true},
    {kCL, 0x80000, "KXS_MOTION_KEY_TARGET_Y", 8, true},
    {kCL, 0x100000, "KXS_MOTION_KEY_TARGET_Z", 8, true},
    {kCL, 0x1C0000, "KXS_MOTION_KEY_TARGET_XYZ", 16, false},
    {kCamera, 0x400000, "KXS_MOTION_KEY_UPTARGET_X", 8, true},
    {kCamera, 0x800000, "KXS_MOTION_KEY_UPTARGET_Y", 8, true},
    {kCamera, 0x1000000, "KXS_MOTION_KEY_UPTARGET_Z", 8, true},
    {kCamera, 0x1C00000, "KXS_MOTION_KEY_UPTARGET_XYZ", 16, false},
    {kCamera, 0x2000000, "KXS_MOTION_KEY_UPVECTOR_X", 8, true},
    {kCamera, 0x4000000, "KXS_MOTION_KEY_UPVECTOR_Y", 8, true},
    {kCamera, 0x8000000, "KXS_MOTION_KEY_UPVECTOR_Z", 8, true},
    {kCamera, 0xE000000, "KXS_MOTION_KEY_UPVECTOR_XYZ", 16, false},
    {kCamera, 0x20000000, "KXS_MOTION_KEY_ZNEAR", 8, true},
    {kCamera, 0x40000000, "KXS_MOTION_KEY_ZFAR", 8, true},
    {kCamera, 0x80000000, "KXS_MOTION_KEY_ASPECT", 8, true},
    {kMorph, 0x1000000, "KXS_MOTION_KEY_MORPH_WEIGHT", 8, true},
    {kMaterial, 0x100, "KXS_MOTION_KEY_HIDE", 8, false},
    {kMaterial, 0x200, "KXS_MOTION_KEY_DIFFUSE_R", 8, true},
    {kMaterial, 0x400, "KXS_MOTION_KEY_DIFFUSE_G", 8, true},
    {kMaterial, 0x800, "KXS_MOTION_KEY_DIFFUSE_B", 8, true},
    {kMaterial, 0xE00, "KXS_MOTION_KEY_DIFFUSE_RGB", 16, false},
    {kMaterial, 0x1000, "KXS_MOTION_KEY_ALPHA", 8, true},
    {kMaterial, 0x2000, "KXS_MOTION_KEY_SPECULAR_R", 8, true},
    {kMaterial, 0x4000, "KXS_MOTION_KEY_SPECULAR_G", 8, true},
    {kMaterial, 0x8000, "KXS_MOTION_KEY_SPECULAR_B", 8, true},
    {kMaterial, 0xE000, "KXS_MOTION_KEY_SPECULAR_RGB", 16, false},
    {kMaterial, 0x10000, "KXS_MOTION_KEY_SPECULAR_LEVEL", 8, true},
    {kMaterial, 0x20000, "KXS_MOTION_KEY_SPECULAR_GLOSS", 8, true},
    {kMaterial, 0x40000, "KXS_MOTION_KEY_AMBIENT_R", 8, true},
    {kMaterial, 0x80000, "KXS_MOTION_KEY_AMBIENT_G", 8, true},
    {kMaterial, 0x100000, "KXS_MOTION_KEY_AMBIENT_B", 8, true},
    {kMaterial, 0x1C0000, "KXS_MOTION_KEY_AMBIENT_RGB", 16, false},
    {kMaterial, 0x200000, "KXS_MOTION_KEY_TEXTURE_INDEX", 8, false},
    {kMaterial, 0x400000, "KXS_MOTION_KEY_TEXTURE_BLEND", 8, true},
    {kMaterial, 0x800000, "KXS_MOTION_KEY_OFFSET_U", 8, true},
    {kMaterial, 0x1000000, "KXS_MOTION_KEY_OFFSET_V", 8, true},
    {kMaterial, 0x1800000, "KXS_MOTION_KEY_OFFSET_UV", 12, false},
    {kLight, 0x200000, "KXS_MOTION_KEY_LIGHT_COLOR_R", 8, true},
    {kLight, 0x400000, "KXS_MOTION_KEY_LIGHT_COLOR_G", 8, true},
    {kLight, 0x800000, "KXS_MOTION_KEY_LIGHT_COLOR_B", 8, true},
    {kLight, 0xE00000, "KXS_MOTION_KEY_LIGHT_COLOR_RGB", 16, false},
    {kLight, 0x1000000, "KXS_MOTION_KEY_FLOAT", 8, true},
    {kLight, 0x2000000, "KXS_MOTION_KEY_LIGHT_INTENSITY", 8, true},
    {kLight, 0x4000000, "KXS_MOTION_KEY_FALLOFF_START", 8, true},
    {kLight, 0x8000000, "KXS_MOTION_KEY_FALLOFF_END", 8, true},
    {kLight, 0x40000000, "KXS_MOTION_KEY_INNER_RANGE", 8, true},
    {kLight, 0x80000000, "KXS_MOTION_KEY_OUTER_RANGE", 8, true},
};

// Kept apart from the value rows because an angle channel needs a width in the sub-motion type.
// The last number is the size of the 16-bit key, half the 32-bit one.
constexpr KeyRow kAngleRows[] = {
    {kNCL, 0x800, "KXS_MOTION_KEY_ROTATION_X", 8, true, 4},
    {kNCL, 0x1000, "KXS_MOTION_KEY_ROTATION_Y", 8, true, 4},
    {kNCL, 0x2000, "KXS_MOTION_KEY_ROTATION_Z", 8, true, 4},
    {kNCL, 0x3800, "KXS_MOTION_KEY_ROTATION_XYZ", 16, false, 8},
    {kCamera, 0x200000, "KXS_MOTION_KEY_ROLL", 8, true, 4},
    {kCamera, 0x10000000, "KXS_MOTION_KEY_FOVY", 8, true, 4},
    {kLight, 0x10000000, "KXS_MOTION_KEY_INNER_ANGLE", 8, true, 4},
    {kLight, 0x20000000, "KXS_MOTION_KEY_OUTER_ANGLE", 8, true, 4},
};

// Default construction is the "no structure" result, which is why the lookup can return empty
// braces.
struct KeyStruct {
  std::string name;
  uint32_t size = 0;
};

// The channel must match exactly, so 0x300 finds nothing although 0x100 and 0x200 have rows. The
// loop does not stop at a match, so the last one wins: with node and camera bits both set, 0x40000
// gives TARGET_X, which stands after USER_UINT32.
template <size_t N>
const KeyRow* FindRow(const KeyRow (&rows)[N], uint32_t motionType, uint32_t channel) {
  const KeyRow* found = nullptr;
  for (const KeyRow& row : rows)
    if ((row.motionTypes & motionType) && row.channel == channel) found = &row;
  return found;
}

KeyStruct Lookup(uint32_t motionType, uint32_t subMotionType, uint32_t interpolationType) {
  // The low byte holds flags and the rest is the channel: 0x808 splits into channel 0x800 and
  // width 0x8.
  uint32_t channel = subMotionType & ~0xFFu;
  uint32_t width = subMotionType & 0x1C;
  // Bits outside the mask do not affect the choice: 0x18 becomes 0x10 and still selects the Bezier
  // key.
  uint32_t interp = interpolationType & 0xE77;

  // No width means a plain value. A rotation channel passed without a width finds no row here for
  // nodes, cameras or lights and gives the empty result.
  if (width == 0) {
    const KeyRow* row = FindRow(kValueRows, motionType, channel);
    if (!row) return {};
    if (interp == kBezier) return row->variants ? KeyStruct{std::string(row->name) + "_BEZIER", kBezierSize} : KeyStruct{};
    if (interp == kSiSpline)
      return row->variants ? KeyStruct{std::string(row->name) + "_SI_SPLINE", kSiSplineSize} : KeyStruct{};
    // Any interpolation other than exactly Bezier or SI spline ends here, including both bits
    // together (0x30).
    return {row->name, row->size};
  }
  // The width mask also lets 0x4 and mixtures such as 0x18 through; they name no key structure.
  if (width != kAngle32 && width != kAngle16) return {};
  const KeyRow* row = FindRow(kAngleRows, motionType, channel);
  if (!row) return {};
  // The Bezier key does not depend on the angle width: 16-bit and 32-bit channels share one name
  // and 24 bytes.
  if (interp == kBezier) return row->variants ? KeyStruct{std::string(row->name) + "_BEZIER", kBezierSize} : KeyStruct{};
  if (interp == kSiSpline) {
    if (!row->variants) return {};
    if (width == kAngle32) return {std::string(row->name) + "_SI_SPLINE", kSiSplineSize};
    // Node motion with sub-motion 0x810 and interpolation 0x20 arrives here and gives
    // KXS_MOTION_KEY_ROTATION_X_A16_SI_SPLINE with 12 bytes.
    return {std::string(row->name) + "_A16_SI_SPLINE", kA16SiSplineSize};
  }
  if (width == kAngle32) return {row->name, row->size};
  return {std::string(row->name) + "_A16", row->size16};
}

}  // namespace

// Name and size come from the same lookup, so for equal arguments they describe the same
// structure.
std::string zqcGetMotionKeyStructName(uint32_t motionType, uint32_t subMotionType, uint32_t interpolationType) {
  return Lookup(motionType, subMotionType, interpolationType).name;
}

uint32_t zqcGetMotionKeySize(uint32_t motionType, uint32_t subMotionType, uint32_t interpolationType) {
  return Lookup(motionType, subMotionType, interpolationType).size;
}
