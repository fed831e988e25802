// page_bench RUNS: the editor's page build against a plain toolkit program that makes the same controls.
//
// In the working directory it writes the default template with the program's own writer, opens it in a
// main window (empty show list) and then, RUNS times over, builds the pages (C_VantrelFrame::BuildPages)
// and, on the same notebook, the same pages made by plain toolkit code of our own: the same number of
// scrolled pages and inner panels, and on them the same check boxes (label, tooltip, state), text fields
// (value, tooltip) and grids (rows, columns, labels, cell texts) at the same places and sizes. The plain
// build's control list is taken from the first page build. Then it clears and rebuilds the pages 20 more
// times, as a view switch does, and reads the resident memory after the first and after the last build.
// Prints one line per figure: "pages_ms", "plain_ms" (medians), "ratio", "controls", "rss_first_kib",
// "rss_after_kib". Needs a display (bench/page_bench.py runs it under xvfb-run -a).
#include "app/bound_controls.h"
#include "app/main_frame.h"
#include "app/page_builder.h"
#include "config/cli_value.h"
#include "config/factory_defaults.h"
#include "config/pack_document.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/notebook.h>

namespace {

struct ControlCopy {
    enum Kind { CHECK, TEXT, GRID } kind;
    wxPoint pos;
    wxSize size;
    wxString label; // check box label or text field value
    wxString tooltip;
    bool state;
    int rows;
    int cols;
    std::vector<wxString> colLabels;
    std::vector<wxString> cells; // row by row
};

struct PageCopy {
    wxString title;
    std::vector<ControlCopy> controls;
};

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

void ProcessEvents()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop != nullptr) {
        while (loop->Pending())
            loop->Dispatch();
    }
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

double NowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

long RssKib()
{
    FILE* f = fopen("/proc/self/status", "r");
    long kib = -1;
    char line[256];
    while (f != nullptr && fgets(line, sizeof line, f) != nullptr) {
        if (strncmp(line, "VmRSS:", 6) == 0)
            kib = atol(line + 6);
    }
    if (f != nullptr)
        fclose(f);
    return kib;
}

std::vector<PageCopy> CopyPages(wxNotebook* book)
{
    std::vector<PageCopy> pages;
    for (size_t p = 0; p < book->GetPageCount(); p++) {
        PageCopy page;
        page.title = book->GetPageText(p);
        C_VantrelPage* source = static_cast<C_VantrelPage*>(book->GetPage(p));
        for (wxWindow* w : source->m_inner->GetChildren()) {
            ControlCopy c;
            c.pos = w->GetPosition();
            c.size = w->GetSize();
            c.tooltip = w->GetToolTipText();
            c.state = false;
            c.rows = c.cols = 0;
            if (auto* box = dynamic_cast<C_VantrelCheckBox*>(w)) {
                c.kind = ControlCopy::CHECK;
                c.label = box->GetLabel();
                c.state = box->GetValue();
            } else if (auto* text = dynamic_cast<C_VantrelTextCtrl*>(w)) {
                c.kind = ControlCopy::TEXT;
                c.label = text->GetValue();
            } else if (auto* grid = dynamic_cast<C_VantrelGrid*>(w)) {
                c.kind = ControlCopy::GRID;
                c.rows = grid->GetNumberRows();
                c.cols = grid->GetNumberCols();
                for (int i = 0; i < c.cols; i++)
                    c.colLabels.push_back(grid->GetColLabelValue(i));
                for (int r = 0; r < c.rows; r++) {
                    for (int i = 0; i < c.cols; i++)
                        c.cells.push_back(grid->GetCellValue(r, i));
                }
            } else {
                continue;
            }
            page.controls.push_back(c);
        }
        pages.push_back(page);
    }
    return pages;
}

