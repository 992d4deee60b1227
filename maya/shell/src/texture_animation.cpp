// Which texture channels animation curves drive, the curves themselves,
// the file names of image-sequence frames and pictures found by file name.
#include "network.h"

#include <mth_shading.h>

#include <cstdio>
#include <string_view>
#include <vector>

using mdt::Sources;

namespace {

// Curves that drive a colour or a unitless value over time; other kinds
// do not count.
bool IsCurve(const MObject& node) {
  // The exact type is compared, since hasFn(MFn::kAnimCurve) would also accept curves that drive
  // angles, distances or time.
  MFn::Type type = node.apiType();
  return type == MFn::kAnimCurve || type == MFn::kAnimCurveTimeToUnitless;
}

// An attribute that the node does not have gives a null plug, which the layered queries test
// before they count elements.
MPlug PlugOf(const MObject& node, const char* attribute) {
  MStatus found;
  MPlug plug = MFnDependencyNode(node).findPlug(attribute, &found);
  return found ? plug : MPlug();
}

// Each source sets the flag: 1 for a curve, 0 for anything else.
bool FlagSources(const MPlug& plug, unsigned char& flag) {
  // With no source the flag keeps its old value, so callers have to set it beforehand. Each source
  // overwrites the flag, but the result remembers any curve: a curve followed by another node
  // leaves the flag at 0 and still returns true.
  bool any = false;
  for (const MObject& source : Sources(plug)) {
    flag = IsCurve(source) ? 1 : 0;
    any = any || flag;
  }
  return any;
}

bool FlagChannels(const MObject& node, const char* const names[3], unsigned char flags[3]) {
  bool any = false;
  // FlagSources stands to the left of the ||, so it runs for all three channels. The other way
  // round, the first animated channel would keep the rest from being flagged.
  for (int k = 0; k < 3; ++k) any = FlagSources(PlugOf(node, names[k]), flags[k]) || any;
  return any;
}

// The last source that is a curve becomes the curve.
bool CurveOf(const MPlug& plug, MObject& curve) {
  // The output is touched only when a curve is found, which lets callers run this over several
  // plugs and keep the latest hit.
  bool found = false;
  for (const MObject& source : Sources(plug))
    if (IsCurve(source)) {
      curve = source;
      found = true;
    }
  return found;
}

// FlagChannels reads only the first three names. The fourth is reached through channel 3 of
// mthGetColorGainCurve.
constexpr const char* kGain[] = {"colorGainR", "colorGainG", "colorGainB", "alphaGain"};
constexpr const char* kIfFalse[] = {"colorIfFalseR", "colorIfFalseG", "colorIfFalseB"};
constexpr const char* kIfTrue[] = {"colorIfTrueR", "colorIfTrueG", "colorIfTrueB"};

}  // namespace

bool mthIsColorGainAnimated(const MObject& file, unsigned char flags[3]) { return FlagChannels(file, kGain, flags); }

// Only the last source counts, the same one that would decide the flag in FlagSources.
bool mthIsAlphaGainAnimated(const MObject& file) {
  std::vector<MObject> sources = Sources(PlugOf(file, "alphaGain"));
  return !sources.empty() && IsCurve(sources.back());
}

// A true side selects the colorIfFalse channels and a false side the colorIfTrue channels, as in
// mthGetConditionColorCurve.
bool mthIsConditionColorAnimated(const MObject& condition, unsigned char flags[3], bool side) {
  return FlagChannels(condition, side ? kIfFalse : kIfTrue, flags);
}

// One set of flags serves all layers. A later layer with a source on a channel overwrites that
// flag, a layer without one leaves it, and the result is true if any layer had a curve.
bool mthHasLayeredInputConnection(const MObject& layered, unsigned char flags[3]) {
  bool any = false;
  MPlug inputs = PlugOf(layered, "inputs");
  // The index runs over the elements that exist, not over logical indices, so gaps in the layer
  // numbering do no harm. Child 0 of an element is its colour.
  for (unsigned i = 0; !inputs.isNull() && i < inputs.numElements(); ++i) {
    MPlug colour = inputs[i].child(0);
    for (int k = 0; k < 3; ++k) any = FlagSources(colour.child(k), flags[k]) || any;
  }
  return any;
}

