// The mesh classes in process: the merge of near-equal values beside a
// plain scan, UVs through the projection-free cluster with and without
// Object Optimize, progress over a polygon list, and the warnings of
// meshes that cannot be read.
#include <random>

#include "mesh_support.h"
#include "progress.h"
#include "writer/model_writer.h"
#include "writer/object_writer.h"
#include "writer/polygon_writer.h"
#include "xe/cluster.h"
#include "xe/export_options.h"
#include "xe/projection.h"
#include "writer/texture_writer.h"

#include <kxmaterialattr.h>
#include "xe/value_merge.h"
#include "xe/vertex.h"

namespace {

using namespace xsiexp_test;
using xsiexp::kMergeEpsilon;

// What the merge must give: each value against the kept ones from the
// first on.
template <int N>
void PlainScan(const std::vector<double>& values, std::vector<int>& map, std::vector<int>& kept) {
  // Values lie flat, N doubles to an entry, so entry i starts at i * N. Each map element is a
  // position in kept, and each kept element is an entry index in values.
  size_t count = values.size() / N;
  map.assign(count, -1);
  kept.clear();
  for (size_t i = 0; i < count; ++i) {
    // Being near is not transitive, so the scan order decides the result. With entries at 0, 1.2
    // and 0.6 tolerances, the first two are both kept; the third is near both and goes to the
    // first, because the loop stops at its first match.
    for (size_t k = 0; k < kept.size(); ++k)
      if (xsiexp::NearEqual<N>(&values[kept[k] * N], &values[i * N])) {
        map[i] = static_cast<int>(k);
        break;
      }
    if (map[i] < 0) {
      map[i] = static_cast<int>(kept.size());
      kept.push_back(static_cast<int>(i));
    }
  }
}

// Few distinct base values, so duplicates and near values abound; some
// sit on cell edges (multiples of 64 tolerances).
const double kNearBases[] = {0.0, 0.5, 64 * kMergeEpsilon, -64 * kMergeEpsilon, 1.0, 128 * kMergeEpsilon, 0.25, -1.0};
// Far from 0 a cell spans few doubles, and beyond 1e11 neighbouring
// doubles lie further apart than the tolerance; the ends clamp.
const double kFarBases[] = {1e6, -3e9, 5e11, -2e14, 1e300, -1e300, 64 * kMergeEpsilon * 3e8, 7.5e5};

// Runs the merge and the plain scan on the same generated list and demands identical output, order
// included. The bases parameter is a reference to an array of exactly eight, which ties it to the
// range of pick below.
template <int N>
void CheckAgainstScan(unsigned seed, const double (&bases)[8] = kNearBases) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> pick(0, 7);
  // Steps of 0.6 tolerance put neighbours one step apart within the tolerance and those two steps
  // apart (1.2) outside it. That yields chains where a is near b and b near c, but a is not near
  // c.
  std::uniform_int_distribution<int> nudge(-3, 3);
  std::vector<double> values;
  for (int i = 0; i < 3000; ++i)
    for (int c = 0; c < N; ++c) values.push_back(bases[pick(random)] + nudge(random) * kMergeEpsilon * 0.6);
  // One last entry has NaN in its first component. The zeros after it fill the entry up, so the
  // size stays a multiple of N.
  values.push_back(std::nan(""));
  for (int c = 1; c < N; ++c) values.push_back(0.0);
  std::vector<int> wantMap, wantKept, map, kept;
  PlainScan<N>(values, wantMap, wantKept);
  // The merge never sees the vector: it asks the callback for entry i, which writes N doubles to
  // out.
  xsiexp::MergeNearValues<N>(values.size() / N, [&](size_t i, double* out) {
    for (int c = 0; c < N; ++c) out[c] = values[i * N + c];
  }, map, kept);
  EXPECT_EQ(kept, wantKept);
  EXPECT_EQ(map, wantMap);
  // Guards the data itself: if nothing merged, the two comparisons above would pass without
  // exercising a merge.
  EXPECT_LT(kept.size(), values.size() / N) << "the lists hold near values";
}

TEST(Merge, GivesWhatAPlainFirstToLastScanGives) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    CheckAgainstScan<2>(seed);
    CheckAgainstScan<4>(seed);
    CheckAgainstScan<2>(seed, kFarBases);
    CheckAgainstScan<4>(seed, kFarBases);
  }
}

