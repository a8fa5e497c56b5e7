/*
 * Lowers the process-wide file size limit while ignoring SIGXFSZ, then restores the limit before
 * the signal handling.
 */
#include "support/DoluDisk.h"

#include <gtest/gtest.h>

namespace test {

DoluDisk::DoluDisk(rlim_t sinir)
{
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &eski_), 0);
    oncekiSinyal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit kucuk = eski_;
    // The hard limit stays, because an unprivileged process could not raise it again.
    kucuk.rlim_cur = sinir;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &kucuk), 0);
}

DoluDisk::~DoluDisk()
{
    setrlimit(RLIMIT_FSIZE, &eski_);
    std::signal(SIGXFSZ, oncekiSinyal_);
}

}
