/*
 * Implements the tick, state-machine, timer, pacer, range-counter, code-table, trace, system,
 * packing and sequence helpers over the platform layer. The state machine and timers read only the
 * cached g_tick, so callers refresh it with Tick_Update (Fsm_Init does so once) before entering
 * states or checking timeouts; the pacer reads the platform tick directly. CodeTable_Name,
 * SeqCounter_Next and SeqCounter_NextHex may answer pointers into file-level buffers that the next
 * call of the same kind overwrites.
 */
#include "core/sys_util.h"

#include "platform/pf_debug.h"
#include "platform/pf_sys.h"
#include "platform/pf_time.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

// Stays 0 until the first Tick_Update or Tick_Set.
uint32_t g_tick = 0;
bool g_dbgOutput = false;

// snprintf cuts the fallback name at 100 characters plus the NUL.
static char s_codeNameBuf[101];
// 16 hex digits and the NUL.
static char s_seqHexBuf[17];
// Index 0 is the most significant byte; s_seqStarted tells the first call, which answers zero,
// from later ones.
static uint8_t s_seq[8];
static bool s_seqStarted = false;

// ---- Ticks

uint32_t Tick_Now(void)
{
    uint32_t t = Pf_TickCount();
    return t == 0 ? 1 : t;
}

uint32_t Tick_Diff(uint32_t later, uint32_t earlier)
{
    // Unsigned subtraction absorbs the wrap: later 5, earlier 0xFFFFFFFB gives 10. A "later" that
    // is really 1 earlier gives 0xFFFFFFFF, masked to 0x7FFFFFFF, so it reads as a long interval
    // rather than a negative one.
    return (later - earlier) & 0x7FFFFFFFu;
}

uint32_t Tick_Update(void)
{
    g_tick = Tick_Now();
    return g_tick;
}

void Tick_Set(uint32_t value)
{
    g_tick = value;
}

uint32_t Tick_Get(void)
{
    return g_tick;
}

// ---- State machine

void Fsm_Init(FsmState* fsm, int32_t firstState, int32_t timeout)
{
    if (fsm == nullptr)
        return;
    *fsm = FsmState();
    Tick_Update();
    // Fsm_EnterEx copies state into previousState, so setting it first makes the first state its
    // own previous state.
    fsm->state = firstState;
    Fsm_Enter(fsm, firstState, timeout);
}

void Fsm_Enter(FsmState* fsm, int32_t state, int32_t timeout)
{
    Fsm_EnterEx(fsm, state, timeout, -1, 0, -1, 0);
}

void Fsm_EnterEx(FsmState* fsm, int32_t state, int32_t timeout, int32_t p0, int32_t p1, int32_t p2,
                 int32_t p3)
{
    if (fsm == nullptr)
        return;
    // A negative timeout is stored as 0, which Fsm_TimedOut treats as no timeout.
    fsm->timeout = timeout < 1 ? 0 : timeout;
    // Both marks take the cached tick, so a stale g_tick dates the entry in the past.
    fsm->enteredTick = g_tick;
    fsm->lastTick = g_tick;
    fsm->previousState = fsm->state;
    fsm->state = state;
    fsm->p0 = p0;
    fsm->p1 = p1;
    fsm->p2 = p2;
    fsm->p3 = p3;
    fsm->eventCount = 0;
}

static int FsmRowOf(const FsmRow* table, int rows, int32_t state)
{
    // Linear scan; the first row with the state wins, so later duplicates are never reached.
    for (int i = 0; i < rows; i++)
        if (table[i].state == state)
            return i;
    return -1;
}