TEST(Merge, TheToleranceIsInclusiveAndPerComponent) {
  struct Case {
    double a[2], b[2];
    bool equal;
  };
  // The fourth case shows that components are compared one by one: both differ by the full
  // tolerance, so the straight distance is about 1.4 tolerances, and the values still merge. The
  // second case sits exactly on the limit and counts as equal.
  const Case cases[] = {
      {{0.5, 0.5}, {0.5000005, 0.5}, true},
      {{0, 0}, {kMergeEpsilon, 0}, true},
      {{0, 0}, {1e-6, 0}, false},
      {{0, 0}, {kMergeEpsilon, kMergeEpsilon}, true},
      {{0, 0}, {0, -1e-6}, false},
  };
  for (const Case& c : cases) {
    std::vector<int> map, kept;
    xsiexp::MergeNearValues<2>(2, [&](size_t i, double* out) {
      out[0] = i == 0 ? c.a[0] : c.b[0];
      out[1] = i == 0 ? c.a[1] : c.b[1];
    }, map, kept);
    // One kept entry means the pair merged, two mean it stayed apart.
    EXPECT_EQ(kept.size(), c.equal ? 1u : 2u) << c.b[0] << " " << c.b[1];
  }
}

// A global because the progress callback is a plain function and can't capture a test's locals. A
// test clears it before it registers the callback.
std::vector<int> g_positions;

// Other kinds of progress event are ignored. The position isn't passed in, so it is read back from
// the progress state.
void RecordPosition(int kind, xsiexp::CProgressDialog*) {
  if (kind == xsiexp::kProgressPosition) g_positions.push_back(xsiexp::ProgressGetPosition());
}

// Fixture for code that reads its settings from globals: it points them at its own options for one
// test and puts them back afterwards.
class MeshParts : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // The defaults are filled in before the global pointer makes the options visible to the
    // exporter code.
    kxrGetZQRExportOptionsType()->setDefaults(&options);
    xsiexp::CurrentExportOptions = &options;
    zqSysInitSystem();
  }
  void TearDown() override {
    zqSysExitSystem();
    // The options are a member and die with the fixture, so the global pointer must not outlive
    // it. The optimize value is reset too, or a test that sets it would change the ones that
    // follow.
    xsiexp::CurrentExportOptions = nullptr;
    xsiexp::CurrentObjectOptimize = 0;
    xsiexp::ProgressClear();
    HostTest::TearDown();
  }
  // The result of the name lookup isn't checked here, so a misspelt name yields an object on an
  // invalid reference rather than a failure at this point.
  static XSI::X3DObject Object(const wchar_t* name) {
    XSI::CRef ref;
    ref.Set(name);
    return XSI::X3DObject(ref);
  }
  ZQRExportOptions options;
};

TEST_F(MeshParts, UVsOfTheProjectionFreeClusterMergeOnlyWithObjectOptimizeOne) {
  struct Case {
    int optimize;
    int32_t count;
    std::vector<int32_t> corners;
  };
  // The first two UVs differ by 0.0000005 in u, which is within the tolerance. With 1 they share
  // entry 0 and the third becomes entry 1; 0 and 2 both leave three entries.
  const Case cases[] = {{1, 2, {0, 0, 1}}, {0, 3, {0, 1, 2}}, {2, 3, {0, 1, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.optimize);
    LoadText(R"({"objects": [{"name": "tri", "type": "polymsh", "mesh": {
      "points": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "polygons": [[0, 1, 2]],
      "clusters": [{"name": "UV", "type": "sample", "properties": [{"name": "Texture_Projection", "type": "uvspace",
        "values": [[0.5, 0.5, 0], [0.5000005, 0.5, 0], [0.25, 0.5, 0]]}]}]}}]})");
    xsiexp::CurrentObjectOptimize = c.optimize;
    xsiexp::XECluster cluster(nullptr, 0);
    cluster.ReadFromObject(Object(L"tri"));
    ASSERT_EQ(cluster.GetUVSetCount(0), 1);
    XSItoZQR::Polygon polygons;
    polygons.ReadFromObject(Object(L"tri"), &cluster, XSI::kCurrentTime);
    polygons.Output();
    ZQR_HANDLE* uvs = polygons.UVs()->GetHandle();
    ASSERT_EQ(Count(*uvs), c.count);
    // Exact float comparison is intended: 0.5000005 is a different float from 0.5, so this proves
    // that the merged entry holds the first value and not the later one or an average.
    EXPECT_EQ(ValueAt(uvs, 0, 2), (std::vector<float>{0.5f, 0.5f}));
    EXPECT_EQ(ValueAt(uvs, c.count - 1, 2), (std::vector<float>{0.25f, 0.5f}));
    ZQR_HANDLE corners = LinkAt(polygons.GetHandle(), 0, ZQM_POLYVTX);
    std::vector<int32_t> got;
    // Follows the link from each corner of the triangle to its single UV layer, whose ZQM_UV value
    // is an index into the UV list counted above.
    for (int32_t k = 0; k < 3; ++k) {
      ZQR_HANDLE layers = LinkAt(&corners, k, ZQM_UVLAYER);
      ASSERT_EQ(Count(layers), 1);
      got.push_back(IntAt(&layers, 0, ZQM_UV));
    }
    EXPECT_EQ(got, c.corners);
  }
}

