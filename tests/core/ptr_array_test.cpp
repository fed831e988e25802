/*
 * Drives the C pointer array and the list class built on it through each call, then checks count,
 * capacity, growth step and slot contents against traced values. Most arrays hold fake integer
 * items and are destroyed with freeing off. Where the array is told to free, the items are strdup
 * strings, so a sanitizer build catches leaks and double frees. Init takes the maximum capacity
 * before the growth step, and -1 means no maximum. The list tests cover null-aware comparison,
 * sorting, ownership through the overridable DeleteItem, in-place editing and the dump format.
 */
#include "core/ptr_array.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/recording_sink.h"

namespace {

// Items are compared as integers so EXPECT_EQ can check whole arrays and print readable values.
typedef std::vector<intptr_t> V;

// Distinct fake items for arrays that never free them.
void* Item(intptr_t n)
{
    return reinterpret_cast<void*>(n);
}

// Reads count and items straight from the struct, not through PtrArray_Get, so it shows the raw
// slots a call left behind.
V Items(const PtrArray& a)
{
    V out;
    for (int i = 0; i < a.count; i++)
        out.push_back(reinterpret_cast<intptr_t>(a.items[i]));
    return out;
}

V Items(const C_PtrList& list)
{
    return Items(list.items);
}

// Goes through the list's own Count and Get and builds a std::string from every item, so it suits
// only lists whose items are all non-null C strings.
std::vector<std::string> Texts(const C_PtrList& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); i++)
        out.push_back(static_cast<const char*>(list.Get(i)));
    return out;
}

} // namespace

// With a maximum of 5 and a step of 10, the capacity ends at 5, not 10. The sixth add therefore
// has no slot, and the array is left as it was.
TEST(PtrArray, CappedArrayRefusesTheSixthItem)
{
    PtrArray a;
    ASSERT_EQ(0, PtrArray_Init(&a, 5, 10));
    for (int i = 1; i <= 5; i++)
        ASSERT_EQ(0, PtrArray_Add(&a, Item(i)));
    EXPECT_EQ(5, PtrArray_Capacity(&a));
    EXPECT_EQ(PTRARRAY_ERR_FULL, PtrArray_Add(&a, Item(6)));
    EXPECT_EQ((V{1, 2, 3, 4, 5}), Items(a));
    PtrArray_Destroy(&a, false);
}

// Once full, adding with dropping shifts every item one slot left and puts the new item last. The
// flag decides whether the dropped first item is freed; with false it stays the caller's to free.
TEST(PtrArray, DropOldestShiftsAndFreesOnlyWhenAsked)
{
    PtrArray a;
    PtrArray_Init(&a, 3, 10);
    char* first = strdup("first");
    char* second = strdup("second");
    char* third = strdup("third");
    PtrArray_Add(&a, first);
    PtrArray_Add(&a, second);
    PtrArray_Add(&a, third);

    char* fourth = strdup("fourth");
    ASSERT_EQ(0, PtrArray_AddDropOldest(&a, fourth, false));
    free(first); // not freed by the array: still the caller's
    ASSERT_EQ(3, a.count);
    EXPECT_EQ(second, a.items[0]);
    EXPECT_EQ(fourth, a.items[2]);

    // Freed by the array this time; the sanitizer build reports a leak otherwise.
    ASSERT_EQ(0, PtrArray_AddDropOldest(&a, strdup("fifth"), true));
    ASSERT_EQ(3, a.count);
    EXPECT_EQ(third, a.items[0]);
    EXPECT_STREQ("fifth", static_cast<char*>(a.items[2]));
    PtrArray_Destroy(&a, true);
}

// A maximum of 0 and a step of 0 give no storage and no way to get any. Both adding forms are
// refused, dropping included, and no storage is allocated.
TEST(PtrArray, StepZeroWithoutStorageIsFullEvenWithDropping)
{
    PtrArray a;
    PtrArray_Init(&a, 0, 1);
    a.growStep = 0;
    EXPECT_EQ(PTRARRAY_ERR_FULL, PtrArray_Add(&a, Item(1)));
    EXPECT_EQ(PTRARRAY_ERR_FULL, PtrArray_AddDropOldest(&a, Item(1), false));
    EXPECT_EQ(0, a.count);
    EXPECT_EQ(nullptr, a.items);
}