int32_t Fsm_Dispatch(const FsmRow* table, int rows, FsmState* fsm, int32_t argument)
{
    if (table == nullptr || rows < 1 || fsm == nullptr)
        return -1;
    int row = FsmRowOf(table, rows, fsm->state);
    if (row >= 0) {
        if (table[row].handler == nullptr)
            return -1;
        fsm->eventCount++;
        return table[row].handler(argument);
    }
    // Entering the default state makes the unknown state the previous one and restarts eventCount;
    // the default handler's call is not counted.
    Fsm_Enter(fsm, fsm->defaultNext, fsm->defaultTimeout);
    // defaultRow is checked against this table's size because it may have been set from another
    // table.
    if (fsm->defaultRow < 0 || fsm->defaultRow >= rows || table[fsm->defaultRow].handler == nullptr)
        return -1;
    return table[fsm->defaultRow].handler(argument);
}

void Fsm_SetDefault(const FsmRow* table, int rows, FsmState* fsm, int32_t state, int32_t timeout)
{
    if (table == nullptr || rows < 1 || fsm == nullptr)
        return;
    // A state missing from the table falls back to row 0's state: default state 9 in a table whose
    // row 0 is state 1 stores defaultNext 1, defaultRow 0.
    int row = FsmRowOf(table, rows, state);
    if (row >= 0) {
        fsm->defaultNext = state;
        fsm->defaultRow = row;
    } else {
        fsm->defaultNext = table[0].state;
        fsm->defaultRow = 0;
    }
    fsm->defaultTimeout = timeout;
}

bool Fsm_TimedOut(const FsmState* fsm)
{
    if (fsm == nullptr || fsm->timeout <= 0)
        return false;
    // Measured from lastTick, which Fsm_EnterEx sets at entry: timeout 500, lastTick 1000 and
    // g_tick 1500 gives true.
    return Tick_Diff(g_tick, fsm->lastTick) >= (uint32_t)fsm->timeout;
}

// ---- Timers

void TickTimer_Start(TickTimer* timer)
{
    // Only the start moves; lastTick and timeout are left as they were.
    if (timer != nullptr)
        timer->enteredTick = g_tick;
}

void TickTimer_Restart(TickTimer* timer, int32_t interval)
{
    if (timer == nullptr)
        return;
    timer->timeout = interval;
    timer->lastTick = g_tick;
}

void TickTimer_Touch(TickTimer* timer)
{
    if (timer != nullptr)
        timer->lastTick = g_tick;
}

uint32_t TickTimer_SinceStart(const TickTimer* timer)
{
    return timer == nullptr ? 0 : Tick_Diff(g_tick, timer->enteredTick);
}

uint32_t TickTimer_Elapsed(const TickTimer* timer)
{
    if (timer == nullptr)
        return 0;
    // With timeout 0 the time runs from TickTimer_Start, otherwise from the last Restart or Touch.
    return Tick_Diff(g_tick, timer->timeout == 0 ? timer->enteredTick : timer->lastTick);
}

// ---- Pacer

void TickPacer_Start(TickPacer* pacer)
{
    if (pacer != nullptr)
        pacer->startTick = Pf_TickCount();
}

int32_t TickPacer_Wait(TickPacer* pacer)
{
    if (pacer == nullptr)
        return 0;
    // The live tick count is used so pacing sees real time whether or not g_tick was refreshed.
    pacer->nowTick = Pf_TickCount();
    pacer->elapsed = (int32_t)Tick_Diff(pacer->nowTick, pacer->startTick);
    // Interval 50, elapsed 20: sleeps 30 and answers -30. Elapsed 70: no sleep, answers 20, the
    // overrun.
    if (pacer->elapsed < pacer->interval)
        Pf_Sleep((uint32_t)(pacer->interval - pacer->elapsed));
    // The 64-bit subtraction cannot overflow for any pair of int32 values.
    return (int32_t)((int64_t)pacer->elapsed - pacer->interval);
}

// ---- Range counter

void RangeCounter_SetRange(RangeCounter* rc, int32_t start, int32_t end, int32_t step, int32_t divisor)
{
    if (rc == nullptr)
        return;
    rc->start = start;
    rc->end = end;
    rc->step = step;
    rc->divisor = divisor;
}

void RangeCounter_Reset(RangeCounter* rc)
{
    if (rc != nullptr)
        rc->current = rc->start;
}