TEST_F(MeshParts, AnEmptyListWritesNoItem) {
  // Merging is switched on so that the lists are also asked to merge zero values.
  xsiexp::CurrentObjectOptimize = 1;
  XSItoZQR::UVArray uvs;
  XSItoZQR::ColorArray colors;
  XSItoZQR::Vector3Array vectors;
  uvs.Output();
  colors.Output();
  vectors.Finalize();
  EXPECT_FALSE(zqIsValidHandle(uvs.GetHandle()));
  EXPECT_FALSE(zqIsValidHandle(colors.GetHandle()));
  EXPECT_FALSE(zqIsValidHandle(vectors.GetHandle()));
}

TEST_F(MeshParts, AThreeTriangleMeshMovesTheProgressToAHundred) {
  LoadText(R"({"objects": [{"name": "fan", "type": "polymsh", "mesh": {
    "points": [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0], [-1, 1, 0]], "polygons": [[0, 1, 2, 3, 4]]}}]})");
  xsiexp::ProgressReset();
  // The position after the reset is taken as the base, so the test doesn't depend on where the
  // progress starts.
  const int start = xsiexp::ProgressGetPosition();
  g_positions.clear();
  xsiexp::ProgressSetCallback(&RecordPosition, nullptr);
  XSItoZQR::Polygon polygons;
  polygons.ReadFromObject(Object(L"fan"), nullptr, XSI::kCurrentTime);
  for (int& p : g_positions) p -= start;
  // Five corners give three triangles, and each one moves the position to the whole part of its
  // share of 100: 33, 66, 100.
  EXPECT_EQ(g_positions, (std::vector<int>{33, 66, 100}));
}

// A polygon that passes point 2 a second time as its last corner, then a
// triangle on points of it: a corner takes its own polygon's first sample
// on its point (sample i is on point i but for the last). Few corners are
// searched, many are looked up.
TEST_F(MeshParts, TriangleCornersTakeTheFirstSampleOnTheirPointInFewAndManyCorneredPolygons) {
  for (int corners : {5, 40}) {
    SCOPED_TRACE(corners);
    const std::string name = "fan" + std::to_string(corners);
    std::vector<double> points;
    std::vector<std::vector<int>> polygons(1);
    // The points lie on a unit circle 0.1 radians apart. Even 40 of them span only 3.9 radians,
    // less than a full turn, so no two coincide.
    for (int i = 0; i < corners; ++i) points.insert(points.end(), {std::cos(i * 0.1), std::sin(i * 0.1), 0.0});
    // For 5 corners the polygon is 0, 1, 2, 3, 2 and the triangle is 4, 2, 0. The last point
    // belongs to the triangle alone, while points 2 and 0 are shared.
    for (int i = 0; i + 1 < corners; ++i) polygons[0].push_back(i);
    polygons[0].push_back(2);
    polygons.push_back({corners - 1, 2, 0});
    std::string error;
    ASSERT_TRUE(kxxsi::AddPolygonMesh(name, points, polygons, &error)) << error;
    XSI::X3DObject object = Object(std::wstring(name.begin(), name.end()).c_str());
    XSItoZQR::Polygon list;
    list.ReadFromObject(object, nullptr, XSI::kCurrentTime);
    // A polygon of n corners splits into n - 2 triangles: 3 for 5 corners, 38 for 40. The separate
    // triangle then has index first in the list.
    const int first = corners - 2;  // triangles of the polygon
    ASSERT_EQ(list.GetCount(), first + 1);
    auto longs = [](const XSI::CLongArray& a) { return std::vector<long>(a.GetArray(), a.GetArray() + a.GetCount()); };
    XSI::CTriangleRefArray triangles = object.GetActivePrimitive().GetGeometry().GetTriangles();
    bool lastCorner = false;
    for (int t = 0; t < first; ++t) {
      // Point indices can stand for the expected samples because sample i is on point i. The last
      // corner is on point 2 and so must give sample 2, not corners - 1.
      EXPECT_EQ(longs(list.GetTriangleSamples(t)), longs(triangles[t].GetIndexArray())) << t;
      // Records whether some triangle uses the last corner; otherwise the loop would pass without
      // ever meeting the repeated point.
      for (long node : longs(triangles[t].GetPolygonNodeIndexArray())) lastCorner = lastCorner || node == corners - 1;
    }
    EXPECT_TRUE(lastCorner) << "a triangle holds the last corner, on point 2, and takes point 2's first sample";
    // Samples are numbered on across polygons: with 5 corners the polygon holds 0 to 4 and the
    // triangle 5, 6, 7, even though two of its points also occur in the polygon.
    EXPECT_EQ(longs(list.GetTriangleSamples(first)), (std::vector<long>{corners, corners + 1, corners + 2}))
        << "the triangle's own samples";
  }
}

