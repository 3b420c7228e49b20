// Processor time of this process (all its threads) and of the X server that shows its window, when the
// server's pid is given in XVFB_PID (bench/run.sh starts one and sets it). Seconds; server is -1 when
// unknown.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

struct ProcessTimes {
    double self = 0;
    double server = -1;
};

inline double ServerSeconds() {
    const char* pid = std::getenv("XVFB_PID");
    if (pid == nullptr || *pid == '\0') return -1;
    std::ifstream stat(std::string("/proc/") + pid + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name, which is in parentheses and may hold spaces.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::atof(field.c_str());
        if (i == 15) {
            stime = std::atof(field.c_str());
            return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
        }
    }
    return -1;
}

inline ProcessTimes ReadProcessTimes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    ProcessTimes t;
    t.self = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
             static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    t.server = ServerSeconds();
    return t;
}
