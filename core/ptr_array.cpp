/*
 * A growable array of untyped pointers and a list class built on it. PtrArray keeps count,
 * capacity, an optional maxCapacity and a growStep, and its C functions report PTRARRAY_* codes.
 * Storage grows by steps up to the limit and comes from the C heap. C_PtrList embeds one PtrArray
 * and adds index checks, ordering, searching and optional ownership, releasing items through
 * DeleteItem. C_PtrListRef's DeleteItem releases nothing. Global counters give each list a serial
 * number and count the lists built and destroyed.
 */
#include "core/ptr_array.h"

#include <cinttypes>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/line_sink.h"

// Each new C_PtrList takes the current value as its serial, and the counter then goes up; the
// other two counters are read through GetInstanceCounters.
int32_t g_ptrListSerial = 0;
int32_t g_ptrListCreated = 0;
int32_t g_ptrListDestroyed = 0;

// Each PTRARRAY_RESULT_MAP entry expands to a case that returns its text, so any code not in the
// map gives "Unknown error".
const char* PtrArray_ResultText(int code)
{
    switch (code) {
#define PTRARRAY_TEXT_ITEM(name, value, text) \
    case value:                               \
        return text;
        PTRARRAY_RESULT_MAP(PTRARRAY_TEXT_ITEM)
#undef PTRARRAY_TEXT_ITEM
    }
    return "Unknown error";
}

// The state after Destroy is empty and holds no storage. A maxCapacity of -1 means no limit,
// because Grow caps only when the limit is above 0.
static void SetResting(PtrArray* array)
{
    array->count = 0;
    array->capacity = 0;
    array->maxCapacity = -1;
    array->growStep = 10;
    array->items = nullptr;
}

// Fields are overwritten without freeing anything, so this is only for an array that holds no
// storage. Nothing is allocated until the first Grow.
int PtrArray_Init(PtrArray* array, int maxCapacity, int growStep)
{
    if (array == nullptr)
        return PTRARRAY_ERR_NULL;
    array->count = 0;
    array->capacity = 0;
    array->maxCapacity = maxCapacity;
    array->growStep = growStep;
    array->items = nullptr;
    return PTRARRAY_OK;
}

// The array comes from malloc and pairs with free. It is null when out of memory.
PtrArray* PtrArray_New(int maxCapacity, int growStep)
{
    PtrArray* array = static_cast<PtrArray*>(malloc(sizeof(PtrArray)));
    if (array != nullptr)
        PtrArray_Init(array, maxCapacity, growStep);
    return array;
}

int PtrArray_InitReserve(PtrArray* array, int maxCapacity, int growStep, int n, bool freeItems)
{
    if (array == nullptr)
        return PTRARRAY_ERR_NULL;
    if (n < 0)
        return PTRARRAY_ERR_INDEX;
    // Earlier contents are released first (freeing the items if asked), which resets the limits
    // before the new ones are set.
    PtrArray_Destroy(array, freeItems);
    array->maxCapacity = maxCapacity;
    array->growStep = growStep;
    if (n == 0)
        return PTRARRAY_OK;

    // Callers rely on the capacity being a whole number of steps; a step of 0 or less reserves n exactly.
    int64_t capacity = n;
    // With step 10, n=25 reserves 30 and n=20 reserves 20; a step of 0 reserves 25 for n=25.
    if (growStep > 0 && n % growStep != 0)
        capacity = (static_cast<int64_t>(n) / growStep + 1) * growStep;
    // If rounding up would pass INT32_MAX, exactly n slots are reserved instead.
    if (capacity > INT32_MAX)
        capacity = n;
    void** items = static_cast<void**>(calloc(static_cast<size_t>(capacity), sizeof(void*)));
    if (items == nullptr)
        return PTRARRAY_ERR_NOMEM;
    array->items = items;
    array->capacity = static_cast<int32_t>(capacity);
    // The n reserved slots count as items. calloc leaves them all null, ready for Set.
    array->count = n;
    return PTRARRAY_OK;
}

int PtrArray_Clear(PtrArray* array, bool freeItems)
{
    if (array == nullptr)
        return PTRARRAY_ERR_NULL;
    // Only non-null items are freed, and each freed slot is nulled. Storage and capacity are kept
    // for reuse.
    if (freeItems) {
        for (int32_t i = 0; i < array->count; i++) {
            if (array->items[i] != nullptr) {
                free(array->items[i]);
                array->items[i] = nullptr;
            }
        }
    }
    array->count = 0;
    return PTRARRAY_OK;
}

