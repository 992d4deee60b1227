// Texture offset, blend and picture-change animation.
#include "xe/texture_anim.h"

#include <cmath>
#include <initializer_list>

#include "xe/texture.h"

namespace xsiexp {

using namespace XSI;

namespace {

// Fills the optional channels of a texture's animation and writes them out. A read call stores the
// shader, projection definition or blend parameter it is given and then runs Read, which takes
// curve keys into the channels that exist; Sample can afterwards set values frame by frame, and
// Output writes the result. Picture change takes its own path: its keys are computed from the
// image clip's time control, and a picture number becomes a picture-list position through the
// stored indices.
double ValueOf(const CRef& item, const wchar_t* name, double fallback) {
  Parameter p = ProjectItem(item).GetParameter(name);
  return p.IsValid() ? static_cast<double>(p.GetValue()) : fallback;
}

// A whole number of the time control; `bad` for what no int holds.
int WholeOf(const CRef& item, const wchar_t* name, int fallback, int bad) {
  // The range test comes before the cast because converting a double that does not fit an int is
  // undefined. NaN fails the comparison too and gives bad.
  const double v = ValueOf(item, name, fallback);
  return std::fabs(v) < 1e9 ? static_cast<int>(v) : bad;
}

}  // namespace

// ---- picture change

int XEPicChangeMotion::PictureIndexOf(double value) const {
  const long n = pictureIndices_.GetCount();
  if (n <= 0) return 0;
  // Fractions are cut off, so 2.9 is picture 2. With firstNumber_ 1 and four entries, picture 3
  // gives position 2, while picture 5 gives position 4 and is clamped to 3; a negative or unusable
  // number goes to the first entry.
  const long number = std::fabs(value) < 1e9 ? static_cast<long>(value) : -1;
  long at = number < 0 ? -1 : number - firstNumber_;
  if (at < 0 || at >= n) {
    Application().LogMessage(L"Picture number outside the image sequence, clamped : " +
                                 CString(std::to_wstring(number)),
                             siWarningMsg);
    at = at < 0 ? 0 : n - 1;
  }
  return static_cast<int>(pictureIndices_[at]);
}

void XEPicChangeMotion::ReadImageClip(const CRef& imageClip, const CValueArray& pictureIndices,
                                      long firstNumber) {
  // Stored ahead of the early returns, so PictureIndexOf can answer even for a clip that gets no
  // keys.
  pictureIndices_ = pictureIndices;
  firstNumber_ = firstNumber;
  const CString clipName = SIObject(imageClip).GetFullName();
  FCurve warp;
  CRefArray timing = EnumElementsOf(clipName + L".timectrl");
  for (long i = 0; i < timing.GetCount(); ++i)
    if (timing[i].GetClassID() == siParameterID && Parameter(timing[i]).GetScriptName() == L"warpfcv") {
      warp = FCurve(static_cast<CRef>(Parameter(timing[i]).GetValue()));
      break;
    }
  CRefArray warpKeys = warp.GetKeys();
  if (warpKeys.GetCount() == 0) return;
  CRef control;
  CRefArray elements = EnumElementsOf(clipName);
  for (long i = 0; i < elements.GetCount(); ++i)
    if (SIObject(elements[i]).GetType() == L"timectrl") {
      control = elements[i];
      break;
    }
  double cycles = 1, after = 0;
  // Types 2 and 3 carry a pass count, in cycles or bounces; another type adds nothing. The sum in
  // cycles serves the frames-per-cycle figure, while after alone decides how many extra passes get
  // keys.
  const int beforeType = WholeOf(control, L"extrapbef_type", 0, 0);
  if (beforeType == 2 || beforeType == 3)
    cycles = ValueOf(control, beforeType == 2 ? L"extrapbef_nbcycles" : L"extrapbef_nbbounces", 0) + 1;
  const int afterType = WholeOf(control, L"extrapaft_type", 0, 0);
  if (afterType == 2 || afterType == 3) {
    after = ValueOf(control, afterType == 2 ? L"extrapaft_nbcycles" : L"extrapaft_nbbounces", 0);
    cycles += after;
  }
  // A rate needs two warp keys a frame apart and a clip longer than one
  // picture; counts that cannot be reserved change nothing either.
  if (warpKeys.GetCount() < 2) return;
  const double t0 = FCurveKey(warpKeys[0]).GetTime().GetTime(0);
  const double t1 = FCurveKey(warpKeys[1]).GetTime().GetTime(0);
  const int clipIn = WholeOf(control, L"clipin", 1, 0);
  const int clipOut = WholeOf(control, L"clipout", 1, 0);
  const double length = static_cast<double>(clipOut) - clipIn;
  // The counts are tested in negated form so that a NaN fails and returns before the motion is
  // marked animated.
  if (!(t1 != t0) || length == 0.0 || !(cycles > 0 && cycles <= kMaxPictureCycles) || !(after >= 0)) return;
  const double keyRate = length / (t1 - t0);
  const double framesPerCycle = (ValueOf(control, L"resout", 100) - ValueOf(control, L"resin", 1)) / cycles;
  // Both ends count: pictures 1 to 4 have length 3 but need 4 keys. With after at 2 the total is 8
  // + 4 = 12.
  const double keysPerPass = length + 1;
  double afterKeys = std::trunc(after) * keysPerPass;
  // A part pass is counted in steps of 0.75 / keyRate. With keyRate 1, 3.6 frames per cycle and
  // after 1.5, it adds trunc(0.5 * 3.6 / 0.75 + 1) = 3 keys, so passes of four pictures total 4 +
  // 3 + 4 = 11.
  if (double f = after - std::trunc(after); f > 0) afterKeys += std::trunc(f * framesPerCycle / (0.75 / keyRate) + 1);
  const double total = std::trunc(afterKeys + keysPerPass);
  if (!(total > 0 && total <= kMaxPictureKeys)) return;
  SetAnimated(true);
  hasCurveKeys_ = true;
  // The room for all passes is reserved first, because FillCycle writes only into keys that exist.
  SetKeyCount(static_cast<int>(total));
  const double startOffset = ValueOf(control, L"startoffset", 0);
  int next = FillCycle(t0, clipIn, t1, clipOut, keyRate, 0, false);
  // A fractional count still gets its last round: 1.5 runs twice, and the second round ends when
  // FillCycle reaches the reserved count.
  for (int x = 0; x < after; ++x) {
    // Bounces alternate. The first pass ran forward, so rounds 0, 2, 4 run backwards and the odd
    // ones forward.
    const bool backwards = x % 2 == 0 && afterType == 3;
    const double start = (t1 - t0) * (x + 1) + startOffset;
    next = FillCycle(start, clipIn, start + (t1 - t0), clipOut, keyRate, next, backwards);
  }
}

// The end time takes no part, as the spacing comes from keyRate. The returned index is where the
// next pass continues.
int XEPicChangeMotion::FillCycle(double start, int clipIn, double, int clipOut, double keyRate, int firstKey,
                                 bool backwards) {
  const int n = clipOut - clipIn + 1;
  if (n <= 0) return firstKey;
  int picture = backwards ? clipOut : clipIn;
  int key = firstKey;
  for (int i = 0; i < n && key < GetCount() && key < static_cast<int>(keys_.size()); ++i, ++key) {
    // The second key follows the first by 0.75 of a step, and later ones by whole steps: start 1
    // and keyRate 1 give frames 1, 1.75, 2.75 and 3.75.
    keys_[key].frame = i == 0 ? start : start + (i - 1) / keyRate + 0.75 / keyRate;
    keys_[key].value = picture;
    picture += backwards ? -1 : 1;
  }
  return key;
}

// ---- texture animation

XETextureAnim::~XETextureAnim() {
  delete uOffset_;
  delete vOffset_;
  delete pictureChange_;
  delete blend_;
}

int XETextureAnim::GetCount() const {
  int total = 0;
  for (const XEMotion* m : std::initializer_list<const XEMotion*>{uOffset_, vOffset_, pictureChange_, blend_})
    if (m) total += m->GetCount();
  return total;
}

// Gives an invalid Parameter when no name matches, so callers test IsValid.
Parameter XETextureAnim::ProjectionParameter(const wchar_t* name) const {
  for (long i = 0; i < projectionParameters_.GetCount(); ++i) {
    Parameter p(projectionParameters_[i]);
    if (p.GetScriptName() == name) return p;
  }
  return Parameter();
}

// Works on what has been stored so far: offsets need a valid projtrs, blend a valid parameter. It
// raises the animated flag but does not lower it.
void XETextureAnim::Read() {
  // A projtrs found earlier is kept; ReadProjection is what replaces it.
  if (!projtrs_.IsValid()) projtrs_ = ProjectionParameter(L"projtrs");
  XEMotion* offsets[2] = {uOffset_, vOffset_};
  const wchar_t* names[2] = {L"projtrsu", L"projtrsv"};
  for (int i = 0; i < 2; ++i) {
    if (!offsets[i] || !projtrs_.IsValid()) continue;
    offsets[i]->SetNegate();
    offsets[i]->ReadFromParameterList(projtrs_.GetAnimatedParameters(siFCurveSource), names[i]);
    if (offsets[i]->IsAnimated()) SetAnimated(true);
  }
  if (blend_ && blendParameter_.IsValid()) {
    blend_->ReadParameter(blendParameter_);
    if (blend_->IsAnimated()) SetAnimated(true);
  }
}

void XETextureAnim::ReadFromShader(const CRef& shader, const CRef& projectionDefinition, bool altV, bool altU) {
  SetRef(shader);
  projectionDefinition_ = projectionDefinition;
  projectionParameters_ = ProjectItem(projectionDefinition).GetParameters();
  blendName_ = L"weight";
  altV_ = altV;
  altU_ = altU;
  Read();
}

void XETextureAnim::ReadBlendParameter(const CRef& ref, const Parameter& blend) {
  SetRef(ref);
  blendParameter_ = blend;
  Read();
}

// Stores without reading. The keys come with the next Read, so call this before ReadFromShader.
void XETextureAnim::SetBlendParameter(const Parameter& blend, const CString& name) {
  blendParameter_ = blend;
  blendName_ = name;
}

void XETextureAnim::ReadPictureChange(const CRef& imageClip, const CValueArray& pictureIndices,
                                      long firstNumber) {
  if (!pictureChange_) return;
  pictureChange_->ReadImageClip(imageClip, pictureIndices, firstNumber);
  if (pictureChange_->IsAnimated()) SetAnimated(true);
}

void XETextureAnim::ReadProjection(const CRef& projectionDefinition) {
  projectionDefinition_ = projectionDefinition;
  projectionParameters_ = ProjectItem(projectionDefinition).GetParameters();
  projtrs_ = ProjectionParameter(L"projtrs");
  SetAnimated(false);
  for (XEMotion* m : {uOffset_, vOffset_})
    if (m) m->Clear();
  Read();
  // Read does not revisit the picture change, so its state must be gathered again after the reset
  // above.
  for (const XEMotion* m : std::initializer_list<const XEMotion*>{uOffset_, vOffset_, pictureChange_, blend_})
    if (m && m->IsAnimated()) SetAnimated(true);
}

void XETextureAnim::Sample(int frameIndex, double frame) {
  if (blend_ && blendParameter_.IsValid())
    blend_->SampleValue(frameIndex, frame, static_cast<double>(blendParameter_.GetValue(frame)));
  XEMotion* offsets[2] = {uOffset_, vOffset_};
  const wchar_t* names[2] = {L"projtrsu", L"projtrsv"};
  for (int i = 0; i < 2; ++i)
    if (offsets[i])
      if (Parameter p = ProjectionParameter(names[i]); p.IsValid())
        offsets[i]->SampleValue(frameIndex, frame, static_cast<double>(p.GetValue(frame)));
}

void XETextureAnim::Output() {
  // The factor goes in just before writing, after any sampling has set the values.
  if (blend_ && blendParameter_.IsValid()) blend_->MultiplyValues(weightFactor_);
  for (XEMotion* m : {uOffset_, vOffset_, blend_})
    if (m) m->OutputKeys(false);
  if (pictureChange_) pictureChange_->Output();
}

}  // namespace xsiexp
