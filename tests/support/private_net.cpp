/*
 * Moves the calling process into new user and network namespaces, maps its own uid and gid to root
 * inside, and brings up the loopback interface there. The process stays in the namespace, so
 * s_inside makes later calls return true at once.
 */
#include "support/private_net.h"

#include <errno.h>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

static bool s_inside = false;

static bool WriteProcFile(const char* path, const char* text)
{
    int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    size_t n = strlen(text);
    // True only when one write call takes the whole text.
    bool ok = write(fd, text, n) == (ssize_t)n;
    close(fd);
    return ok;
}

static bool Fail(std::string* why, const char* what)
{
    // Builds the reason from errno, so it must run before anything else changes errno.
    if (why != nullptr)
        *why = std::string(what) + ": " + strerror(errno);
    return false;
}

bool PrivateNet_Enter(std::string* why)
{
    if (s_inside)
        return true;
    uid_t uid = getuid();
    gid_t gid = getgid();
    // A new user namespace gives the rights to make the network namespace without being root; it
    // needs a single-threaded process, which a test process is at this point.
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
        return Fail(why, "unshare");
    char map[64];
    // The result is ignored; setgroups must be denied before an unprivileged process may write
    // gid_map.
    WriteProcFile("/proc/self/setgroups", "deny");
    // Maps id 0 inside to the caller's uid, one id long: uid 1000 gives "0 1000 1".
    snprintf(map, sizeof(map), "0 %u 1", (unsigned)uid);
    if (!WriteProcFile("/proc/self/uid_map", map))
        return Fail(why, "uid_map");
    snprintf(map, sizeof(map), "0 %u 1", (unsigned)gid);
    if (!WriteProcFile("/proc/self/gid_map", map))
        return Fail(why, "gid_map");
    int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return Fail(why, "socket");
    struct ifreq req;
    memset(&req, 0, sizeof(req));
    snprintf(req.ifr_name, sizeof(req.ifr_name), "lo");
    // Reads the current flags first, so setting them adds only IFF_UP.
    bool up = ioctl(s, SIOCGIFFLAGS, &req) == 0;
    if (up) {
        req.ifr_flags |= IFF_UP;
        up = ioctl(s, SIOCSIFFLAGS, &req) == 0;
    }
    // errno is saved across close so that Fail reports the ioctl's error.
    int err = errno;
    close(s);
    errno = err;
    if (!up)
        return Fail(why, "bringing up lo");
    s_inside = true;
    return true;
}