int PtrArray_ClearWith(PtrArray* array, PtrArrayReleaseFn release)
{
    if (array == nullptr)
        return PTRARRAY_ERR_NULL;
    // Without a release function the items are dropped, not freed. With one, it is called for
    // every slot, null slots included.
    if (release == nullptr)
        return PtrArray_Clear(array, false);
    for (int32_t i = 0; i < array->count; i++) {
        release(array->items[i]);
        array->items[i] = nullptr;
    }
    array->count = 0;
    return PTRARRAY_OK;
}

int PtrArray_Destroy(PtrArray* array, bool freeItems)
{
    // A null array returns its error here, before its storage would be touched.
    int rc = PtrArray_Clear(array, freeItems);
    if (rc != PTRARRAY_OK)
        return rc;
    free(array->items);
    SetResting(array);
    return PTRARRAY_OK;
}

int PtrArray_DestroyWith(PtrArray* array, PtrArrayReleaseFn release)
{
    int rc = PtrArray_ClearWith(array, release);
    if (rc != PTRARRAY_OK)
        return rc;
    free(array->items);
    SetResting(array);
    return PTRARRAY_OK;
}

int PtrArray_Count(const PtrArray* array)
{
    return array == nullptr ? 0 : array->count;
}

int PtrArray_Capacity(const PtrArray* array)
{
    return array == nullptr ? 0 : array->capacity;
}

int PtrArray_Grow(PtrArray* array)
{
    if (array == nullptr)
        return PTRARRAY_ERR_NULL;
    // For example, capacity 10, step 10 and limit 15 give 15. At 15 the new size is not larger, so
    // the result is FULL, as it is for a step of 0 or less. If realloc fails, the old storage
    // stays.
    int64_t capacity = static_cast<int64_t>(array->capacity) + array->growStep;
    if (array->maxCapacity > 0 && capacity > array->maxCapacity)
        capacity = array->maxCapacity;
    if (capacity > INT32_MAX)
        capacity = INT32_MAX;
    if (capacity <= array->capacity)
        return PTRARRAY_ERR_FULL;
    void** items = static_cast<void**>(realloc(array->items, static_cast<size_t>(capacity) * sizeof(void*)));
    if (items == nullptr)
        return PTRARRAY_ERR_NOMEM;
    // Slots from count onward are nulled.
    for (int64_t i = array->count; i < capacity; i++)
        items[i] = nullptr;
    array->items = items;
    array->capacity = static_cast<int32_t>(capacity);
    return PTRARRAY_OK;
}

int PtrArray_AddCore(PtrArray* array, void* item, bool drop, bool freeDropped)
{
    if (array == nullptr)
        return PTRARRAY_ERR_NULL;
    // When the array is full and cannot grow, drop mode discards the item at index 0 and shifts
    // the rest down. For example, a full A,B,C plus D gives B,C,D. With no items there is nothing
    // to drop, and the error is returned.
    if (array->count >= array->capacity) {
        int rc = PtrArray_Grow(array);
        if (rc != PTRARRAY_OK) {
            if (!drop || array->count < 1)
                return rc;
            if (freeDropped && array->items[0] != nullptr)
                free(array->items[0]);
            memmove(array->items, array->items + 1, static_cast<size_t>(array->count - 1) * sizeof(void*));
            array->count--;
            array->items[array->count] = nullptr;
        }
    }
    array->items[array->count++] = item;
    return PTRARRAY_OK;
}

int PtrArray_Add(PtrArray* array, void* item)
{
    return PtrArray_AddCore(array, item, false, false);
}

int PtrArray_AddDropOldest(PtrArray* array, void* item, bool freeDropped)
{
    return PtrArray_AddCore(array, item, true, freeDropped);
}

int PtrArray_Insert(PtrArray* array, int index, void* item)
{
    if (array == nullptr)
        return PTRARRAY_ERR_NULL;
    // A negative index inserts at the front; an index at or past count appends.
    if (index < 0)
        index = 0;
    if (index >= array->count)
        return PtrArray_Add(array, item);
    if (array->count >= array->capacity) {
        int rc = PtrArray_Grow(array);
        if (rc != PTRARRAY_OK)
            return rc;
    }
    // Items from index onward shift up one place to open the slot.
    memmove(array->items + index + 1, array->items + index,
            static_cast<size_t>(array->count - index) * sizeof(void*));
    array->items[index] = item;
    array->count++;
    return PTRARRAY_OK;
}

