#include "render/prefetch.h"

#include "render/render.h"
#include "render/testing.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <deque>

// The browser build has one thread: queued pictures are decoded in the time left over between frames.
namespace platform_detail {
namespace {

std::deque<std::weak_ptr<PictureSource>>& Queue() {
    static std::deque<std::weak_ptr<PictureSource>> queue;
    return queue;
}

}  // namespace

void Prefetch(const std::shared_ptr<PictureSource>& source) {
    if (source && !source->decoded()) Queue().push_back(source);
}

void CancelPrefetch() {
    Queue().clear();
}

}  // namespace platform_detail

bool DecodeAhead(double milliseconds) {
    auto& queue = platform_detail::Queue();
    const double end = emscripten_get_now() + milliseconds;
    while (!queue.empty() && emscripten_get_now() < end) {
        std::shared_ptr<platform_detail::PictureSource> source = queue.front().lock();
        queue.pop_front();
        if (source && !source->decoded()) source->get();
    }
    return !queue.empty();
}

void platform_testing::WaitForDecoders() {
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

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace platform_detail {
namespace {

class Decoders {
  public:
    ~Decoders() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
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
            if (threads_.empty()) start();
        }
        wake_.notify_one();
    }

    void clear() {
        std::lock_guard lock(mutex_);
        queue_.clear();
    }

    // Returns once nothing is queued and no picture is being decoded.
    void waitUntilIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return stopping_ || (queue_.empty() && working_ == 0); });
    }

  private:
    void start() {
        // One core stays with the frame loop; the decoders run at a lower priority, so that a picture the
        // frame needs now (decoded on the frame loop's thread) is not slowed down by pictures needed later.
        const unsigned cores = std::thread::hardware_concurrency();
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
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_) return;
                source = queue_.front().lock();
                queue_.pop_front();
                ++working_;
            }
            if (source && !source->decoded()) source->get();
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

}  // namespace platform_detail

bool DecodeAhead(double) {
    return false;  // the decoder threads do it
}

void platform_testing::WaitForDecoders() {
    platform_detail::D().waitUntilIdle();
}

#endif
