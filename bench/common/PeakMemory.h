#pragma once

#include <fstream>
#include <string>

// The peak resident memory of this process so far, in KiB (Linux); 0 where it cannot be read.
inline long peakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}
