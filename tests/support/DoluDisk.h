#pragma once
// A full disk for the files the process writes while it stands: a file cannot grow past
// the limit, and the write that would take it further fails (EFBIG) instead of killing the
// process.
#include <csignal>
#include <sys/resource.h>

namespace test {

class DoluDisk {
public:
    explicit DoluDisk(rlim_t sinir = 1024);
    ~DoluDisk();
    DoluDisk(const DoluDisk&) = delete;
    DoluDisk& operator=(const DoluDisk&) = delete;

private:
    rlimit eski_{};
    void (*oncekiSinyal_)(int) = nullptr;
};

}