// Grow adds one step to the capacity and clamps it to the maximum: 10 + 10 = 20 is cut to 15. The
// new slots start null, and a further Grow at the maximum reports full with the capacity
// unchanged.
TEST(PtrArray, GrowsByTheStepUpToTheMaximum)
{
    PtrArray a;
    PtrArray_Init(&a, 15, 10);
    PtrArray_Add(&a, Item(1));
    EXPECT_EQ(10, a.capacity);
    EXPECT_EQ(0, PtrArray_Grow(&a));
    EXPECT_EQ(15, a.capacity); // capped, not 20
    EXPECT_EQ(nullptr, a.items[14]);
    EXPECT_EQ(PTRARRAY_ERR_FULL, PtrArray_Grow(&a));
    EXPECT_EQ(15, a.capacity);
    PtrArray_Destroy(&a, false);

    PtrArray u;
    PtrArray_Init(&u, -1, 10);
    // Without a maximum the capacity climbs by the step: 10 after the first add, 20 at the 11th,
    // 30 at the 21st.
    for (int i = 0; i < 21; i++)
        PtrArray_Add(&u, Item(i + 1));
    EXPECT_EQ(30, u.capacity); // by the step, never doubled
    PtrArray_Destroy(&u, false);
}

// Insert clamps the index into 0..count, so a negative index puts the item first and any index at
// or past the count appends. Trace: [1,2] becomes [10,1,2], then [10,11,1,2], then 12 and 13 go on
// the end.
TEST(PtrArray, InsertClampsTheIndex)
{
    PtrArray a;
    PtrArray_Init(&a, -1, 2);
    PtrArray_Add(&a, Item(1));
    PtrArray_Add(&a, Item(2));
    EXPECT_EQ(0, PtrArray_Insert(&a, -3, Item(10))); // front
    EXPECT_EQ(0, PtrArray_Insert(&a, 1, Item(11)));  // middle, grows
    EXPECT_EQ(0, PtrArray_Insert(&a, 4, Item(12)));  // at the count: appends
    EXPECT_EQ(0, PtrArray_Insert(&a, 99, Item(13))); // beyond: appends
    EXPECT_EQ((V{10, 11, 1, 2, 12, 13}), Items(a));
    PtrArray_Destroy(&a, false);

    PtrArray full;
    PtrArray_Init(&full, 1, 1);
    PtrArray_Add(&full, Item(1));
    EXPECT_EQ(PTRARRAY_ERR_FULL, PtrArray_Insert(&full, 0, Item(2))); // never drops
    EXPECT_EQ((V{1}), Items(full));
    PtrArray_Destroy(&full, false);
}

// Valid indexes run from 0 to count - 1. Both -1 and the count itself (3) are refused by RemoveAt
// and Set with an index error, and Get gives null for them. Removing index 0 then turns [1,20,3]
// into [20,3].
TEST(PtrArray, IndexChecks)
{
    PtrArray a;
    PtrArray_Init(&a, -1, 10);
    PtrArray_Add(&a, Item(1));
    PtrArray_Add(&a, Item(2));
    PtrArray_Add(&a, Item(3));
    for (int bad : {-1, 3}) {
        EXPECT_EQ(PTRARRAY_ERR_INDEX, PtrArray_RemoveAt(&a, bad)) << bad;
        EXPECT_EQ(PTRARRAY_ERR_INDEX, PtrArray_Set(&a, bad, Item(9))) << bad;
        EXPECT_EQ(nullptr, PtrArray_Get(&a, bad)) << bad;
    }
    EXPECT_EQ(0, PtrArray_Set(&a, 1, Item(20)));
    EXPECT_EQ(0, PtrArray_RemoveAt(&a, 0));
    EXPECT_EQ((V{20, 3}), Items(a));
    EXPECT_EQ(0, PtrArray_RemoveAt(&a, 1)); // the last: its slot is nulled
    EXPECT_EQ((V{20}), Items(a));
    EXPECT_EQ(nullptr, a.items[1]);
    PtrArray_Destroy(&a, false);
}

// InitReserve empties the array, freeing the old items when asked. It then makes n null items and
// reserves n rounded up to a whole step: 25 with step 10 gives 30. A step of 0 or below reserves
// exactly n, and n of 0 leaves no storage.
TEST(PtrArray, InitReserveRoundsUpToTheStep)
{
    struct Case {
        int n, step, capacity;
        const char* why;
    } cases[] = {
        {25, 10, 30, "rounded up to a whole step"},
        {20, 10, 20, "already a whole step"},
        {7, 0, 7, "a step of 0 reserves exactly n (no division by zero)"},
        {7, -5, 7, "a negative step too"},
        {0, 10, 0, "nothing reserved, no storage"},
    };
    for (const Case& c : cases) {
        PtrArray a;
        PtrArray_Init(&a, -1, 10);
        PtrArray_Add(&a, strdup("old item"));
        ASSERT_EQ(0, PtrArray_InitReserve(&a, -1, c.step, c.n, true)) << c.why; // frees the old item
        EXPECT_EQ(c.n, a.count) << c.why;
        EXPECT_EQ(c.capacity, a.capacity) << c.why;
        EXPECT_EQ(c.step, a.growStep) << c.why;
        EXPECT_EQ(c.capacity == 0, a.items == nullptr) << c.why;
        for (int i = 0; i < a.capacity; i++)
            EXPECT_EQ(nullptr, a.items[i]) << c.why;
        PtrArray_Destroy(&a, false);
    }

    PtrArray a;
    PtrArray_Init(&a, -1, 10);
    PtrArray_Add(&a, Item(1));
    EXPECT_EQ(PTRARRAY_ERR_INDEX, PtrArray_InitReserve(&a, -1, 10, -1, false));
    EXPECT_EQ((V{1}), Items(a)); // a refused call changes nothing
    PtrArray_Destroy(&a, false);
}

