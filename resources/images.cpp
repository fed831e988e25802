#include "resources/images.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/module.h>
#include <wx/pen.h>

namespace {

// ---- Drawing. Every built-in image is drawn on a 32 x 32 grid that the context scales to the size
// asked for, so each size is drawn sharp rather than scaled from another.

typedef void (*DrawFn)(wxGraphicsContext* gc);

const wxColour k_ink(40, 40, 48);
const wxColour k_paper(250, 250, 245);
const wxColour k_arrow(30, 150, 60);

void FillPolygon(wxGraphicsContext* gc, const wxPoint2DDouble* points, size_t n, const wxColour& fill)
{
    gc->SetBrush(wxBrush(fill));
    gc->DrawLines(n, points);
}

// A sheet of paper with a folded top-right corner, 18 x 24 from (x, y).
void DrawPage(wxGraphicsContext* gc, double x, double y)
{
    const wxPoint2DDouble sheet[] = { { x, y }, { x + 12, y }, { x + 18, y + 6 }, { x + 18, y + 24 },
                                      { x, y + 24 }, { x, y } };
    gc->SetPen(wxPen(k_ink, 1));
    FillPolygon(gc, sheet, WXSIZEOF(sheet), k_paper);
    const wxPoint2DDouble fold[] = { { x + 12, y }, { x + 12, y + 6 }, { x + 18, y + 6 }, { x + 12, y } };
    FillPolygon(gc, fold, WXSIZEOF(fold), wxColour(210, 210, 200));
    gc->SetPen(wxPen(wxColour(150, 150, 160), 1));
    for (int row = 0; row < 4; row++)
        gc->StrokeLine(x + 3, y + 10 + row * 3.5, x + 15, y + 10 + row * 3.5);
}

// A fat arrow 12 long pointing right (dir 1) or left (dir -1), its tip at (tipX, y).
void DrawArrow(wxGraphicsContext* gc, double tipX, double y, int dir)
{
    const double d = dir;
    const wxPoint2DDouble arrow[] = { { tipX, y },           { tipX - d * 6, y - 6 }, { tipX - d * 6, y - 3 },
                                      { tipX - d * 12, y - 3 }, { tipX - d * 12, y + 3 }, { tipX - d * 6, y + 3 },
                                      { tipX - d * 6, y + 6 }, { tipX, y } };
    gc->SetPen(wxPen(wxColour(20, 90, 35), 1));
    FillPolygon(gc, arrow, WXSIZEOF(arrow), k_arrow);
}

// The application: a gateway with two antennas and three lit lamps.
void DrawAppIcon(wxGraphicsContext* gc)
{
    gc->SetPen(wxPen(k_ink, 2));
    gc->StrokeLine(9, 14, 6, 3);
    gc->StrokeLine(23, 14, 26, 3);
    gc->SetPen(wxPen(k_ink, 1));
    gc->SetBrush(wxBrush(wxColour(45, 95, 170)));
    gc->DrawRoundedRectangle(2, 13, 28, 14, 3);
    gc->SetPen(*wxTRANSPARENT_PEN);
    const wxColour lamps[] = { wxColour(90, 230, 90), wxColour(90, 230, 90), wxColour(250, 190, 40) };
    for (int i = 0; i < 3; i++) {
        gc->SetBrush(wxBrush(lamps[i]));
        gc->DrawEllipse(7 + i * 7, 18, 4, 4);
    }
}

// Open: a folder with its front flap lifted.
void DrawOpen(wxGraphicsContext* gc)
{
    gc->SetPen(wxPen(wxColour(150, 110, 20), 1));
    const wxPoint2DDouble back[] = { { 2, 7 }, { 11, 7 }, { 14, 10 }, { 27, 10 }, { 27, 27 }, { 2, 27 }, { 2, 7 } };
    FillPolygon(gc, back, WXSIZEOF(back), wxColour(220, 170, 50));
    const wxPoint2DDouble flap[] = { { 2, 27 }, { 8, 15 }, { 31, 15 }, { 27, 27 }, { 2, 27 } };
    FillPolygon(gc, flap, WXSIZEOF(flap), wxColour(250, 210, 90));
}

// Save: a diskette.
void DrawSave(wxGraphicsContext* gc)
{
    gc->SetPen(wxPen(k_ink, 1));
    gc->SetBrush(wxBrush(wxColour(50, 80, 150)));
    gc->DrawRoundedRectangle(3, 3, 26, 26, 2);
    gc->SetBrush(wxBrush(wxColour(190, 195, 205)));
    gc->DrawRectangle(9, 3, 14, 9);
    gc->SetBrush(wxBrush(wxColour(50, 80, 150)));
    gc->DrawRectangle(18, 5, 3, 5);
    gc->SetBrush(wxBrush(k_paper));
    gc->DrawRectangle(7, 16, 18, 13);
}

// Export: the profile leaves the page to the right.
void DrawExport(wxGraphicsContext* gc)
{
    DrawPage(gc, 2, 4);
    DrawArrow(gc, 31, 21, 1);
}

// Import: the profile enters the page from the right.
void DrawImport(wxGraphicsContext* gc)
{
    DrawPage(gc, 2, 4);
    DrawArrow(gc, 17, 21, -1);
}

// Export as XML: the page carries a tag sign, and the arrow leaves it.
void DrawExportXml(wxGraphicsContext* gc)
{
    DrawPage(gc, 2, 4);
    gc->SetPen(wxPen(wxColour(200, 90, 20), 2));
    const wxPoint2DDouble left[] = { { 8, 14 }, { 5, 17 }, { 8, 20 } };
    const wxPoint2DDouble right[] = { { 14, 14 }, { 17, 17 }, { 14, 20 } };
    gc->StrokeLines(WXSIZEOF(left), left);
    gc->StrokeLines(WXSIZEOF(right), right);
    gc->StrokeLine(12, 13, 10, 21);
    DrawArrow(gc, 31, 24, 1);
}

struct BuiltIn {
    const char* name; // the resource name
    DrawFn draw;
};

const BuiltIn k_builtIns[] = {
    { "#1010", DrawAppIcon },   // the application icon
    { "#3002", DrawOpen },      // Open Template
    { "#3003", DrawSave },      // Save Template
    { "#3006", DrawExport },    // Export Profile
    { "#3007", DrawImport },    // Import Profile
    { "#3008", DrawExportXml }, // Export Profile XML
};

wxBitmap DrawBuiltIn(DrawFn draw, int width, int height)
{
    wxImage image(width, height);
    image.InitAlpha();
    memset(image.GetAlpha(), 0, (size_t)width * (size_t)height);
    {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        if (!gc)
            return wxBitmap();
        gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        gc->Scale(width / (double)RES_IMAGE_SIZE, height / (double)RES_IMAGE_SIZE);
        draw(gc.get());
    } // the context writes its pixels back into the image when it goes
    return wxBitmap(image);
}

// ---- The registered images

std::map<std::string, wxBitmap>& Registered()
{
    static std::map<std::string, wxBitmap> s_images;
    return s_images;
}

// Drops the registered images while the toolkit still runs: bitmaps must not outlive it.
class ResImagesModule : public wxModule {
public:
    bool OnInit() override { return true; }
    void OnExit() override { Registered().clear(); }

private:
    wxDECLARE_DYNAMIC_CLASS(ResImagesModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(ResImagesModule, wxModule);

} // namespace

wxBitmap Res_LoadBitmap(const char* name, const wxSize& size)
{
    if (name == nullptr)
        return wxBitmap();
    auto found = Registered().find(name);
    if (found != Registered().end()) {
        wxBitmap bitmap = found->second;
        if (size == wxDefaultSize || size == bitmap.GetSize() || size.x < 1 || size.y < 1)
            return bitmap;
        return wxBitmap(bitmap.ConvertToImage().Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH));
    }
    for (const BuiltIn& image : k_builtIns) {
        if (strcmp(image.name, name) == 0) {
            bool own = size == wxDefaultSize || size.x < 1 || size.y < 1;
            return DrawBuiltIn(image.draw, own ? (int)RES_IMAGE_SIZE : size.x, own ? (int)RES_IMAGE_SIZE : size.y);
        }
    }
    return wxBitmap();
}

wxIcon Res_LoadIcon(const char* name)
{
    wxIcon icon;
    wxBitmap bitmap = Res_LoadBitmap(name);
    if (bitmap.IsOk())
        icon.CopyFromBitmap(bitmap);
    return icon;
}

bool Res_Register(const char* name, const wxBitmap& bitmap)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    if (bitmap.IsOk())
        Registered()[name] = bitmap;
    else
        Registered().erase(name);
    return true;
}
