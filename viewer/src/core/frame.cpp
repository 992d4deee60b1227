// One frame of the viewer: motion steps, camera, lights and fog, every
// object entry evaluated and drawn in two passes with its overlays, the
// grid, plane, axis and light shapes, and the screen texts.
#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "viewer/error_log.h"
#include "core/library.h"
#include "viewer/scene.h"

namespace kxview {
namespace {

// Runs a frame as one chain that starts in DrawFrame: frame counters are reset or wrapped, camera
// and lights are set, and the motion steps are taken from the clock. DrawEntry then poses, morphs,
// prepares programs for and draws one object entry at a time. Print only queues text, which is
// flushed at the very end. The counters move on after all drawing, and entries, camera and lights
// take over their values only after use, so a drawn pose trails the counter by one frame. Build
// must have run first, since everything here works in the buffers it makes.
constexpr Uint32 kVersion2 = 0x10000000u;
constexpr int kGridMaxHalfCount = 100;  // what the grid buffer holds

// The steady clock never runs backwards, so a change of the system time cannot give the frame rate
// a negative span.
int64_t Micros()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Overlays reuse the pass masks of the solid drawing, so a kind of meshset that is switched off
// gets no overlay either. Rigid and pliable parts go in one call here, unlike in DrawEntry.
void DrawBothPasses(const KXS_OBJECT* drawn, const KXS_MATRIX* palette, const Uint32* nodeFlags, const Uint32 pass[2],
                    Uint32 flags0, Uint32 flags1)
{
    for (int p = 0; p < 2; ++p) lib::kxDrawObject(drawn, palette, nodeFlags, pass[p], flags0, flags1);
}

}  // namespace

// The result never has more than the given rows, which must be at least 1. With 5 rows, four short
// names fill the heading and four lines. With five short names, the heading and three names are
// followed by "and 2 more files".
std::vector<std::string> UndrawnListLines(const std::vector<std::string>& names, int rows)
{
    constexpr size_t width = kUncoveredTextColumns;
    std::vector<std::string> lines = {"Not drawn (common vertex lists):"};
    for (size_t i = 0; i < names.size(); ++i) {
        std::vector<std::string> pieces;
        // A name longer than the width runs on over several rows. An empty name gives no piece and
        // so takes no row.
        for (size_t at = 0; at < names[i].size(); at += width) pieces.push_back(names[i].substr(at, width));
        // The last row counts what is left out when the rest does not fit.
        const size_t room = i + 1 == names.size() ? size_t(rows) : size_t(rows) - 1;
        // A name goes in with all its pieces or not at all. As long as names follow, one row is
        // held back for the count of those left out.
        if (lines.size() + pieces.size() > room) {
            lines.resize(std::min(lines.size(), size_t(rows) - 1));
            const size_t left = names.size() - i;
            lines.push_back("and " + std::to_string(left) + (left == 1 ? " more file" : " more files"));
            break;
        }
        lines.insert(lines.end(), pieces.begin(), pieces.end());
    }
    return lines;
}

// Formats the text and queues it, cut to 255 characters. Nothing shows until DrawFrame calls
// kxDrawPrint. The same text goes into the frame report with its position.
void CViewerScene::Print(int x, int y, const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    lib::kxPrintText(x, y, text);
    // The report takes the first 24 texts of a frame, each cut to 63 characters. Later ones still
    // reach the screen.
    if (report.texts < 24) {
        const int i = report.texts++;
        std::snprintf(report.text[i], sizeof report.text[i], "%.63s", text);
        report.textColumn[i] = x;
        report.textRow[i] = y;
    }
}

void CViewerScene::DrawFrame()
{
    // Print and DrawEntry add to the report during the frame, so it starts empty. When the frame
    // ends early, it stays empty.
    report = FrameReport{};
    // 1. Frame rate over spans of a quarter second.
    const int64_t now = Micros();
    ++fpsFrames_;
    // Build sets lastCounter_ to -1, so the time spent loading does not count as a frame.
    if (lastCounter_ >= 0) fpsMicros_ += now - lastCounter_;
    lastCounter_ = now;
    if (fpsMicros_ > 250000) {
        // For example, 16 frames of 16000 microseconds give a span of 256000, the first one over
        // the limit, and a rate of 62.5 frames per second.
        fps_ = float(double(fpsFrames_) / double(fpsMicros_) * 1000000.0);
        fpsFrames_ = 0;
        fpsMicros_ = 0;
    }
    // 2.
    if (objectEntryCount == 0 || objectCount == 0 || objectWork == nullptr) return;
    Print(0, 0, "%.0fFPS", double(fps_));
    // Has to come before any frame value is used: it carries out a pending reset and takes
    // counters that ran past the end in the last frame back to the start.
    ResetMotionFrames();

    // Sent again on every frame, so changed fog settings show at once. A mode outside 0 to 3
    // leaves the fog state as it was.
    switch (fogMode) {
    case 0: lib::kxSetFogSwitch(0); break;
    case 1:
    case 2:
    case 3:
        lib::kxSetFogSwitch(fogSwitch);
        lib::kxSetFogColor(fogColor[0], fogColor[1], fogColor[2]);
        if (fogMode == 1) lib::kxSetFogLinear(fogNear, fogFar);
        if (fogMode == 2) lib::kxSetFogExp(fogDensity);
        if (fogMode == 3) lib::kxSetFogExp2(fogDensity);
        break;
    default: break;
    }

    // The camera goes first, because the lights are set up from the view, and so are its inverse
    // and every palette below.
    SetupCamera();
    SetupLights(&view);
    KXS_MATRIX world;
    kxInvertMatrix(&world, &view);
    kxSetDualParaboloidMatrix(&world);

    // DrawEntry adds to both records entry by entry, so they are emptied once a frame and not once
    // an entry.
    if (measure) {
        lib::kxClearObjectStatistics(&staticStats_);
        lib::kxClearObjectStatistics(&drawnStats_);
    }

    // 8. Motion steps.
    if (!initialPose) {
        const uint32_t nowTick = tick();
        // Unsigned subtraction, so the difference stays right when the 32-bit tick wraps round to
        // zero.
        const uint32_t elapsed = nowTick - lastTick;
        const uint32_t before = lastTick;
        // In real time a step is the number of whole 16 ms units gone by, and the rest is carried
        // over. With 40 ms elapsed the step is 2 and lastTick moves on by 32, leaving 8 ms for the
        // next frame. Below 16 ms the step is 0 and lastTick stays, so short frames add up.
        // Without real time the step is the set speed, however long the frame took.
        auto step = [&](int realTime, float speed, float& out) {
            if (!realTime) {
                out = speed;
                lastTick = nowTick;
            } else if (elapsed < 16) {
                out = 0;
            } else {
                const uint32_t k = elapsed / 16;
                out = float(k);
                lastTick = before + 16 * k;
            }
        };
        step(motionV, motionSpeed, nodeStep_);
        step(cameraMotionV, cameraMotionSpeed, cameraStep_);
        step(lightMotionV, lightMotionSpeed, lightStep_);
    }

    for (int i = 0; i < 2; ++i)
        kxSetUserUniform(i, userUniform[i][0], userUniform[i][1], userUniform[i][2], userUniform[i][3]);

    // Entries without an object are skipped, as Build made no work buffers for them.
    for (int g = 0; g < objectEntryCount; ++g)
        if (objectEntries[g].object != nullptr) DrawEntry(g);

#ifdef KXVIEW_D3D9
    // Said on the screen, as the meshsets of these lists draw nothing; rows 2
    // to 6, above the statistics.
    std::vector<std::string> undrawn;
    for (int g = 0; g < objectEntryCount; ++g)
        if (objectEntries[g].object != nullptr && !objectEntries[g].undrawnLists.empty())
            undrawn.push_back(objectEntries[g].undrawnLists);
    if (!undrawn.empty()) {
        const std::vector<std::string> lines = UndrawnListLines(undrawn, 5);
        for (size_t i = 0; i < lines.size(); ++i) Print(0, 2 + int(i), "%s", lines[i].c_str());
    }
#endif

    // 11. Axis, grid, plane.
    if (axis) lib::kxDrawAxis(nullptr, axisSize, &view);
    if (grid) {
        // Build gave the grid a buffer of fixed size, so a larger setting is cut to 100, and a
        // negative one becomes 0.
        const int n = std::clamp(gridNum, 0, kGridMaxHalfCount);
        lib::kxSetGridWork(gridWork, n, n);
        lib::kxDrawGrid(nullptr, gridSize, &view);
    }
    if (plane) {
        const int n = std::clamp(gridNum, 0, kGridMaxHalfCount);
        lib::kxDrawPlane(n, n, gridSize, &view, planeColor);
    }

    // 12. Camera and light entries follow the frame counters.
    if (!initialPose) {
        // Written after the objects are drawn, so the camera uses this frame number from the next
        // SetupCamera on. A stopped motion keeps the number it had.
        if (!cameraMotionStop && dataCameraMotion != nullptr && dataCameraFramePtr != nullptr)
            *dataCameraFramePtr = cameraFrame;
        if (!lightMotionStop)
            for (int g = 0; g < lightEntryCount; ++g)
                if (lightEntries[g].record != nullptr && lightEntries[g].motion != nullptr)
                    lightEntries[g].frame = lightFrame;
    }

    // 13. Legends.
    if (drawType == 6) {
        // Colours are red, green, blue and alpha from the high byte down, so 0xFF0000FF is opaque
        // red.
        static const struct { const char* t; uint32_t c; } keys[] = {
            {"0", 0x000000FF}, {"1", 0x0000FFFF}, {"2", 0x00FFFFFF}, {"3", 0x00FF00FF},
            {"4", 0xFFFF00FF}, {"5", 0xFF0000FF}, {"6", 0xFF00FFFF}, {"7+", 0xFFFFFFFF}};
        lib::kxSetPrintColor(printColor);
        // The label fills columns 0 to 4, so the keys start at 5, one column each. The
        // two-character key has to be the last.
        Print(0, 1, "nTex:");
        for (int i = 0; i < 8; ++i) {
            lib::kxSetPrintColor(keys[i].c);
            Print(5 + i, 1, "%s", keys[i].t);
        }
        // The print colour holds for all later texts, so the legend must put the usual one back
        // before statistics and counters are queued.
        lib::kxSetPrintColor(printColor);
    } else if (drawType == 4) {
        static const struct { const char* t; uint32_t c; } keys[] = {
            {"R", 0x0000FFFF}, {"1", 0x00FF00FF}, {"2", 0xFFFF00FF}, {"3", 0xFF00FFFF}, {"4+", 0xFF0000FF}};
        lib::kxSetPrintColor(printColor);
        Print(0, 1, "nWeight:");
        for (int i = 0; i < 5; ++i) {
            lib::kxSetPrintColor(keys[i].c);
            Print(8 + i, 1, "%s", keys[i].t);
        }
        lib::kxSetPrintColor(printColor);
    }

    // 14. Statistics.
    if (measure) {
        static const char* const rows[9] = {"Object    %6d / %6d", "Subobject %6d / %6d", "Node      %6d / %6d",
                                            "Matrix    %6d / %6d", "Vertex    %6d / %6d", "Primitive %6d / %6d",
                                            "Meshset   %6d / %6d", "Material  %6d / %6d", "Texture   %6d / %6d"};
        // The heading takes row 7 and the nine counts rows 8 to 16. The order of the row labels
        // has to match the order of the count array.
        Print(3, 7, "          Static / Draw");
        for (int i = 0; i < 9; ++i) Print(3, 8 + i, rows[i], int(staticStats_.count[i]), int(drawnStats_.count[i]));
    }

    // 15. Frame counters.
    {
        char text[160] = "";
        size_t len = 0;
        // snprintf returns the length the text would have needed, even when it was cut. Limiting
        // len to 159 keeps the remaining size at 1 or more, so a further call cannot write past
        // the buffer.
        auto add = [&](const char* format, float v) {
            const int n = std::snprintf(text + len, sizeof text - len, format, double(v));
            if (n > 0) len = std::min(sizeof text - 1, len + size_t(n));
        };
        if (nodeMotion != nullptr || materialMotion != nullptr) add(" Node,Mat %0.2f", nodeFrame);
        if (morphMotion != nullptr) add(" Morph %0.2f", morphFrame);
        if (cameraMotion != nullptr) add(" Camera %0.2f", cameraFrame);
        if (lightMotion != nullptr) add(" Light %0.2f", lightFrame);
        // Starts at column 6 to leave room for the frame rate on the same row: "60FPS" takes
        // columns 0 to 4.
        if (len > 0) Print(6, 0, "%s", text);
    }

    // 16. Light slots and their shapes.
    for (int i = 0; i < 4; ++i) {
        // An empty slot is switched off on every frame, so a light that has been removed does not
        // go on shining.
        if (lightSlots[i] == nullptr) {
            kxSetLightSwitch(i, 0);
        } else if (lightDraw || (lightEditKey && lightType == 1)) {
            DrawLightShape(lightSlots[i]);
        }
    }

    // 17. Advancing the frames; a capture keeps them, and carries no text.
    if (captureScale > 0) return;
    // With the FR switch on, a version 2 motion plays at its own rate, taking a step of 1 as a
    // sixtieth of a second: at rate 30 a step of 1 moves it by 0.5 frames. Other motions move by
    // the plain step.
    auto scaled = [](float step, int fr, const KXS_MOTION* m, float rate) {
        return (fr && m != nullptr && (m->type & kVersion2)) ? step * rate / 60.0f : step;
    };
    if (!motionStop && (nodeMotion != nullptr || materialMotion != nullptr))
        nodeFrame += scaled(nodeStep_, motionFR, nodeMotion != nullptr ? nodeMotion : materialMotion, nodeFrameRate);
    if (!morphManual && morphMotion != nullptr) morphFrame += scaled(nodeStep_, motionFR, morphMotion, nodeFrameRate);
    if (!cameraMotionStop && cameraMotion != nullptr)
        cameraFrame += scaled(cameraStep_, cameraMotionFR, cameraMotion, cameraFrameRate);
    if (!lightMotionStop && lightEntryCount > 0 && lightMotion != nullptr)
        lightFrame += scaled(lightStep_, lightMotionFR, lightMotion, lightFrameRate);

    // Comes last so that the queued texts lie over the whole scene.
    lib::kxDrawPrint();
}

// Poses and draws entry g, whose object must not be null. The pose runs from node transforms to
// node matrices, base palette and palette. The geometry runs from the loaded object through the
// morph copy to the material copy, and drawn ends up at the last one made.
void CViewerScene::DrawEntry(int g)
{
    ViewerObjectEntry& e = objectEntries[g];
    ViewerObjectWork& w = objectWork[g];
    const KXS_OBJECT* object = e.object;

    // Hide motions and clipping mark nodes below, so the marks of the last frame must go first.
    kxFillNodeFlags(w.nodeFlags, w.nodeCount, 0);
    if (initialPose) {
        for (int i = 0; i < w.paletteSize; ++i) kxMakeUnitMatrix(&w.basePalette[i]);
        kxMultiplyMatrixArray(w.palette, &view, nullptr, w.paletteSize);
    } else {
        // The base pose serves entry 0 only. Build sized the node arrays for the larger of the two
        // node counts, which this relies on.
        const KXS_OBJECT* posed = (g == 0 && useBasePose && basePoseObject != nullptr) ? basePoseObject : object;
        kxInitNodeTransforms(w.nodeTransforms, posed);
        for (int i = 0; i < e.nodeMotionCount; ++i) {
            const ViewerNodeMotion& m = e.nodeMotions[size_t(i)];
            // Input and output are the same array, so each motion works on what the one before it
            // left. The order of the motions in the group therefore matters.
            kxCalcNodeMotion(w.nodeTransforms, w.nodeTransforms, posed, m.motion, m.frame, motionBlend);
            if (m.hasHide) kxCalcNodeHideMotion(w.nodeFlags, w.nodeCount, m.motion, m.frame);
        }
        if (w.nodeCount > 0) {
            // Node 0 is the root. With its translation zeroed, a walking figure stays in place
            // while the rest of the motion plays. This has to happen before the node matrices are
            // made.
            if (!rootTranslate) w.nodeTransforms[0].trn = KXS_VECTOR{0, 0, 0};
            if (!rootRotation) {
                w.nodeTransforms[0].rot.x = w.nodeTransforms[0].rot.y = w.nodeTransforms[0].rot.z = 0;
            }
        }
        // Node matrices and base palette are made without the view, which is multiplied in only
        // for the palette. The overlays take the node matrices and the view separately.
        kxCalcNodeMatrices(w.nodeMatrices, object, w.nodeTransforms, nullptr);
        kxCalcMatrixPalette(w.basePalette, object, w.nodeMatrices, nullptr);
        kxMultiplyMatrixArray(w.palette, &view, w.basePalette, w.paletteSize);
    }
    const bool capturing = captureScale > 0;
    if (!capturing && nodeClip == 1) kxCalcNodeClipFlags(w.nodeFlags, w.palette, object, 1);

    // Stays null in the initial pose. It is null as well when the entry has no morph targets, and
    // the morph step below tests for that.
    const float* weights = nullptr;
    if (!initialPose) {
        if (!morphManual && e.morphMotion != nullptr && e.morphTargetList != nullptr && w.morphWeightsMotion != nullptr) {
            kxCalcMorphMotion(w.morphWeightsMotion, e.morphTargetList, e.morphMotion, e.morphFrame);
            weights = w.morphWeightsMotion;
        } else {
            weights = w.morphWeightsHand;
        }
    }

    // 6, 7. Draw-mode words and pass masks.
    static const Uint32 kTypes[7] = {0, 0x3000, 0x4000, 0x5000, 0x6000, 0x7000, 0x2000};
    // A draw type outside the table draws nothing, and the other switches are then left out of the
    // flags. Type 4 gives 0x6000, which the envelope drawing below tests for.
    drawFlags[0] = (drawType >= 0 && drawType < 7) ? kTypes[drawType] : KXD_DRAWOBJ_NO_DRAW;
    drawFlags[1] = 0;
    if (drawFlags[0] != KXD_DRAWOBJ_NO_DRAW) {
        if (ignTex && drawType == 0) drawFlags[0] |= KXD_DRAWOBJ_TEXTURE_OFF;
        if (dblSide) drawFlags[0] |= KXD_DRAWOBJ_CULL_NONE;
        if (dsLight) {
            drawFlags[0] |= KXD_DRAWOBJ_LIGHT_OFF;
        } else {
            // Uses the choices latched when the shader settings were last made, not the current
            // switches, so that the draw flags agree with those settings.
            if (fragLight) {
                if (latchedParallel_) drawFlags[0] |= fragmentParallelMask;
                if (latchedPoint_) drawFlags[0] |= fragmentPointMask;
            }
            if (ignSpec) drawFlags[0] |= KXD_DRAWOBJ_SPECULAR_OFF;
        }
        // The sixteen switches fill bits 10 to 25: the first gives 0x400, the last 0x2000000.
        for (int i = 0; i < 16; ++i)
            if (textureOff[i]) drawFlags[1] |= 0x400u << i;
    }
    circumsphereFlags = (objCS ? 0x100u : 0) | (nodeCS ? 0x200u : 0) | (meshCS ? 0x400u : 0) | (hideCS ? 0x10000u : 0);
    // Pass 0 takes opaque and punch-through, pass 1 translucent, and both carry the rigid and
    // pliable bits. With every switch on, the masks are 0x305 and 0x302.
    passFlags[0] = (opaque ? 1u : 0) | (punch ? 4u : 0);
    passFlags[1] = trans ? 2u : 0;
    for (Uint32& p : passFlags) p |= (rigid ? 0x100u : 0) | (pliable ? 0x200u : 0);

    if (w.texList == nullptr)
        drawFlags[0] |= KXD_DRAWOBJ_TEXTURE_OFF;
    else
        kxSetTexInfoList(w.texList);

    // 9. Morphs and material motions.
    const KXS_OBJECT* drawn = object;
    if (!initialPose) {
        // The order must be the one Build used, where the material copy was set up from the morph
        // copy. The mask 0x3ff is the same 1023 that Build sized the morph copy with.
        if (w.morphObject != nullptr && e.morphTargetList != nullptr && weights != nullptr) {
            kxCalcMorph(w.morphObject, object, e.morphTargetList, weights, 0x3ff);
            drawn = w.morphObject;
        }
        if (w.materialMotionObject != nullptr) {
            kxCalcMaterialMotion(w.materialMotionObject, drawn, e.materialMotion, e.materialFrame);
            drawn = w.materialMotionObject;
        }
    }

    // The static record is passed for the first pass only, or each object would count twice. The
    // drawn record collects both passes.
    if (measure)
        for (int p = 0; p < 2; ++p)
            lib::kxCountObjectStatistics(p == 0 ? &staticStats_ : nullptr, &drawnStats_, drawn, w.nodeFlags,
                                         passFlags[p]);

    if (mipMapBiasOffset != 0 || mipOff) {
        drawFlags[0] |= KXD_DRAWOBJ_LODBIAS_OVERRIDE;
        // A strong negative bias makes sampling pick the largest level, as if there were no
        // others: 12 levels lie between a 4096 texel edge and a single texel.
        const float bias = mipOff ? -12.0f : mipMapBiasOffset;
        for (int kind = 0; kind < KXD_TEXMAPKIND_COUNT; ++kind) lib::kxSetTexMapLodBias(kind, 2, bias);
        report.lodBiasSet = KXD_TEXMAPKIND_COUNT;
        report.lodBias = bias;
    }

    if (!shaderEnvelope) {
        if (e.envelopeObject != nullptr) kxCalcSoftwareEnvelopeClip(e.envelopeObject, w.palette, w.nodeFlags, 0);
    } else {
        drawFlags[1] |= KXD_DRAWOBJ2_SHADER_ENVELOPE;
    }

    const bool shaders = !forceDisableShader;
    if (shaders && shaderSourceLoaded)
        for (int i = 0; i < 2; ++i)
            kxSetUserUniform(i, userUniform[i][0], userUniform[i][1], userUniform[i][2], userUniform[i][3]);
#ifdef KXVIEW_D3D9
    ManagePrograms();
#else
    // The fog mode is built into the programs, so a change asks for a rebuild.
    if (fogMode != builtFogMode) {
        builtFogMode = fogMode;
        shaderRebuild = 1;
    }
    if (shaders) {
        if (preCompile && shaderRebuild) {
            kxDeleteStdShaderPrograms();
            kxResetStdShaderKeys();
        }
        if (!preCompile && !shaderSourceLoaded && shaderRebuild) {
            // A reload during the frames adds to the build's log: the files it named stay named.
            const KeepErrorLog keep;
            shaderSourceLoaded =
                LoadStdShaderSource(&shaderSource_, kStdShaderVertexPath, kStdShaderFragmentPath) == 0 ? 1 : 0;
        }
        // BuildPrograms goes through all entries, but only for the flags of the entry now being
        // drawn. An entry without textures has other flags and so needs a build of its own.
        if (forceRebuild_ || drawFlags[0] != builtDrawFlags_[0] || drawFlags[1] != builtDrawFlags_[1] || shaderRebuild) {
            // A rebuild request shows its first compiler failure again;
            // entries that differ in their draw flags alone do not.
            if (shaderRebuild) ArmCompilerErrorDisplay();
            BuildPrograms(shaderRebuild != 0);
            // Cleared on both paths: left set, the compiler path would
            // build every program again on every frame.
            shaderRebuild = 0;
            forceRebuild_ = false;
            builtDrawFlags_[0] = drawFlags[0];
            builtDrawFlags_[1] = drawFlags[1];
        }
    }
#endif

    // 16. Opaque, then translucent.
    for (int p = 0; p < 2; ++p) {
        const Uint32 mask = passFlags[p];
        // Each pass draws the rigid parts first, then the pliable ones, by masking out the other
        // bit: 0x305 becomes 0x105 here and 0x205 below.
        lib::kxDrawObject(drawn, w.palette, w.nodeFlags, mask & ~0x200u, drawFlags[0], drawFlags[1]);
        ++report.objectDraws;
        if (pliable) {
            if (!shaderEnvelope && (drawFlags[0] & 0x7000u) != 0x6000u)
                lib::kxDrawEnvelopedObject(e.envelopeObject, nullptr, w.nodeFlags, mask & ~0x100u, drawFlags[0],
                                           drawFlags[1]);
            else
                lib::kxDrawObject(drawn, w.palette, w.nodeFlags, mask & ~0x100u, drawFlags[0], drawFlags[1]);
            ++report.objectDraws;
        }
    }
    // Each entry overwrites these, so the report ends up with the flags of the last entry drawn.
    report.drawFlags[0] = drawFlags[0];
    report.drawFlags[1] = drawFlags[1];

    // 17. Overlays.
    if (drawWire || drawNormal || drawTangent) {
#ifndef KXVIEW_D3D9
        // The negative offset pulls wireframe polygons towards the eye, so they do not flicker
        // against the surface they lie on.
        glEnable(GL_POLYGON_OFFSET_LINE);
        glPolygonOffset(-1, -1);
#endif
        if (drawWire) DrawBothPasses(drawn, w.palette, w.nodeFlags, passFlags, KXD_DRAWOBJ_WIRE, 0);
        if (drawNormal) {
            kxSetNormalLineLength(normalLength);
            DrawBothPasses(drawn, w.palette, w.nodeFlags, passFlags, KXD_DRAWOBJ_NORMAL_LINES, 0);
        }
        if (drawTangent) {
            kxSetTangentLineLength(normalLength);
            kxSetBinormalLineLength(normalLength);
            DrawBothPasses(drawn, w.palette, w.nodeFlags, passFlags, KXD_DRAWOBJ_TANGENT_LINES, 0);
        }
#ifndef KXVIEW_D3D9
        glDisable(GL_POLYGON_OFFSET_LINE);
#endif
    }
    if (circumsphereFlags != 0)
        lib::kxDrawCircumspheres(object, w.nodeTransforms, &view, &matrixStack, circumsphereFlags);
    // These overlays need the node matrices, which are not worked out in the initial pose.
    if (!initialPose) {
        if (drawBone) lib::kxDrawIKNodes(object, &view, w.nodeMatrices, 1);
        if (drawNodeST) lib::kxDrawNodeTree(object, &view, w.nodeMatrices, 0x10);
        if (drawNodeAll)
            lib::kxDrawNodeTree(object, &view, w.nodeMatrices, 4);
        else if (drawNodeDraw)
            lib::kxDrawNodeTree(object, &view, w.nodeMatrices, 8);
    }
    // The entries take the counters only after drawing, for use in the next frame. A capture
    // leaves them alone, so it does not move the animation.
    if (!initialPose && !capturing) {
        if (!motionStop) {
            for (int i = 0; i < e.nodeMotionCount; ++i) e.nodeMotions[size_t(i)].frame = nodeFrame;
            e.materialFrame = nodeFrame;
        }
        if (!morphManual && e.morphMotion != nullptr && weights != nullptr && e.morphTargetList != nullptr)
            e.morphFrame = morphFrame;
    }
}

#ifdef KXVIEW_D3D9
// Before each entry is drawn: the programs of every entry's prepared object
// for the draw flags as they stand (entries without textures differ).
void CViewerScene::ManagePrograms()
{
    std::vector<const KXS_OBJECT*> objects;
    for (int g = 0; g < objectEntryCount; ++g) {
        const ViewerObjectEntry& e = objectEntries[g];
        if (e.object == nullptr) continue;
        const ViewerObjectWork& w = objectWork[g];
        // Takes the last copy in the chain, the same object that DrawEntry ends up drawing.
        objects.push_back(w.materialMotionObject != nullptr ? w.materialMotionObject
                          : w.morphObject != nullptr      ? w.morphObject
                                                          : e.object);
    }
    programs.disabled = forceDisableShader;
    programs.preCompile = preCompile;
    // A request is only raised here. What is left of it after the call is read back, so it stays
    // up until the program manager drops it.
    if (shaderRebuild) programs.rebuildRequest = 1;
    programs.Frame(fogMode, drawFlags[0], drawFlags[1], objects);
    shaderRebuild = programs.rebuildRequest;
    shaderSourceLoaded = programs.sourcesLoaded;
}

// ManagePrograms does this work in the Direct3D 9 build.
void CViewerScene::BuildPrograms(bool) {}
#else
// Prepares programs for every entry with the draw flags as they stand. The force argument reaches
// only the precompile path. Without loaded sources the other path does nothing.
void CViewerScene::BuildPrograms(bool force)
{
    for (int g = 0; g < objectEntryCount; ++g) {
        const ViewerObjectEntry& e = objectEntries[g];
        if (e.object == nullptr) continue;
        const ViewerObjectWork& w = objectWork[g];
        const KXS_OBJECT* o = w.materialMotionObject   ? w.materialMotionObject
                              : w.morphObject != nullptr ? w.morphObject
                                                         : e.object;
        if (preCompile)
            CgcCompileStdShaders(force ? 1 : 0, o, drawFlags[0], drawFlags[1]);
        else if (shaderSourceLoaded)
            CompileStdShaders(o, drawFlags[0], drawFlags[1], &shaderSource_);
    }
}

#endif

}  // namespace kxview