// Destroy frees the storage and puts every field back to its default: -1 for the maximum, 10 for
// the step. The array can then be reused without a new Init, as the 11 adds reaching capacity 20
// show.
TEST(PtrArray, DestroyLeavesAReusableRestingArray)
{
    PtrArray a;
    PtrArray_Init(&a, 1, 0);
    PtrArray_InitReserve(&a, 1, 0, 1, false);
    PtrArray_Destroy(&a, false);
    EXPECT_EQ(0, a.count);
    EXPECT_EQ(0, a.capacity);
    EXPECT_EQ(-1, a.maxCapacity);
    EXPECT_EQ(10, a.growStep);
    EXPECT_EQ(nullptr, a.items);
    for (int i = 0; i < 11; i++)
        ASSERT_EQ(0, PtrArray_Add(&a, Item(i + 1)));
    EXPECT_EQ(20, a.capacity);
    PtrArray_Destroy(&a, false);

    // PtrArray_New returns an initialised heap struct. Destroy releases only the items and their
    // storage, so the struct itself is freed afterwards.
    PtrArray* heap = PtrArray_New(-1, 10);
    ASSERT_NE(nullptr, heap);
    PtrArray_Add(heap, strdup("x"));
    PtrArray_Destroy(heap, true);
    free(heap);
}

// ClearWith hands every slot, nulls included, to the callback in order, then empties the array but
// keeps its storage. DestroyWith with a null callback drops the items without releasing them and
// frees the storage.
TEST(PtrArray, ClearWithHandsOverEverySlotInOrder)
{
    // Kept static so the lambda below needs no capture and converts to a plain function pointer.
    // It is cleared first because a static outlives repeated test runs.
    static std::vector<intptr_t> released;
    released.clear();
    PtrArray a;
    PtrArray_Init(&a, -1, 10);
    PtrArray_Add(&a, Item(1));
    PtrArray_Add(&a, nullptr);
    PtrArray_Add(&a, Item(3));
    ASSERT_EQ(0, PtrArray_ClearWith(&a, [](void* item) { released.push_back(reinterpret_cast<intptr_t>(item)); }));
    EXPECT_EQ((V{1, 0, 3}), released);
    EXPECT_EQ(0, a.count);
    EXPECT_EQ(10, a.capacity); // storage kept
    EXPECT_EQ(nullptr, a.items[0]);

    PtrArray_Add(&a, Item(4));
    ASSERT_EQ(0, PtrArray_DestroyWith(&a, nullptr)); // empties without releasing
    EXPECT_EQ((V{1, 0, 3}), released);
    EXPECT_EQ(nullptr, a.items);
}

// Shrink cuts the capacity down to the count and keeps the items. At count 0 it frees the storage,
// and a null array is accepted.
TEST(PtrArray, ShrinkFitsTheStorage)
{
    PtrArray a;
    PtrArray_Init(&a, -1, 10);
    PtrArray_Add(&a, Item(1));
    PtrArray_Add(&a, Item(2));
    PtrArray_Shrink(&a);
    EXPECT_EQ(2, a.capacity);
    EXPECT_EQ((V{1, 2}), Items(a));
    PtrArray_Clear(&a, false);
    PtrArray_Shrink(&a);
    EXPECT_EQ(0, a.capacity);
    EXPECT_EQ(nullptr, a.items);
    PtrArray_Shrink(nullptr);
}

