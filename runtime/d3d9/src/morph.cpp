// morph.cpp - the morph copy (its own descriptors, data and dynamic buffers
// for the lists some target morphs) and blending the weighted targets into
// it every frame.
#include <cmath>
#include <cstring>
#include <vector>

#include "device_context.h"

namespace {

// Prepares a copy of an object for morphing and blends weighted targets into it. Build lays out
// the copy in one caller-supplied block and runs in two modes: with a null destination it only
// measures, otherwise it also fills the block and creates vertex buffers. Lists that no target
// morphs keep pointing at the source's descriptors, which is how kxCalcMorph knows to skip them.
// For the others kxCalcMorph plans one TargetPass per weighted target, sums the passes in system
// memory from the source data, and copies the result to the buffer. The order is size, setup, any
// number of blends, then release.
size_t Align8(size_t n) { return (n + 7) & ~size_t(7); }

// Attribute bits of a target list that each morph kind counts.
constexpr Uint32 kKindBits[10] = {0x3, 0xC, 0x300000, 0xC00000, 0x100, 0x200, 0x10000, 0x20000, 0x40000, 0x80000};

// Bit k of kinds selects entry k of the table: kinds 0x5 gives 0x3 | 0x300000 = 0x300003.
Uint32 MorphedBits(Uint32 kinds)
{
    Uint32 bits = 0;
    for (int k = 0; k < 10; ++k)
        if (kinds & (1u << k)) bits |= kKindBits[k];
    return bits;
}

// Null means target k has nothing for list i: its table is shorter or missing, or the entry is
// empty or of another type.
const KXS_VTXLIST_DX_DESC_MORPH_TARGET *TargetList(const KXS_MORPHTARGETLIST *targets, Sint32 k, Sint32 i)
{
    const KXS_MORPHTARGETPTR &t = targets->mrphtgtptr_list[k];
    if (i >= t.n_vtxlist || !t.vtxlistptr_list) return nullptr;
    const KXS_VTXLISTPTR &e = t.vtxlistptr_list[i];
    if (!(e.type & KXD_VTXTYPE_DX_VERTEXDESC_MORPH_TARGET) || !e.list) return nullptr;
    return static_cast<const KXS_VTXLIST_DX_DESC_MORPH_TARGET *>(e.list);
}

bool Morphed(const KXS_MORPHTARGETLIST *targets, Sint32 i, Uint32 bits)
{
    for (Sint32 k = 0; targets && k < targets->n_mrphtgt; ++k)
        if (const auto *t = TargetList(targets, k, i))
            if (t->morphFormat & bits) return true;
    return false;
}

// The block holds the object, its list table, then a descriptor and vertices for each morphed
// list, with each part at an offset that is a multiple of 8. The measuring and filling runs share
// the same tests and advance the offset alike, so the targets and kinds must be the same in both
// or the block may be too small.
Sint32 Build(KXS_OBJECT *copy, const KXS_OBJECT *o, const KXS_MORPHTARGETLIST *targets, Sint32 kinds)
{
    const Uint32 bits = MorphedBits(static_cast<Uint32>(kinds));
    const Sint32 n = o->n_vtxlist > 0 ? o->n_vtxlist : 0;
    auto *base = reinterpret_cast<Uint8 *>(copy);
    size_t at = Align8(sizeof(KXS_OBJECT));
    KXS_VTXLISTPTR *table = copy ? reinterpret_cast<KXS_VTXLISTPTR *>(base + at) : nullptr;
    at = Align8(at + sizeof(KXS_VTXLISTPTR) * static_cast<size_t>(n));
    if (copy) {
        *copy = *o;
        // Marks the object as a copy; kxReleaseMorphObject ignores objects without this bit.
        copy->type |= 0x100;
        copy->vtxlistptr_list = table;
    }
    for (Sint32 i = 0; i < n; ++i) {
        const KXS_VTXLISTPTR &entry = o->vtxlistptr_list[i];
        // Entries start out shared with the source, and only a morphed list has its entry replaced
        // below.
        if (copy) table[i] = entry;
        if (!(entry.type & 0x1) || !entry.list || !Morphed(targets, i, bits)) continue;
        const auto &s = *static_cast<const KXS_VTXLIST_DX_DESC *>(entry.list);
        const size_t data = s.stride > 0 && s.num > 0 ? static_cast<size_t>(s.stride) * static_cast<size_t>(s.num) : 0;
        if (copy) {
            auto *d = reinterpret_cast<KXS_VTXLIST_DX_DESC *>(base + at);
            *d = s;
            // The struct copy brought the source's resource handles along; clearing them keeps the
            // copy from sharing them.
            d->hdrCommon = d->hdrData = d->hdrLock = 0;
            Uint8 *vertices = base + Align8(at + sizeof(KXS_VTXLIST_DX_DESC));
            if (data && s.list) std::memcpy(vertices, s.list, data);
            d->list = vertices;
            table[i] = {1, d};
            // Stays null when there is no data, no device or creation fails; the list can still be
            // blended in system memory. The dynamic usage is what permits the discarding lock in
            // kxCalcMorph.
            IDirect3DVertexBuffer9 *buffer = nullptr;
            if (data && kxGetDevice())
                kxGetDevice()->CreateVertexBuffer(static_cast<UINT>(data), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0,
                                                  D3DPOOL_DEFAULT, &buffer, nullptr);
            kxd3d9::AttachListResources(d, buffer, kxGetVertexDeclaration(s.format, (s.format & 0xF000) == 0x7000));
            // Contains both bits of 0x90, which kxReleaseMorphObject requires before it releases a
            // list.
            d->hdrLock = 0x91;
        }
        // Counts whole aligned parts: five vertices of 12 bytes are 60 bytes and take 64.
        at = Align8(Align8(at + sizeof(KXS_VTXLIST_DX_DESC)) + data);
    }
    return static_cast<Sint32>(at);
}

Float32 *F(Uint8 *p, Sint32 offset) { return reinterpret_cast<Float32 *>(p + offset); }
const Float32 *F(const Uint8 *p, Sint32 offset) { return reinterpret_cast<const Float32 *>(p + offset); }

// Target member offsets as running sums in member order.
struct TargetLayout {
    Sint32 normal, diffuse, specular, tex[4], tangent, binormal;
    // An absent member takes no room and gets the offset of whatever follows, so its format bit
    // must be checked before the offset is used. For format 0x10105 the normal is at 12, diffuse
    // at 24, the first coordinate set at 28 and the tangent would be at 36.
    explicit TargetLayout(Uint32 f)
    {
        Sint32 at = (f & 0x3) ? 12 : 0;
        normal = at;
        at += (f & 0xC) ? 12 : 0;
        diffuse = at;
        at += (f & 0x100) ? 4 : 0;
        specular = at;
        at += (f & 0x200) ? 4 : 0;
        for (int s = 0; s < 4; ++s) {
            tex[s] = at;
            at += (f & (0x10000u << s)) ? 8 : 0;
        }
        tangent = at;
        at += (f & 0x300000) ? 12 : 0;
        binormal = at;
    }
};

// An absolute target holds a full vector, so the source is subtracted to get its offset; otherwise
// the target already is the offset. The source shares the working list's layout, hence the same
// wOff for both.
void AddVector(Uint8 *w, const Uint8 *s, const Uint8 *t, Sint32 wOff, Sint32 tOff, bool packed, bool absolute,
               Float32 weight)
{
    Float32 tv[3];
    std::memcpy(tv, t + tOff, sizeof tv);
    KXS_VECTOR wv, sv{0, 0, 0};
    if (packed) {
        Uint32 word;
        std::memcpy(&word, w + wOff, 4);
        kxUnpackNormal(word, &wv);
        if (absolute) {
            std::memcpy(&word, s + wOff, 4);
            kxUnpackNormal(word, &sv);
        }
    } else {
        std::memcpy(&wv, w + wOff, sizeof wv);
        if (absolute) std::memcpy(&sv, s + wOff, sizeof sv);
    }
    wv.x += weight * (tv[0] - sv.x);
    wv.y += weight * (tv[1] - sv.y);
    wv.z += weight * (tv[2] - sv.z);
    if (packed) {
        // Packed vectors are unpacked and packed again for each target, so rounding happens once
        // per pass.
        const Uint32 word = kxPackNormal(wv.x, wv.y, wv.z);
        std::memcpy(w + wOff, &word, 4);
    } else {
        std::memcpy(w + wOff, &wv, sizeof wv);
    }
}

void AddColour(Uint8 *w, const Uint8 *s, const Uint8 *t, Sint32 wOff, Sint32 tOff, Float32 weight)
{
    Uint32 wc, sc, tc;
    std::memcpy(&wc, w + wOff, 4);
    std::memcpy(&sc, s + wOff, 4);
    std::memcpy(&tc, t + tOff, 4);
    Uint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        Float32 c = static_cast<Float32>((wc >> shift) & 0xFF) / 255.0f;
        c += weight * (static_cast<Float32>((tc >> shift) & 0xFF) - static_cast<Float32>((sc >> shift) & 0xFF)) / 255.0f;
        // The clamp keeps a sum from spilling into the neighbouring channel: working 200, source
        // 100, target 200 at weight 1 makes 300, stored as 255. The conversion below truncates.
        c = c < 0.0f ? 0.0f : c > 1.0f ? 1.0f : c;
        out |= static_cast<Uint32>(c * 255.0f) << shift;
    }
    std::memcpy(w + wOff, &out, 4);
}