TEST_F(MeshParts, WarningsNameWhatCouldNotBeRead) {
  LoadText(R"({"objects": [{"name": "bare", "type": "polymsh", "mesh": {"points": [], "polygons": []}},
                           {"name": "plain", "type": "null"}]})");
  xsiexp::XEVertex points;
  points.ReadFromObject(Object(L"bare"));
  EXPECT_EQ(points.GetCount(), 0);
  XSItoZQR::Model model(nullptr, Object(L"plain"));
  EXPECT_EQ(model.GetCount(), 0);
  // The whole log is compared, so the order of the two reads matters and any extra message fails
  // the test.
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{"// WARNING : Geometry Point Count of Zero : bare",
                                                  "// WARNING : Nurbs Curve List or unknown object. >> plain"}));
}

TEST_F(MeshParts, AMeshBuiltInCodeIsWeightedToTheBonesBelowIt) {
  LoadText(R"({"objects": [{"name": "b0", "type": "null"}, {"name": "b1", "type": "null"}]})");
  std::string error;
  ASSERT_TRUE(kxxsi::AddPolygonMesh("skin", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}}, &error)) << error;
  // Three points and one bone need three weights; two are refused.
  EXPECT_FALSE(kxxsi::AddEnvelope("skin", {"b0"}, {100, 100}, &error)) << "a weight per point";
  // Weights run point by point, one per bone in the order given: point 0 is all b0, point 1 is 25
  // to b0 and 75 to b1, point 2 has none.
  ASSERT_TRUE(kxxsi::AddEnvelope("skin", {"b0", "b1"}, {100, 0, 25, 75, 0, 0}, &error)) << error;
  // b1 goes below skin before b0 does, so the node order ends up the reverse of the bone order in
  // the envelope. The node checks at the end rely on that difference.
  ASSERT_TRUE(kxxsi::MoveUnder("b1", "skin", &error)) << error;
  EXPECT_FALSE(kxxsi::MoveUnder("skin", "b1", &error)) << "not below its own subtree";
  XSI::CRef skin;
  skin.Set(L"skin");
  {
    // The first export runs while only b1 is below skin. Point 0 is weighted to b0 alone, so it
    // has no weight list at all.
    XSItoZQR::Object object(skin);
    object.Output();
    ZQR_HANDLE node = Link(object.GetHandle(), ZQM_NODE);
    ZQR_HANDLE model = Link(&node, ZQM_ITEM);
    ZQR_HANDLE vertices = Link(&model, ZQM_VERTEX);
    ASSERT_EQ(Count(vertices), 3);
    EXPECT_FALSE(Has(LinkAt(&vertices, 0, ZQM_ENVWEIGHT))) << "b0 lies outside the object";
  }
  ASSERT_TRUE(kxxsi::MoveUnder("b0", "skin", &error)) << error;
  XSItoZQR::Object object(skin);
  object.Output();
  ZQR_HANDLE node = Link(object.GetHandle(), ZQM_NODE);
  ZQR_HANDLE model = Link(&node, ZQM_ITEM);
  ZQR_HANDLE vertices = Link(&model, ZQM_VERTEX);
  ZQR_HANDLE weights = LinkAt(&vertices, 1, ZQM_ENVWEIGHT);
  ASSERT_EQ(Count(weights), 2);
  // Pre-order: skin 0, b1 1, b0 2.
  EXPECT_EQ(IntAt(&weights, 0, ZQM_NODE), 2);
  // Entries keep the envelope's bone order, b0 then b1, while the node numbers follow the tree.
  EXPECT_EQ(IntAt(&weights, 1, ZQM_NODE), 1);
  float w = 0;
  zqGetValueFloat(&weights, 1, ZQM_ENVWEIGHT, &w);
  // The 75 percent set on the envelope is written as a fraction.
  EXPECT_FLOAT_EQ(w, 0.75f);
  // Both weights of point 2 are zero, so no list is written for it.
  EXPECT_FALSE(Has(LinkAt(&vertices, 2, ZQM_ENVWEIGHT)));
}

