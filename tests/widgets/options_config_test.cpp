// The options settings binder: a dialog's controls filled from and saved to one group of a settings
// file, by control kind and value type.
#include <climits>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <vector>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "core/wx_text.h"
#include "support/gui/gui_harness.h"
#include "support/scratch_dir.h"
#include "widgets/options_config.h"

namespace {

enum Kind { TEXT, CHECK, RADIO, GRID, NOTEBOOK };

// Fixture for the binder tests: each test gets a fresh scratch directory, a settings path inside
// it that need not exist yet, and a frame that parents every control the test makes.
class OptionsConfigTest : public GuiTest {
protected:
    void SetUp() override
    {
        scratch = std::make_unique<ScratchDir>();
        path = scratch->file("options.ini");
        frame = new wxFrame(nullptr, wxID_ANY, "options");
    }
    void TearDown() override
    {
        // The base teardown runs first, and the scratch directory holding the settings file is
        // dropped only after it.
        GuiTest::TearDown();
        scratch.reset();
    }

    // Grids default to 5 rows by 2 columns and notebooks always get 3 pages, which sets the clamp
    // limits in the rule cases: a stored row of 9 becomes 4 and a stored page of 7 becomes 2.
    wxWindow* Make(Kind kind, int rows = 5, int cols = 2)
    {
        switch (kind) {
        case TEXT:
            return new wxTextCtrl(frame, wxID_ANY);
        case CHECK:
            return new wxCheckBox(frame, wxID_ANY, "check");
        case RADIO:
            // wxRB_GROUP makes each radio button made here start its own group, so setting it
            // never clears another control.
            return new wxRadioButton(frame, wxID_ANY, "radio", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        case GRID: {
            wxGrid* grid = new wxGrid(frame, wxID_ANY);
            grid->CreateGrid(rows, cols);
            return grid;
        }
        case NOTEBOOK: {
            wxNotebook* book = new wxNotebook(frame, wxID_ANY);
            for (int i = 0; i < 3; i++)
                book->AddPage(new wxPanel(book), wxString::Format("page %d", i));
            return book;
        }
        }
        return nullptr;
    }

    // A control's state as text: the field's text, "1"/"0" for boxes, the cursor row or the page.
    static std::string State(wxWindow* w)
    {
        // The casts are tried in order, and any other kind of window reads as "?".
        if (wxTextCtrl* t = dynamic_cast<wxTextCtrl*>(w))
            return Text_FromWx(t->GetValue());
        if (wxCheckBox* c = dynamic_cast<wxCheckBox*>(w))
            return c->GetValue() ? "1" : "0";
        if (wxRadioButton* r = dynamic_cast<wxRadioButton*>(w))
            return r->GetValue() ? "1" : "0";
        if (wxGrid* g = dynamic_cast<wxGrid*>(w))
            return std::to_string(g->GetGridCursorRow());
        if (wxNotebook* n = dynamic_cast<wxNotebook*>(w))
            return std::to_string(n->GetSelection());
        return "?";
    }

    // Grid rows are parsed with atoi and always placed in column 0; a window of no known kind is
    // left as it is.
    static void SetState(wxWindow* w, const std::string& s)
    {
        if (wxTextCtrl* t = dynamic_cast<wxTextCtrl*>(w))
            t->SetValue(Text_ToWx(s));
        else if (wxCheckBox* c = dynamic_cast<wxCheckBox*>(w))
            c->SetValue(s == "1");
        else if (wxRadioButton* r = dynamic_cast<wxRadioButton*>(w))
            r->SetValue(s == "1");
        else if (wxGrid* g = dynamic_cast<wxGrid*>(w))
            g->SetGridCursor(atoi(s.c_str()), 0);
        else if (wxNotebook* n = dynamic_cast<wxNotebook*>(w))
            n->SetSelection(atoi(s.c_str()));
    }

    std::unique_ptr<ScratchDir> scratch;
    std::string path;
    wxFrame* frame = nullptr;
};

// Covers one full cycle: a load from a file that does not exist shows every default, the edited
// states are saved, and a second binder on the same file loads them back.
TEST_F(OptionsConfigTest, FreshFileGivesDefaultsAndTheSavedStateComesBack)
{
    wxTextCtrl* name = static_cast<wxTextCtrl*>(Make(TEXT));
    wxCheckBox* enabled = static_cast<wxCheckBox*>(Make(CHECK));
    wxRadioButton* modeA = new wxRadioButton(frame, wxID_ANY, "A", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    wxRadioButton* modeB = new wxRadioButton(frame, wxID_ANY, "B");
    wxGrid* grid = static_cast<wxGrid*>(Make(GRID));
    wxNotebook* book = static_cast<wxNotebook*>(Make(NOTEBOOK));
    // Both configs bind the same keys, controls and types in the same order, so the second reads
    // exactly what the first wrote.
    auto bind = [&](C_OptionsConfig& cfg) {
        ASSERT_TRUE(cfg.AddString("Name", name, "abc", OPTION_TYPE_OWN));
        ASSERT_TRUE(cfg.AddBool("Enabled", enabled, true, OPTION_TYPE_OWN));
        ASSERT_TRUE(cfg.AddBool("ModeA", modeA, true, OPTION_TYPE_BOOL));
        ASSERT_TRUE(cfg.AddBool("ModeB", modeB, false, OPTION_TYPE_BOOL));
        ASSERT_TRUE(cfg.AddInt("Row", grid, 2, OPTION_TYPE_INT));
        ASSERT_TRUE(cfg.AddInt("Page", book, 1, OPTION_TYPE_INT));
    };
    // The states of all six controls, in binding order.
    auto states = [&] {
        std::vector<std::string> all;
        for (wxWindow* w : std::initializer_list<wxWindow*>{ name, enabled, modeA, modeB, grid, book })
            all.push_back(State(w));
        return all;
    };
    {
        // This binder lives in its own block, and the file is read only after it is destroyed.
        C_OptionsConfig cfg(Text_ToWx(path), "Brenvault", "test");
        bind(cfg);
        cfg.LoadControls();
        EXPECT_EQ((std::vector<std::string>{ "abc", "1", "1", "0", "2", "1" }), states());

        name->SetValue("x y");
        enabled->SetValue(false);
        // modeB follows modeA in the group modeA started, so turning it on clears modeA; the file
        // then holds ModeA=0 and ModeB=1.
        modeB->SetValue(true);
        // The cursor is put in column 1 on purpose, so the load can be seen to move it back to
        // column 0.
        grid->SetGridCursor(3, 1);
        book->SetSelection(2);
        cfg.SaveControls();
    }
    // Entries are written under the default group in binding order, with booleans as 1 or 0 and
    // the grid row and the notebook page as plain decimals.
    EXPECT_EQ("[OPTIONS]\nName=x y\nEnabled=0\nModeA=0\nModeB=1\nRow=3\nPage=2\n", ReadWholeFile(path));

    // Every control is given a state that differs from the saved one, so each expected value can
    // only come from the load.
    name->SetValue("");
    enabled->SetValue(true);
    modeA->SetValue(true);
    grid->SetGridCursor(0, 0);
    book->SetSelection(0);
    C_OptionsConfig cfg(Text_ToWx(path), "Brenvault", "test");
    bind(cfg);
    cfg.LoadControls();
    EXPECT_EQ((std::vector<std::string>{ "x y", "0", "0", "1", "3", "2" }), states());
    EXPECT_EQ(0, grid->GetGridCursorCol()); // a load puts the cursor in the first column
}

enum Direction { LOAD, SAVE };

// One load or save check. The type is given as a raw number: 1 string, 2 integer, 3 boolean, and
// anything else is passed through unchanged.
struct RuleCase {
    const char* why;
    Direction direction;
    Kind kind;
    int type;
    const char* defaultText; // the default: text of string bindings, number of integer ones, "1"/"0" of booleans
    const char* stored;      // LOAD: the file's entry (null: none); SAVE: the state given to the control
    const char* expected;    // LOAD: the control's state; SAVE: the entry written
};

// Worked example: an entry of 4294967297 does not fit 32 bits and loads as 2147483647 rather than
// wrapping to 1.
const RuleCase kRules[] = {
    { "missing entry: integer default shown in decimal", LOAD, TEXT, 2, "5", nullptr, "5" },
    { "missing entry: boolean default as 1", LOAD, TEXT, 3, "1", nullptr, "1" },
    { "an integer entry that is no number gives the default", LOAD, TEXT, 2, "5", "abc", "5" },
    { "overlong integer clamped to 32 bits", LOAD, TEXT, 2, "0", "4294967297", "2147483647" },
    { "values are never expanded", LOAD, TEXT, 1, "", "$HOME/x", "$HOME/x" },
    { "any non-zero boolean is on", LOAD, CHECK, 3, "0", "7", "1" },
    { "string binding: default text read as a number", LOAD, CHECK, 1, "1", nullptr, "1" },
    { "string binding: stored 0 is off", LOAD, CHECK, 1, "1", "0", "0" },
    { "integer default of a check box", LOAD, CHECK, 2, "3", nullptr, "1" },
    { "grid row beyond the rows: the last", LOAD, GRID, 2, "0", "9", "4" },
    { "negative grid row: the first", LOAD, GRID, 2, "3", "-3", "0" },
    { "overlong negative row clamped, not wrapped", LOAD, GRID, 2, "3", "-4294967295", "0" },
    { "string binding: leading number of the default text", LOAD, GRID, 1, " 3x", nullptr, "3" },
    { "boolean notebook: always the first page", LOAD, NOTEBOOK, 3, "1", "2", "0" },
    { "notebook page clamped", LOAD, NOTEBOOK, 2, "0", "7", "2" },
    { "a type outside 1..3 is not loaded", LOAD, TEXT, 9, "", "zz", "" },
    { "number between blanks", SAVE, TEXT, 2, "0", " 42 ", "42" },
    { "letters only: 0", SAVE, TEXT, 2, "0", "abc", "0" },
    { "overlong number clamped", SAVE, TEXT, 2, "0", "99999999999", "2147483647" },
    { "text as boolean: its number != 0", SAVE, TEXT, 3, "0", "7", "1" },
    { "check box as string: 1 or 0", SAVE, CHECK, 1, "0", "1", "1" },
    { "radio button as integer", SAVE, RADIO, 2, "0", "1", "1" },
    { "radio button as boolean", LOAD, RADIO, 3, "0", "1", "1" },
    { "grid row as string", SAVE, GRID, 1, "0", "3", "3" },
    { "grid row as boolean: row != 0", SAVE, GRID, 3, "0", "2", "1" },
    { "notebook page as integer", SAVE, NOTEBOOK, 2, "0", "2", "2" },
};

TEST_F(OptionsConfigTest, LoadAndSaveRules)
{
    for (const RuleCase& c : kRules) {
        SCOPED_TRACE(c.why);
        // A load case starts from a removed file and writes only the K entry, if there is one. A
        // save case keeps the file, and the check after it still holds because every case uses the
        // same group and key.
        if (c.direction == LOAD) {
            remove(path.c_str());
            if (c.stored != nullptr) {
                ASSERT_TRUE(WriteWholeFile(path, std::string("[OPTIONS]\nK=") + c.stored + "\n"));
            }
        }
        wxWindow* control = Make(c.kind);
        {
            C_OptionsConfig cfg(Text_ToWx(path), "Brenvault", "test");
            // The default text picks the overload. Type 3 is on only when the text starts with
            // '1', and types 2 and 9 go through atoi, so the empty default of the type 9 case
            // becomes 0.
            if (c.type == 1)
                ASSERT_TRUE(cfg.AddString("K", control, c.defaultText, c.type));
            else if (c.type == 3)
                ASSERT_TRUE(cfg.AddBool("K", control, c.defaultText[0] == '1', c.type));
            else
                ASSERT_TRUE(cfg.AddInt("K", control, atoi(c.defaultText), c.type));
            if (c.direction == LOAD) {
                cfg.LoadControls();
                EXPECT_EQ(c.expected, State(control));
            } else {
                SetState(control, c.stored);
                cfg.SaveControls();
            }
        }
        // The file is checked only after the binder has been destroyed.
        if (c.direction == SAVE) {
            EXPECT_EQ(std::string("[OPTIONS]\nK=") + c.expected + "\n", ReadWholeFile(path));
        } else if (c.stored == nullptr) {
            // A load that finds no entry must leave the file uncreated.
            EXPECT_FALSE(wxFileExists(Text_ToWx(path))) << "a load wrote the file";
        }
        // Destroying each control keeps the frame from filling up with the controls of earlier
        // cases.
        control->Destroy();
    }
}

TEST_F(OptionsConfigTest, GridWithoutRowsOrColumnsIsLeftAlone)
{
    ASSERT_TRUE(WriteWholeFile(path, "[OPTIONS]\nR=2\n"));
    for (int cols : { 0, 2 }) {
        // The first pass makes 5 rows and no columns, and the second makes no rows and 2 columns.
        wxGrid* grid = static_cast<wxGrid*>(Make(GRID, cols == 0 ? 5 : 0, cols));
        C_OptionsConfig cfg(Text_ToWx(path), "Brenvault", "test");
        ASSERT_TRUE(cfg.AddInt("R", grid, 0, OPTION_TYPE_INT));
        cfg.LoadControls(); // a wx assert here fails the test
        // A cursor row of -1 shows the load never placed the grid cursor, although the stored row
        // is 2.
        EXPECT_EQ(-1, grid->GetGridCursorRow());
    }
}

TEST_F(OptionsConfigTest, GroupLosesTrailingBlanks)
{
    {
        C_OptionsConfig cfg(Text_ToWx(path), "Brenvault", "test");
        EXPECT_EQ("OPTIONS", cfg.GetGroup());
        // Trailing blanks and tabs are removed but leading ones are kept, and the group path wraps
        // the name in slashes.
        cfg.SetGroup(" G1  \t");
        EXPECT_EQ(" G1", cfg.GetGroup());
        EXPECT_EQ("/ G1/", cfg.m_groupPath);
        cfg.SetGroup("G1  ");
        EXPECT_EQ("G1", cfg.GetGroup());
        EXPECT_EQ("/G1/", cfg.m_groupPath);
        EXPECT_TRUE(cfg.WriteInt("n", -12));
        EXPECT_EQ(-12, cfg.ReadInt("n", 0));
    }
    // Only the last group set appears in the file, because nothing was written while " G1" was the
    // group.
    EXPECT_EQ("[G1]\nn=-12\n", ReadWholeFile(path));
}

TEST_F(OptionsConfigTest, AddKeepsNothingOnFailureAndResolvesTheOwnType)
{
    wxWindow* text = Make(TEXT);
    C_OptionsConfig cfg(Text_ToWx(path), "Brenvault", "test");
    // A null default text and a null key are both refused, and neither adds a binding.
    EXPECT_FALSE(cfg.AddString("K", text, nullptr, OPTION_TYPE_STRING));
    EXPECT_FALSE(cfg.AddInt(nullptr, text, 1, OPTION_TYPE_INT));
    EXPECT_EQ(0, cfg.GetCount());

    // Type 4 becomes the operation's own type; each integer overload is chosen without ambiguity and
    // keeps a 32-bit default.
    ASSERT_TRUE(cfg.AddString("s", text, "d", OPTION_TYPE_OWN));
    ASSERT_TRUE(cfg.AddInt("i", text, -7, OPTION_TYPE_OWN));
    // Worked example: 3000000000u does not fit an int32_t and is stored as INT32_MAX, and
    // -5000000000L is stored as INT32_MIN.
    ASSERT_TRUE(cfg.AddInt("u", text, 3000000000u, OPTION_TYPE_OWN));
    ASSERT_TRUE(cfg.AddInt("l", text, -5000000000L, OPTION_TYPE_OWN));
    ASSERT_TRUE(cfg.AddBool("b", text, true, OPTION_TYPE_OWN));
    // Type 7 is kept as given, while type 4 becomes the type of the call that adds it.
    ASSERT_TRUE(cfg.AddBool("x", text, true, 7));
    ASSERT_EQ(6, cfg.GetCount());
    struct Want {
        int type;
        int32_t defaultInt;
        int defaultBool;
    } const want[] = { { 1, 0, 0 }, { 2, -7, 0 }, { 2, INT32_MAX, 0 }, { 2, INT32_MIN, 0 }, { 3, 0, 1 }, { 7, 0, 1 } };
    for (int i = 0; i < 6; i++) {
        const OptionBinding* b = static_cast<const OptionBinding*>(PtrArray_Get(&cfg.m_bindings, i));
        EXPECT_EQ(want[i].type, b->type) << i;
        EXPECT_EQ(want[i].defaultInt, b->defaultInt) << i;
        EXPECT_EQ(want[i].defaultBool, b->defaultBool) << i;
        // Only the string binding keeps a default text; the others keep their default as a number.
        EXPECT_EQ(i == 0, b->defaultText != nullptr) << i;
    }
}

TEST_F(OptionsConfigTest, RelativeNameIsTakenFromTheWorkingDirectory)
{
    // HOME points to an empty directory inside the scratch area, so a file written under HOME
    // would show up there.
    std::string home = scratch->file("home");
    ASSERT_EQ(0, mkdir(home.c_str(), 0700));
    const char* oldHome = getenv("HOME");
    // The old value is copied, since setenv can overwrite or invalidate the storage that getenv
    // pointed to.
    std::string savedHome = oldHome != nullptr ? oldHome : "";
    setenv("HOME", home.c_str(), 1);
    {
        // The binder is destroyed at the end of this block, before HOME is restored and before the
        // file is looked for.
        C_OptionsConfig cfg("rel.ini", "Brenvault", "test");
        cfg.WriteString("k", "v");
    }
    if (oldHome != nullptr)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
    // The relative name must end up in the scratch directory, and nothing may be written under
    // HOME.
    EXPECT_EQ("[OPTIONS]\nk=v\n", ReadWholeFile(scratch->file("rel.ini")));
    EXPECT_FALSE(wxFileExists(Text_ToWx(home + "/rel.ini")));
}

} // namespace