// Gives the vector unit length in place; a zero vector is left as zero instead of being divided by
// 0.
void Renormalise(Uint8 *v, Sint32 offset, bool packed)
{
    KXS_VECTOR d;
    Uint32 word = 0;
    if (packed) {
        std::memcpy(&word, v + offset, 4);
        kxUnpackNormal(word, &d);
    } else {
        std::memcpy(&d, v + offset, sizeof d);
    }
    const Float32 l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (l > 0.0f) d.x /= l, d.y /= l, d.z /= l;
    if (packed) {
        word = kxPackNormal(d.x, d.y, d.z);
        std::memcpy(v + offset, &word, 4);
    } else {
        std::memcpy(v + offset, &d, sizeof d);
    }
}

// One member of one target as the blend applies it to a vertex.
struct MemberStep {
    enum Kind : Uint8 { kFloats, kPacked, kColour } kind;
    // Set when the target stores full values, so that the blend subtracts the source first.
    bool absolute;
    Sint32 wOff, tOff, floats;
};

// One weighted target over one list: its steps, float runs that sit side by
// side in both layouts merged into one.
struct TargetPass {
    const Uint8 *t0 = nullptr;
    Sint32 ts = 0, count = 0;
    Float32 w = 0.0f;
    // The merged float run covers whole vertices of the list and the target:
    // both are then plain float arrays.
    bool flat = false;
    Sint32 nSteps = 0;
    // Enough for position, normal, tangent, binormal, two colours and four coordinate sets with
    // none merged.
    MemberStep steps[10];

