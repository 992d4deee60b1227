// Prints a hash of the strips every builder makes for a few thousand meshes
// and settings, one line per case. Two builds of the strip code give the
// same output exactly when they make the same strips: diff the outputs after
// a change that must not alter results. "--print N" lists case N's strips;
// "--shard i n" runs every n-th case from i.
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kxc_records.h"
#include "strips/zqc_strip.h"

namespace {

using Triangles = std::vector<int32_t>;

// A 64-bit linear congruential generator whose state is fully set by its seed, so a seed gives the
// same sequence in each build. The outputs of two builds can only be compared because of this.
struct Rng {
    uint64_t s;
    uint32_t next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        // The shift drops the low 33 bits, the weakest ones of such a generator, and leaves a
        // 31-bit value.
        return static_cast<uint32_t>(s >> 33);
    }
    // The result lies in 0 to n - 1; n must be positive, since zero would divide by zero.
    int32_t below(int32_t n) { return static_cast<int32_t>(next() % static_cast<uint32_t>(n)); }
};

struct Mesh {
    std::string name;
    Triangles tris;
};

// Quads split by `diagonal`: 0 one way, 1 the other, 2 alternating, 3 at random.
void addQuad(Triangles* t, int32_t a, int32_t b, int32_t c, int32_t d, bool other) {
    // The corners a, b form one side and c, d the opposite one, a facing c. This split shares the
    // edge a-d, the other one b-c; both keep the same winding.
    if (other) t->insert(t->end(), {a, b, d, a, d, c});
    else t->insert(t->end(), {a, b, c, b, d, c});
}

// Makes w x h quads over (w + 1) x (h + 1) vertices numbered row by row. For w = 2 the first quad
// of the first row is a = 0, b = 1, c = 3, d = 4.
Triangles grid(int32_t w, int32_t h, int diagonal, Rng* rng) {
    Triangles t;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const int32_t a = y * (w + 1) + x, b = a + 1, c = a + w + 1, d = c + 1;
            // The short circuit draws a random number only for diagonal 3. Drawing in the other
            // cases too would shift the shared sequence and change the random meshes made later.
            const bool other = diagonal == 1 || (diagonal == 2 && (x + y) % 2) || (diagonal == 3 && rng->below(2));
            addQuad(&t, a, b, c, d, other);
        }
    return t;
}

// A tube of rings x segments quads; `wrap` closes the seam on shared
// vertices, `poles` caps both ends.
Triangles tube(int32_t rings, int32_t segments, bool wrap, bool poles, int diagonal, Rng* rng) {
    Triangles t;
    // Without `wrap` each row has one more vertex, so the first and last columns are separate and
    // the seam stays open.
    const int32_t row = wrap ? segments : segments + 1;
    for (int32_t r = 0; r < rings; ++r)
        for (int32_t s = 0; s < segments; ++s) {
            const int32_t s1 = wrap ? (s + 1) % segments : s + 1;
            const int32_t a = r * row + s, b = r * row + s1, c = a + row, d = b + row;
            const bool other = diagonal == 1 || (diagonal == 2 && (r + s) % 2) || (diagonal == 3 && rng->below(2));
            // b and c are passed in swapped places, so the triangles are a c b, c d b or a c d, a
            // d b: the reverse winding of the grid's.
            addQuad(&t, a, c, b, d, other);
        }
    if (poles) {
        // The rings + 1 rows use the indices below (rings + 1) * row, so the poles take the next
        // two. With 1 ring and 3 wrapped segments the rows hold 0 to 5, and the poles are 6 and 7.
        const int32_t top = (rings + 1) * row, bottom = top + 1;
        for (int32_t s = 0; s < segments; ++s) {
            const int32_t s1 = wrap ? (s + 1) % segments : s + 1;
            t.insert(t.end(), {top, s, s1});
            // The rim is walked backwards here, so that the cap runs along each shared edge
            // against the quads' direction, as the top cap does with its own rim.
            t.insert(t.end(), {bottom, rings * row + s1, rings * row + s});
        }
    }
    return t;
}