// A textured quad whose texture names its projection: the UVs reach the
// corners through the material cluster's projection list.
TEST_F(MeshParts, TexturedMeshesTakeTheirUVsThroughTheProjections) {
  // The quad becomes triangles 0, 1, 2 and 0, 2, 3. Points 0 and 1 merge into UV 0 and points 2
  // and 3 into UV 1, which gives 0, 0, 1 and 0, 1, 1. Unmerged, there are six UVs from four
  // samples, as the two corners on the diagonal are written once per triangle.
  struct Case {
    int optimize;
    int32_t count;
    std::vector<int32_t> corners;
  };
  // Without merging every corner keeps a UV of its own.
  const Case cases[] = {{1, 2, {0, 0, 1, 0, 1, 1}}, {0, 6, {0, 1, 2, 3, 4, 5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.optimize);
    LoadText(R"({"objects": [{"name": "quad", "type": "polymsh", "mesh": {
      "points": [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0]], "polygons": [[0, 1, 2, 3]],
      "clusters": [{"name": "UV", "type": "sample", "properties": [{"name": "Texture_Projection", "type": "uvspace",
        "values": [[0.5, 0.5, 0], [0.5000005, 0.5, 0], [0.25, 0.5, 0], [0.25, 0.5, 0]]}]}]},
      "material": {"name": "Mat", "parameters": {"surface": {"shader": {"name": "Surf",
        "prog": "Softimage.material-lambert.1", "parameters": {"diffuse": {"shader": {"name": "Img",
          "prog": "Softimage.txt2d-image-explicit.1", "texture": true, "parameters": {
            "tex": {"clip": {"file": "quad.tga"}}, "tspace_id": {"type": "string", "value": "Texture_Projection"}}}}}}}}}}]})");
    xsiexp::CurrentObjectOptimize = c.optimize;
    XSItoZQR::Object object(Object(L"quad").GetRef());
    object.Output();
    ZQR_HANDLE node = Link(object.GetHandle(), ZQM_NODE);
    ZQR_HANDLE model = Link(&node, ZQM_ITEM);
    EXPECT_EQ(Count(Link(&model, ZQM_UV)), c.count);
    std::vector<int32_t> got;
    for (const Face& f : Faces(model))
      for (const Corner& k : f.corners) {
        ASSERT_EQ(k.uvs.size(), 1u);
        got.push_back(k.uvs[0]);
      }
    EXPECT_EQ(got, c.corners);
    ZQR_HANDLE materials = Link(object.GetHandle(), ZQM_MATERIAL);
    ZQR_HANDLE textures = LinkAt(&materials, 0, ZQM_TEXTURE);
    EXPECT_EQ(IntAt(&textures, 0, ZQM_UV), 0);
    kxxsi::ResetScene();
  }
}

