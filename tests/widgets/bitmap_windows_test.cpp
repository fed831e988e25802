// The bitmap panel, the log text control and the splash window: a registered test image drawn centred
// and clipped, the line limit, and the splash wait on the fake clock.
#include <wx/frame.h>
#include <wx/image.h>

#include "core/line_sink.h"
#include "platform/pf_time.h"
#include "resources/images.h"
#include "support/gui/gui_harness.h"
#include "widgets/bitmap_panel.h"
#include "widgets/log_text_ctrl.h"
#include "widgets/splash_frame.h"

namespace {

const char kImageName[] = "test.gradient";

// Every pixel of the 64 x 48 test image has a colour of its own.
wxColour ImageColour(int x, int y)
{
    // Red is x * 4 and green y * 5, which top out at 252 and 235 for (63, 47), so no channel wraps
    // past 255 inside the image.
    return wxColour(static_cast<unsigned char>(x * 4), static_cast<unsigned char>(y * 5), 77);
}

// Each test gets a fresh registration of the test image and a hidden frame to parent its widgets.
class BitmapWindowsTest : public GuiTest {
protected:
    void SetUp() override
    {
        wxImage image(64, 48);
        for (int y = 0; y < 48; y++)
            for (int x = 0; x < 64; x++) {
                wxColour c = ImageColour(x, y);
                image.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
            }
        // ASSERT stops the test here if the image could not be registered, since every later check
        // needs it.
        ASSERT_TRUE(Res_Register(kImageName, wxBitmap(image)));
        frame = new wxFrame(nullptr, wxID_ANY, "bitmaps");
    }
    void TearDown() override
    {
        // After the base teardown, the name is registered again with wxNullBitmap, so later tests
        // do not find the test image.
        GuiTest::TearDown();
        Res_Register(kImageName, wxNullBitmap);
    }

    wxFrame* frame = nullptr;
};

TEST_F(BitmapWindowsTest, PanelCentresTheImageAndClipsItWhenLarger)
{
    C_BitmapPanel* panel = new C_BitmapPanel(kImageName, frame, wxID_ANY, wxDefaultPosition, wxSize(100, 60));
    wxImage out = Gui_RenderToImage(100, 60, [&](wxDC& dc) { panel->Draw(dc, wxSize(100, 60)); });
    EXPECT_EQ(ImageColour(0, 0), Gui_PixelAt(out, 18, 6)); // (100 - 64) / 2, (60 - 48) / 2
    // The last image pixel lands at (18 + 63, 6 + 47), so the image spans 18..81 by 6..53.
    EXPECT_EQ(ImageColour(63, 47), Gui_PixelAt(out, 81, 53));
    // One pixel outside each image corner is still the white background.
    EXPECT_EQ(*wxWHITE, Gui_PixelAt(out, 17, 6));
    EXPECT_EQ(*wxWHITE, Gui_PixelAt(out, 82, 53));

    // 40 x 31 shows the middle: offsets -12 and -8 (-17 / 2 is -8, toward zero).
    out = Gui_RenderToImage(40, 31, [&](wxDC& dc) { panel->Draw(dc, wxSize(40, 31)); });
    EXPECT_EQ(ImageColour(12, 8), Gui_PixelAt(out, 0, 0));
    // The bottom-right pixel (39, 30) plus offsets 12 and 8 gives image pixel (51, 38).
    EXPECT_EQ(ImageColour(51, 38), Gui_PixelAt(out, 39, 30));
}

TEST_F(BitmapWindowsTest, UnknownImageIsNeitherMeasuredNorDrawn)
{
    C_BitmapPanel* panel = new C_BitmapPanel(frame, wxID_ANY, wxDefaultPosition, wxSize(50, 40));
    EXPECT_TRUE(panel->SetBitmap("no such image")); // the object exists; it draws nothing
    wxImage out = Gui_RenderToImage(50, 40, [&](wxDC& dc) { panel->Draw(dc, wxSize(50, 40)); });
    // The centre is still white, so nothing was drawn.
    EXPECT_EQ(*wxWHITE, Gui_PixelAt(out, 25, 20));
    // A real paint: a wx assert would fail the test.
    int paints = 0;
    // Skip lets the panel's own paint handler run after the counter.
    panel->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        paints++;
        event.Skip();
    });
    frame->Show();
    Gui_WaitFor([&paints] { return paints > 0; }, "the panel painted");
    EXPECT_GT(paints, 0);
}