// Random triangles with no surface behind them: edges may be shared by many triangles, in either
// direction. Fewer vertices for the same count means more sharing.
Triangles soup(int32_t count, int32_t vertices, int degeneratePercent, Rng* rng) {
    Triangles t;
    for (int32_t i = 0; i < count; ++i) {
        int32_t a = rng->below(vertices), b = rng->below(vertices), c = rng->below(vertices);
        // Copying a or c into b forces a repeated vertex. The three independent draws may also
        // repeat one by chance, so the percentage is a lower bound on average.
        if (rng->below(100) < degeneratePercent) b = rng->below(2) ? a : c;
        t.insert(t.end(), {a, b, c});
    }
    return t;
}

// Messes a mesh up: drops, duplicates, flips and shuffles some triangles and
// adds isolated and degenerate ones, each with the given percentage.
Triangles mess(const Triangles& in, int drop, int dup, int flip, int shuffle, int isolated, Rng* rng) {
    // One past the highest index in use, so isolated triangles made from here on share no vertex
    // with the input; 0 for an empty input.
    int32_t top = 0;
    for (int32_t v : in) top = std::max(top, v + 1);
    Triangles t;
    const size_t n = in.size() / 3;
    for (size_t i = 0; i < n; ++i) {
        // below(100) gives 0 to 99, so a percentage of 0 never passes such a test and 100 always
        // does.
        if (rng->below(100) < drop) continue;
        int32_t a = in[3 * i], b = in[3 * i + 1], c = in[3 * i + 2];
        // Swapping two corners reverses the winding, so the triangle runs along its edges in the
        // same direction as its neighbours.
        if (rng->below(100) < flip) std::swap(b, c);
        t.insert(t.end(), {a, b, c});
        if (rng->below(100) < dup) {
            // Picks among the triangles output so far, including the one just added, so there is
            // at least one to pick from.
            const size_t j = static_cast<size_t>(rng->below(static_cast<int32_t>(t.size() / 3)));
            t.insert(t.end(), {t[3 * j], t[3 * j + 1], t[3 * j + 2]});
        }
        if (rng->below(100) < isolated) {
            t.insert(t.end(), {top, top + 1, top + 2});
            top += 3;
        }
        // Drawn from 200, so this happens half as often as an isolated triangle. The result has
        // two equal corners, a a b, or three, a a a.
        if (rng->below(200) < isolated) t.insert(t.end(), {a, a, rng->below(2) ? b : a});
    }
    // A partial shuffle from the back: the triangle at i - 1 may trade places with one at or
    // before it. Whole triangles move, so their corner order is kept.
    for (size_t i = t.size() / 3; i > 1; --i)
        if (rng->below(100) < shuffle) {
            const size_t j = static_cast<size_t>(rng->below(static_cast<int32_t>(i)));
            for (int k = 0; k < 3; ++k) std::swap(t[3 * (i - 1) + k], t[3 * j + k]);
        }
    return t;
}

