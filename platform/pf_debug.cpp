#include "platform/pf_debug.h"

#include <syslog.h>

static std::vector<std::string>* s_recorder = nullptr;
static bool s_logOpen = false;

void Pf_DebugOutput(const char* text)
{
    if (text == nullptr)
        return;
    if (s_recorder != nullptr) {
        s_recorder->push_back(text);
        return;
    }
    if (!s_logOpen) {
        openlog("quillmere", LOG_PID, LOG_USER);
        s_logOpen = true;
    }
    syslog(LOG_DEBUG, "%s", text);
}

void Pf_DebugSetRecorder(std::vector<std::string>* recorder)
{
    s_recorder = recorder;
}