int PtrArray_RemoveAt(PtrArray* array, int index)
{
    if (array == nullptr)
        return PTRARRAY_ERR_NULL;
    if (index < 0 || index >= array->count)
        return PTRARRAY_ERR_INDEX;
    // Later items shift down and the vacated last slot is nulled. The removed item itself is not
    // freed.
    memmove(array->items + index, array->items + index + 1,
            static_cast<size_t>(array->count - index - 1) * sizeof(void*));
    array->count--;
    array->items[array->count] = nullptr;
    return PTRARRAY_OK;
}

void* PtrArray_Get(const PtrArray* array, int index)
{
    if (array == nullptr || index < 0 || index >= array->count)
        return nullptr;
    return array->items[index];
}

int PtrArray_Set(PtrArray* array, int index, void* item)
{
    if (array == nullptr)
        return PTRARRAY_ERR_NULL;
    if (index < 0 || index >= array->count)
        return PTRARRAY_ERR_INDEX;
    array->items[index] = item;
    return PTRARRAY_OK;
}

int PtrArray_CountIf(const PtrArray* array, PtrArrayPredicate predicate)
{
    if (array == nullptr || predicate == nullptr)
        return 0;
    int n = 0;
    for (int32_t i = 0; i < array->count; i++) {
        if (predicate(array->items[i]) != 0)
            n++;
    }
    return n;
}

// Storage is cut to count, or freed when count is 0. A failed realloc leaves the array as it was.
void PtrArray_Shrink(PtrArray* array)
{
    if (array == nullptr)
        return;
    if (array->count == 0) {
        free(array->items);
        array->items = nullptr;
        array->capacity = 0;
        return;
    }
    if (array->count < array->capacity) {
        void** items = static_cast<void**>(realloc(array->items, static_cast<size_t>(array->count) * sizeof(void*)));
        if (items == nullptr)
            return;
        array->items = items;
        array->capacity = array->count;
    }
}

// ---------------------------------------------------------------------------------------------------
// C_PtrList

C_PtrList::C_PtrList(int maxCount, int growStep, bool ownsItems) : serial(NextSerial()), ownsItems(ownsItems)
{
    // The serial was already taken in the initializer list; here the embedded array starts with no
    // storage.
    PtrArray_Init(&items, maxCount, growStep);
    g_ptrListCreated++;
}

C_PtrList::~C_PtrList()
{
    // Owned items are released through DeleteItem before the storage is freed.
    if (ownsItems)
        DeleteAllItems();
    PtrArray_Destroy(&items, false);
    g_ptrListDestroyed++;
}

void C_PtrList::DeleteItem(void* item)
{
    free(item);
}

void C_PtrList::DeleteObjectItem(void* item)
{
    if (item != nullptr)
        ::operator delete(item);
}

