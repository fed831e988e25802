// The program's images by resource name: the built-in ones are there, unknown names answer an
// invalid image, and registered images are found first.
#include <wx/image.h>

#include "resources/images.h"
#include "support/gui/gui_harness.h"

namespace {

using ImagesTest = GuiTest;

TEST_F(ImagesTest, BuiltInImagesAreThereAtTheirSize)
{
    for (const char* name : { "#1010", "#3002", "#3003", "#3006", "#3007", "#3008" }) {
        wxBitmap own = Res_LoadBitmap(name);
        ASSERT_TRUE(own.IsOk()) << name;
        EXPECT_EQ(wxSize(32, 32), own.GetSize()) << name;
        EXPECT_EQ(wxSize(16, 16), Res_LoadBitmap(name, wxSize(16, 16)).GetSize()) << name;
        // Drawn on a transparent ground: the corner is clear, something is opaque.
        wxImage image = own.ConvertToImage();
        ASSERT_TRUE(image.HasAlpha()) << name;
        EXPECT_EQ(0, image.GetAlpha(0, 0)) << name;
        int opaque = 0;
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 32; x++)
                opaque += image.GetAlpha(x, y) == 255;
        EXPECT_GT(opaque, 100) << name;
    }
    EXPECT_TRUE(Res_LoadIcon("#1010").IsOk());
}

TEST_F(ImagesTest, UnknownNamesAnswerInvalidImages)
{
    for (const char* name : { "#1011", "", "3002", "#3002 " })
        EXPECT_FALSE(Res_LoadBitmap(name).IsOk()) << '"' << name << '"';
    EXPECT_FALSE(Res_LoadBitmap(nullptr).IsOk());
    EXPECT_FALSE(Res_LoadIcon("#9999").IsOk());
}

TEST_F(ImagesTest, RegisteredImagesAreFoundFirstAndCanBeRemoved)
{
    wxImage red(8, 4);
    red.SetRGB(wxRect(0, 0, 8, 4), 200, 10, 10);
    EXPECT_FALSE(Res_Register("", wxBitmap(red)));
    EXPECT_FALSE(Res_Register(nullptr, wxBitmap(red)));
    ASSERT_TRUE(Res_Register("splash", wxBitmap(red)));
    ASSERT_TRUE(Res_Register("#3002", wxBitmap(red)));
    wxBitmap splash = Res_LoadBitmap("splash");
    ASSERT_TRUE(splash.IsOk());
    EXPECT_EQ(wxSize(8, 4), splash.GetSize());
    EXPECT_EQ(wxColour(200, 10, 10), Gui_PixelAt(splash.ConvertToImage(), 3, 2));
    EXPECT_EQ(wxSize(16, 8), Res_LoadBitmap("splash", wxSize(16, 8)).GetSize());
    EXPECT_EQ(wxSize(8, 4), Res_LoadBitmap("#3002").GetSize()); // the registration hides the built-in
    // An invalid bitmap removes a registration.
    EXPECT_TRUE(Res_Register("splash", wxNullBitmap));
    EXPECT_TRUE(Res_Register("#3002", wxNullBitmap));
    EXPECT_FALSE(Res_LoadBitmap("splash").IsOk());
    EXPECT_EQ(wxSize(32, 32), Res_LoadBitmap("#3002").GetSize());
}

} // namespace
