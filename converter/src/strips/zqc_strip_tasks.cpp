#include "strips/zqc_strip_tasks.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace {

// Below this a wide search takes a few milliseconds: starting threads would
// cost more than they save.
constexpr int64_t kThreadedTriangles = 1024;
constexpr int32_t kMostThreads = 64;
// A wide search has only a few long searches at a time, and each search
// that runs holds a walk cache of its own: more threads cost memory and win
// nothing.
constexpr unsigned kMostMachineThreads = 16;

std::atomic<int32_t> forcedThreads{0};

int32_t fromEnvironment() {
    const char* text = std::getenv("KX_STRIP_THREADS");
    if (!text || !*text) return 0;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (*end || n < 1) return 0;
    return static_cast<int32_t>(std::min<long>(n, kMostThreads));
}

}  // namespace

void zqcSetStripThreads(int32_t threads) { forcedThreads = std::clamp(threads, 0, kMostThreads); }

int32_t zqcStripThreads(int64_t triangles) {
    if (const int32_t n = forcedThreads.load()) return n;
    if (const int32_t n = fromEnvironment()) return n;
    if (triangles < kThreadedTriangles) return 1;
    return static_cast<int32_t>(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, kMostMachineThreads));
}

namespace zqc_tasks {

namespace {
bool later(const auto& a, const auto& b) { return a.order != b.order ? a.order > b.order : a.seq > b.seq; }
}  // namespace

void Runner::add(uint64_t order, std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back({order, added_++, std::move(task)});
        std::push_heap(queue_.begin(), queue_.end(), [](const Task& a, const Task& b) { return later(a, b); });
    }
    wake_.notify_one();
}

void Runner::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return !queue_.empty() || running_ == 0; });
        if (queue_.empty()) break;  // and nothing runs that could add more
        std::pop_heap(queue_.begin(), queue_.end(), [](const Task& a, const Task& b) { return later(a, b); });
        std::function<void()> task = std::move(queue_.back().work);
        queue_.pop_back();
        ++running_;
        lock.unlock();
        std::exception_ptr error;
        try {
            task();
        } catch (...) {
            error = std::current_exception();
        }
        task = nullptr;  // what it holds goes before the others are told
        lock.lock();
        --running_;
        if (error) {
            if (!error_) error_ = error;
            queue_.clear();
        }
        if (queue_.empty() && running_ == 0) wake_.notify_all();
    }
}

void Runner::run() {
    std::vector<std::thread> helpers;
    for (int32_t i = 1; i < threads_; ++i) {
        try {
            helpers.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            break;  // fewer threads: the same work, later
        }
    }
    work();
    for (std::thread& t : helpers) t.join();
    if (error_) std::rethrow_exception(error_);
}

}  // namespace zqc_tasks