void RangeCounter_Init(RangeCounter* rc, int32_t mode, int32_t start, int32_t end, int32_t step,
                       int32_t divisor)
{
    if (rc == nullptr)
        return;
    rc->mode = mode;
    RangeCounter_SetRange(rc, start, end, step, divisor);
    RangeCounter_Reset(rc);
}

bool RangeCounter_InitPaged(RangeCounter* rc, int32_t total, int32_t pageSize)
{
    if (rc == nullptr)
        return false;
    // The end is 0 here only until SetEndForTotal turns the total into a page count.
    RangeCounter_Init(rc, RANGE_COUNTER_CYCLIC, 0, 0, 1, pageSize);
    // With start 0 the end is the page count: total 25, page size 10 gives end 3 and pages 0, 1,
    // 2.
    return RangeCounter_SetEndForTotal(rc, total) >= 0;
}

void RangeCounter_InitCount(RangeCounter* rc, int32_t count, int32_t divisor)
{
    // The end is exclusive, so a counter of count values runs over 0 .. count - 1.
    RangeCounter_Init(rc, RANGE_COUNTER_CYCLIC, 0, count, 1, divisor);
}

int32_t RangeCounter_SetEndForTotal(RangeCounter* rc, int32_t total)
{
    if (rc == nullptr || rc->divisor < 1)
        return -1;
    // Positive totals round up (25/10 gives 3, 20/10 gives 2); zero or negative totals divide
    // truncating toward zero.
    int64_t pages = total > 0 ? ((int64_t)total + rc->divisor - 1) / rc->divisor : (int64_t)total / rc->divisor;
    rc->end = (int32_t)((int64_t)rc->start + pages);
    return rc->end;
}

bool RangeCounter_Next(RangeCounter* rc)
{
    if (rc == nullptr)
        return false;
    // Adding in unsigned arithmetic makes an overflow wrap instead of being undefined.
    rc->current = (int32_t)((uint32_t)rc->current + (uint32_t)rc->step);
    // Only cyclic mode stops at end; mode 0 keeps counting past it. With end at or below start,
    // every cyclic call returns to start and answers true.
    if (rc->mode == RANGE_COUNTER_CYCLIC && rc->current >= rc->end) {
        rc->current = rc->start;
        return true;
    }
    return false;
}

int32_t RangeCounter_Current(const RangeCounter* rc)
{
    return rc == nullptr ? 0 : rc->current;
}

bool RangeCounter_IsPast(const RangeCounter* rc, int32_t value)
{
    return rc != nullptr && rc->current > value;
}

int32_t RangeCounter_Offset(const RangeCounter* rc)
{
    if (rc == nullptr)
        return 0;
    // Current page 2, start 0, page size 10 gives item offset 20; the product is formed in 64
    // bits.
    return (int32_t)(((int64_t)rc->current - rc->start) * rc->divisor);
}

void RangeCounter_SetMode(RangeCounter* rc, int32_t mode)
{
    if (rc != nullptr)
        rc->mode = mode;
}

// ---- Code tables

static int CodeRowOfCode(const CodeRow* table, int n, int32_t code)
{
    if (table == nullptr)
        return -1;
    // Searching starts at 1 because row 0 is the header.
    for (int i = 1; i < n; i++)
        if (table[i].code == code)
            return i;
    return -1;
}

static int CodeRowOfName(const CodeRow* table, int n, const char* name)
{
    if (table == nullptr || name == nullptr)
        return -1;
    for (int i = 1; i < n; i++)
        if (table[i].name != nullptr && strcmp(table[i].name, name) == 0)
            return i;
    return -1;
}

