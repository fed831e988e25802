// editor_picture OUT.png: starts the editor in the working directory, opens the default template (written
// there when it is missing), ticks and edits two options as an operator would, lets the window draw, and
// saves what the screen shows of the window as a PNG. Run it on a virtual display
// (scripts/editor-picture.sh).
#include "app/application.h"
#include "app/bound_controls.h"
#include "app/main_frame.h"
#include "config/cli_tree.h"
#include "core/ptr_array.h"
#include "core/wx_text.h"

#include <cstdio>
#include <cstring>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/timer.h>

namespace {

wxString g_out;

class PictureApp : public C_VantrelApp {
public:
    bool OnInit() override
    {
        wxImage::AddHandler(new wxPNGHandler());
        if (!C_VantrelApp::OnInit() || g_mainFrame == nullptr)
            return false;
        C_VantrelFrame* frame = g_mainFrame;
        frame->Maximize(false);
        frame->SetSize(0, 0, 1100, 720);
        if (!frame->LoadDefaultTemplate(true))
            return false;
        // The first page shows the network settings; tick and edit two of them.
        ConfigTreeNode* wan = cli_node_child(cli_node_child(g_cliRoot, "NET"), "WAN");
        const char* edits[][2] = { { "LISTEN_PORT", "5070" }, { "RTP_PORT", "16400" } };
        for (const auto& edit : edits) {
            ConfigTreeNode* node = cli_node_child(wan, edit[0]);
            C_VantrelCheckBox* box = frame->m_pages.CheckBoxOf(node);
            if (box == nullptr)
                continue;
            box->SetValue(true);
            if (C_VantrelTextCtrl* text = dynamic_cast<C_VantrelTextCtrl*>(frame->m_pages.EditorOf(node)))
                text->SetValue(Text_ToWx(edit[1]));
        }
        m_timer.Bind(wxEVT_TIMER, &PictureApp::OnTimer, this);
        m_timer.StartOnce(2000);
        return true;
    }

private:
    void OnTimer(wxTimerEvent&)
    {
        C_VantrelFrame* frame = g_mainFrame;
        wxRect rect = frame->GetScreenRect();
        wxBitmap bitmap(rect.GetWidth(), rect.GetHeight());
        {
            wxScreenDC screen;
            wxMemoryDC memory(bitmap);
            memory.Blit(0, 0, rect.GetWidth(), rect.GetHeight(), &screen, rect.GetX(), rect.GetY());
        }
        m_ok = bitmap.ConvertToImage().SaveFile(g_out, wxBITMAP_TYPE_PNG);
        frame->m_modified = false;
        frame->Destroy(); // no close question: the picture's edits are not kept
        ExitMainLoop();
    }

public:
    int OnExit() override
    {
        C_VantrelApp::OnExit();
        return m_ok ? 0 : 1;
    }

private:
    wxTimer m_timer;
    bool m_ok = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: editor_picture OUT.png\n");
        return 2;
    }
    g_out = Text_ToWx(argv[1]);
    wxApp::SetInstance(new PictureApp());
    int one = 1;
    char* none[] = { argv[0], nullptr };
    wxEntry(one, none);
    return g_out.empty() ? 1 : 0;
}
