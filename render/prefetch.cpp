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

std::deque<std::weak_ptr<PictureSource>>& FirstQueue() {
    static std::deque<std::weak_ptr<PictureSource>> queue;
    return queue;
}

}  // namespace

void Prefetch(const std::shared_ptr<PictureSource>& source, bool first) {
    if (source && !source->decoded()) (first ? FirstQueue() : Queue()).push_back(source);
}

void CancelPrefetch() {
    Queue().clear();
}

void CancelPrefetchFirst() {
    FirstQueue().clear();
}

}  // namespace platform_detail

bool DecodeAhead(double milliseconds) {
    auto& first = platform_detail::FirstQueue();
    auto& queue = platform_detail::Queue();
    const double end = emscripten_get_now() + milliseconds;
    while ((!first.empty() || !queue.empty()) && emscripten_get_now() < end) {
        auto& from = first.empty() ? queue : first;
        std::shared_ptr<platform_detail::PictureSource> source = from.front().lock();
        from.pop_front();
        if (source && !source->decoded()) source->get();
    }
    return !first.empty() || !queue.empty();
}

void platform_testing::WaitForDecoders() {
    while (DecodeAhead(1000.0)) {
    }
}

#else

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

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
            first_.clear();
        }
        wake_.notify_all();
        idle_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }

    void add(const std::shared_ptr<PictureSource>& source, bool first) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            (first ? first_ : queue_).push_back(source);
            if (threads_.empty()) start();
        }
        wake_.notify_one();
    }

    void clear(bool first) {
        std::lock_guard lock(mutex_);
        (first ? first_ : queue_).clear();
    }

    // Returns once nothing is queued and no picture is being decoded.
    void waitUntilIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return stopping_ || (queue_.empty() && first_.empty() && working_ == 0); });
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
        // Linux gives each thread its own nice value.
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
        for (;;) {
            std::shared_ptr<PictureSource> source;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty() || !first_.empty(); });
                if (stopping_) return;
                auto& from = first_.empty() ? queue_ : first_;
                source = from.front().lock();
                from.pop_front();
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
    std::deque<std::weak_ptr<PictureSource>> first_;  // decoded before anything in queue_
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

Decoders& D() {
    static Decoders decoders;
    return decoders;
}

}  // namespace

void Prefetch(const std::shared_ptr<PictureSource>& source, bool first) {
    if (source && !source->decoded()) D().add(source, first);
}

void CancelPrefetch() {
    D().clear(false);
}

void CancelPrefetchFirst() {
    D().clear(true);
}

}  // namespace platform_detail

bool DecodeAhead(double) {
    return false;  // the decoder threads do it
}

void platform_testing::WaitForDecoders() {
    platform_detail::D().waitUntilIdle();
}

#endif