// Builds the list in a fixed order from one generator. Adding, removing or moving a mesh renumbers
// the cases after it, and if it draws numbers it also changes the later random meshes.
std::vector<Mesh> meshes(bool large) {
    std::vector<Mesh> out;
    Rng rng{42};
    auto add = [&](std::string name, Triangles t) { out.push_back({std::move(name), std::move(t)}); };
    add("one", {0, 1, 2});
    // Four triangles lie on the edge 0-1, one of them an exact duplicate, and the triangles 5 5 6
    // and 7 7 7 are degenerate.
    add("odd", {0, 1, 2, 1, 0, 3, 0, 1, 4, 0, 1, 2, 5, 5, 6, 2, 1, 6, 7, 7, 7, 2, 6, 8});
    // Three degenerate triangles, then two on the same three vertices with opposite windings.
    add("degenerate", {0, 0, 1, 1, 1, 1, 2, 3, 2, 0, 1, 2, 1, 0, 2});
    add("fan", [] {
        Triangles t;
        // The modulo closes the fan: for i = 12 the last corner is 12 % 12 + 1 = 1.
        for (int32_t i = 1; i <= 12; ++i) t.insert(t.end(), {0, i, i % 12 + 1});
        return t;
    }());
    for (int32_t w : {1, 2, 3, 5, 8, 13})
        for (int32_t h : {1, 2, 4, 7, 12})
            for (int d = 0; d < 4; ++d)
                add("grid " + std::to_string(w) + "x" + std::to_string(h) + " d" + std::to_string(d),
                    grid(w, h, d, &rng));
    // The bits of f choose the shape: bit 0 closes the seam and bit 1 adds the poles, so f3 has
    // both.
    for (int32_t r : {1, 2, 3, 6, 10})
        for (int32_t s : {3, 4, 5, 8, 12})
            for (int d = 0; d < 4; ++d)
                for (int f = 0; f < 4; ++f)
                    add("tube " + std::to_string(r) + "x" + std::to_string(s) + " d" + std::to_string(d) + " f" +
                            std::to_string(f),
                        tube(r, s, f & 1, f & 2, d, &rng));
    for (int i = 0; i < 60; ++i) {
        const int32_t count = 1 + rng.below(i < 40 ? 60 : 400);
        // Between 3 and count + 6 vertices, which ranges from triangles piled on one vertex triple
        // to soups with hardly any shared edges.
        const int32_t vertices = 3 + rng.below(count + 4);
        add("soup " + std::to_string(i), soup(count, vertices, rng.below(3) * 10, &rng));
    }
    for (int i = 0; i < 80; ++i) {
        const int kind = i % 4;
        Triangles base = kind == 0   ? grid(2 + rng.below(12), 2 + rng.below(12), rng.below(4), &rng)
                         : kind == 1 ? tube(1 + rng.below(8), 3 + rng.below(10), rng.below(2), rng.below(2),
                                            rng.below(4), &rng)
                         : kind == 2 ? grid(20, 15, rng.below(4), &rng)
                                     : tube(12, 16, true, true, rng.below(4), &rng);
        const int drop = rng.below(3) * 8, dup = rng.below(3) * 5, flip = rng.below(3) * 5;
        const int shuffle = rng.below(2) * 30, isolated = rng.below(3) * 4;
        add("messy " + std::to_string(i), mess(base, drop, dup, flip, shuffle, isolated, &rng));
    }
    // A mesh without triangles takes each builder through its empty input.
    add("empty", {});
    {
        Triangles t;
        for (int32_t i = 0; i < 150; ++i) t.insert(t.end(), {3 * i, 3 * i + 1, 3 * i + 2});
        add("isolated 150", t);
        // The 8 x 8 grid uses the vertices 0 to 80, so the isolated triangles numbered from 1000
        // cannot touch it.
        Triangles g = grid(8, 8, 0, &rng), m;
        for (size_t i = 0; i < g.size() / 3; ++i) {
            m.insert(m.end(), {g[3 * i], g[3 * i + 1], g[3 * i + 2]});
            m.insert(m.end(), {1000 + 3 * int32_t(i), 1001 + 3 * int32_t(i), 1002 + 3 * int32_t(i)});
        }
        add("grid + isolated", m);
        // With a duplicate percentage of 100 and the rest 0, each grid triangle is followed by a
        // copy of one already output.
        add("grid + duplicates", mess(grid(10, 10, 0, &rng), 0, 100, 0, 0, 0, &rng));
    }
    // These come last, so "--small" leaves the numbers and contents of the earlier cases as they
    // are.
    if (large) {
        add("large grid 40x40 d0", grid(40, 40, 0, &rng));
        add("large grid 40x30 d2", grid(40, 30, 2, &rng));
        add("large grid 30x30 d3", grid(30, 30, 3, &rng));
        add("large tube 30x32 d2", tube(30, 32, false, true, 2, &rng));
        add("large tube 20x24 d3", tube(20, 24, true, true, 3, &rng));
        add("large sphere 30x40 d0", tube(30, 40, true, true, 0, &rng));
        add("large messy", mess(tube(30, 30, true, true, 2, &rng), 8, 5, 5, 30, 4, &rng));
        add("large soup", soup(3000, 1500, 10, &rng));
        Triangles t;
        for (int32_t i = 0; i < 3000; ++i) t.insert(t.end(), {3 * i, 3 * i + 1, 3 * i + 2});
        add("large isolated", t);
    }
    return out;
}

