// The library's dialog templates hold the controls the mixer's dialogs
// attach to and draw, of the kinds they treat them as; and the assign
// dialog's source marks, which the dialog leaves where its template puts
// them, come out at the places the skin's pictures for them are cut to.

#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_resource_ids.h"
#include "mixer/mixtext/surface_layout.h"
#include "mixer/mixtext/tests/mixtext_module.h"
#include "platform/resources/dialog_template.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/controls/list_view_types.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/windows/window_geometry.h"

namespace {

// Searches the template's items in order and returns the first with the id, or nullptr when none
// has it, which the caller reports as a missing control.
const DialogItemTemplate* Item(const DialogTemplate& dialog, UINT id)
{
    for (const DialogItemTemplate& item : dialog.items)
        if (item.id == id) return &item;
    return nullptr;
}

// A zero kindMask makes the style check always pass, so only the class is compared, as for the
// static placeholder.
struct ControlCase {
    UINT id;
    const char* className;
    DWORD kind;     // the style bits that make the control what it is
    DWORD kindMask; // which bits of the style `kind` is
};

class MixtextDialogs : public MixtextTest {
  protected:
    // Loads the template from the library module; each control must exist, have the class name
    // compared after conversion to UTF-8, and have style & kindMask equal kind. A missing template
    // or control ends the check of that dialog, since ASSERT returns from this helper.
    void ExpectControls(UINT dialogId, std::initializer_list<ControlCase> controls)
    {
        auto dialog = LoadDialogTemplate(Module(), dialogId);
        ASSERT_TRUE(dialog.has_value()) << dialogId;
        for (const ControlCase& c : controls) {
            const DialogItemTemplate* item = Item(*dialog, c.id);
            ASSERT_NE(item, nullptr) << dialogId << " lacks control " << c.id;
            EXPECT_EQ(WideToUtf8(item->className), c.className) << dialogId << ": " << c.id;
            EXPECT_EQ(item->style & c.kindMask, c.kind) << dialogId << ": " << c.id;
        }
    }
};

// The low four bits of a button style hold its type, so masking with 0xF separates BS_OWNERDRAW
// from the other button flags.
constexpr DWORD kButtonKind = 0xF;

// The list view must have both the report and single-selection bits, since both are under its
// mask.
TEST_F(MixtextDialogs, TemplatesHoldTheControlsTheDialogsUse)
{
    ExpectControls(IDD_EFFECTS_LIST, {{IDC_EFFECTS_LIST, "SysListView32", LVS_REPORT | LVS_SINGLESEL,
                                       LVS_REPORT | LVS_SINGLESEL}});
    ExpectControls(IDD_INTERNAL_SOURCES, {
                                             {IDC_SOURCES_LIST_PLACE, "STATIC", 0, 0},
                                             {IDC_SOURCES_ADD, "BUTTON", BS_OWNERDRAW, kButtonKind},
                                             {IDC_SOURCES_REMOVE, "BUTTON", BS_OWNERDRAW, kButtonKind},
                                             {IDC_SOURCES_CHANGE, "BUTTON", BS_OWNERDRAW, kButtonKind},
                                             {IDC_SOURCES_REMOVE_ALL, "BUTTON", BS_OWNERDRAW, kButtonKind},
                                             {IDC_SOURCES_HELP, "BUTTON", BS_OWNERDRAW, kButtonKind},
                                         });
    // Mask 0x3 covers the combo box type bits, where CBS_DROPDOWNLIST is 3.
    ExpectControls(IDD_ASSIGN_SOURCE, {
                                          {IDC_ASSIGN_KIND, "COMBOBOX", CBS_DROPDOWNLIST, 0x3},
                                          {IDC_ASSIGN_CHANNEL, "COMBOBOX", CBS_DROPDOWNLIST, 0x3},
                                          {IDC_ASSIGN_DESTINATION, "COMBOBOX", CBS_DROPDOWNLIST, 0x3},
                                          {IDOK, "BUTTON", BS_OWNERDRAW, kButtonKind},
                                          {IDCANCEL, "BUTTON", BS_OWNERDRAW, kButtonKind},
                                          {IDC_ASSIGN_MIDI_A_MARK, "BUTTON", BS_OWNERDRAW, kButtonKind},
                                          {IDC_ASSIGN_MIDI_B_MARK, "BUTTON", BS_OWNERDRAW, kButtonKind},
                                      });
}

// Handles no message, so the dialog keeps the layout its template gives it.
INT_PTR PlainDialog(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

TEST_F(MixtextDialogs, TheAssignDialogsMarksLieWhereTheirPicturesAreCutFor)
{
    // Created modeless and without an owner, so the template's dialog units are turned into pixels
    // with its font and can be read back.
    HWND dialog = CreateDialogParam(Module(), IDD_ASSIGN_SOURCE, nullptr, PlainDialog, 0);
    ASSERT_NE(dialog, nullptr);
    const UINT marks[2] = {IDC_ASSIGN_MIDI_A_MARK, IDC_ASSIGN_MIDI_B_MARK};
    for (int i = 0; i < 2; ++i) {
        HWND mark = GetDlgItem(dialog, int(marks[i]));
        ASSERT_NE(mark, nullptr) << i;
        RECT r{};
        // The window rectangle is in screen coordinates; only its corner is mapped into the
        // dialog's client area, as width and height need no mapping.
        GetWindowRect(mark, &r);
        POINT corner{r.left, r.top};
        ScreenToClient(dialog, &corner);
        const PanelBox& box = sources_layout::kAssignMarks[i];
        EXPECT_EQ(corner.x, box.x) << i;
        EXPECT_EQ(corner.y, box.y) << i;
        // For example, kAssignMarks[0] expects the first mark at client (121, 4) with a 14 x 17
        // box.
        EXPECT_EQ(r.right - r.left, box.width) << i;
        EXPECT_EQ(r.bottom - r.top, box.height) << i;
    }
    DestroyWindow(dialog);
}

} // namespace