// CountIf counts items whose predicate result is nonzero, so items 1 to 5 give 3 odd ones.
// Mutating calls answer a null array with the null error, and queries on a null array give 0 or
// null.
TEST(PtrArray, CountIfAndNullArrays)
{
    PtrArray a;
    PtrArray_Init(&a, -1, 10);
    for (int i = 1; i <= 5; i++)
        PtrArray_Add(&a, Item(i));
    auto odd = [](const void* p) { return static_cast<int>(reinterpret_cast<intptr_t>(p) & 1); };
    EXPECT_EQ(3, PtrArray_CountIf(&a, odd));
    EXPECT_EQ(0, PtrArray_CountIf(nullptr, odd));
    EXPECT_EQ(0, PtrArray_CountIf(&a, nullptr));
    PtrArray_Destroy(&a, false);

    EXPECT_EQ(PTRARRAY_ERR_NULL, PtrArray_Init(nullptr, -1, 10));
    EXPECT_EQ(PTRARRAY_ERR_NULL, PtrArray_InitReserve(nullptr, -1, 10, 5, false));
    EXPECT_EQ(PTRARRAY_ERR_NULL, PtrArray_Add(nullptr, Item(1)));
    EXPECT_EQ(PTRARRAY_ERR_NULL, PtrArray_Insert(nullptr, 0, Item(1)));
    EXPECT_EQ(PTRARRAY_ERR_NULL, PtrArray_RemoveAt(nullptr, 0));
    EXPECT_EQ(PTRARRAY_ERR_NULL, PtrArray_Set(nullptr, 0, Item(1)));
    EXPECT_EQ(PTRARRAY_ERR_NULL, PtrArray_Grow(nullptr));
    EXPECT_EQ(PTRARRAY_ERR_NULL, PtrArray_Destroy(nullptr, true));
    EXPECT_EQ(0, PtrArray_Count(nullptr));
    EXPECT_EQ(0, PtrArray_Capacity(nullptr));
    EXPECT_EQ(nullptr, PtrArray_Get(nullptr, 0));
    EXPECT_STREQ("Array is full", PtrArray_ResultText(PTRARRAY_ERR_FULL));
    EXPECT_STREQ("Unknown error", PtrArray_ResultText(-1));
}

// ---------------------------------------------------------------------------------------------------

TEST(PtrList, CompareTreatsNullAsLess)
{
    // Compare gives -1 whenever exactly one side is null and 0 when both are. Non-null texts
    // compare as unsigned bytes, so a byte above 127 sorts after 'z'.
    C_PtrListRef list(-1, 10);
    struct Case {
        const char* a;
        const char* b;
        int want;
    } cases[] = {
        {nullptr, "x", -1}, {"x", nullptr, -1}, // -1 whichever side is null
        {nullptr, nullptr, 0}, {"a", "b", -1}, {"b", "a", 1}, {"abc", "abc", 0},
        {"\xe4", "z", 1}, // bytes compare unsigned
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, list.Compare(c.a, c.b)) << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null");
}

TEST(PtrList, SortsBothWays)
{
    C_PtrListRef list(-1, 10);
    char b[] = "b", a[] = "a", c[] = "c";
    list.Add(b);
    list.Add(a);
    list.Add(c);
    list.Sort(true);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), Texts(list));
    list.Sort(false);
    EXPECT_EQ((std::vector<std::string>{"c", "b", "a"}), Texts(list));
}

// A true third constructor argument makes the list own its items, and its destructor frees them,
// skipping the null one; a reference list leaves them alone. Each list takes the next value of
// g_ptrListSerial. The process-wide instance counters are compared against a snapshot, since other
// tests create lists too.
TEST(PtrList, OwningListReleasesItsItemsAndRefListDoesNot)
{
    int created0, destroyed0;
    C_PtrList::GetInstanceCounters(&created0, &destroyed0);
    char* kept = strdup("kept");
    {
        C_PtrList owning(-1, 10, true);
        owning.Add(strdup("one"));
        owning.Add(nullptr);
        owning.Add(strdup("two")); // freed by the destructor; a leak fails the sanitizer build
        C_PtrListRef ref(-1, 10);
        ref.Add(kept);
        EXPECT_EQ(owning.serial + 1, ref.serial);
        EXPECT_EQ(ref.serial + 1, g_ptrListSerial);
    }
    EXPECT_STREQ("kept", kept);
    free(kept);
    int created, destroyed;
    C_PtrList::GetInstanceCounters(&created, &destroyed);
    EXPECT_EQ(created0 + 2, created);
    EXPECT_EQ(destroyed0 + 2, destroyed);

    // The object release frees memory made with new; a mismatch or leak fails the sanitizer build.
    C_PtrListRef objects(-1, 10);
    objects.DeleteObjectItem(new int(5));
    objects.DeleteObjectItem(nullptr);
}

