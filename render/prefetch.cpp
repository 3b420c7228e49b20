/*
 * Decodes pictures off the frame loop ahead of their use, in one of two forms chosen at build
 * time. The browser build keeps two plain queues that DecodeAhead drains between frames within a
 * time budget; the other builds run a small pool of lower-priority threads woken through a
 * condition variable. Both take files loaded ahead before queued pictures. A file is opened
 * through OpenPngShared and its source kept strongly until ReleaseAhead, which is what HeldAhead
 * reports. Queued pictures are kept only weakly, so one released before its turn is skipped.
 */
#include "render/prefetch.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "render/render.h"
#include "render/testing.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The browser build has one thread: files loaded ahead, then queued pictures, are decoded in the time left
// over between frames.
namespace platform_detail {
namespace {

// Pictures are weak so queuing never keeps one alive; held owns what files opened, until
// ReleaseAhead clears it.
struct Queues {
    std::deque<std::weak_ptr<PictureSource>> pictures;
    std::deque<std::string> files;
    std::vector<std::shared_ptr<PictureSource>> held;
};

Queues& Q() {
    static Queues queues;
    return queues;
}

}  // namespace

void Prefetch(const std::shared_ptr<PictureSource>& source) {
    if (source && !source->decoded()) Q().pictures.push_back(source);
}

void CancelPrefetch() {
    Q().pictures.clear();
}

void PrefetchFile(const std::string& path) {
    Q().files.push_back(path);
}

bool HeldAhead(const PictureSource* source) {
    const auto& held = Q().held;
    return std::any_of(held.begin(), held.end(), [&](const auto& h) { return h.get() == source; });
}

void ReleaseAhead() {
    Q().files.clear();
    Q().held.clear();
}

}  // namespace platform_detail

bool DecodeAhead(double milliseconds) {
    auto& q = platform_detail::Q();
    const double end = emscripten_get_now() + milliseconds;
    // The clock is checked only between items, so one decode can overrun: with 2 ms left, a 10 ms
    // decode still runs to its end.
    while ((!q.files.empty() || !q.pictures.empty()) && emscripten_get_now() < end) {
        std::shared_ptr<platform_detail::PictureSource> source;
        if (!q.files.empty()) {
            source = platform_detail::OpenPngShared(q.files.front());
            q.files.pop_front();
            if (source) q.held.push_back(source);
        } else {
            // A picture freed since it was queued locks to null and is passed over below.
            source = q.pictures.front().lock();
            q.pictures.pop_front();
        }
        if (source && !source->decoded()) source->get();
    }
    // True tells the caller to give it more time on a later frame.
    return !q.files.empty() || !q.pictures.empty();
}

void platform_testing::WaitForDecoders() {
    // Drains both queues in one-second slices.
    while (DecodeAhead(1000.0)) {
    }
}

#else

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace platform_detail {
namespace {

class Decoders {
  public:
    // The queues are emptied under the lock so no thread picks up new work; idle_ is woken too, so
    // a waitUntilIdle caller returns on stopping_ instead of waiting forever.
    ~Decoders() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
            files_.clear();
        }
        wake_.notify_all();
        idle_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }

    void add(const std::shared_ptr<PictureSource>& source) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            queue_.push_back(source);
            // Threads start on the first add, so nothing runs until something is queued.
            if (threads_.empty()) start();
        }
        wake_.notify_one();
    }

    void addFile(const std::string& path) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            files_.push_back(path);
            if (threads_.empty()) start();
        }
        wake_.notify_one();
    }

    void clear() {
        std::lock_guard lock(mutex_);
        queue_.clear();
    }

    bool held(const PictureSource* source) {
        std::lock_guard lock(mutex_);
        return std::any_of(held_.begin(), held_.end(), [&](const auto& h) { return h.get() == source; });
    }

    void release() {
        // Declared before the lock, so it is destroyed after the lock is released, and the sources
        // it held are freed outside mutex_.
        std::vector<std::shared_ptr<PictureSource>> released;  // freed after the lock is let go
        std::lock_guard lock(mutex_);
        files_.clear();
        released.swap(held_);
        // A thread still opening a file taken before this release sees a different generation and
        // does not hold its result.
        ++generation_;
    }

    // Returns once nothing is queued and no picture is being decoded.
    void waitUntilIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return stopping_ || (queue_.empty() && files_.empty() && working_ == 0); });
    }

  private:
    void start() {
        // One core stays with the frame loop; the decoders run at a lower priority, so that a picture the
        // frame needs now (decoded on the frame loop's thread) is not slowed down by pictures needed later.
        const unsigned cores = std::thread::hardware_concurrency();
        // For example, 8 cores give 3 decoders and 2 cores give 1; an unknown count (0) also gives
        // 1.
        const unsigned decoders = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 3u);
        for (unsigned i = 0; i < decoders; ++i) threads_.emplace_back([this] { run(); });
    }

    void run() {
#ifdef _WIN32
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
#else
        // Linux gives each thread its own nice value.
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
        for (;;) {
            std::shared_ptr<PictureSource> source;
            std::string file;
            unsigned generation = 0;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty() || !files_.empty(); });
                if (stopping_) return;
                if (!files_.empty()) {
                    file = std::move(files_.front());
                    files_.pop_front();
                    // Recorded while still under the lock that took the file, so it matches the
                    // held_ it may join.
                    generation = generation_;
                } else {
                    source = queue_.front().lock();
                    queue_.pop_front();
                }
                // Counted before the lock is released, so waitUntilIdle cannot see empty queues
                // with this item still in hand.
                ++working_;
            }
            if (!file.empty()) {
                source = OpenPngShared(file);
                if (source) {
                    std::lock_guard lock(mutex_);
                    if (generation == generation_) held_.push_back(source);
                }
            }
            if (source && !source->decoded()) source->get();
            // Dropped before working_ falls, so a picture whose last owner was this thread is
            // freed before waitUntilIdle can return.
            source.reset();
            {
                std::lock_guard lock(mutex_);
                --working_;
            }
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    int working_ = 0;  // pictures being decoded now
    std::deque<std::weak_ptr<PictureSource>> queue_;
    std::deque<std::string> files_;                     // loaded ahead, opened before anything in queue_
    std::vector<std::shared_ptr<PictureSource>> held_;  // what files_ opened
    unsigned generation_ = 0;                           // counts releases of held_
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

Decoders& D() {
    static Decoders decoders;
    return decoders;
}

}  // namespace

void Prefetch(const std::shared_ptr<PictureSource>& source) {
    if (source && !source->decoded()) D().add(source);
}

void CancelPrefetch() {
    D().clear();
}

void PrefetchFile(const std::string& path) {
    D().addFile(path);
}

bool HeldAhead(const PictureSource* source) {
    return D().held(source);
}

void ReleaseAhead() {
    D().release();
}

}  // namespace platform_detail

// Always false here: no caller needs to give time between frames.
bool DecodeAhead(double) {
    return false;  // the decoder threads do it
}

void platform_testing::WaitForDecoders() {
    platform_detail::D().waitUntilIdle();
}

#endif
