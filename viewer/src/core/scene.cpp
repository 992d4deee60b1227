// The viewer scene: draw tables, Build, Release and the motion frame reset.
#include "viewer/scene.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "core/library.h"
#include "platform/settings.h"
#ifndef KXVIEW_D3D9
#include "viewer/textures.h"
#endif

namespace kxview {
namespace {

// Makes and frees what the frames draw from. The Alloc methods size the entry arrays by the groups
// of the table, and the fill methods then point the entries at the table's records, which stay
// borrowed. Build needs filled object entries: it gives each one its work buffers and copies, and
// sets up the shared buffers. Release undoes this and must run while the entries and their count
// are still those Build saw. ResetMotionFrames settles the frame range and puts all counters at
// its start, but only when resetFrames asks for it.
constexpr int kPrintCells = 1200;
constexpr int kProgramCapacity = 2048;
constexpr int kMatrixStackDepth = 256;
// Lines the grid buffer holds: 2 (2n + 1) lines of two vertices for n = 100.
constexpr size_t kGridWorkBytes = 9648;
constexpr Uint32 kVersion2 = 0x10000000u;
constexpr Uint32 kNodeHideChannel = 0x100000u;

// Milliseconds cut to 32 bits wrap after about 49.7 days. DrawFrame takes unsigned differences,
// which stay right across the wrap.
uint32_t SteadyTick()
{
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Worked out once when the entry is filled, so that DrawEntry can skip the hide pass for motions
// that hide nothing.
bool HasHideChannel(const KXS_MOTION* m)
{
    for (Sint32 i = 0; i < m->n_submot; ++i)
        if (m->submotlist[i].type & kNodeHideChannel) return true;
    return false;
}

#ifdef KXVIEW_D3D9
std::string BaseNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
#endif

// Keeps the closing slash, so a file name can be appended directly: "data/a.bin" gives "data/". A
// path without a slash gives an empty string.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A count of 0 still gets one element, so an empty object has valid pointers and null means that
// memory ran out. The memory comes from calloc and must go back through std::free, not delete.
template <class T>
T* Zeroed(size_t count)
{
    return static_cast<T*>(std::calloc(count == 0 ? 1 : count, sizeof(T)));
}

}  // namespace

CViewerScene::CViewerScene()
{
    stdLightData.direction[2] = -1;
    stdLight.type = KXD_LIGHTTYPE_PARALLEL;
    // Points at a member of this same scene, so the light is tied to the address of the scene
    // object.
    stdLight.lit = &stdLightData;
    tick = SteadyTick;
}

// Frees the entry arrays only. The work buffers and the renderer's parts need Release and
// ReleaseRenderer, called before this.
CViewerScene::~CViewerScene()
{
    FreeObjectEntries();
    ClearCameraEntries();
    FreeLightEntries();
}

void CViewerScene::SetStdLightColor(const float rgba[4], float intensity)
{
    std::memcpy(stdLightColor, rgba, sizeof stdLightColor);
    stdLightIntensity = intensity;
}

// ---- draw tables

void CViewerScene::AllocObjectEntries()
{
    // Release walks the work buffers by objectEntryCount, which is set to 0 here, so it has to run
    // before the entries are allocated anew.
    FreeObjectEntries();
    const int n = table != nullptr ? table->GroupCount(kObjectTable) : 0;
    if (n <= 0) return;
    objectEntries = new (std::nothrow) ViewerObjectEntry[size_t(n)];
    // When memory runs out the count stays 0, and every loop over the entries then does nothing.
    objectEntryCount = objectEntries != nullptr ? n : 0;
}

void CViewerScene::FreeObjectEntries()
{
    delete[] objectEntries;
    objectEntries = nullptr;
    objectEntryCount = 0;
}

void CViewerScene::BuildObjectEntries()
{
    // Clears all entries first, so those whose group is skipped below are left without an object
    // and are not drawn.
    for (int g = 0; g < objectEntryCount; ++g) objectEntries[g] = ViewerObjectEntry{};
    if (table == nullptr) return;
    // The table may have changed since the entries were allocated, so neither count may be
    // exceeded.
    const int groups = std::min(objectEntryCount, table->GroupCount(kObjectTable));
    for (int g = 0; g < groups; ++g) {
        const SlotGroup& group = table->Group(kObjectTable, g);
        const SlotEntry& first = group.entries[0];
        // The first slot decides for the whole group: when it is not an enabled object, the
        // motions, textures and targets behind it are ignored too.
        if (first.kind != KXD_KIND_OBJECT || !first.enabled || first.record == nullptr) continue;
        ViewerObjectEntry& e = objectEntries[g];
        // For most kinds a later slot replaces an earlier one, while node motions are collected in
        // slot order, the order in which DrawEntry applies them.
        for (const SlotEntry& s : group.entries) {
            if (!s.enabled || s.record == nullptr) continue;
            switch (s.kind) {
            case KXD_KIND_TEXLIST:
                e.folder = s.item >= 0 && s.item < table->ItemCount() ? FolderOf(table->Item(s.item).path) : "";
                SetTextureFolder(e.folder);
                e.texFileList = static_cast<const KXS_TEXFILELIST*>(s.record);
                break;
            case KXD_KIND_OBJECT:
                e.object = static_cast<const KXS_OBJECT*>(s.record);
#ifdef KXVIEW_D3D9
                // The Direct3D 9 back end draws Direct3D vertex lists only.
                for (Sint32 i = 0; i < e.object->n_vtxlist; ++i)
                    if (!(e.object->vtxlistptr_list[i].type & KXD_VTXTYPE_DX_VERTEXDESC)) {
                        // One list of another type is enough to name the file. The break below
                        // leaves only the loop over the lists, not the switch.
                        e.undrawnLists = s.item >= 0 && s.item < table->ItemCount()
                                             ? BaseNameOf(table->Item(s.item).path)
                                             : std::string("object");
                        break;
                    }
#endif
                break;
            case KXD_KIND_NODE_MOTION:
                // A group holds up to 255 motions; an entry plays the first 128.
                if (e.nodeMotionCount < kNodeMotionPlaces) {
                    const auto* m = static_cast<const KXS_MOTION*>(s.record);
                    e.nodeMotions[size_t(e.nodeMotionCount++)] = {HasHideChannel(m) ? 1 : 0, m, 0};
                }
                break;
            case KXD_KIND_MORPH_MOTION: e.morphMotion = static_cast<const KXS_MOTION*>(s.record); break;
            case KXD_KIND_MATERIAL_MOTION: e.materialMotion = static_cast<const KXS_MOTION*>(s.record); break;
            case KXD_KIND_MORPHTARGETS: e.morphTargetList = static_cast<const KXS_MORPHTARGETLIST*>(s.record); break;
            case KXD_KIND_NODENAMES: e.nodeNameList = static_cast<const KXS_NODENAMELIST*>(s.record); break;
            default: break;
            }
        }
    }
}

void CViewerScene::AllocCameraEntries()
{
    delete[] cameraEntries;
    cameraEntries = nullptr;
    cameraEntryCount = 0;
    const int n = table != nullptr ? table->GroupCount(kCameraTable) : 0;
    if (n <= 0) return;
    cameraEntries = new (std::nothrow) ViewerCameraEntry[size_t(n)];
    cameraEntryCount = cameraEntries != nullptr ? n : 0;
}

void CViewerScene::FillCameraEntries(int resetRequest)
{
    bool found = false;
    for (int g = 0; g < cameraEntryCount; ++g) {
        ViewerCameraEntry& e = cameraEntries[g];
        e = ViewerCameraEntry{};
        // Relies on the table still having as many camera groups as when the entries were
        // allocated, each with at least one slot.
        const SlotGroup& group = table->Group(kCameraTable, g);
        if (group.entries[0].kind != KXD_KIND_CAMERA || !group.entries[0].enabled) continue;
        for (const SlotEntry& s : group.entries) {
            if (!s.enabled || s.record == nullptr) continue;
            if (s.kind == KXD_KIND_CAMERA) e.record = static_cast<const KXS_CAMERAPTR*>(s.record);
            if (s.kind == KXD_KIND_CAMERA_MOTION) e.motion = static_cast<const KXS_MOTION*>(s.record);
        }
        found = found || e.record != nullptr;
    }
    // Without any camera record there is nothing for a data camera to follow, so the request and
    // the type go back to their defaults.
    if (!found) {
        cameraRequest = 0;
        cameraType = 1;
    }
    if (resetRequest) cameraRequest = 0;
    // Only asks for the reset. The next ResetMotionFrames does the work and then takes the new
    // motions into the range.
    resetFrames = 1;
}

void CViewerScene::ClearCameraEntries()
{
    delete[] cameraEntries;
    cameraEntries = nullptr;
    cameraEntryCount = 0;
    cameraRequest = 0;
    cameraType = 1;
    // DrawFrame writes through dataCameraFramePtr, so these pointers must not outlive the entries.
    dataCamera = nullptr;
    dataCameraMotion = nullptr;
    dataCameraFramePtr = nullptr;
}

void CViewerScene::AllocLightEntries()
{
    delete[] lightEntries;
    lightEntries = nullptr;
    lightEntryCount = 0;
    const int n = table != nullptr ? table->GroupCount(kLightTable) : 0;
    if (n <= 0) return;
    lightEntries = new (std::nothrow) ViewerLightEntry[size_t(n)];
    lightEntryCount = lightEntries != nullptr ? n : 0;
}

void CViewerScene::FillLightEntries()
{
    // Works like the camera entries and has the same need for a table that matches the allocated
    // count, but there is no fallback when no light is found.
    for (int g = 0; g < lightEntryCount; ++g) {
        ViewerLightEntry& e = lightEntries[g];
        e = ViewerLightEntry{};
        const SlotGroup& group = table->Group(kLightTable, g);
        if (group.entries[0].kind != KXD_KIND_LIGHT || !group.entries[0].enabled) continue;
        for (const SlotEntry& s : group.entries) {
            if (!s.enabled || s.record == nullptr) continue;
            if (s.kind == KXD_KIND_LIGHT) e.record = static_cast<const KXS_LIGHTPTR*>(s.record);
            if (s.kind == KXD_KIND_LIGHT_MOTION) e.motion = static_cast<const KXS_MOTION*>(s.record);
        }
    }
    resetFrames = 1;
}

void CViewerScene::FreeLightEntries()
{
    delete[] lightEntries;
    lightEntries = nullptr;
    lightEntryCount = 0;
}

// ---- standard shader system

void CViewerScene::ShutDownStdShader()
{
#ifdef KXVIEW_D3D9
    programs.Stop();
#endif
    // A null table means the system is not running, so a second call does nothing.
    if (stdShaderTable_ == nullptr) return;
    // The programs and keys go before the table, which the library was given as its working
    // memory.
    kxDeleteStdShaderPrograms();
    kxResetStdShaderKeys();
    std::free(stdShaderTable_);
    stdShaderTable_ = nullptr;
}

void CViewerScene::InitRenderer(int renderWidth, int renderHeight)
{
#ifdef KXVIEW_D3D9
    // The device, its screen and the dynamic vertex buffer come from the
    // render window, which made them.
    (void)renderWidth, (void)renderHeight;
    programs.builtinObjects = {const_cast<KXS_OBJECT*>(StdLightArrow()), const_cast<KXS_OBJECT*>(ParallelLightArrow())};
#else
    const Sint32 size[2] = {renderWidth, renderHeight};
    kxSetScreenSize(size);
#endif
    BuildLightShapes();
    arrowPalette_ = Zeroed<KXS_MATRIX>(4);
    arrowFlags_ = Zeroed<Uint32>(4);
    cameraRequest = 0;
}

void CViewerScene::ReleaseRenderer()
{
    // Release shuts the shader system down when reInitialize is set, and this method does when it
    // is not. In the second case the system lives on from one scene to the next, and Build finds
    // it running.
    if (!reInitialize) ShutDownStdShader();
    FreeLightShapes();
    std::free(arrowPalette_);
    std::free(arrowFlags_);
    arrowPalette_ = nullptr;
    arrowFlags_ = nullptr;
}

// ---- Build and Release

int CViewerScene::Build(int skipTextures)
{
#ifdef KXVIEW_D3D9
    // Fails before anything is allocated, so there is nothing to undo.
    if (kxGetDevice() == nullptr) return -1;
#endif
    {
        kxplat::IniFile ini;
        std::string text = "0";
        if (ini.Load(settingsPath))
            if (auto v = ini.Get("MiscSetting", "MipMapBiasOffset")) text = *v;
        // A missing file or key leaves "0". atoi reads whole numbers only, so "-1.5" gives -1, and
        // text that is no number gives 0.
        mipMapBiasOffset = float(std::atoi(text.c_str()));
    }

#ifdef KXVIEW_D3D9
    // Settings are taken over only while the program manager is not running. Changes made later
    // wait until it has been stopped and Build runs again.
    if (!programs.running()) {
        kxInitStdShaderSettings(stdShaderSettings);
        const int words[12] = {normalizeVertexNormal ? 1 : 0, rescaleVertexNormal ? 1 : 0, maxParallelLight,
                               maxPointLight, maxSpotLight, lightAmbient ? 1 : 0, pointLightDistAtten,
                               spotLightDistAtten, 1, distanceFog ? 1 : 0, fragmentFog ? 1 : 0, 2};
        for (int i = 0; i < 12; ++i) stdShaderSettings[i] = words[i];
        latchedParallel_ = fragmentParallelLighting;
        latchedPoint_ = fragmentPointLighting;
    }
    programs.disabled = forceDisableShader;
    programs.preCompile = preCompile;
    programs.Build(stdShaderSettings, fogMode);
    shaderSourceLoaded = programs.sourcesLoaded;
#else
    // The table outlives a scene unless reInitialize is set, so changed shader settings count only
    // after a shutdown. The latched light choices are stored at the same moment to stay in step
    // with them.
    if (stdShaderTable_ == nullptr) {
        kxInitStdShaderSettings(stdShaderSettings);
        const int words[12] = {normalizeVertexNormal ? 1 : 0, rescaleVertexNormal ? 1 : 0, maxParallelLight,
                               maxPointLight, maxSpotLight, lightAmbient ? 1 : 0, pointLightDistAtten,
                               spotLightDistAtten, 1, distanceFog ? 1 : 0, fragmentFog ? 1 : 0, 2};
        for (int i = 0; i < 12; ++i) stdShaderSettings[i] = words[i];
        builtFogMode = fogMode;
        // The size is asked for with the same capacity that kxInitStdShader gets below, and the
        // two have to agree.
        stdShaderTable_ = std::calloc(1, size_t(kxGetStdShaderWorkSize(kProgramCapacity)));
        kxInitStdShader(stdShaderSettings, stdShaderTable_, kProgramCapacity);
        latchedParallel_ = fragmentParallelLighting;
        latchedPoint_ = fragmentPointLighting;
        // Makes the first DrawEntry build the programs even when its draw flags happen to equal
        // the stored ones.
        forceRebuild_ = true;
    }
#endif

    int withObject = 0;
    for (int g = 0; g < objectEntryCount; ++g)
        if (objectEntries[g].object != nullptr) ++withObject;
    objectCount += withObject;

#ifndef KXVIEW_D3D9
    if (!forceDisableShader) {
        // The first compiler failure after a build is shown.
        ArmCompilerErrorDisplay();
        if (!preCompile && !shaderSourceLoaded)
            shaderSourceLoaded =
                LoadStdShaderSource(&shaderSource_, kStdShaderVertexPath, kStdShaderFragmentPath) == 0 ? 1 : 0;
        // With nothing loaded, the compiler still runs once on an empty object, so a compiler
        // failure shows up without a model.
        if (objectCount == 0) {
            static const KXS_OBJECT empty{};
            if (preCompile)
                CgcCompileStdShaders(0, &empty, 0, 0);
            else if (shaderSourceLoaded)
                CompileStdShaders(&empty, 0, 0, &shaderSource_);
        }
    }
#endif

    // The text system and the built-in texture are set up before the early return below, so a
    // scene without objects has them too. The buffer is kept if it is already there.
    if (printWork == nullptr) printWork = std::calloc(1, size_t(lib::kxGetPrintWorkSize(kPrintCells)));
    lib::kxInitPrint(printWork, kPrintCells, nullptr);
    lib::kxSetPrintColor(printColor);
    CreateBuiltinTexture();

    // Counts as success. objectWork stays null, and DrawFrame takes that as the sign to draw
    // nothing.
    if (objectEntryCount == 0 || withObject == 0) return 0;

    matrixStackWork = Zeroed<KXS_MATRIX>(kMatrixStackDepth);
    kxInitMatrixStack(&matrixStack, matrixStackWork, kMatrixStackDepth);
    basePoseObject = nullptr;
    if (table != nullptr && table->BasePose().kind == KXD_KIND_OBJECT)
        basePoseObject = static_cast<const KXS_OBJECT*>(table->BasePose().record);
    // One element for every entry, even those without an object, so the same index fits both
    // arrays.
    objectWork = new ViewerObjectWork[size_t(objectEntryCount)];

    for (int g = 0; g < objectEntryCount; ++g) {
        ViewerObjectEntry& e = objectEntries[g];
        if (e.object == nullptr) continue;
        ViewerObjectWork& w = objectWork[g];
        // A negative count in the data is taken as 0.
        w.paletteSize = std::max(e.object->n_mtxpal, 0);
        w.palette = Zeroed<KXS_MATRIX>(size_t(w.paletteSize));
        w.basePalette = Zeroed<KXS_MATRIX>(size_t(w.paletteSize));
        // The base pose's node count for entry 0, and never fewer than the
        // object's own, which the node steps walk.
        int nodes = e.object->n_node;
        if (g == 0 && useBasePose && basePoseObject != nullptr) nodes = std::max(nodes, basePoseObject->n_node);
        w.nodeCount = std::max(nodes, 0);
        w.nodeTransforms = Zeroed<KXS_NODE_TRANSFORM>(size_t(w.nodeCount));
        w.nodeMatrices = Zeroed<KXS_MATRIX>(size_t(w.nodeCount));
        w.nodeFlags = Zeroed<Uint32>(size_t(w.nodeCount));

        // Follows the chain of copies: the morph copy is made from the object, the material copy
        // from the morph copy if there is one. DrawEntry has to fill them in this same order.
        const KXS_OBJECT* drawn = e.object;
#ifdef KXVIEW_D3D9
        // The loaded object's device buffers, made in place before its copies.
        kxSetupObjectBuffers(const_cast<KXS_OBJECT*>(e.object), e.object, 0);
#endif
        if (e.morphTargetList != nullptr) {
            const int targets = std::max(e.morphTargetList->n_mrphtgt, 0);
            morphAvailable = 1;
            // The highest valid index, so 12 targets give 11. A selection left over from a larger
            // list goes back to 0.
            morphTargetMax = targets - 1;
            if (morphTarget > morphTargetMax) morphTarget = 0;
            morphWeight = 0;
            w.morphWeightsMotion = Zeroed<float>(size_t(targets));
            w.morphWeightsHand = Zeroed<float>(size_t(targets));
            // Each entry with targets overwrites this, so the weights set by hand belong to the
            // last such entry.
            morphWeights = w.morphWeightsHand;
            const Sint32 size = kxGetMorphObjectSize(drawn, e.morphTargetList, 1023);
            // When no copy can be made, drawn stays at the object, and DrawEntry leaves out the
            // morph.
            if (size > 0 && (w.morphObject = static_cast<KXS_OBJECT*>(std::calloc(1, size_t(size)))) != nullptr) {
                kxSetupMorphObject(w.morphObject, drawn, e.morphTargetList, 1023);
                drawn = w.morphObject;
            }
        }
        if (e.materialMotion != nullptr) {
            const Sint32 size = kxGetMaterialMotionObjectSize(drawn, e.materialMotion);
            if (size > 0 &&
                (w.materialMotionObject = static_cast<KXS_OBJECT*>(std::calloc(1, size_t(size)))) != nullptr) {
                kxSetupMaterialMotionObject(w.materialMotionObject, drawn, e.materialMotion);
                drawn = w.materialMotionObject;
            }
        }
        // Made from the last copy in the chain, which is why Release has to free it before those
        // copies.
        const Sint32 envSize = kxGetSetupObjectSize(drawn, 0);
        if (envSize > 0 && (e.envelopeObject = static_cast<ViewerEnvelopeWork*>(std::calloc(1, size_t(envSize)))))
            kxSetupObject(e.envelopeObject, drawn, 0);
        if (e.texFileList != nullptr) {
            const int n = std::max(e.texFileList->n_texfile, 0);
            // This block is the memory of the texture list, so Release frees the block and never
            // texList itself.
            w.texListMemory = std::calloc(1, size_t(kxGetTexInfoListWorkSize(n)));
            kxInitTexInfoList(&w.texList, n, w.texListMemory);
            // Without textures the list still exists, though empty, so DrawEntry does not switch
            // texturing off for this entry.
            if (!skipTextures) {
                // The texture folder is one shared setting, and BuildObjectEntries left it at the
                // last group it read, so it is set again for each entry.
                SetTextureFolder(e.folder);
                LoadTextures(w.texList, e.texFileList);
            }
        }
    }

    cameraWork = Zeroed<KXS_CAMERA_COPY>(1);
    kxInitLights();
    for (KXS_LIGHT_COPY*& c : lightCopies) c = Zeroed<KXS_LIGHT_COPY>(1);
    stdLight.type = KXD_LIGHTTYPE_PARALLEL;
    stdLight.lit = &stdLightData;
    // Starts the motion clock after loading. Otherwise the first real-time step would jump ahead
    // by the whole loading time.
    lastTick = tick();
    // For 100 lines to each side there are 402 lines with 804 vertices, and at 12 bytes each that
    // makes the 9648. DrawFrame limits the grid to match.
    gridWork = std::calloc(1, kGridWorkBytes);

    float sum[3] = {}, radius = 0;
    int n = 0;
    for (int g = 0; g < objectEntryCount; ++g) {
        const KXS_OBJECT* o = objectEntries[g].object;
        // An object without subobjects has nothing to show, so its sphere must not shift the
        // average.
        if (o == nullptr || o->n_subobj < 1) continue;
        for (int i = 0; i < 3; ++i) sum[i] += o->center[i];
        radius += o->radius;
        ++n;
    }
    // Centre and radius are plain averages, not a sphere around everything: radii of 2 and 4 give
    // 3, so a large object can reach beyond it.
    for (int i = 0; i < 3; ++i) sceneCenter[i] = n > 0 ? sum[i] / float(n) : 0;
    sceneRadius = n > 0 ? radius / float(n) : 0;
    // Tells DrawFrame that there is no earlier frame to measure from.
    lastCounter_ = -1;
    resetFrames = 1;
    ResetMotionFrames();
    return 0;
}

// Frees what Build made and ends with the entry arrays. Pointers are set to null as they go, so
// calling it again finds nothing left to free.
void CViewerScene::Release()
{
#ifdef KXVIEW_D3D9
    programs.Release();
    shaderSourceLoaded = 0;
#else
    if (!forceDisableShader) {
        FreeStdShaderSource(&shaderSource_);
        shaderSourceLoaded = 0;
    }
#endif
    if (reInitialize) ShutDownStdShader();
    std::free(gridWork);
    gridWork = nullptr;
    std::free(cameraWork);
    cameraWork = nullptr;
    for (KXS_LIGHT_COPY*& c : lightCopies) {
        std::free(c);
        c = nullptr;
    }
    // Cleared so that no slot still points at a light that is gone.
    for (const KXS_LIGHTPTR*& s : lightSlots) s = nullptr;
    // The test for null covers a Build that returned early, before the work buffers were made.
    for (int g = 0; g < objectEntryCount && objectWork != nullptr; ++g) {
        ViewerObjectEntry& e = objectEntries[g];
        if (e.object == nullptr) continue;
        ViewerObjectWork& w = objectWork[g];
        // Before the copies it was made from.
        if (e.envelopeObject != nullptr) {
            kxReleaseSetupObject(e.envelopeObject);
            std::free(e.envelopeObject);
            e.envelopeObject = nullptr;
        }
        // Has to come before texListMemory is freed, since the list lives in that block.
        if (w.texList != nullptr) DeleteTextures(w.texList);
#ifdef KXVIEW_D3D9
        // The copy's device resources have to be given up while its memory is still there.
        if (w.morphObject != nullptr) kxReleaseMorphObject(w.morphObject);
#endif
        std::free(w.palette);
        std::free(w.basePalette);
        std::free(w.nodeTransforms);
        std::free(w.nodeMatrices);
        std::free(w.nodeFlags);
        std::free(w.morphWeightsMotion);
        std::free(w.morphWeightsHand);
        std::free(w.morphObject);
        std::free(w.materialMotionObject);
        std::free(w.texListMemory);
        w = ViewerObjectWork{};
#ifdef KXVIEW_D3D9
        // Gives back the device buffers that Build made inside the loaded object. The object's own
        // memory belongs to the table.
        kxReleaseObjectBuffers(const_cast<KXS_OBJECT*>(e.object));
#endif
        e.object = nullptr;
    }
    morphWeights = nullptr;
    // Sets the entry count to 0, so it must follow the loop above, which needs that count to reach
    // the work buffers.
    FreeObjectEntries();
    ForgetBuiltinTexture();
    delete[] objectWork;
    objectWork = nullptr;
    std::free(matrixStackWork);
    matrixStackWork = nullptr;
    lib::kxReleasePrintTexture();
    std::free(printWork);
    printWork = nullptr;
}

// ---- frames

void CViewerScene::ResetMotionFrames()
{
    if (resetFrames) {
        if (autoRange) {
            bool any = false;
            float lo = 0, hi = 0;
            // The first motion sets the range and later ones widen it, so the starting zeros do
            // not count: 10 to 50 and 20 to 90 give 10 to 90. Without any motion the range is 0 to
            // 0.
            auto take = [&](const KXS_MOTION* m) {
                if (m == nullptr) return;
                lo = any ? std::min(lo, m->start_frame) : m->start_frame;
                hi = any ? std::max(hi, m->end_frame) : m->end_frame;
                any = true;
            };
            for (int g = 0; g < objectEntryCount; ++g) {
                const ViewerObjectEntry& e = objectEntries[g];
                if (e.object == nullptr) continue;
                for (int i = 0; i < e.nodeMotionCount; ++i) take(e.nodeMotions[size_t(i)].motion);
                take(e.morphMotion);
                take(e.materialMotion);
            }
            for (int g = 0; g < cameraEntryCount; ++g) take(cameraEntries[g].motion);
            for (int g = 0; g < lightEntryCount; ++g) take(lightEntries[g].motion);
            startFrame = lo;
            endFrame = hi;
            // The page values follow the range that was found, so switching the automatic range
            // off keeps it as the starting point.
            pageStartFrame = lo;
            pageEndFrame = hi;
        } else {
            startFrame = pageStartFrame;
            endFrame = pageEndFrame;
        }
        nodeFrameRate = cameraFrameRate = lightFrameRate = 1;
        nodeMotion = morphMotion = materialMotion = cameraMotion = lightMotion = nullptr;
        // Keeps the first motion met as the one that stands for its kind. The rate comes from the
        // first version 2 motion, which may be a later one, and stays 1 when there is none.
        auto first = [](const KXS_MOTION*& slot, float& rate, const KXS_MOTION* m, bool& rated) {
            if (m == nullptr) return;
            if (slot == nullptr) slot = m;
            if (!rated && (m->type & kVersion2)) {
                rate = m->framerate;
                rated = true;
            }
        };
        bool nodeRated = false, cameraRated = false, lightRated = false, unused = false;
        float ignored = 0;
        for (int g = 0; g < objectEntryCount; ++g) {
            ViewerObjectEntry& e = objectEntries[g];
            if (e.object == nullptr) continue;
            for (int i = 0; i < e.nodeMotionCount; ++i) {
                // Entries and counters have to start at the same frame, as DrawEntry draws from
                // the entry's frame before it takes over the counter.
                e.nodeMotions[size_t(i)].frame = startFrame;
                first(nodeMotion, nodeFrameRate, e.nodeMotions[size_t(i)].motion, nodeRated);
            }
            e.morphFrame = e.materialFrame = startFrame;
            first(morphMotion, ignored, e.morphMotion, unused);
            first(materialMotion, ignored, e.materialMotion, unused);
        }
        for (int g = 0; g < cameraEntryCount; ++g) {
            cameraEntries[g].frame = startFrame;
            first(cameraMotion, cameraFrameRate, cameraEntries[g].motion, cameraRated);
        }
        for (int g = 0; g < lightEntryCount; ++g) {
            lightEntries[g].frame = startFrame;
            first(lightMotion, lightFrameRate, lightEntries[g].motion, lightRated);
        }
        nodeFrame = morphFrame = cameraFrame = lightFrame = startFrame;
        resetFrames = 0;
    }
    // Runs on every call, not only after a reset. A counter that reaches the end goes right back
    // to the start without carrying the excess: in a range of 0 to 60, both 60 and 60.5 become 0.
    // When start and end are equal, the counters stay at the start.
    for (float* f : {&nodeFrame, &morphFrame, &cameraFrame, &lightFrame})
        if (*f >= endFrame) *f = startFrame;
}

}  // namespace kxview
