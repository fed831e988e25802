#include "platform/pf_debug.h"

#include <syslog.h>
#include <unistd.h>

// Where the system logger listens.
#define PF_DEBUG_LOG_SOCKET "/dev/log"

static std::vector<std::string>* s_recorder = nullptr;
static bool s_logOpen = false;
static bool s_logAvailable = true;

void Pf_DebugOutput(const char* text)
{
    if (text == nullptr)
        return;
    if (s_recorder != nullptr) {
        s_recorder->push_back(text);
        return;
    }
    if (!s_logOpen) {
        // Without a system logger every message would cost a failed connect; then the trace is
        // dropped, as a debug trace with nobody listening is.
        s_logAvailable = access(PF_DEBUG_LOG_SOCKET, F_OK) == 0;
        if (s_logAvailable)
            openlog("quillmere", LOG_PID | LOG_NDELAY, LOG_USER);
        s_logOpen = true;
    }
    if (s_logAvailable)
        syslog(LOG_DEBUG, "%s", text);
}

void Pf_DebugSetRecorder(std::vector<std::string>* recorder)
{
    s_recorder = recorder;
}