namespace {
// Counts its releases instead of freeing.
class CountingList : public C_PtrList {
public:
    CountingList() : C_PtrList(-1, 10, true) {}
    // The list is emptied without releasing here. By the time the base destructor runs, the
    // override no longer applies, and the base release would free the fake items.
    ~CountingList() override { Clear(false); }
    void DeleteItem(void* item) override { released.push_back(reinterpret_cast<intptr_t>(item)); }
    V released;
};
} // namespace

// RemoveAt with true releases the removed item unless it is null, and index 4, equal to the count,
// is refused. DeleteAllItems then releases 1 and 4 but keeps the count at 2 with nulled slots, so
// the final Clear(true) has nothing left to release.
TEST(PtrList, ReleasesGoThroughTheSubclass)
{
    CountingList list;
    list.Add(Item(1));
    list.Add(Item(2));
    list.Add(nullptr);
    list.Add(Item(4));
    EXPECT_FALSE(list.RemoveAt(4, true));
    EXPECT_TRUE(list.RemoveAt(1, true));
    EXPECT_TRUE(list.RemoveAt(1, true)); // the null item: nothing to release
    EXPECT_EQ((V{2}), list.released);
    list.DeleteAllItems();
    EXPECT_EQ((V{2, 1, 4}), list.released);
    EXPECT_EQ(2, list.Count()); // the count stays, slots nulled
    EXPECT_EQ(nullptr, list.Get(0));
    EXPECT_TRUE(list.Clear(true));
    EXPECT_EQ(0, list.Count());
}

// Move takes the item out at the first index and inserts it at the second: Move(0,3) turns
// [1,2,3,4,5] into [2,3,4,5] and then [2,3,4,1,5]. Move(4,1) then gives [2,5,3,4,1], and a target
// equal to the count is refused. AddUnique refuses an item already present.
TEST(PtrList, EditingMembers)
{
    C_PtrListRef list(-1, 10);
    EXPECT_EQ(-1, list.GetMaxCount());
    EXPECT_EQ(10, list.GetGrowStep());
    EXPECT_EQ(nullptr, list.Last());
    EXPECT_EQ(nullptr, list.Pop());
    EXPECT_FALSE(list.Insert(0, nullptr)); // refused
    EXPECT_TRUE(list.Add(nullptr));        // accepted
    EXPECT_EQ(1, list.Count());
    list.Clear(false);

    for (int i = 1; i <= 5; i++)
        list.Add(Item(i));
    EXPECT_TRUE(list.Move(0, 3));
    EXPECT_EQ((V{2, 3, 4, 1, 5}), Items(list));
    EXPECT_TRUE(list.Move(4, 1));
    EXPECT_EQ((V{2, 5, 3, 4, 1}), Items(list));
    EXPECT_TRUE(list.Move(2, 2));
    EXPECT_FALSE(list.Move(0, 5));
    EXPECT_TRUE(list.Swap(0, 4));
    EXPECT_FALSE(list.Swap(-1, 0));
    EXPECT_EQ((V{1, 5, 3, 4, 2}), Items(list));

    EXPECT_FALSE(list.AddUnique(Item(3)));
    EXPECT_TRUE(list.AddUnique(Item(6)));
    EXPECT_EQ(2, list.IndexOf(Item(3)));
    EXPECT_EQ(-1, list.IndexOf(Item(9)));
    EXPECT_TRUE(list.Remove(Item(3)));
    EXPECT_FALSE(list.Remove(Item(3)));
    EXPECT_EQ(Item(6), list.Pop());
    EXPECT_EQ(Item(2), list.Last());
    list.Set(0, Item(7));
    list.Set(9, Item(8)); // ignored
    EXPECT_TRUE(list.Insert(1, Item(9)));
    EXPECT_EQ((V{7, 9, 5, 4, 2}), Items(list));
    EXPECT_TRUE(list.IsValidIndex(4));
    EXPECT_FALSE(list.IsValidIndex(5));
}

// Dump writes one line per item, giving its index and its value in decimal, and then a rule of 34
// '=' signs. The lines are captured from the console.
TEST(PtrList, DumpWritesEveryItemThenARule)
{
    ConsoleCapture console(true);
    C_PtrListRef list(-1, 10);
    list.Add(Item(7));
    list.Add(reinterpret_cast<void*>(intptr_t(0x123456789)));
    list.Dump();
    ASSERT_EQ(3u, console.lines.size());
    // Each line: the time prefix "hh:mm:ss " and the text.
    EXPECT_EQ("index(0), value(7)", console.lines[0].substr(9));
    EXPECT_EQ("index(1), value(4886718345)", console.lines[1].substr(9)); // the whole 64-bit pointer
    EXPECT_EQ(std::string(34, '='), console.lines[2].substr(9));
}
