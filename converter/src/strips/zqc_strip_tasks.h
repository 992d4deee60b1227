// Independent parts of one strip search, run on a few threads. A part
// reads nothing another one writes while it runs, and the results are
// combined in a fixed order, so the strips are the same for any number of
// threads.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

// The threads a wide search may use: 0 (the default) picks by the machine,
// and only for groups big enough to pay for them; the environment variable
// KX_STRIP_THREADS forces a count the same way. 1 runs everything on the
// caller.
void zqcSetStripThreads(int32_t threads);
// The threads for a search of `triangles` triangles.
int32_t zqcStripThreads(int64_t triangles);

namespace zqc_tasks {

// Tasks are run lowest order first (equal orders as added); a task may add
// more. run() returns when none is left, after the last one ends; the first
// exception a task throws is thrown there, and the tasks not yet started
// are dropped.
class Runner {
public:
    explicit Runner(int32_t threads) : threads_(threads < 1 ? 1 : threads) {}
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    void add(uint64_t order, std::function<void()> task);
    void run();

private:
    struct Task {
        uint64_t order, seq;
        std::function<void()> work;
    };
    void work();

    int32_t threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Task> queue_;  // a heap, the next task on top
    uint64_t added_ = 0;
    int32_t running_ = 0;
    std::exception_ptr error_;
};

}  // namespace zqc_tasks
