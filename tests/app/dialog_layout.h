// What an operator sees of a small dialog, checked as relations between its controls rather than as the
// pixel offsets its layout code uses: each control shown, inside the client area, clear of the others,
// in reading order; and the buttons that name a dialog's ids carry them.
#pragma once

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>
#include <wx/gdicmn.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include "core/wx_text.h"

struct LaidOut {
    wxWindow* window;
    const char* name; // for the failure messages
};

// `b` stands on the line of `a` (their heights overlap) and to the right of it, clear of it.
inline ::testing::AssertionResult Beside(const LaidOut& a, const LaidOut& b)
{
    wxRect ra = a.window->GetRect(), rb = b.window->GetRect();
    bool sameLine = rb.y <= ra.GetBottom() && ra.y <= rb.GetBottom();
    if (sameLine && rb.x > ra.GetRight())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << b.name << " is not beside " << a.name << " on its right";
}

// `b` starts below the bottom of `a`.
inline ::testing::AssertionResult Below(const LaidOut& a, const LaidOut& b)
{
    if (b.window->GetRect().y > a.window->GetRect().GetBottom())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << b.name << " does not start below " << a.name;
}

// Every control is shown and lies wholly inside the dialog's client area, no two overlap, and each one
// follows the one before in reading order: beside it on its line, or on a later line below it.
inline void ExpectReadableLayout(wxWindow* dialog, std::initializer_list<LaidOut> controls)
{
    dialog->Layout();
    wxRect client(dialog->GetClientSize());
    std::vector<LaidOut> seen;
    for (const LaidOut& c : controls) {
        ASSERT_NE(nullptr, c.window) << c.name;
        EXPECT_TRUE(c.window->IsShown()) << c.name;
        EXPECT_TRUE(client.Contains(c.window->GetRect())) << c.name << " reaches outside the dialog";
        for (const LaidOut& other : seen)
            EXPECT_FALSE(c.window->GetRect().Intersects(other.window->GetRect()))
                << c.name << " overlaps " << other.name;
        if (!seen.empty()) {
            const LaidOut& before = seen.back();
            EXPECT_TRUE(Beside(before, c) || Below(before, c))
                << c.name << " does not follow " << before.name << " in reading order";
        }
        seen.push_back(c);
    }
}

// The dialog's static text with this label; null when it has none.
inline wxWindow* FindLabel(wxWindow* dialog, const char* label)
{
    for (wxWindow* child : dialog->GetChildren())
        if (dynamic_cast<wxStaticText*>(child) != nullptr && Text_FromWx(child->GetLabel()) == label)
            return child;
    return nullptr;
}

// The directory row the dialogs share: the field under its label, "Browse" beside the field.
inline void ExpectDirRow(wxWindow* dialog, const char* label, wxWindow* field, wxWindow* browse)
{
    LaidOut title{ FindLabel(dialog, label), label };
    ASSERT_NE(nullptr, title.window) << label;
    EXPECT_TRUE(Below(title, LaidOut{ field, "field" }));
    EXPECT_TRUE(Beside(LaidOut{ field, "field" }, LaidOut{ browse, "Browse" }));
}

// The pair of buttons that ends a dialog: side by side below `above` (the lowest of the other controls),
// at the right of the dialog.
inline void ExpectClosingPair(wxWindow* dialog, const LaidOut& above, const LaidOut& left, const LaidOut& right)
{
    EXPECT_TRUE(Below(above, left));
    EXPECT_TRUE(Beside(left, right));
    EXPECT_GT(left.window->GetRect().x, dialog->GetClientSize().x / 2) << left.name << " is not on the right";
}

struct ButtonRow {
    wxWindow* button;
    int id; // the id the dialog's event table routes to the button's handler
    const char* label;
};

// Each button carries its id and its label.
inline void ExpectButtons(std::initializer_list<ButtonRow> buttons)
{
    for (const ButtonRow& b : buttons) {
        EXPECT_EQ(b.id, b.button->GetId()) << b.label;
        EXPECT_EQ(b.label, Text_FromWx(b.button->GetLabel())) << b.label;
    }
}