    // Joins a float run to one it touches in both layouts, provided both are absolute or both are
    // offsets. Position at 0 and normal at 12, in list and target alike, become one run of six
    // floats.
    void Add(MemberStep m)
    {
        if (m.kind == MemberStep::kFloats)
            for (Sint32 i = 0; i < nSteps; ++i) {
                MemberStep &o = steps[i];
                if (o.kind != MemberStep::kFloats || o.absolute != m.absolute) continue;
                if (o.wOff + 4 * o.floats == m.wOff && o.tOff + 4 * o.floats == m.tOff) {
                    o.floats += m.floats;
                    return;
                }
                // Handles a run lying just before an existing one, as happens when coordinate sets
                // arrive from last to first.
                if (m.wOff + 4 * m.floats == o.wOff && m.tOff + 4 * m.floats == o.tOff) {
                    o.wOff = m.wOff, o.tOff = m.tOff, o.floats += m.floats;
                    return;
                }
            }
        steps[nSteps++] = m;
    }
};

// Floats of a target added to the working list. The pass may also start
// from the source (instead of a copy of it made first) or also write the
// buffer (instead of a copy made after): the same sums in fewer sweeps.
template <bool kFromSource, bool kToBuffer>
void FlatBlend(Float32 *__restrict wv, const Float32 *__restrict sv, const Float32 *__restrict tv,
               Float32 *__restrict to, size_t n, bool absolute, Float32 w)
{
    // The branch stays outside the loops so that each loop is plain arithmetic. The restrict
    // qualifiers require that the arrays do not overlap.
    if (absolute)
        for (size_t i = 0; i < n; ++i) {
            // The difference is taken from the source, not from the running sum, so targets do not
            // influence each other: source 2, target 4 at weight 0.5 gives 3, and a second target
            // 6 at 0.25 adds 1 to make 4.
            const Float32 v = (kFromSource ? sv[i] : wv[i]) + w * (tv[i] - sv[i]);
            wv[i] = v;
            // The value is written from v, so the buffer, which is created write-only, is never
            // read.
            if constexpr (kToBuffer) to[i] = v;
        }
    else
        for (size_t i = 0; i < n; ++i) {
            const Float32 v = (kFromSource ? sv[i] : wv[i]) + w * tv[i];
            wv[i] = v;
            if constexpr (kToBuffer) to[i] = v;
        }
}