struct Hash {
    uint64_t h = 1469598103934665603ull;
    void add(int64_t v) {
        // Feeds all eight bytes, lowest first, by shifting the value rather than reading its
        // memory, so the hash does not depend on the machine's byte order.
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<uint8_t>(v >> (8 * i));
            h *= 1099511628211ull;
        }
    }
    void add(const ZqcStripList& l) {
        // The counts go in before the contents, so that the same vertices cut differently, such as
        // {1, 2}, {3} and {1}, {2, 3}, hash differently.
        add(static_cast<int64_t>(l.size()));
        for (const auto& s : l) {
            add(static_cast<int64_t>(s.size()));
            for (int32_t v : s) add(v);
        }
    }
};

// One object with one subobject and material per group.
struct Object {
    KXRPoolContext pool{};
    KXRPoolContext* saved;
    KXC_OBJECT* o;
    explicit Object(const std::vector<Triangles>& groups) {
        // The previous default pool is kept for the destructor. Objects that overlap must
        // therefore be destroyed in reverse order of their construction.
        saved = kxrPoolGetDefault();
        kxrPoolSetDefault(&pool);
        kxrPoolInit(nullptr);
        o = static_cast<KXC_OBJECT*>(ZQC_MALLOC(sizeof(KXC_OBJECT)));
        zqcInitObject(o);
        int32_t material = 1;
        for (const Triangles& t : groups) {
            auto* s = static_cast<KXC_SUBOBJECT*>(ZQC_MALLOC(sizeof(KXC_SUBOBJECT)));
            zqcInitSubObject(s);
            zqcListAppend(&o->subObjects, s);
            auto* g = static_cast<KXC_TRIGROUP*>(ZQC_MALLOC(sizeof(KXC_TRIGROUP)));
            zqcInitTriangleGroup(g);
            zqcAppendTriGroup(&s->groups, g);
            for (size_t i = 0; i + 2 < t.size(); i += 3) {
                KXC_TRIANGLE* tri = zqcGrowArray(&g->triangles);
                zqcInitTriangle(tri);
                tri->materialIndex = material;
                tri->wordCount = 3;
                for (int k = 0; k < 3; ++k) tri->inlineData[k] = t[i + k];
                // i advances by 3, so the last component runs through -2, 1, -1, 2, 0 and repeats:
                // neighbouring triangles get different normals.
                tri->normal = {static_cast<float>(i % 3), 1.0f, static_cast<float>(i % 5) - 2.0f};
            }
            ++material;
        }
    }
    ~Object() {
        // The default is put back before the pool is freed, so it never points at a freed pool.
        kxrPoolSetDefault(saved);
        kxrPoolFreeAll(&pool);
    }
    // Walks the groups in list order and takes in material and primitive type beside the indices,
    // so a strip that moves to another place or group changes the hash.
    void hash(Hash* h) const {
        for (KXC_SUBOBJECT* s = o->subObjects.head; s; s = s->next)
            for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next) {
                h->add(g->strips.count);
                for (int32_t i = 0; i < g->strips.count; ++i) {
                    const KXC_STRIP& st = g->strips[i];
                    h->add(st.primitiveType), h->add(st.materialIndex), h->add(st.vertexCount);
                    for (int32_t k = 0; k < st.vertexCount; ++k) h->add(st.indices[k]);
                }
            }
    }
};

}  // namespace