TEST_F(MeshParts, ProjectionListsAreSharedByMaterialAndKeepEachPropertyOnce) {
  LoadText(R"({"objects": [{"name": "tri", "type": "polymsh", "mesh": {
    "points": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "polygons": [[0, 1, 2]],
    "clusters": [{"name": "UV", "type": "sample", "properties": [
      {"name": "A", "type": "uvspace", "values": [[1, 2, 0], [1, 2, 2], [3, 1, -1]]},
      {"name": "B", "type": "uvspace", "values": [[0, 0, 0], [0, 0, 0], [0, 0, 0]]}]}]}}]})");
  XSI::CRef cluster, a, b;
  cluster.Set(L"tri.polymsh.UV");
  a.Set(L"tri.polymsh.UV.A");
  b.Set(L"tri.polymsh.UV.B");
  ASSERT_TRUE(cluster.IsValid() && a.IsValid() && b.IsValid());
  // Slots 0 and 2 share material 5; slot 1 has its own.
  xsiexp::XETextureProjectionArray projections(nullptr, 10, 3, 0);
  // The array starts at object-wide index 10 and has three slots, so 10, 11 and 12 stand for slots
  // 0, 1 and 2.
  projections.SetSlotMaterial(0, 5);
  projections.SetSlotMaterial(1, 6);
  projections.SetSlotMaterial(2, 5);
  projections.SetCurrentSlot(0);
  // The projection goes to the material of the current slot, and the return value is its position
  // in that material's list. Adding a known property returns the position it already has.
  EXPECT_EQ(projections.AddProjection(cluster, a), 0);
  EXPECT_EQ(projections.AddProjection(cluster, b), 1);
  EXPECT_EQ(projections.AddProjection(cluster, a), 0) << "the same property once";
  EXPECT_EQ(projections.GetUVSetCount(0), 2);
  EXPECT_EQ(projections.GetUVSetCount(2), 2) << "shared with slot 0";
  EXPECT_EQ(projections.GetUVSetCount(1), 0);
  EXPECT_EQ(projections.GetProjections(5).GetCount(), 2);
  EXPECT_EQ(projections.FindSlotOfMaterial(6), 1);
  // Object-wide index 12 is slot 2; w = 0 leaves u and v, else divides.
  XSI::CLongArray samples;
  for (int s : {0, 1, 2}) samples.Add(s);
  // Projection 0 is property A. Its sample (1, 2, 2) becomes 0.5, 1 and (3, 1, -1) becomes -3, -1,
  // so a negative w divides as well.
  XSI::MATH::CUVArray uvs = projections.GetUVs(12, 0, samples);
  ASSERT_EQ(uvs.GetCount(), 3);
  EXPECT_DOUBLE_EQ(uvs[0].u, 1.0);
  EXPECT_DOUBLE_EQ(uvs[0].v, 2.0);
  EXPECT_DOUBLE_EQ(uvs[1].u, 0.5);
  EXPECT_DOUBLE_EQ(uvs[1].v, 1.0);
  EXPECT_DOUBLE_EQ(uvs[2].u, -3.0);
  EXPECT_DOUBLE_EQ(uvs[2].v, -1.0);
  EXPECT_EQ(projections.GetUVs(11, 0, samples).GetCount(), 0) << "slot 1 has no projection";
}

TEST(TextureNames, LoseTheirQvTagAndKeepTheRestWhole) {
  CKXMaterialQV tagged;
  KXMaterialNameAttrTexture* map = tagged.GetMapRecord(0);
  ASSERT_NE(map, nullptr);
  // Moves one setting off its default so that there is something to encode; the assertion below
  // confirms that a tag was produced.
  map->filterMode += 1;
  std::string tag;
  tagged.EncodeToName(tag);
  ASSERT_NE(tag.find("__Kq"), std::string::npos) << tag;
  // A name this long would expose any fixed-size buffer that cuts it short.
  const std::string base(3000, 'w');
  struct Case {
    std::string name;
    bool coded;
  };
  const Case cases[] = {{base + tag, true}, {base, false}};
  for (const Case& c : cases) {
    XSItoZQR::TextureArray list(nullptr, nullptr);
    auto* texture = new XSItoZQR::Texture(XSI::CString(), nullptr, nullptr);
    // The record is filled before the list gets the texture. The pointer is still used after Add,
    // to see what the read did to the name.
    texture->Record().name.Assign(c.name.c_str());
    list.Add(texture);
    CKXMaterialQV out;
    // The return value tells whether the name carried a tag. Reading also strips the tag from the
    // stored name, and an untagged name stays as it was.
    EXPECT_EQ(list.ReadTextureQvAttribute(0, &out), c.coded);
    EXPECT_EQ(std::string(texture->Record().name.GetAsciiText()), base) << "the whole name without its tag";
    EXPECT_FALSE(list.ReadTextureQvAttribute(1, &out)) << "no such texture";
  }
}

}  // namespace
