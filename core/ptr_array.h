// Pointer array and pointer list: the growable array of untyped pointers that holds every list of the
// program, and a small list class over it that owns, releases, compares and sorts its items.
#pragma once

#include <cstdint>

// A growable array of untyped pointers. The array never looks at what its items point to; where a
// function frees items it uses the C heap's free, so only C-heap items may be freed that way.
struct PtrArray {
    int32_t count;       // items in use (slots 0..count-1)
    int32_t capacity;    // slots allocated
    int32_t maxCapacity; // above 0 caps the capacity; -1 or 0 means unlimited
    int32_t growStep;    // slots added by each growth; 0 or less: never grows past the capacity
    void** items;        // the slots, C heap; null while the capacity is 0
};

// Result codes of the PtrArray functions, with their texts.
#define PTRARRAY_RESULT_MAP(X)                          \
    X(PTRARRAY_OK, 0, "Ok")                             \
    X(PTRARRAY_ERR_NOMEM, -7001, "Out of memory")       \
    X(PTRARRAY_ERR_FULL, -7002, "Array is full")        \
    X(PTRARRAY_ERR_NULL, -7003, "Null array")           \
    X(PTRARRAY_ERR_INDEX, -7004, "Index out of range")

enum PtrArrayResult {
#define PTRARRAY_ENUM_ITEM(name, code, text) name = code,
    PTRARRAY_RESULT_MAP(PTRARRAY_ENUM_ITEM)
#undef PTRARRAY_ENUM_ITEM
};

// The text of a result code; "Unknown error" for a code outside the family.
const char* PtrArray_ResultText(int code);

typedef void (*PtrArrayReleaseFn)(void* item);      // releases one item (null ones included)
typedef int (*PtrArrayPredicate)(const void* item); // non-zero: the item counts

// --- init / free ---

// Empty array with no storage and the two settings. PTRARRAY_ERR_NULL for a null array.
int PtrArray_Init(PtrArray* array, int maxCapacity, int growStep);
// A new initialised array on the C heap; null when out of memory. The caller destroys it, then frees it.
PtrArray* PtrArray_New(int maxCapacity, int growStep);
// Destroys the present contents (freeItems: free the old items), stores the settings and makes the
// array hold n null items. The capacity is n rounded up to a multiple of a positive grow step, exactly n
// otherwise; n 0 leaves no storage. On PTRARRAY_ERR_NOMEM the array is empty with the new settings;
// a negative n answers PTRARRAY_ERR_INDEX and changes nothing.
int PtrArray_InitReserve(PtrArray* array, int maxCapacity, int growStep, int n, bool freeItems);
// Empties the array (freeItems: free every non-null item first); capacity and storage are kept.
int PtrArray_Clear(PtrArray* array, bool freeItems);
// Hands every slot's value, null ones included, in index order to release, then empties the array.
// A null release function empties it without releasing anything.
int PtrArray_ClearWith(PtrArray* array, PtrArrayReleaseFn release);
// Clears, frees the storage and returns to the resting state (maximum -1, grow step 10): ready for reuse.
int PtrArray_Destroy(PtrArray* array, bool freeItems);
int PtrArray_DestroyWith(PtrArray* array, PtrArrayReleaseFn release);

// --- change ---

// Appends; PTRARRAY_ERR_FULL or PTRARRAY_ERR_NOMEM when the array cannot grow.
int PtrArray_Add(PtrArray* array, void* item);
// Appends; when the array cannot grow, drops item 0 first (freed with free when freeDropped).
int PtrArray_AddDropOldest(PtrArray* array, void* item, bool freeDropped);
int PtrArray_AddCore(PtrArray* array, void* item, bool drop, bool freeDropped);
// Adds growStep slots (up to the maximum); PTRARRAY_ERR_FULL when no slot can be added.
int PtrArray_Grow(PtrArray* array);
// Inserts before index; a negative index inserts at the front, one at or past the count appends.
int PtrArray_Insert(PtrArray* array, int index, void* item);
// Removes the slot without releasing its item.
int PtrArray_RemoveAt(PtrArray* array, int index);
// Replaces the slot's value; the old item is not released.
int PtrArray_Set(PtrArray* array, int index, void* item);
// Fits the storage to the count (none when empty); a failed reallocation changes nothing.
void PtrArray_Shrink(PtrArray* array);