// The target's steps on its vertices of the working list.
void ApplyPass(const TargetPass &p, Uint8 *w0, const Uint8 *s0, Sint32 stride)
{
    if (p.flat) {
        // Flat vertices have no gaps, so 100 vertices with a stride of 24 are handled as one array
        // of 600 floats.
        const size_t n = static_cast<size_t>(p.count) * static_cast<size_t>(stride) / sizeof(Float32);
        FlatBlend<false, false>(F(w0, 0), F(s0, 0), F(p.t0, 0), nullptr, n, p.steps[0].absolute, p.w);
        return;
    }
    for (Sint32 v = 0; v < p.count; ++v) {
        Uint8 *wp = w0 + static_cast<size_t>(v) * static_cast<size_t>(stride);
        const Uint8 *sp = s0 + static_cast<size_t>(v) * static_cast<size_t>(stride);
        const Uint8 *tp = p.t0 + static_cast<size_t>(v) * static_cast<size_t>(p.ts);
        for (Sint32 i = 0; i < p.nSteps; ++i) {
            const MemberStep &m = p.steps[i];
            switch (m.kind) {
            case MemberStep::kFloats:
                FlatBlend<false, false>(F(wp, m.wOff), F(sp, m.wOff), F(tp, m.tOff), nullptr,
                                        static_cast<size_t>(m.floats), m.absolute, p.w);
                break;
            case MemberStep::kPacked: AddVector(wp, sp, tp, m.wOff, m.tOff, true, m.absolute, p.w); break;
            case MemberStep::kColour: AddColour(wp, sp, tp, m.wOff, m.tOff, p.w); break;
            }
        }
    }
}

// The steps of target T on a list of format f under the blend mask.
void PlanPass(TargetPass &p, const KXS_VTXLIST_DX_DESC_MORPH_TARGET &T, Uint32 f, Sint32 stride, Uint32 mask)
{
    const Uint32 tf = T.morphFormat;
    const TargetLayout L(tf);
    auto vector = [&](Sint32 wOff, Sint32 tOff, bool packed, bool absolute) {
        p.Add({packed ? MemberStep::kPacked : MemberStep::kFloats, absolute, wOff, tOff, 3});
    };
    // The lower of a target's two bits for a vector means full values, the higher one offsets; the
    // other vector members follow the same pattern.
    if ((mask & 0x1) && (f & 0x1) && (tf & 0x3)) vector(0, 0, false, (tf & 0x1) != 0);
    // The list stores the normal as floats when 0x2 is set and as a packed word otherwise.
    if ((mask & 0x2) && (f & 0x6) && (tf & 0xC)) vector(kxGetVtxNormalOffset(f), L.normal, !(f & 0x2), (tf & 0x4) != 0);
    if ((mask & 0x4) && (f & 0xC0) && (tf & 0x300000))
        vector(kxGetVtxTangentOffset(f), L.tangent, !(f & 0x40), (tf & 0x100000) != 0);
    if ((mask & 0x8) && (f & 0x300) && (tf & 0xC00000))
        vector(kxGetVtxBinormalOffset(f), L.binormal, !(f & 0x100), (tf & 0x400000) != 0);
    if ((mask & 0x10) && (f & 0x8) && (tf & 0x100))
        p.Add({MemberStep::kColour, true, kxGetVtxDiffuseOffset(f), L.diffuse, 0});
    if ((mask & 0x20) && (f & 0x10) && (tf & 0x200))
        p.Add({MemberStep::kColour, true, kxGetVtxSpecularOffset(f), L.specular, 0});
    // Only float coordinate sets are morphed.
    if ((f & 0x300000) == 0) {
        // Set numbers start at 1: set 2 is controlled by mask bit 0x80 and target bit 0x20000, and
        // lies 8 bytes into the coordinates.
        const Sint32 texOffset = kxGetVtxTexCoordOffset(f);
        for (Sint32 set = kxGetVtxTexCoordSize(f) / 8; set >= 1; --set)
            if ((mask & (0x40u << (set - 1))) && (tf & (0x10000u << (set - 1))))
                p.Add({MemberStep::kFloats, true, texOffset + (set - 1) * 8, L.tex[set - 1], 2});
    }
    const MemberStep &only = p.steps[0];
    // nSteps is tested first, so the contents of steps[0] do not matter when nothing was planned.
    p.flat = p.nSteps == 1 && only.kind == MemberStep::kFloats && only.wOff == 0 && only.tOff == 0 &&
             4 * only.floats == stride && p.ts == stride;
}

}  // namespace