bool mthGetLayeredInputColorCurve(const MObject& layered, int channel, MObject& curve) {
  // Cleared first because CurveOf does not write on a miss. Among several animated layers the last
  // one supplies the curve.
  curve = MObject::kNullObj;
  if (channel < 0 || channel > 2) return false;
  bool found = false;
  MPlug inputs = PlugOf(layered, "inputs");
  for (unsigned i = 0; !inputs.isNull() && i < inputs.numElements(); ++i)
    found = CurveOf(inputs[i].child(0).child(channel), curve) || found;
  return found;
}

// Channels 0 to 2 are red, green and blue, and 3 is alpha. Any other channel is treated as 0, and
// without a curve the output keeps its old value.
bool mthGetColorGainCurve(const MObject& file, int channel, MObject& curve) {
  return CurveOf(PlugOf(file, kGain[channel >= 0 && channel <= 3 ? channel : 0]), curve);
}

bool mthGetConditionColorCurve(const MObject& condition, int channel, MObject& curve, bool side) {
  const char* const* names = side ? kIfFalse : kIfTrue;
  return CurveOf(PlugOf(condition, names[channel >= 0 && channel <= 2 ? channel : 0]), curve);
}

// Takes the first source with the curve function set, so unlike IsCurve it accepts every kind of
// animation curve.
MObject mthGetFrameExtensionCurve(const MObject& file) {
  for (const MObject& source : Sources(PlugOf(file, "frameExtension")))
    if (source.hasFn(MFn::kAnimCurve)) return source;
  return MObject::kNullObj;
}

// Replaces the field before the last separator with the frame number. With '.' and frame 12,
// "img.0007.tif" splits into three fields, the middle one is 4 wide and begins with 0, and the
// result is "img.0012.tif". From "img.7.tif" comes "img.12.tif". The width is a minimum, so frame
// 12345 takes five digits.
MString mthMakeSequenceFileName(int frame, const char* name, char separator) {
  MString text(name ? name : "");
  MStringArray parts;
  text.split(separator, parts);
  unsigned n = parts.length();
  // With fewer than two fields there is no place for a number, so the name is returned unchanged.
  if (n < 2) return text;
  MString out;
  for (unsigned i = 0; i < n; ++i) {
    if (i == n - 1) {
      out += parts[i];
    } else if (i == n - 2) {
      unsigned width = parts[i].length();
      char number[32];
      // A field that begins with "0" keeps its width; any other field takes
      // the plain number.
      if (width > 1 && parts[i].asChar()[0] == '0')
        std::snprintf(number, sizeof number, "%0*d", static_cast<int>(width), frame);
      else
        std::snprintf(number, sizeof number, "%d", frame);
      out += number;
      out += separator;
    } else {
      out += parts[i];
      out += separator;
    }
  }
  return out;
}

// Returns the index of the first picture whose file name equals the given one exactly, or -1 for
// null arguments, no pictures or no match.
int mthFindPicture(ZQR_HANDLE* object, const char* name) {
  if (!object || !name) return -1;
  int32_t count = 0;
  ZQR_HANDLE pictures[4] = {};
  if (zqGetValueSint32(object, 0, ZQM_PICTURE, &count) != ZQR_SUCCESS || count <= 0) return -1;
  if (zqGetHandleX(object, 0, ZQM_PICTURE, pictures) != ZQR_SUCCESS) return -1;
  std::vector<char> text;
  for (int32_t i = 0; i < count; ++i) {
    // File names of any length: sized from the picture itself.
    int32_t length = 0;
    // A picture whose name cannot be read is passed over, so it does not hide a match further on.
    if (zqGetNbString(&pictures[0], i, ZQM_FILENAME, &length) != ZQR_SUCCESS || length < 0) continue;
    // The extra byte leaves room for the terminator, and the comparison below stops at the first
    // zero.
    text.assign(static_cast<size_t>(length) + 1, '\0');
    if (zqGetString2(&pictures[0], i, ZQM_FILENAME, text.data(), length + 1) != ZQR_SUCCESS) continue;
    if (std::string_view(text.data()) == name) return static_cast<int>(i);
  }
  return -1;
}