int main(int argc, char** argv) {
    int64_t printCase = -1;
    int shard = 0, shards = 1;
    bool large = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--print" && i + 1 < argc) printCase = std::atoll(argv[++i]);
        else if (a == "--shard" && i + 2 < argc) shard = std::atoi(argv[++i]), shards = std::atoi(argv[++i]);
        else if (a == "--small") large = false;
    }
    const std::vector<Mesh> all = meshes(large);
    // This table and the next are indexed modulo 8 or by c below 8, so their lengths and those
    // literals must change together.
    const int32_t maxCounts[] = {INT32_MAX, 3, 4, 5, 8, 12, 31, 200};
    const int32_t costs[][2] = {{1, 1}, {8, 2}, {1, 0}, {0, 1}, {3, 1}, {100, 1}, {1, 5}, {0, 0}};
    int64_t id = 0;
    Hash total;
    auto run = [&](const std::string& name, auto&& make) {
        // The number is taken before the filters below, so a case keeps its number under "--shard"
        // and "--print".
        const int64_t mine = id++;
        // "--print" overrides the shard: its case runs whichever shard it belongs to.
        if (mine % shards != shard && printCase < 0) return;
        if (printCase >= 0 && mine != printCase) return;
        Hash h;
        ZqcStripList strips;
        make(&h, &strips);
        std::printf("%" PRId64 " %s %016" PRIx64 "\n", mine, name.c_str(), h.h);
        // Only cases that ran reach the total, so the totals of different shards are not
        // comparable, though the case count printed at the end covers all of them.
        total.add(static_cast<int64_t>(h.h));
        // Cases that leave the list empty, such as the "build" ones, print just their hash line.
        if (printCase >= 0)
            for (const auto& s : strips) {
                for (int32_t v : s) std::printf(" %d", v);
                std::printf("\n");
            }
    };
    for (size_t m = 0; m < all.size(); ++m) {
        const Mesh& mesh = all[m];
        const int32_t count = static_cast<int32_t>(mesh.tris.size() / 3);
        const bool big = count > 1000;
        for (int mode = 0; mode < 3; ++mode) {
            if (mode == 2 && count > 2000) continue;
            // The limit's index moves with mesh, cost and mode: mesh 3, cost 2, mode 1 gives (3 +
            // 2 + 1) % 8 = 6, a limit of 31.
            for (int c = 0; c < 8; ++c) {
                // Each mesh meets every cost pair but only some strip limits.
                const int32_t maxCount = maxCounts[(m + static_cast<size_t>(c) + static_cast<size_t>(mode)) % 8];
                // Above 1000 triangles the slower modes run only with the even cost pairs, to
                // bound the run time.
                if (big && c % 2 && mode > 0) continue;
                const ZqcPatternSettings s{mode, costs[c][0], costs[c][1]};
                run("group " + mesh.name + " mode " + std::to_string(mode) + " cost " + std::to_string(c) + " max " +
                        std::to_string(maxCount),
                    [&](Hash* h, ZqcStripList* out) {
                        *out = zqcPatternStripGroup(mesh.tris, maxCount, s, "n");
                        h->add(*out);
                    });
                if (c == 0)
                    run("piece " + mesh.name + " mode " + std::to_string(mode) + " max " + std::to_string(maxCount),
                        [&](Hash* h, ZqcStripList* out) {
                            *out = zqcPatternStripPiece(mesh.tris, maxCount, s);
                            h->add(*out);
                        });
            }
        }
        // The connection alone, on the mesh's triangles as strips of their own
        // and on a few made-up lists.
        for (int c = 0; c < 8; c += 3)
            run("connect " + mesh.name + " cost " + std::to_string(c), [&](Hash* h, ZqcStripList* out) {
                ZqcStripList l;
                // Seeded from the case itself, not from a shared generator, so the case gets the
                // same input when the ones before it are skipped.
                Rng r{m * 31 + static_cast<uint64_t>(c)};
                // i counts indices, so at most 300 triangles are taken.
                for (size_t i = 0; i + 2 < mesh.tris.size() && i < 900; i += 3) {
                    l.emplace_back(mesh.tris.begin() + static_cast<long>(i), mesh.tris.begin() + static_cast<long>(i) + 3);
                    // Doubles the first vertex, 5 6 7 becoming 5 5 6 7, so the connection also
                    // meets strips of even length with a degenerate start.
                    if (r.below(4) == 0) l.back().insert(l.back().begin(), l.back()[0]);
                    // The extra vertex, 0 to 19, need not belong to the mesh. With both additions
                    // a strip has five vertices, which can exceed the limit passed below.
                    if (r.below(4) == 0) l.back().push_back(r.below(20));
                }
                zqcConnectPatternStrips(&l, maxCounts[(m + static_cast<size_t>(c)) % 8], costs[c][1], costs[c][0]);
                *out = l;
                h->add(l);
            });
        if (big) continue;
        // Through the dispatch: pattern, classic and the NvTriStrip stand-in,
        // with the mesh split into one to three groups.
        for (int opt = 0; opt < 10; ++opt) {
            run("build " + mesh.name + " opt " + std::to_string(opt), [&](Hash* h, ZqcStripList*) {
                Rng r{m * 131 + static_cast<uint64_t>(opt)};
                std::vector<Triangles> groups(1 + static_cast<size_t>(r.below(3)));
                // Deals the triangles out in turn: with three groups, triangle 4 goes to group 1.
                // Neighbours thus often land in different groups.
                for (size_t i = 0; i + 2 < mesh.tris.size(); i += 3)
                    groups[i / 3 % groups.size()].insert(groups[i / 3 % groups.size()].end(),
                                                         mesh.tris.begin() + static_cast<long>(i),
                                                         mesh.tris.begin() + static_cast<long>(i) + 3);
                Object obj(groups);
                KXRConvertOptions o{};
                o.stripSpinType = r.below(3);
                // Either -1 or a limit from 3 to 32. The second draw happens only in the latter
                // case, so the order of these lines fixes the options that follow.
                o.stripMaxCount = r.below(2) ? -1 : 3 + r.below(30);
                o.stripNumCost = r.below(10);
                o.stripVertexNumCost = r.below(4);
                o.connectStripLevel = r.below(5);
                o.stripSortType = r.below(3);
                o.nvVertexCacheSize = 16;
                if (opt < 5) {
                    o.newStrip = 1;
                    // Options 0 to 4 give the search modes 0, 1, 2, 0, 1.
                    o.stripSearchMode = opt % 3;
                } else if (opt < 9) {
                    o.stripPriority = r.below(6);
                    o.stripSearchLevel = r.below(4);
                } else {
                    o.useNvTriStirp = 1;
                }
                // The result code goes into the hash as well, so a build that starts or stops
                // failing changes the line.
                h->add(zqcBuildStrips(obj.o, &o));
                obj.hash(h);
            });
        }
        // Single start orders of the classic search.
        if (count <= 400)
            for (int strategy = 0; strategy < 12; strategy += 5)
                run("classic " + mesh.name + " strategy " + std::to_string(strategy), [&](Hash* h, ZqcStripList* out) {
                    Object obj({mesh.tris});
                    KXC_TRIGROUP* g = obj.o->subObjects.head->groups.head;
                    // Set on the group by hand, because this case calls the classic search
                    // directly without a KXRConvertOptions.
                    g->stripMaxCount = maxCounts[(m + static_cast<size_t>(strategy)) % 8];
                    // The strategies 0, 5 and 10 give {0, 0, 0}, {1, 0, 2} and {0, 1, 1}.
                    const int set[3] = {strategy % 2, (strategy / 2) % 2, strategy % 3};
                    std::vector<int32_t> types;
                    *out = zqcClassicStrategyStrips(g, 2, set, strategy, &types);
                    h->add(*out);
                    for (int32_t t : types) h->add(t);
                });
    }
    // Goes to stderr, so that stdout holds nothing but case lines to diff.
    std::fprintf(stderr, "%" PRId64 " cases, total %016" PRIx64 "\n", id, total.h);
    return 0;
}