// --- query ---

int PtrArray_Count(const PtrArray* array);    // 0 for a null array
int PtrArray_Capacity(const PtrArray* array); // 0 for a null array
// The item; null for a null array or an index outside 0..count-1.
void* PtrArray_Get(const PtrArray* array, int index);
// Items for which the predicate answers non-zero; 0 for a null array or predicate.
int PtrArray_CountIf(const PtrArray* array, PtrArrayPredicate predicate);

// Process-wide list counters, zero at start.
extern int32_t g_ptrListSerial;    // the next list's serial number
extern int32_t g_ptrListCreated;   // lists constructed
extern int32_t g_ptrListDestroyed; // lists destroyed

// A list over one PtrArray. When it owns its items it releases them with DeleteItem when destroyed;
// the base destructor can only reach the base DeleteItem (free), so a subclass whose items need a
// release of their own empties the list in its own destructor with Clear(ownsItems).
class C_PtrList {
public:
    C_PtrList(int maxCount, int growStep, bool ownsItems);
    virtual ~C_PtrList();
    C_PtrList(const C_PtrList&) = delete;
    C_PtrList& operator=(const C_PtrList&) = delete;

    // Releases one item: free for a non-null item, nothing for null.
    virtual void DeleteItem(void* item);
    // strcmp of two strings as -1, 0 or 1; -1 when exactly one side is null (either side), 0 for both.
    virtual int Compare(const void* a, const void* b);
    // In-place exchange sort through Compare; not stable.
    virtual void Sort(bool ascending);

    // A release for items made with `new` of a type that needs no destructor: it frees the memory only
    // (nothing for null). No list installs it; a subclass may call it from its DeleteItem.
    void DeleteObjectItem(void* item);

    static int NextSerial(); // the current g_ptrListSerial, which then goes up by 1
    static void GetInstanceCounters(int* created, int* destroyed);

    // --- change ---
    void DeleteAllItems();                   // DeleteItem on every non-null item, slots nulled, count kept
    bool Clear(bool deleteItems);            // optionally DeleteAllItems, then empty (storage kept)
    void Set(int i, void* item);             // does nothing for an invalid index; old item not released
    bool Add(void* item);                    // null items are accepted
    bool Insert(int i, void* item);          // false for a null item
    bool RemoveAt(int i, bool deleteItem);   // false for an invalid index
    bool Swap(int i, int j);                 // false unless both indexes are valid
    bool Move(int from, int to);             // false unless both indexes are valid
    void* Pop();                             // removes and answers the last item; null when empty
    bool AddUnique(void* item);              // false when the pointer is present already
    bool Remove(void* item);                 // removes the first slot holding the pointer

    // --- query ---
    int Count() const;
    int GetMaxCount() const;
    int GetGrowStep() const;
    bool IsValidIndex(int i) const;
    void* Get(int i) const;                  // null outside the range
    void* Last() const;                      // null when empty
    int IndexOf(const void* item) const;     // lowest index holding the pointer, -1 when none
    // Writes "index(%d), value(<pointer as a decimal number>)" per item and a line of 34 "=" to the
    // console, time-stamped.
    void Dump() const;

    int32_t serial;  // serial number taken at construction
    PtrArray items;  // the items
    bool ownsItems;  // release the items through DeleteItem at destruction
};

// A list that never releases its items.
class C_PtrListRef : public C_PtrList {
public:
    C_PtrListRef(int maxCount, int growStep);
    void DeleteItem(void* item) override;
};
