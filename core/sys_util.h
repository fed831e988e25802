// Small system utilities: millisecond ticks that survive the counter's wrap, a cached process tick
// with a table-driven state machine and timers over it, an interval pacer, cyclic range counters,
// code tables, the debug trace, process and console queries, version and byte packing, and a
// process-wide 64-bit sequence counter. Nothing here allocates or locks.
#pragma once

#include <cstdint>

// A timer: the first four fields of every state machine, so that each machine is also a timer.
struct TickTimer {
    int32_t state;        // the machine's current state code (unused by a plain timer)
    uint32_t enteredTick; // tick when the state was entered; a timer's start tick
    uint32_t lastTick;    // tick of the last mark
    int32_t timeout;      // milliseconds; 0 = none. A timer's interval
};

// A state machine driven by a table of handlers; it reads the cached tick g_tick only.
struct FsmState : TickTimer {
    int32_t defaultNext;    // state entered when the current one has no handler row
    int32_t defaultTimeout; // timeout of that state
    int32_t defaultRow;     // row of the handler called then
    int32_t previousState;  // state before the last entry
    int32_t p0, p1, p2, p3; // parameters of the current state, set on entry
    int32_t eventCount;     // handler calls in the current state
};

typedef int32_t (*FsmHandler)(int32_t argument);

// One row of a state table.
struct FsmRow {
    int32_t state;      // state code
    FsmHandler handler; // called for events in that state
};

// Paces a loop: sleeps out whatever is left of an interval.
struct TickPacer {
    int32_t interval;   // milliseconds
    uint32_t startTick; // tick at TickPacer_Start
    uint32_t nowTick;   // tick at the last TickPacer_Wait
    int32_t elapsed;    // milliseconds from start to nowTick
};

enum { RANGE_COUNTER_CYCLIC = 1 };

// A counter over a range, used for paging.
struct RangeCounter {
    int32_t mode;    // RANGE_COUNTER_CYCLIC or 0
    int32_t start;   // first value
    int32_t end;     // exclusive end in cyclic mode
    int32_t step;    // added by RangeCounter_Next
    int32_t divisor; // page size
    int32_t current; // current value
};

typedef int32_t (*CodeHandler)(int32_t argument);

// One row of a code table. Row 0 is the header: its second word is the table's name (name tables),
// its default value (value tables) or its default handler (handler tables); rows 1..n-1 hold
// {code, name or value or handler}. A table holds one kind of second word throughout.
struct CodeRow {
    int32_t code; // the code; unused in the header
    union {
        const char* name;
        int32_t value;
        CodeHandler handler;
    };
    constexpr CodeRow(int32_t c, const char* n) : code(c), name(n) {}
    constexpr CodeRow(int32_t c, int32_t v) : code(c), value(v) {}
    constexpr CodeRow(int32_t c, CodeHandler h) : code(c), handler(h) {}
};

extern uint32_t g_tick;   // the cached process tick; refreshed by Tick_Update
extern bool g_dbgOutput;  // whether Dbg_Trace sends lines to the debug output (off at start)

// ---- Ticks

uint32_t Tick_Now(void);                             // the tick count, 1 in place of 0 (0 = no tick)
uint32_t Tick_Diff(uint32_t later, uint32_t earlier); // later - earlier across the wrap, top bit cleared
uint32_t Tick_Update(void);                          // g_tick = Tick_Now(); answers it
void Tick_Set(uint32_t value);
uint32_t Tick_Get(void);

// ---- State machine

// Zeroes the record, refreshes g_tick and enters the first state (which is also the previous one).
void Fsm_Init(FsmState* fsm, int32_t firstState, int32_t timeout);
// Fsm_EnterEx with the parameters -1, 0, -1, 0.
void Fsm_Enter(FsmState* fsm, int32_t state, int32_t timeout);
// Enters a state at g_tick: timeout below 1 becomes 0, the old state becomes the previous one, the
// parameters are stored and eventCount restarts at 0.
void Fsm_EnterEx(FsmState* fsm, int32_t state, int32_t timeout, int32_t p0, int32_t p1, int32_t p2,
                 int32_t p3);
// Calls the handler of the current state's row (eventCount + 1). Without such a row it enters
// defaultNext with defaultTimeout and calls the handler of row defaultRow. Answers the handler's
// result; -1 for a null argument, an empty table, a bad default row or a missing handler.
int32_t Fsm_Dispatch(const FsmRow* table, int rows, FsmState* fsm, int32_t argument);
// Sets the default state and its row; a state missing from the table falls back to row 0. Does
// nothing for a null argument or an empty table.
void Fsm_SetDefault(const FsmRow* table, int rows, FsmState* fsm, int32_t state, int32_t timeout);
// Whether the timeout has run out since the last mark; never with timeout 0.
bool Fsm_TimedOut(const FsmState* fsm);

// ---- Timers (on g_tick)

