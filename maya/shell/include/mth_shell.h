// Services of the plug-in shell that the translator, the option commands,
// the scene layer and the scene export share: messages to the host's
// output and the export log, the converter's error store, the export clock,
// one-line MEL queries, node names, and the time, key and curve queries.
// Host main thread only.
#pragma once

#include <maya/anim.h>
#include <maya/graph.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" {

// ---- Messages and log. Texts are cut to 511 bytes.

// One message to the host's output; one final line feed is dropped.
void mthPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Opens "<folder>/<name>.log" when the option outputLogFile is on.
void mthLogFileOpen(const char* folder, const char* name);
// Makes the export folder and those above it that are missing, so that the
// log can open there; false, after a message naming it and why, when that
// fails.
bool mthMakeExportFolder(const char* folder);
// One line to the open log (a line feed is added when missing), flushed.
void mthLogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void mthLogFileClose(void);
bool mthLogIsOpen(void);

// ---- The converter's last error and its error callback.

void mthClearConvertError(void);
void mthSetConvertError(int32_t code);
int32_t mthGetConvertError(void);
void mthOnConvertError(int32_t code, const char* text);

// ---- Export clock: seconds of a monotonic wall clock.

struct MthClock {
  double start;
  double last;
};
// Null: the plug-in's own record.
void mthClockStart(MthClock* clock);
void mthClockElapsed(MthClock* clock, double* seconds);

// ---- Texts.

// Hexadecimal after "0x" or "0X", else decimal; 0 when nothing reads.
int mthAtoi(const char* text);
void mthReplaceChar(char* text, char from, char to);
// The local time now as asctime's first 24 characters, in a buffer the
// next call overwrites.
const char* mthGetTimeString(void);

// ---- MEL queries (display and undo off; a failing command answers empty).

bool mthGetAutoKeyframe(void);
void mthSetAutoKeyframe(bool on);
// The host's user application folder followed by "userInit.kxr", cut to
// `size` bytes.
void mthGetUserInitKxrPath(char* path, size_t size);
void mthUpdateAngularUnit(void);
// 1 radians, 0 degrees.
int mthGetAngularUnit(void);
// 1 when the host's up axis is z, else 0.
int mthGetUpAxis(void);

}  // extern "C"

MString mthGetUiLanguage();
// True when the interface language is exactly "ja_JP".
bool mthIsJapanese();
// The text for the interface language: `english`, or `japanese` (UTF-8 in
// the source) as the host's Shift_JIS.
std::string mthText(const char* english, const char* japanese);
// A text as a MEL string literal: quotes, backslashes and line ends escaped.
std::string mthMelQuoted(const std::string& text);
MString mthGetWorkspacePath();

// ---- Node names.

// The node's name; empty for a null object.
MString mthGetNodeName(const MObject& node);
// 1 and the shape node's name when the shape entry exists and is named;
// else 0 and an empty buffer (of 256 bytes).
int mthGetShapeNodeName(int shapeID, char* name);

// ---- Time.

// Saves the host's current time and puts it back when it goes.
class MFrameUtil {
 public:
  MFrameUtil();
  virtual ~MFrameUtil();
  MFrameUtil(const MFrameUtil&) = delete;
  MFrameUtil& operator=(const MFrameUtil&) = delete;

 private:
  MTime saved_;
};

void mthSetCurrentTime(const MTime& time);
// One saved current time for the whole export: the scene set-up saves it,
// the export driver and the steps that move the time put it back.
void mthSaveCurrentTime();
void mthRestoreCurrentTime();
// Playback range in its own units and the frames per second of the end
// time's unit.
void mthGetAnimRange(float* start, float* end, float* fps);

// ---- Keys and curves.

// Key list kinds and interpolation types handed to the scene export.
constexpr int kMthFloatKeyList = 0x100000;
constexpr int kMthTypicalFloatKeyList = 0x104000;
constexpr int kMthMayaLinear = 0x801;
constexpr int kMthMayaBezier = 0x802;
constexpr int kMthMayaConstant = 0x803;
constexpr int kMthSiSpline = 0x105;

int mthGetCurveKeyType(const MFnAnimCurve& curve);
int mthGetKeyInterpolation(const MFnAnimCurve& curve, unsigned key, bool inSide);
double mthGetKeyValue(unsigned key, const MFnAnimCurve& curve);
// Integer values the keys cover; 0 for a null node or a curve without keys.
unsigned mthGetCurveValueRange(const MObject& curve, int32_t* minimum, int32_t* maximum);
void mthGetCurveKeyRange(const MFnAnimCurve& curve, float start, float end, int margin0, int margin1, int* first,
                         int* last);
int mthGetRotationInterpolation(int shapeID);
int mthMapInfinityType(MFnAnimCurve::InfinityType type);

// ---- Drivers.

bool mthIsAttrDriven(const MObject& node, const char* attribute);
bool mthGetAttrDriver(const MObject& node, const char* attribute, MObject& driver);
bool mthIsPlugAnimated(const MPlug& plug);
// The first source of the plug that is an animation curve, and true; else
// a null curve and false.
bool mthGetPlugAnimCurve(const MPlug& plug, MObject& curve);

// ---- Lists.

int mthInsertSortedFloat(float value, MFloatArray& list);
int mthInsertSortedDouble(double value, MDoubleArray& list);
// 1 when appended; 0 when an equal text is in the list already.
int mthAppendUniqueString(const MString& text, MStringArray& list);
