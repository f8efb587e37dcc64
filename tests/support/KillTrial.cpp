/*
 * Runs work in a forked child and kills it at a random moment, so that a test can look at what an
 * abruptly stopped process leaves behind.
 */
#include "support/KillTrial.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace support {

bool RunAndKill(const std::function<void()>& work, std::mt19937& rng) {
    std::uniform_int_distribution<int> delayUs(0, 20000);
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "cannot fork";
        return false;
    }
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        work();
        // Should the work return after all, the child ends here without running the rest of the
        // test or its exit handlers.
        _exit(0);
    }
    // The delay is drawn in the parent, so the generator moves on from trial to trial; a draw in
    // the child would be lost with it.
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    kill(child, SIGKILL);
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "cannot reap the child";
        return false;
    }
    return true;
}

}  // namespace support
