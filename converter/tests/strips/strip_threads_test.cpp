#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "strips/strip_fixture.h"
#include "strips/zqc_strip_tasks.h"

using namespace strip_test;

namespace {

TEST(StripTasks, OneThreadRunsTheLowestOrderFirst) {
    zqc_tasks::Runner runner(1);
    std::vector<int> ran;
    runner.add(5, [&] {
        ran.push_back(5);
        runner.add(1, [&] { ran.push_back(1); });  // added late, still before the rest
        runner.add(9, [&] { ran.push_back(90); });
    });
    runner.add(3, [&] { ran.push_back(3); });
    runner.add(3, [&] { ran.push_back(30); });  // equal orders as added
    runner.add(9, [&] { ran.push_back(9); });
    runner.run();
    EXPECT_EQ(ran, (std::vector<int>{3, 30, 5, 1, 9, 90}));
}

TEST(StripTasks, EveryTaskRunsOnceWhateverTheThreads) {
    for (int32_t threads : {1, 2, 5}) {
        zqc_tasks::Runner runner(threads);
        // A tree of tasks, each adding eight below it, three levels deep.
        std::vector<std::atomic<int>> runs(1 + 8 + 64 + 512);
        std::function<void(size_t, int)> visit = [&](size_t node, int depth) {
            ++runs[node];
            if (depth == 3) return;
            for (size_t c = 1; c <= 8; ++c)
                runner.add(node, [&, child = node * 8 + c, depth] { visit(child, depth + 1); });
        };
        runner.add(0, [&] { visit(0, 0); });
        runner.run();
        for (size_t n = 0; n < runs.size(); ++n) ASSERT_EQ(runs[n].load(), 1) << "node " << n << ", " << threads;
    }
}

TEST(StripTasks, AFailedTaskFailsTheRun) {
    for (int32_t threads : {1, 3}) {
        zqc_tasks::Runner runner(threads);
        std::atomic<int> others{0};
        runner.add(0, [] { throw std::bad_alloc(); });
        for (int i = 1; i <= 50; ++i) runner.add(uint64_t(i), [&] { ++others; });
        EXPECT_THROW(runner.run(), std::bad_alloc);
        // On one thread nothing after the failure starts.
        if (threads == 1) {
            EXPECT_EQ(others.load(), 0);
        }
    }
}

TEST(StripTasks, ThreadCountIsForcedOrFitsTheSearch) {
    ::unsetenv("KX_STRIP_THREADS");
    zqcSetStripThreads(0);
    EXPECT_EQ(zqcStripThreads(200), 1);  // too small to pay
    EXPECT_GE(zqcStripThreads(50000), 1);
    ::setenv("KX_STRIP_THREADS", "3", 1);
    EXPECT_EQ(zqcStripThreads(200), 3);
    zqcSetStripThreads(2);  // a setting goes before the environment
    EXPECT_EQ(zqcStripThreads(200), 2);
    ::setenv("KX_STRIP_THREADS", "many", 1);
    zqcSetStripThreads(0);
    EXPECT_EQ(zqcStripThreads(200), 1);
    ::unsetenv("KX_STRIP_THREADS");
}

class StripThreads : public ConverterTest {
protected:
    void TearDown() override {
        zqcSetStripThreads(0);
        ConverterTest::TearDown();
    }
};

Triangles alternatingGrid(int32_t w, int32_t h, int32_t base = 0) {
    Triangles v;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const int32_t a = base + y * (w + 1) + x, b = a + 1, c = a + w + 1, d = c + 1;
            if ((x + y) % 2) v.insert(v.end(), {a, b, d, a, d, c});
            else v.insert(v.end(), {a, b, c, b, d, c});
        }
    return v;
}

Triangles shifted(Triangles t, int32_t by) {
    for (int32_t& v : t) v += by;
    return t;
}

// Two big pieces among many small ones and lone triangles: the big ones
// share out their patterns, the small ones go several to a task.
Triangles manyPieces() {
    Triangles t = alternatingGrid(9, 6);
    for (int32_t i = 0; i < 30; ++i) {
        const Triangles small = shifted(i % 3 ? grid(1 + i % 4, 1) : Triangles{0, 1, 2}, 1000 + 20 * i);
        t.insert(t.end(), small.begin(), small.end());
    }
    const Triangles holed = shifted(holedGrid(4, 10, 8), 5000);
    t.insert(t.end(), holed.begin(), holed.end());
    return t;
}

// The patterns of a wide search run on several threads; the strips never
// depend on how many, whether a perfect strip stops the search early (a grid,
// costs of zero or more) or not (a negative cost).
TEST_F(StripThreads, StripsAreTheSameOnAnyThreadCount) {
    struct Case {
        const char* name;
        Triangles tris;
        int32_t mode, stripCost, vertexCost, maxCount;
    };
    const Case cases[] = {
        {"alternating", alternatingGrid(8, 5), 2, 8, 2, INT32_MAX},
        {"alternating, short", alternatingGrid(8, 5), 1, 1, 1, 12},
        {"grid", grid(7, 3), 2, 0, 1, INT32_MAX},
        {"grid, negative", grid(7, 3), 2, -3, 1, INT32_MAX},
        {"random", randomMesh(5, 60, 30), 1, 8, 2, 31},
        {"pieces", manyPieces(), 1, 8, 2, INT32_MAX},
        {"pieces, short", manyPieces(), 1, 1, 0, 8},
        {"odd", oddMesh(), 2, 1, 1, INT32_MAX},
    };
    for (const Case& c : cases) {
        const ZqcPatternSettings s{c.mode, c.stripCost, c.vertexCost};
        zqcSetStripThreads(1);
        const ZqcStripList group = zqcPatternStripGroup(c.tris, c.maxCount, s, "n");
        const ZqcStripList piece = zqcPatternStripPiece(c.tris, c.maxCount, s);
        std::vector<Tri> got;
        for (const auto& strip : group) stripTriangles(strip.data(), int32_t(strip.size()), false, &got);
        EXPECT_EQ(sorted(got), listTriangles(c.tris)) << c.name;
        for (int32_t threads : {2, 5}) {
            zqcSetStripThreads(threads);
            EXPECT_EQ(zqcPatternStripGroup(c.tris, c.maxCount, s, "n"), group) << c.name << ", " << threads;
            EXPECT_EQ(zqcPatternStripPiece(c.tris, c.maxCount, s), piece) << c.name << ", " << threads;
        }
    }
}

}  // namespace
