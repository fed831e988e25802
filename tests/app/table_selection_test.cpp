// The selection boxes of tables on the default template: what they show is what the document selects,
// ticking and unticking stick through a rebuild, and an export carries exactly the ticked tables.
#include "round_trip_fixture.h"

#include "config/pack_image.h"
#include "core/file_io.h"

#include <cstdlib>
#include <functional>
#include <set>

namespace {

#define OPT_DIGITMAP "/DIGITMAP/DIGITMAP"     // a table whose node counts more rows than it holds
#define OPT_DIAL_TONE "/TONE/DIAL_TONE"       // four tables that are rows of the same six keys
#define OPT_BUSY_TONE "/TONE/BUSY_TONE"
#define OPT_LONG_LEVEL "/LONG_CONTROL/3_LEVEL" // one level of a list whose six levels are one key

class TableSelectionTest : public RoundTripTest {
protected:
    // The names of the records of a profile file; "?" when it is no sound profile.
    static std::set<std::string> Records(const char* path)
    {
        int size = 0;
        uint8_t* image = static_cast<uint8_t*>(File_Load(path, &size));
        PtrArray list;
        PtrArray_Init(&list, -1, 16);
        std::set<std::string> names;
        if (image == nullptr || !Pack_Verify(image, &size, false) || !Pack_ReadProfileRecords(image, size, &list))
            names.insert("?");
        for (int i = 0; i < PtrArray_Count(&list); i++)
            names.insert(static_cast<ProfileRecord*>(PtrArray_Get(&list, i))->name);
        PtrArray_Destroy(&list, true);
        free(image);
        return names;
    }
    static std::set<std::string> KeyNames(std::initializer_list<int32_t> keys)
    {
        std::set<std::string> names;
        for (int32_t key : keys)
            names.insert(g_keyTable[key].name);
        return names;
    }
    // Reads the pages back and builds them anew, as a view switch does (twice, to end as it began).
    void Rebuild()
    {
        ASSERT_TRUE(m_frame->ToggleAliasNames());
        ASSERT_TRUE(m_frame->ToggleAliasNames());
    }
    std::set<std::string> Export(const char* path)
    {
        EXPECT_TRUE(m_frame->SaveFile(path, false));
        return Records(path);
    }
};

const std::set<std::string> kNothing;

} // namespace

TEST_F(TableSelectionTest, ATableBoxShowsItsSelectionAndTheExportCarriesIt)
{
    OpenDefault();
    // The default template selects no table, and no box says otherwise.
    for (const char* path : { OPT_DIGITMAP, OPT_FILTER, OPT_DIAL_TONE, OPT_LONG_LEVEL, "/PHONE_BOOK/PHONE_BOOK" }) {
        ASSERT_NE(nullptr, Box(path)) << path;
        EXPECT_FALSE(Box(path)->GetValue()) << path;
    }
    EXPECT_EQ(kNothing, Export("none.profile"));

    const std::set<std::string> digitmap =
        KeyNames({ KEY_DialingPlanEnable, KEY_DialingPlanPrefix, KEY_DialingPlanLength, KEY_DialingPlanInterface });
    Click(Box(OPT_DIGITMAP), true);
    Rebuild();
    EXPECT_TRUE(Box(OPT_DIGITMAP)->GetValue());
    EXPECT_FALSE(Box(OPT_FILTER)->GetValue());
    EXPECT_EQ(digitmap, Export("map.profile"));

    Click(Box(OPT_DIGITMAP), false);
    Rebuild();
    EXPECT_FALSE(Box(OPT_DIGITMAP)->GetValue());
    EXPECT_EQ(kNothing, Export("none.profile"));
}

// Tables that are rows of the same keys share one selection: ticking one ticks them all and unticking
// one unticks them all, whichever comes first on the page.
TEST_F(TableSelectionTest, TablesOfTheSameKeysAreSelectedTogether)
{
    OpenDefault();
    const std::set<std::string> tones =
        KeyNames({ KEY_TrunkCptLowFrequency, KEY_TrunkCptHighFrequency, KEY_TrunkCptTOn1, KEY_TrunkCptTOff1,
                   KEY_TrunkCptTOn2, KEY_TrunkCptTOff2 });
    const char* toneTables[] = { OPT_DIAL_TONE, "/TONE/CONGESTION_TONE", OPT_BUSY_TONE, "/TONE/RING_BACK_TONE" };

    Click(Box(OPT_DIAL_TONE), true); // the first of the four on its page
    Rebuild();
    for (const char* path : toneTables)
        EXPECT_TRUE(Box(path)->GetValue()) << path;
    EXPECT_EQ(tones, Export("tones.profile"));

    Click(Box(OPT_BUSY_TONE), false);
    Rebuild();
    for (const char* path : toneTables)
        EXPECT_FALSE(Box(path)->GetValue()) << path;
    EXPECT_EQ(kNothing, Export("none.profile"));

    Click(Box(OPT_LONG_LEVEL), true);
    Rebuild();
    EXPECT_TRUE(Box("/LONG_CONTROL/0_LEVEL")->GetValue());
    EXPECT_TRUE(Box("/LONG_CONTROL/5_LEVEL")->GetValue());
    EXPECT_FALSE(Box("/LONG_EXCEPTION/3_LEVEL")->GetValue());
    EXPECT_EQ(KeyNames({ KEY_LongDistanceControl }), Export("codes.profile"));
}

