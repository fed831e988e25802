/*
 * Runs the body in a forked child and polls for its end every 2 ms, measuring the time on the
 * monotonic clock. When the deadline passes, the child is killed and reaped.
 */
#include "support/child_deadline.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

int RunInChildWithin(double seconds, const std::function<int()>& body)
{
    pid_t pid = fork();
    if (pid < 0)
        return CHILD_NOT_RUN;
    if (pid == 0)
        _exit(body() & 0xff);
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : CHILD_SIGNALLED;
        // A wait interrupted by a signal is simply tried again on the next pass.
        if (done < 0 && errno != EINTR)
            return CHILD_NOT_RUN;
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        double elapsed = (double)(now.tv_sec - start.tv_sec) + (double)(now.tv_nsec - start.tv_nsec) / 1e9;
        if (elapsed > seconds) {
            kill(pid, SIGKILL);
            // Waiting after the kill reaps the child so it does not linger as a zombie.
            waitpid(pid, &status, 0);
            return CHILD_TIMED_OUT;
        }
        usleep(2000);
    }
}
