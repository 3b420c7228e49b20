#include "support/peak_memory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace test_support {
namespace {

// A "VmRSS:" or "VmHWM:" line of /proc/self/status in bytes, or -1.
long StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) != 0) continue;
        long kilobytes = -1;
        std::istringstream(line.substr(field.size())) >> kilobytes;
        return kilobytes < 0 ? -1 : kilobytes * 1024;
    }
    return -1;
}

}  // namespace

long PeakMemoryGrowth(const std::function<void()>& body) {
    {
        // "5" resets the peak resident size to the current one.
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
        if (!reset.flush()) return -1;
    }
    const long before = StatusBytes("VmRSS:");
    body();
    const long peak = StatusBytes("VmHWM:");
    if (before < 0 || peak < 0) return -1;
    return peak > before ? peak - before : 0;
}

}  // namespace test_support