// Items are compared as C strings, reduced to -1, 0 or 1. Two nulls are equal.
int C_PtrList::Compare(const void* a, const void* b)
{
    if (a == nullptr || b == nullptr)
        return (a == nullptr && b == nullptr) ? 0 : -1;
    int r = strcmp(static_cast<const char*>(a), static_cast<const char*>(b));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Sorts in place in O(n²) time. For each position, every later item that belongs before it in the
// chosen direction is swapped in. The sort is not stable: B1,B2,A becomes A,B2,B1.
void C_PtrList::Sort(bool ascending)
{
    int n = items.count;
    if (n < 2)
        return;
    for (int i = 0; i < n; i++) {
        void* a = items.items[i];
        for (int j = i + 1; j < n; j++) {
            void* b = items.items[j];
            int r = Compare(a, b);
            if ((ascending && r > 0) || (!ascending && r < 0)) {
                items.items[i] = b;
                items.items[j] = a;
                a = b;
            }
        }
    }
}

int C_PtrList::NextSerial()
{
    return g_ptrListSerial++;
}

void C_PtrList::GetInstanceCounters(int* created, int* destroyed)
{
    if (created != nullptr)
        *created = g_ptrListCreated;
    if (destroyed != nullptr)
        *destroyed = g_ptrListDestroyed;
}

// Each released slot is nulled, but count is kept, so the list holds that many nulls until Clear.
void C_PtrList::DeleteAllItems()
{
    for (int32_t i = 0; i < items.count; i++) {
        if (items.items[i] != nullptr) {
            DeleteItem(items.items[i]);
            items.items[i] = nullptr;
        }
    }
}

bool C_PtrList::Clear(bool deleteItems)
{
    if (deleteItems)
        DeleteAllItems();
    PtrArray_Clear(&items, false);
    return true;
}

int C_PtrList::Count() const
{
    return items.count;
}

int C_PtrList::GetMaxCount() const
{
    return items.maxCapacity;
}

int C_PtrList::GetGrowStep() const
{
    return items.growStep;
}

bool C_PtrList::IsValidIndex(int i) const
{
    return i >= 0 && i < items.count;
}

void* C_PtrList::Get(int i) const
{
    return PtrArray_Get(&items, i);
}

// Out-of-range indexes are ignored. The old item is replaced, not released.
void C_PtrList::Set(int i, void* item)
{
    if (IsValidIndex(i))
        items.items[i] = item;
}

bool C_PtrList::Add(void* item)
{
    return PtrArray_Add(&items, item) == PTRARRAY_OK;
}

// A null item is refused here, though Add accepts one.
bool C_PtrList::Insert(int i, void* item)
{
    if (item == nullptr)
        return false;
    return PtrArray_Insert(&items, i, item) == PTRARRAY_OK;
}

// With deleteItem, the item is released through DeleteItem before its slot is removed.
bool C_PtrList::RemoveAt(int i, bool deleteItem)
{
    if (!IsValidIndex(i))
        return false;
    if (deleteItem && items.items[i] != nullptr) {
        DeleteItem(items.items[i]);
        items.items[i] = nullptr;
    }
    return PtrArray_RemoveAt(&items, i) == PTRARRAY_OK;
}

bool C_PtrList::Swap(int i, int j)
{
    if (!IsValidIndex(i) || !IsValidIndex(j))
        return false;
    void* t = items.items[i];
    items.items[i] = items.items[j];
    items.items[j] = t;
    return true;
}

// Items between the two indexes shift one place. For example, moving 1 to 3 in A,B,C,D,E gives
// A,C,D,B,E.
bool C_PtrList::Move(int from, int to)
{
    if (!IsValidIndex(from) || !IsValidIndex(to))
        return false;
    if (from == to)
        return true;
    void* item = items.items[from];
    if (from < to)
        memmove(items.items + from, items.items + from + 1, static_cast<size_t>(to - from) * sizeof(void*));
    else
        memmove(items.items + to + 1, items.items + to, static_cast<size_t>(from - to) * sizeof(void*));
    items.items[to] = item;
    return true;
}

void* C_PtrList::Last() const
{
    return items.count > 0 ? items.items[items.count - 1] : nullptr;
}

// The last item is taken out without being released, and the caller receives it.
void* C_PtrList::Pop()
{
    if (items.count < 1)
        return nullptr;
    void* item = items.items[items.count - 1];
    PtrArray_RemoveAt(&items, items.count - 1);
    return item;
}

int C_PtrList::IndexOf(const void* item) const
{
    for (int32_t i = 0; i < items.count; i++) {
        if (items.items[i] == item)
            return i;
    }
    return -1;
}

// Duplicates are found by pointer identity through a linear IndexOf, not by Compare.
bool C_PtrList::AddUnique(void* item)
{
    if (IndexOf(item) >= 0)
        return false;
    return Add(item);
}

// Only the first occurrence is removed, and it is not released.
bool C_PtrList::Remove(void* item)
{
    int i = IndexOf(item);
    if (i < 0)
        return false;
    return PtrArray_RemoveAt(&items, i) == PTRARRAY_OK;
}

void C_PtrList::Dump() const
{
    // The pointer is printed whole: a 32-bit conversion would cut it on a 64-bit build.
    for (int32_t i = 0; i < items.count; i++)
        Console_PrintfTimestamped("index(%d), value(%" PRIdPTR ")\n", i, reinterpret_cast<intptr_t>(items.items[i]));
    Console_PrintfTimestamped("==================================\n");
}

C_PtrListRef::C_PtrListRef(int maxCount, int growStep) : C_PtrList(maxCount, growStep, false)
{
}

// Releases nothing, because the list only refers to its items.
void C_PtrListRef::DeleteItem(void* item)
{
}