extern "C" {

// Measures by running Build without a destination; pass the same arguments to kxSetupMorphObject
// afterwards.
Sint32 kxGetSetupMorphObjectSize(const KXS_OBJECT *object, const KXS_MORPHTARGETLIST *targets, Sint32 kinds)
{
    return object ? Build(nullptr, object, targets, kinds) : 0;
}

Sint32 kxSetupMorphObject(KXS_OBJECT *destination, const KXS_OBJECT *object, const KXS_MORPHTARGETLIST *targets,
                          Sint32 kinds)
{
    return object && destination ? Build(destination, object, targets, kinds) : 0;
}

// Releases device resources only; the block itself stays with the caller. Clearing the 0x90 bits
// makes a second call skip lists that are already done.
void kxReleaseMorphObject(KXS_OBJECT *copy)
{
    if (!copy || !(copy->type & 0x100)) return;
    for (Sint32 i = 0; i < copy->n_vtxlist; ++i) {
        KXS_VTXLISTPTR &e = copy->vtxlistptr_list[i];
        if (!(e.type & 0x1) || !e.list) continue;
        auto *d = static_cast<KXS_VTXLIST_DX_DESC *>(e.list);
        if ((d->hdrLock & 0x90) != 0x90) continue;
        kxd3d9::ReleaseListResources(d);
        d->hdrLock &= ~0x90;
    }
}

// Starts from the source each time, so nothing accumulates from one call to the next. With all
// weights at zero the working list becomes a plain copy of the source.
void kxCalcMorph(KXS_OBJECT *work, const KXS_OBJECT *source, const KXS_MORPHTARGETLIST *targets,
                 const Float32 *weights, Uint32 mask)
{
    if (!work || !source || !targets || !weights) return;
    // Declared outside the loop so its storage is reused from list to list.
    std::vector<TargetPass> passes;
    for (Sint32 a = 0; a < source->n_vtxlist && a < work->n_vtxlist; ++a) {
        const KXS_VTXLISTPTR &we = work->vtxlistptr_list[a], &se = source->vtxlistptr_list[a];
        if (we.list == se.list || !(we.type & 0x1) || !(se.type & 0x1) || !we.list || !se.list) continue;
        auto *W = static_cast<KXS_VTXLIST_DX_DESC *>(we.list);
        const auto *S = static_cast<const KXS_VTXLIST_DX_DESC *>(se.list);
        const Uint32 f = W->format;
        const Sint32 stride = S->stride, num = S->num;
        // Source and working vertices are addressed with one stride and one count, so lists that
        // disagree are skipped.
        if (!W->list || !S->list || W->stride != stride || W->num != num || stride <= 0 || num <= 0) continue;
        passes.clear();
        for (Sint32 k = 0; k < targets->n_mrphtgt; ++k) {
            const KXS_VTXLIST_DX_DESC_MORPH_TARGET *T = TargetList(targets, k, a);
            if (weights[k] == 0.0f || !T || !T->list) continue;
            TargetPass &p = passes.emplace_back();
            p.t0 = static_cast<const Uint8 *>(T->list);
            p.ts = T->stride;
            // A target longer than its list morphs only the list's vertices.
            p.count = T->num < num ? T->num : num;
            p.w = weights[k];
            PlanPass(p, *T, f, stride, mask);
            // A target that affects none of the requested members would only cost a sweep and
            // would hide a whole pass from the shortcuts below.
            if (p.nSteps == 0) passes.pop_back();
        }
        void *to = nullptr;
        IDirect3DVertexBuffer9 *buffer = kxGetVertexListBuffer(W);
        // On a failed lock the buffer pointer is cleared too, so that Unlock is not called; the
        // blend in system memory still runs. A discarding lock returns memory with undefined
        // contents, so the whole list has to be written.
        if (buffer && (FAILED(buffer->Lock(0, 0, &to, D3DLOCK_DISCARD)) || !to)) buffer = nullptr, to = nullptr;
        auto *const w0 = static_cast<Uint8 *>(W->list);
        const auto *const s0 = static_cast<const Uint8 *>(S->list);
        const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(num), floats = bytes / sizeof(Float32);
        const bool renormalise = ((mask & 0x400) && (f & 0x6)) || ((mask & 0x800) && (f & 0xC0)) ||
                                 ((mask & 0x1000) && (f & 0x300));
        // A pass over every whole vertex can start from the source or end in
        // the buffer; renormalising comes between the last pass and the copy.
        auto whole = [num](const TargetPass &p) { return p.flat && p.count == num; };
        auto *const buffered = static_cast<Float32 *>(to);
        const size_t n = passes.size();
        size_t first = 0;
        bool inBuffer = false;
        if (n && whole(passes[0])) {
            const TargetPass &p = passes[0];
            // A single whole pass without renormalising can read the source and write both
            // destinations in one sweep.
            if (n == 1 && buffered && !renormalise) {
                FlatBlend<true, true>(F(w0, 0), F(s0, 0), F(p.t0, 0), buffered, floats, p.steps[0].absolute, p.w);
                inBuffer = true;
            } else {
                FlatBlend<true, false>(F(w0, 0), F(s0, 0), F(p.t0, 0), nullptr, floats, p.steps[0].absolute, p.w);
            }
            // The first pass has already been applied, so the loop below must not add it again.
            first = 1;
        } else {
            // The passes add to what the working list holds, so it must contain the source values
            // before any of them runs.
            std::memcpy(w0, s0, bytes);
        }
        for (size_t i = first; i < n; ++i) {
            const TargetPass &p = passes[i];
            // Only the last pass may write the buffer, because earlier sums are incomplete.
            if (i + 1 == n && whole(p) && buffered && !renormalise) {
                FlatBlend<false, true>(F(w0, 0), F(s0, 0), F(p.t0, 0), buffered, floats, p.steps[0].absolute, p.w);
                inBuffer = true;
            } else {
                ApplyPass(p, w0, s0, stride);
            }
        }
        // Runs after all passes, since a weighted sum of unit vectors is generally not of unit
        // length and later passes would undo the scaling.
        for (Sint32 v = 0; v < num && renormalise; ++v) {
            Uint8 *wp = w0 + static_cast<size_t>(v) * static_cast<size_t>(stride);
            if ((mask & 0x400) && (f & 0x6)) Renormalise(wp, kxGetVtxNormalOffset(f), !(f & 0x2));
            if ((mask & 0x800) && (f & 0xC0)) Renormalise(wp, kxGetVtxTangentOffset(f), !(f & 0x40));
            if ((mask & 0x1000) && (f & 0x300)) Renormalise(wp, kxGetVtxBinormalOffset(f), !(f & 0x100));
        }
        // Needed whenever no pass wrote the buffer directly, including when no target was active.
        if (buffered && !inBuffer) std::memcpy(to, w0, bytes);
        if (buffer) buffer->Unlock();
    }
}

}  // extern "C"