void BuildPlain(wxNotebook* book, const std::vector<PageCopy>& pages)
{
    for (const PageCopy& copy : pages) {
        wxScrolledWindow* page = new wxScrolledWindow(book, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                      wxVSCROLL | wxHSCROLL | wxTAB_TRAVERSAL);
        wxPanel* inner = new wxPanel(page, wxID_ANY);
        book->AddPage(page, copy.title, false);
        int maxW = 0;
        int maxH = 0;
        for (const ControlCopy& c : copy.controls) {
            wxWindow* w;
            if (c.kind == ControlCopy::CHECK) {
                wxCheckBox* box = new wxCheckBox(inner, wxID_ANY, c.label, c.pos, wxDefaultSize);
                box->SetValue(c.state);
                w = box;
            } else if (c.kind == ControlCopy::TEXT) {
                w = new wxTextCtrl(inner, wxID_ANY, c.label, c.pos, c.size);
            } else {
                wxGrid* grid = new wxGrid(inner, wxID_ANY, c.pos, c.size);
                grid->CreateGrid(c.rows, c.cols);
                for (int i = 0; i < c.cols; i++)
                    grid->SetColLabelValue(i, c.colLabels[i]);
                size_t k = 0;
                for (int r = 0; r < c.rows; r++) {
                    for (int i = 0; i < c.cols; i++)
                        grid->SetCellValue(r, i, c.cells[k++]);
                }
                grid->SetSize(c.size);
                w = grid;
            }
            w->SetToolTip(c.tooltip);
            maxW = std::max(maxW, c.pos.x + c.size.x);
            maxH = std::max(maxH, c.pos.y + c.size.y);
        }
        page->SetScrollbars(20, 20, (maxW + 50) / 20, (maxH + 50) / 20, 0, 0);
        inner->SetSize(maxW, maxH);
    }
    if (book->GetPageCount() >= 2) {
        book->SetSelection(1);
        book->SetSelection(0);
    }
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    wxApp::SetInstance(new BenchApp());
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        fprintf(stderr, "page_bench: no display (run it under xvfb-run -a)\n");
        return 2;
    }
    C_VantrelFrame* frame = new C_VantrelFrame(nullptr, "Quillmere", 800, 600);
    ProcessEvents();
    Console_SetTarget(nullptr); // the echo of the build is not what is measured
    g_keepKeyDefs = true;
    bool ok = PackDocument_WriteDefaultTemplate(&frame->m_doc, "default.tpl") &&
              PackDocument_LoadFile(&frame->m_doc, "default.tpl");
    KeyDef_FreeList();
    if (!ok) {
        fprintf(stderr, "page_bench: cannot write or open the default template\n");
        return 1;
    }
    g_cliStore = &frame->m_doc.store;
    frame->m_loaded = true;
    wxNotebook* book = frame->m_notebook;

    std::vector<double> pagesMs;
    std::vector<double> plainMs;
    std::vector<PageCopy> copy;
    size_t controls = 0;
    for (int run = 0; run < runs; run++) {
        double t0 = NowMs();
        frame->BuildPages();
        pagesMs.push_back(NowMs() - t0);
        if (copy.empty()) {
            copy = CopyPages(book);
            for (const PageCopy& p : copy)
                controls += p.controls.size();
        }
        ProcessEvents();
        frame->ClearPages();
        ProcessEvents();

        t0 = NowMs();
        BuildPlain(book, copy);
        plainMs.push_back(NowMs() - t0);
        ProcessEvents();
        book->DeleteAllPages();
        ProcessEvents();
    }

    frame->BuildPages();
    ProcessEvents();
    long first = RssKib();
    for (int i = 0; i < 20; i++) {
        frame->ClearPages();
        frame->BuildPages();
        ProcessEvents();
    }
    long after = RssKib();

    double pages = Median(pagesMs);
    double plain = Median(plainMs);
    printf("pages_ms %.1f\nplain_ms %.1f\nratio %.2f\ncontrols %zu\nrss_first_kib %ld\nrss_after_kib %ld\n",
           pages, plain, pages / plain, controls, first, after);
    frame->ClearPages();
    delete frame;
    wxEntryCleanup();
    return 0;
}