void TickTimer_Start(TickTimer* timer);                    // enteredTick = g_tick
void TickTimer_Restart(TickTimer* timer, int32_t interval); // timeout = interval, lastTick = g_tick
void TickTimer_Touch(TickTimer* timer);                    // lastTick = g_tick
uint32_t TickTimer_SinceStart(const TickTimer* timer);
uint32_t TickTimer_Elapsed(const TickTimer* timer); // since the start with timeout 0, else since the mark

// ---- Pacer (on the system tick count)

void TickPacer_Start(TickPacer* pacer);
// Sleeps what is left of the interval since the start; answers elapsed - interval (negative when it
// slept). The start stays where it was.
int32_t TickPacer_Wait(TickPacer* pacer);

// ---- Range counter

void RangeCounter_SetRange(RangeCounter* rc, int32_t start, int32_t end, int32_t step, int32_t divisor);
void RangeCounter_Reset(RangeCounter* rc); // current = start
void RangeCounter_Init(RangeCounter* rc, int32_t mode, int32_t start, int32_t end, int32_t step,
                       int32_t divisor);
// Cyclic over the page numbers 0 .. pages - 1 of total items; false (end = start) for a page size
// below 1.
bool RangeCounter_InitPaged(RangeCounter* rc, int32_t total, int32_t pageSize);
// Cyclic over 0 .. count - 1.
void RangeCounter_InitCount(RangeCounter* rc, int32_t count, int32_t divisor);
// end = start + total / divisor rounded up; answers end, or -1 (end unchanged) for a divisor below 1.
int32_t RangeCounter_SetEndForTotal(RangeCounter* rc, int32_t total);
// current += step; in cyclic mode, on reaching end, back to start and true.
bool RangeCounter_Next(RangeCounter* rc);
int32_t RangeCounter_Current(const RangeCounter* rc);
bool RangeCounter_IsPast(const RangeCounter* rc, int32_t value); // current > value
int32_t RangeCounter_Offset(const RangeCounter* rc);             // first item of the current page
void RangeCounter_SetMode(RangeCounter* rc, int32_t mode);

// ---- Code tables (n rows, header included; rows 1..n-1 are searched in order)

// The name of the code, else "<table name>(<code>)" in a static buffer that the next such call
// overwrites.
const char* CodeTable_Name(const CodeRow* table, int n, int32_t code);
int32_t CodeTable_Code(const CodeRow* table, int n, const char* name); // case-sensitive; -1 when none
int CodeTable_RowOfCode(const CodeRow* table, int n, int32_t code);    // 0 = row 1; -1 when none
int CodeTable_RowOfName(const CodeRow* table, int n, const char* name);
int32_t CodeTable_Value(const CodeRow* table, int n, int32_t code); // else the header's default
// The code's handler with the argument, else the header's handler, else 0.
int32_t CodeTable_Call(const CodeRow* table, int n, int32_t code, int32_t argument);

// ---- Debug trace

void Dbg_SetOutput(bool on);
bool Dbg_GetOutput(void);
// "hh:mm:ss " of the local time and the formatted text, cut at 1014 characters, to the debug output
// while g_dbgOutput is on. No line end is added.
void Dbg_Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- Process and console

char** Sys_Environment(void);
// The value of the first "name=value" entry for the name (case-sensitive); null for a null or empty
// name or when absent.
const char* Sys_GetEnv(const char* name);
// Total and available physical memory and virtual address space, in bytes; true.
bool Sys_MemoryStatus(uint64_t* totalPhys, uint64_t* availPhys, uint64_t* totalVirt, uint64_t* availVirt);
// Runs a command line through the shell and answers its exit status, -1 when it cannot be started.
// It runs whatever it is given: never pass it text from a file or the GUI.
int Sys_RunCommand(const char* commandLine);
bool Con_KeyPressed(void);
int Con_ReadKey(void); // one key without echo; its character code, -1 at end of input
void Con_Init(void);   // does nothing; kept for callers that bracket console use
void Con_Done(void);   // does nothing

// ---- Packing

// Three 7-bit numbers and an 11-bit build in one word: build bits 8, 9 and 10 go to bits 15, 23, 31.
uint32_t Version_Pack(int major, int minor, int release, int build);
void Version_Unpack(uint32_t word, int* major, int* minor, int* release, int* build);
uint32_t Bytes4_Pack(int a, int b, int c, int d); // a is the top byte
// The four bytes, top byte first (null out-pointers skipped); answers the low byte.
int Bytes4_Unpack(uint32_t word, uint8_t* a, uint8_t* b, uint8_t* c, uint8_t* d);
bool Counter8_Increment(uint8_t bytes[8]); // big-endian + 1; true when it wrapped to zero

// ---- Sequence counter (process-wide, 8 bytes big-endian)

// The first call answers 0, every later one the next value. Copied to dest when given (and dest
// answered); otherwise the counter itself is answered.
const uint8_t* SeqCounter_Next(uint8_t* dest);
// The next value as 16 upper-case hexadecimal digits; into dest (17 bytes) or a static buffer.
char* SeqCounter_NextHex(char* dest);
// Test seam: back to "not started".
void SeqCounter_Reset(void);