TEST_F(BitmapWindowsTest, LogKeepsTheNewestLinesWithTheInsertionPointAtTheEnd)
{
    C_LogTextCtrl* log = new C_LogTextCtrl(frame, wxID_ANY, "start", wxDefaultPosition, wxSize(200, 100), true);
    // The text "start" passed to the constructor does not show up as the value.
    EXPECT_EQ("", log->GetValue());
    EXPECT_TRUE(log->HasFlag(wxTE_READONLY));
    log->SetMaxLines(3);
    // Three lines give 750, that is 250 per line.
    EXPECT_EQ(750, log->m_maxLength);
    for (const char* line : { "l1\n", "l2\n", "l3\n", "l4\n", "l5\n" })
        log->OutputLine(line);
    // "l4", "l5" and the empty line after the last line end make three.
    EXPECT_EQ("l4\nl5\n", log->GetValue());
    // After each output the insertion point sits at the end of the text.
    EXPECT_EQ(log->GetLastPosition(), log->GetInsertionPoint());

    log->SetMaxLines(0);
    // A zero limit does not give 0 but 1250000, so all five lines are kept.
    EXPECT_EQ(1250000, log->m_maxLength);
    log->Clear();
    for (const char* line : { "l1\n", "l2\n", "l3\n", "l4\n", "l5\n" })
        log->OutputLine(line);
    EXPECT_EQ("l1\nl2\nl3\nl4\nl5\n", log->GetValue());
}

TEST_F(BitmapWindowsTest, LogReceivesConsoleOutput)
{
    C_LogTextCtrl* log = new C_LogTextCtrl(frame, wxID_ANY, "", wxDefaultPosition, wxSize(200, 100), false);
    // Console_Printf output goes to the log only while it is the target; resetting the target to
    // null leaves no route into a window the frame owns.
    Console_SetTarget(log);
    Console_Printf("%s %d\n", "line", 1);
    Console_SetTarget(nullptr);
    EXPECT_EQ("line 1\n", log->GetValue());
}

// Switches the fake clock on for one test.
class FakeClock {
public:
    explicit FakeClock(uint32_t tick) { Pf_FakeClockStart(tick, 0); }
    // Stopping in the destructor hands the clock back even when an expectation fails.
    ~FakeClock() { Pf_FakeClockStop(); }
};

TEST_F(BitmapWindowsTest, SplashClientAreaIsTheImage)
{
    C_SplashFrame* splash = new C_SplashFrame("Starting");
    EXPECT_FALSE(splash->IsShown());
    EXPECT_TRUE(splash->MinTimeElapsed()); // never shown
    EXPECT_TRUE(splash->ShowSplash(kImageName, 0));
    EXPECT_TRUE(splash->IsShown());
    // The client size is polled because it can settle only after the frame is shown.
    Gui_WaitFor([splash] { return splash->GetClientSize() == wxSize(64, 48); }, "the splash shown at 64 x 48");
    EXPECT_EQ(wxSize(64, 48), splash->GetClientSize());
    EXPECT_TRUE(splash->HasFlag(wxSTAY_ON_TOP));
}

TEST_F(BitmapWindowsTest, SplashWaitEndsAtTheMinimumTime)
{
    FakeClock clock(1000);
    C_SplashFrame* splash = new C_SplashFrame("Starting", kImageName, 5000);
    splash->WaitMinTime();
    // With no click, the wait advances the fake clock exactly to the start plus the 5000 minimum.
    EXPECT_EQ(1000u + 5000u, Pf_TickCount());
    EXPECT_FALSE(splash->m_aborted);
}

TEST_F(BitmapWindowsTest, SplashWaitEndsAtTheNextStepAfterAClick)
{
    FakeClock clock(1000);
    C_SplashFrame* splash = new C_SplashFrame("Starting", kImageName, 5000);
    // The queued press is handled during WaitMinTime, not before it.
    splash->GetEventHandler()->QueueEvent(new wxMouseEvent(wxEVT_LEFT_DOWN));
    splash->WaitMinTime();
    EXPECT_TRUE(splash->m_aborted);
    // The wait stops 100 ticks in, at 1100, not at 6000.
    EXPECT_EQ(1000u + 100u, Pf_TickCount());
    EXPECT_TRUE(splash->MinTimeElapsed());
}

TEST_F(BitmapWindowsTest, SplashWithUnknownImageDoesNotAssert)
{
    FakeClock clock(1000);
    C_SplashFrame* splash = new C_SplashFrame("Starting", "no such image", 300);
    // The three-argument constructor shows the frame at once, even for an unknown image name.
    EXPECT_TRUE(splash->IsShown());
    // Update forces a paint with no image behind the name.
    splash->Update();
    splash->WaitMinTime();
    EXPECT_EQ(1000u + 300u, Pf_TickCount());
}

} // namespace
