// Key lists taken from animation curves: which keys, their values by
// channel, interpolation types and tangent parameters, and the pruning of
// channels that never change.
#pragma once

#include <zqc.h>

#include <maya/anim.h>

#include <cstdint>
#include <functional>
#include <vector>

// One copied key; the tangent triples are laid out to be written as they are.
struct MthKeyRecord {
  float frame = 0;
  float value = 0;
  int32_t inType = 0;
  int32_t outType = 0;
  float inTangent[3] = {0, 0, 0};
  float outTangent[3] = {0, 0, 0};
};
static_assert(sizeof(MthKeyRecord) == 40, "ten 32-bit words");

constexpr int kMthQuaternionKeyList = 0x101000;
constexpr int kMthFCurve = 0x60000;

// On: the key readers answer the key list itself instead of an FCurve
// holding it (scenes of generation 1, which have no FCurves). Off at start.
void mthSetPlainKeyLists(bool plain);
constexpr int kMthAnimControl = 0x61000;
constexpr int kMthMayaLastKey = 0x804;

// The keys of one curve as the builders see them. The scene-file export
// puts its own key lists behind the same reader.
class MthKeyReader {
 public:
  virtual ~MthKeyReader() = default;
  virtual int Count() const = 0;
  virtual float Time(int key) const = 0;
  virtual float Value(int key) const = 0;
  // Scene interpolation type of one side of a key.
  virtual int Interpolation(int key, bool inSide) const = 0;
  virtual void Tangent(int key, bool inSide, float* x, float* y) const = 0;
  // Scene repeat type before the first key or after the last.
  virtual int RepeatType(bool before) const = 0;
  // True when some key is not linear on both sides.
  virtual bool Typical() const = 0;
};

class MthCurveKeyReader final : public MthKeyReader {
 public:
  explicit MthCurveKeyReader(const MFnAnimCurve& curve) : curve_(curve) {}
  int Count() const override;
  float Time(int key) const override;
  float Value(int key) const override;
  int Interpolation(int key, bool inSide) const override;
  void Tangent(int key, bool inSide, float* x, float* y) const override;
  int RepeatType(bool before) const override;
  bool Typical() const override;

 private:
  const MFnAnimCurve& curve_;
};

// The export range, the rate written into AnimControls and the frames a
// second of the session's time unit.
struct MthKeyRange {
  float start = 0;
  float end = 0;
  float frameRate = 30;
  float fps = 30;
};

// The channel a curve animates and how its values are found.
struct MthKeyChannel {
  int code = 0;
  bool joint = false;     // joint channels are evaluated, not read
  bool lightAim = false;  // a cone volume light's rotateX is a quarter turn lower
  int flag = 0;
  // The channel's value at a frame (moves the current time); needed for
  // joints and material colours.
  std::function<float(float frame, int flag)> evaluate;
};

float mthSessionFps();

// First and last key index of each selection; last < first when empty.
void mthSelectKeysWithMargin(const MthKeyReader& keys, float start, float end, int* first, int* last);
void mthSelectKeysStrict(const MthKeyReader& keys, float start, float end, int* first, int* last);

// Plain keys in a new FCurve in *out; the key count, 0 leaving *out as it was.
int mthGetChannelKeys(ZQR_HANDLE* out, const MthKeyReader& keys, const MthKeyChannel& channel,
                      const MthKeyRange& range);
// Typical keys in a new FCurve in *out.
int mthGetChannelTypicalKeys(ZQR_HANDLE* out, const MthKeyReader& keys, const MthKeyChannel& channel,
                             const MthKeyRange& range);
// Typical keys in a bare list in *out, which is emptied first.
int mthGetTypicalKeys(ZQR_HANDLE* out, const MthKeyReader& keys, const MthKeyChannel& channel,
                      const MthKeyRange& range);
// Constant keys at the curve's own values (visibility).
int mthGetStepKeys(ZQR_HANDLE* out, const MthKeyReader& keys, const MthKeyChannel& channel, const MthKeyRange& range);
// Rotation quaternions (x, y, z, w) sampled at the curve's key times.
int mthGetQuaternionKeys(ZQR_HANDLE* out, const MthKeyReader& keys, const MthKeyRange& range,
                         const std::function<void(float frame, float out[4])>& sample);

// Selected records of a curve, values by the channel's rules; the count.
int mthReadTypicalRecords(const MthKeyReader& keys, const MthKeyChannel& channel, const MthKeyRange& range,
                          MthKeyRecord* records);
// Writes records as typical keys into an existing list of at least count.
void mthWriteTypicalKeys(ZQR_HANDLE* list, const MthKeyRecord* records, int count, int code, float fps);
void mthSetFCurveAnimControl(ZQR_HANDLE* fcurve, const MthKeyReader& keys, float frameRate);
void mthSetKeyBezierParams(ZQR_HANDLE* list, const MthKeyRecord* key, const MthKeyRecord* next, int index, float fps);
void mthSetKeySlopeParams(ZQR_HANDLE* list, const MthKeyRecord* key, const MthKeyRecord* next, int index, float fps);
// A value written for a channel: translations and clip planes in the
// user's distance unit.
float mthChannelOutputValue(int code, float value);
int mthMapRotationOrder(int mayaOrder);

// The animation curves feeding one attribute, in connection order.
std::vector<MObject> mthCurvesInto(const MObject& node, const char* attribute);
// Keys by the key type option: 1 plain, 2 typical where the curve needs it,
// 3 a bare typical list; 0 for any other value.
int mthGetKeysByType(int keyType, ZQR_HANDLE* out, const MthKeyReader& keys, const MthKeyChannel& channel,
                     const MthKeyRange& range);
// Strictly selected keys as full records with the curve's own values.
void mthTakeStrictRecords(const MthKeyReader& keys, float start, float end, std::vector<MthKeyRecord>* out);

bool mthFindFloatKey(float frame, int count, const float* pairs, int* index);
// For each of the ascending union times, the index of the first own key at
// exactly that frame, or -1: what mthFindFloatKey answers time by time, in
// one pass over keys kept in time order.
std::vector<int> mthMatchKeyFrames(const std::vector<float>& times, const std::vector<MthKeyRecord>& own);
bool mthIsConstantKeyList(ZQR_HANDLE* list, int count);
bool mthIsZeroKeyList(ZQR_HANDLE* list, int count);
// Drops the components of one channel group that carry no change.
void mthPruneStaticChannels(ZQR_HANDLE* element, const MObject& node, int group);