// A profile that carries a table, opened or imported, shows the table ticked with the profile's rows.
TEST_F(TableSelectionTest, AProfileThatCarriesATableShowsItTicked)
{
    OpenDefault();
    ASSERT_EQ(1, cli_node_set_text(Node(OPT_DIGITMAP), 0, "1 (99) 4 2")); // as a CLI line stores it
    Click(Box(OPT_DIGITMAP), true);
    ASSERT_EQ(4u, Export("map.profile").size());
    m_frame->ClearPages();
    m_frame->CloseTemplate();

    ASSERT_TRUE(m_frame->OpenTemplate("map.profile", true));
    EXPECT_TRUE(Box(OPT_DIGITMAP)->GetValue());
    EXPECT_FALSE(Box(OPT_FILTER)->GetValue());
    EXPECT_EQ("1 (99) 4 2", Value(OPT_DIGITMAP, 0));
    m_frame->ClearPages();
    m_frame->CloseTemplate();

    OpenDefault();
    EXPECT_FALSE(Box(OPT_DIGITMAP)->GetValue());
    ScriptedChooser chooser;
    chooser.Choose("map.profile");
    ASSERT_TRUE(m_frame->ImportProfile());
    EXPECT_TRUE(Box(OPT_DIGITMAP)->GetValue());
    EXPECT_EQ("1 (99) 4 2", Value(OPT_DIGITMAP, 0));
}

// A table's rows are not edited in the pages, and its value box shows it: disabled, with a tooltip that
// says where the rows come from. Every other value box stays enabled, and so does the selection box of
// every option, a table's included.
TEST_F(TableSelectionTest, ATableValueBoxIsShownAsOneThatCannotEdit)
{
    OpenDefault();
    for (const char* path : { OPT_DIGITMAP, "/PHONE_BOOK/PHONE_BOOK", OPT_FILTER, OPT_DIAL_TONE }) {
        C_VantrelCheckBox* value = dynamic_cast<C_VantrelCheckBox*>(EditorOf(Node(path)));
        ASSERT_NE(nullptr, value) << path;
        EXPECT_FALSE(value->IsEnabled()) << path;
        EXPECT_NE(wxNOT_FOUND, value->GetToolTipText().Find(Text_ToWx(ITEM_TABLE_ROWS_HINT))) << path;
        EXPECT_TRUE(Box(path)->IsEnabled()) << path;
    }
    std::function<void(ConfigTreeNode*)> visit = [&](ConfigTreeNode* node) {
        C_VantrelCheckBox* value = dynamic_cast<C_VantrelCheckBox*>(EditorOf(node));
        if (value != nullptr && value->m_isValueBox != 0) {
            bool table = node->valueType == KEYTYPE_NONE;
            EXPECT_EQ(!table, value->IsEnabled()) << Page_GetItemPath(node);
            EXPECT_EQ(table, value->GetToolTipText().Find(Text_ToWx(ITEM_TABLE_ROWS_HINT)) != wxNOT_FOUND)
                << Page_GetItemPath(node);
        }
        if (BoxOf(node) != nullptr) {
            EXPECT_TRUE(BoxOf(node)->IsEnabled()) << Page_GetItemPath(node);
        }
        for (int i = 0; i < PtrArray_Count(&node->children); i++)
            visit(static_cast<ConfigTreeNode*>(PtrArray_Get(&node->children, i)));
    };
    visit(g_cliRoot);

    // The selection box beside a disabled value box selects its table.
    Click(Box(OPT_FILTER), true);
    m_frame->UpdateDataFromControls();
    EXPECT_TRUE(PackDocument_NodeSelected(&m_frame->m_doc, Node(OPT_FILTER)));
}