const char* CodeTable_Name(const CodeRow* table, int n, int32_t code)
{
    int row = CodeRowOfCode(table, n, code);
    if (row > 0 && table[row].name != nullptr)
        return table[row].name;
    // Code 7 missing from a table headed "Color" yields "Color(7)"; a null or empty table yields
    // "(7)".
    const char* tableName = table != nullptr && n >= 1 && table[0].name != nullptr ? table[0].name : "";
    snprintf(s_codeNameBuf, sizeof s_codeNameBuf, "%s(%d)", tableName, (int)code);
    return s_codeNameBuf;
}

int32_t CodeTable_Code(const CodeRow* table, int n, const char* name)
{
    int row = CodeRowOfName(table, n, name);
    // A row whose code is -1 cannot be told from "not found".
    return row > 0 ? table[row].code : -1;
}

int CodeTable_RowOfCode(const CodeRow* table, int n, int32_t code)
{
    int row = CodeRowOfCode(table, n, code);
    // Subtracting 1 turns the table row into an index among the data rows.
    return row > 0 ? row - 1 : -1;
}

int CodeTable_RowOfName(const CodeRow* table, int n, const char* name)
{
    int row = CodeRowOfName(table, n, name);
    return row > 0 ? row - 1 : -1;
}

int32_t CodeTable_Value(const CodeRow* table, int n, int32_t code)
{
    int row = CodeRowOfCode(table, n, code);
    if (row > 0)
        return table[row].value;
    // A null or empty table has no header, so 0 is answered.
    return table != nullptr && n >= 1 ? table[0].value : 0;
}

int32_t CodeTable_Call(const CodeRow* table, int n, int32_t code, int32_t argument)
{
    int row = CodeRowOfCode(table, n, code);
    // A found row with a null handler answers 0; the header's handler is used only when the code
    // is absent.
    if (row > 0)
        return table[row].handler != nullptr ? table[row].handler(argument) : 0;
    if (table != nullptr && n >= 1 && table[0].handler != nullptr)
        return table[0].handler(argument);
    return 0;
}

// ---- Debug trace

void Dbg_SetOutput(bool on)
{
    g_dbgOutput = on;
}

bool Dbg_GetOutput(void)
{
    return g_dbgOutput;
}

void Dbg_Trace(const char* format, ...)
{
    if (!g_dbgOutput || format == nullptr)
        return;
    char line[1015]; // 1014 characters and the NUL
    struct tm now = {};
    Pf_LocalTime(Pf_Time(), &now);
    // The time prefix is 9 characters; the guard keeps n inside the buffer if formatting fails.
    int n = snprintf(line, sizeof line, "%02d:%02d:%02d ", now.tm_hour, now.tm_min, now.tm_sec);
    if (n < 0 || n >= (int)sizeof line)
        n = 0;
    va_list ap;
    va_start(ap, format);
    // vsnprintf cuts the text to what is left after the prefix and always ends it with a NUL.
    vsnprintf(line + n, sizeof line - (size_t)n, format, ap);
    va_end(ap);
    Pf_DebugOutput(line);
}

// ---- Process and console

char** Sys_Environment(void)
{
    return Pf_Environment();
}

// Requiring '=' right after the name keeps "PATH" from matching an entry "PATHEXT=...".
const char* Sys_GetEnv(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    size_t len = strlen(name);
    char** env = Pf_Environment();
    for (int i = 0; env != nullptr && env[i] != nullptr; i++)
        if (strncmp(env[i], name, len) == 0 && env[i][len] == '=')
            return env[i] + len + 1;
    return nullptr;
}

bool Sys_MemoryStatus(uint64_t* totalPhys, uint64_t* availPhys, uint64_t* totalVirt, uint64_t* availVirt)
{
    // The answer is true whatever the platform call does.
    Pf_MemoryStatus(totalPhys, availPhys, totalVirt, availVirt);
    return true;
}

int Sys_RunCommand(const char* commandLine)
{
    return Pf_RunCommand(commandLine);
}

bool Con_KeyPressed(void)
{
    return Pf_ConsoleKeyWaiting();
}

int Con_ReadKey(void)
{
    return Pf_ConsoleReadKey();
}

void Con_Init(void)
{
}

