/*
 * Supplies the environment table, physical and virtual memory figures, single-key console input
 * and a shell command runner. Memory status combines sysinfo with RLIMIT_AS and /proc/self/statm.
 * The key check and the key read each put a terminal in raw mode around one poll or read and then
 * restore it. Console input comes from standard input unless Pf_ConsoleSetInput has set another
 * descriptor.
 */
#include "platform/pf_sys.h"

#include <cerrno>
#include <cstdio>
#include <poll.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

// -1 selects standard input; any other value replaces it for the console calls.
static int s_inputFd = -1;

char** Pf_Environment(void)
{
    return environ;
}

// The size of this process's mapped address space, from /proc/self/statm (in pages).
static bool ProcessVirtualSize(uint64_t* bytes)
{
    FILE* f = fopen("/proc/self/statm", "r");
    if (f == nullptr)
        return false;
    unsigned long long pages = 0;
    // The first field of statm is the total program size in pages.
    bool ok = fscanf(f, "%llu", &pages) == 1;
    fclose(f);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (!ok || pageSize <= 0)
        return false;
    *bytes = (uint64_t)pages * (uint64_t)pageSize;
    return true;
}

bool Pf_MemoryStatus(uint64_t* totalPhys, uint64_t* availPhys, uint64_t* totalVirt, uint64_t* availVirt)
{
    struct sysinfo si;
    // When sysinfo fails, the physical out-values are left untouched.
    bool haveInfo = sysinfo(&si) == 0;
    if (haveInfo) {
        if (totalPhys != nullptr)
            *totalPhys = (uint64_t)si.totalram * si.mem_unit;
        if (availPhys != nullptr)
            *availPhys = ((uint64_t)si.freeram + si.bufferram) * si.mem_unit;
    }
    // The virtual address space is the address-space limit when one is set, else the 47-bit user
    // space of x86-64; what is available is that less what the process has mapped.
    uint64_t total = (uint64_t)1 << 47;
    struct rlimit rl;
    // A finite RLIMIT_AS below the 47-bit space lowers the total. Example: a 4 GiB limit gives a
    // total of 4 GiB.
    if (getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY && (uint64_t)rl.rlim_cur < total)
        total = (uint64_t)rl.rlim_cur;
    uint64_t used = 0;
    // If statm cannot be read, used stays 0, so the available space equals the total.
    bool haveVirt = ProcessVirtualSize(&used);
    if (totalVirt != nullptr)
        *totalVirt = total;
    if (availVirt != nullptr)
        *availVirt = used < total ? total - used : 0;
    // True when either source could be read.
    return haveInfo || haveVirt;
}

static int InputFd(void)
{
    return s_inputFd >= 0 ? s_inputFd : STDIN_FILENO;
}

// Switches a terminal to single-key input without echo; answers whether *saved holds the old mode.
static bool RawModeOn(int fd, struct termios* saved)
{
    // A descriptor that is not a terminal, such as a pipe, is used as it is, with no mode change.
    if (!isatty(fd) || tcgetattr(fd, saved) != 0)
        return false;
    struct termios raw = *saved;
    raw.c_lflag &= ~(tcflag_t)(ICANON | ECHO);
    // VMIN 1 and VTIME 0 make a read wait for exactly one byte.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &raw);
    return true;
}

bool Pf_ConsoleKeyWaiting(void)
{
    int fd = InputFd();
    struct termios saved;
    bool raw = RawModeOn(fd, &saved);
    struct pollfd p = {fd, POLLIN, 0};
    // A zero timeout checks without waiting.
    int n = poll(&p, 1, 0);
    if (raw)
        tcsetattr(fd, TCSANOW, &saved);
    return n == 1 && (p.revents & POLLIN) != 0;
}

int Pf_ConsoleReadKey(void)
{
    int fd = InputFd();
    struct termios saved;
    bool raw = RawModeOn(fd, &saved);
    unsigned char c = 0;
    ssize_t n;
    do {
        n = read(fd, &c, 1);
    } while (n < 0 && errno == EINTR);
    if (raw)
        tcsetattr(fd, TCSANOW, &saved);
    // End of input (0 bytes) or a read error gives -1.
    return n == 1 ? (int)c : -1;
}

int Pf_RunCommand(const char* commandLine)
{
    if (commandLine == nullptr)
        return -1;
    // Opening with "w" gives the child a pipe as its standard input, and closing it at once gives
    // the child end of file there.
    FILE* pipe = popen(commandLine, "w");
    if (pipe == nullptr)
        return -1;
    int status = pclose(pipe);
    // A child ended by a signal gives -1, not a status.
    if (status == -1 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

void Pf_ConsoleSetInput(int fd)
{
    s_inputFd = fd;
}