void Con_Done(void)
{
}

// ---- Packing

uint32_t Version_Pack(int major, int minor, int release, int build)
{
    uint32_t b = (uint32_t)build;
    // Fields are masked to 7 bits, so major 128 packs as 0. Build 1029 (bits 0, 2 and 10) puts
    // 0x05 in the low byte and bit 10 in word bit 31; build bits above 10 are dropped.
    return ((uint32_t)major & 127u) << 24 | ((uint32_t)minor & 127u) << 16 | ((uint32_t)release & 127u) << 8 |
           (b & 0xFFu) | ((b >> 8) & 1u) << 15 | ((b >> 9) & 1u) << 23 | ((b >> 10) & 1u) << 31;
}

void Version_Unpack(uint32_t word, int* major, int* minor, int* release, int* build)
{
    if (major != nullptr)
        *major = (int)((word >> 24) & 127u);
    if (minor != nullptr)
        *minor = (int)((word >> 16) & 127u);
    if (release != nullptr)
        *release = (int)((word >> 8) & 127u);
    if (build != nullptr)
        *build = (int)((word & 0xFFu) | ((word >> 15) & 1u) << 8 | ((word >> 23) & 1u) << 9 |
                       ((word >> 31) & 1u) << 10);
}

uint32_t Bytes4_Pack(int a, int b, int c, int d)
{
    // Bytes4_Pack(1, 2, 3, 4) gives 0x01020304; each argument keeps only its low 8 bits.
    return ((uint32_t)a & 0xFFu) << 24 | ((uint32_t)b & 0xFFu) << 16 | ((uint32_t)c & 0xFFu) << 8 |
           ((uint32_t)d & 0xFFu);
}

int Bytes4_Unpack(uint32_t word, uint8_t* a, uint8_t* b, uint8_t* c, uint8_t* d)
{
    if (a != nullptr)
        *a = (uint8_t)(word >> 24);
    if (b != nullptr)
        *b = (uint8_t)(word >> 16);
    if (c != nullptr)
        *c = (uint8_t)(word >> 8);
    if (d != nullptr)
        *d = (uint8_t)word;
    // The answer equals the byte stored in d.
    return (int)(word & 0xFFu);
}

bool Counter8_Increment(uint8_t bytes[8])
{
    if (bytes == nullptr)
        return false;
    // Carries run from index 7, the least significant byte, toward index 0: ...00FF becomes
    // ...0100 and answers false; all 0xFF becomes all zero and answers true.
    for (int i = 7; i >= 0; i--) {
        bytes[i]++;
        if (bytes[i] != 0)
            return false;
    }
    return true;
}

// ---- Sequence counter

const uint8_t* SeqCounter_Next(uint8_t* dest)
{
    // The first call answers zero without incrementing; after all 2^64 values the counter wraps to
    // zero unreported.
    if (!s_seqStarted) {
        memset(s_seq, 0, sizeof s_seq);
        s_seqStarted = true;
    } else {
        Counter8_Increment(s_seq);
    }
    // Without dest the caller holds a pointer to the live counter, which the next call changes.
    if (dest == nullptr)
        return s_seq;
    memcpy(dest, s_seq, sizeof s_seq);
    return dest;
}

char* SeqCounter_NextHex(char* dest)
{
    static const char digits[] = "0123456789ABCDEF";
    const uint8_t* v = SeqCounter_Next(nullptr);
    char* out = dest != nullptr ? dest : s_seqHexBuf;
    for (int i = 0; i < 8; i++) {
        // High nibble first, so byte 0x1F gives "1F" and the 16 digits read as one big-endian
        // number.
        out[2 * i] = digits[v[i] >> 4];
        out[2 * i + 1] = digits[v[i] & 15];
    }
    out[16] = '\0';
    return out;
}

void SeqCounter_Reset(void)
{
    // After a reset the next SeqCounter_Next answers zero again.
    memset(s_seq, 0, sizeof s_seq);
    s_seqStarted = false;
}
