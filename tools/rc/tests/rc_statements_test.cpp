// The resource compiler's dialog statements, toolbars and dialog-init lists,
// and the names it takes from the platform's headers.

#include "platform/resources/dialog_init.h"
#include "platform/resources/dialog_template.h"
#include "platform/resources/menu_template.h"
#include "platform/resources/resource_image.h"
#include "platform/resources/toolbar_template.h"
#include "platform/testing/file_text.h"
#include "platform/testing/temp_places.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/controls/list_view_types.h"
#include "tools/rc/rc_compiler.h"
#include "tools/rc/rc_lexer.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The image of a script, or empty with the compiler's complaint in *error.
std::optional<ResourceImage> CompileScript(const std::string& text, std::string* error = nullptr)
{
    // Every call writes to the same statements.rc, replacing the previous script.
    const fs::path script = testing_support::CurrentPlaces().root() / "statements.rc";
    testing_support::WriteFileText(script, text);
    try {
        RcResult result = CompileResourceScript(script, {});
        std::string why;
        // keep is static so that the bytes given to Open stay alive after this function returns;
        // each call replaces them with the newest image.
        static std::vector<BYTE> keep;
        keep = std::move(result.image);
        // A failed Open also returns an empty optional, but only an RcError writes to *error.
        return ResourceImage::Open(keep, &why);
    } catch (const RcError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// Returns the payload of the first entry with this type and id. When there is none, it records a
// non-fatal test failure and returns an empty span.
std::span<const BYTE> Payload(const ResourceImage& image, UINT type, UINT id)
{
    for (const ResourceEntry& e : image.Entries())
        if (e.type == type && e.id == id) return e.payload;
    ADD_FAILURE() << "no resource " << id << " of type " << type;
    return {};
}

// Decodes dialog id. On failure it records the reason and returns a default DialogTemplate, so the
// caller's comparisons still run.
DialogTemplate DialogOf(const ResourceImage& image, UINT id)
{
    std::string why;
    auto dialog = DecodeDialogTemplate(Payload(image, RT_DIALOG, id), &why);
    EXPECT_TRUE(dialog) << why;
    return dialog.value_or(DialogTemplate{});
}

// One dialog written with every short statement, and again with the control
// lines they stand for.
constexpr const char* kShortStatements = R"(
    ltext "&Name:", 10, 4, 4, 40, 8
    ctext "Centred", 11, 4, 14, 40, 8, SS_NOTIFY
    rtext "Right", IDC_STATIC, 4, 24, 40, 8
    icon 7, 12, 4, 34
    icon "#8", 13, 30, 34, 20, 20, SS_REALSIZEIMAGE
    pushbutton "Apply", 14, 50, 4, 40, 14
    defpushbutton "OK", IDOK, 50, 20, 40, 14
    groupbox "Output", 15, 100, 4, 80, 60
    checkbox "Mute", 16, 104, 14, 60, 10, NOT WS_TABSTOP
    autocheckbox "Solo", 17, 104, 26, 60, 10
    radiobutton "Left", 18, 104, 38, 60, 10, WS_GROUP
    autoradiobutton "Right", 19, 104, 50, 60, 10, 0, WS_EX_STATICEDGE
    edittext 20, 4, 70, 80, 12, ES_AUTOHSCROLL | NOT WS_BORDER
    combobox 21, 4, 86, 80, 60, CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | WS_VSCROLL
    listbox 22, 100, 70, 80, 40, LBS_SORT | WS_VSCROLL
    scrollbar 23, 4, 110, 176, 8
)";

// The same 16 controls as kShortStatements, written as control lines with the bits each short
// statement adds. All get WS_CHILD | WS_VISIBLE. The text statics get WS_GROUP. Push buttons, the
// auto check box, radio buttons, edit and combo boxes get WS_TABSTOP. The list box gets LBS_NOTIFY
// | WS_BORDER. An icon without a size gets 0, 0. Mute's NOT WS_TABSTOP and the edit box's NOT
// WS_BORDER leave those bits out of their lines.
constexpr const char* kControlLines = R"(
    control "&Name:", 10, "STATIC", SS_LEFT | WS_GROUP | WS_CHILD | WS_VISIBLE, 4, 4, 40, 8
    control "Centred", 11, "STATIC", SS_CENTER | WS_GROUP | SS_NOTIFY | WS_CHILD | WS_VISIBLE, 4, 14, 40, 8
    control "Right", IDC_STATIC, "STATIC", SS_RIGHT | WS_GROUP | WS_CHILD | WS_VISIBLE, 4, 24, 40, 8
    control "#7", 12, "STATIC", SS_ICON | WS_CHILD | WS_VISIBLE, 4, 34, 0, 0
    control "#8", 13, "STATIC", SS_ICON | SS_REALSIZEIMAGE | WS_CHILD | WS_VISIBLE, 30, 34, 20, 20
    control "Apply", 14, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP | WS_CHILD | WS_VISIBLE, 50, 4, 40, 14
    control "OK", IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_CHILD | WS_VISIBLE, 50, 20, 40, 14
    control "Output", 15, "BUTTON", BS_GROUPBOX | WS_CHILD | WS_VISIBLE, 100, 4, 80, 60
    control "Mute", 16, "BUTTON", BS_CHECKBOX | WS_CHILD | WS_VISIBLE, 104, 14, 60, 10
    control "Solo", 17, "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP | WS_CHILD | WS_VISIBLE, 104, 26, 60, 10
    control "Left", 18, "BUTTON", BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP | WS_CHILD | WS_VISIBLE, 104, 38, 60, 10
    control "Right", 19, "BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_CHILD | WS_VISIBLE, 104, 50, 60, 10, WS_EX_STATICEDGE
    control "", 20, "EDIT", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP | WS_CHILD | WS_VISIBLE, 4, 70, 80, 12
    control "", 21, "COMBOBOX", CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | WS_VSCROLL | WS_TABSTOP | WS_CHILD | WS_VISIBLE, 4, 86, 80, 60
    control "", 22, "LISTBOX", LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_CHILD | WS_VISIBLE, 100, 70, 80, 40
    control "", 23, "SCROLLBAR", WS_CHILD | WS_VISIBLE, 4, 110, 176, 8
)";

} // namespace

// Compiles two dialogs with the same frame, one from short statements and one from control lines,
// and requires that they decode equal both item by item and as a whole.
TEST(ResourceCompilerStatements, ShortControlStatementsEqualTheirControlLines)
{
    // The frame holds the rectangle, the opening brace and the style, caption and font lines,
    // shared so that only the controls differ between dialogs 100 and 101.
    const std::string frame = "0, 0, 190, 124 {\n style DS_MODALFRAME | WS_POPUP | WS_CAPTION\n caption \"Strip\"\n"
                              " font 8, \"MS Sans Serif\"\n";
    std::string error;
    auto image = CompileScript("dialog 100 " + frame + kShortStatements + "}\n" + "dialog 101 " + frame +
                                   kControlLines + "}\n",
                               &error);
    ASSERT_TRUE(image) << error;
    const DialogTemplate statements = DialogOf(*image, 100), lines = DialogOf(*image, 101);
    // A count of 16 shows that each of the 16 short statements gave exactly one control.
    ASSERT_EQ(statements.items.size(), 16u);
    ASSERT_EQ(statements.items.size(), lines.items.size());
    // Comparing item by item first makes a failure name the control that differs, before the whole
    // templates are compared.
    for (std::size_t i = 0; i < lines.items.size(); ++i)
        EXPECT_EQ(statements.items[i], lines.items[i]) << "control " << i << " (id " << lines.items[i].id << ")";
    EXPECT_EQ(statements, lines);
    // The third control, Right, was given its id by name; both forms store it as 0xFFFF.
    EXPECT_EQ(statements.items[2].id, 0xFFFFu); // IDC_STATIC
}

TEST(ResourceCompilerStatements, DialogExCarriesHelpIdsAndTheFontsWeightSlantAndCharacterSet)
{
    std::string error;
    // 4000, the fifth number of the header, is the dialog's help id. The font line's 700, 1, 2 are
    // weight, italic flag and character set. On edittext and control, the last number follows the
    // extended style and is that item's help id; ltext gives none and keeps 0.
    auto image = CompileScript(R"(
        dialogex 100 0, 0, 120, 60, 4000 {
            caption "Help"
            font 8, "MS Sans Serif", 700, 1, 2
            ltext "Count:", -1, 7, 9, 40, 8
            edittext 20, 50, 7, 60, 12, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 4001
            control "OK", IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_CHILD, 35, 40, 50, 14, 0, 4002
        }
        dialogex 101 0, 0, 10, 10 { font 9, "Sans" }
        dialog 102 0, 0, 10, 10 { font 9, "Sans" })",
                               &error);
    ASSERT_TRUE(image) << error;
    const DialogTemplate ex = DialogOf(*image, 100);
    EXPECT_TRUE(ex.extended);
    EXPECT_EQ(ex.helpId, 4000u);
    EXPECT_EQ(ex.fontWeight, 700);
    EXPECT_TRUE(ex.fontItalic);
    EXPECT_EQ(ex.fontCharset, 2);
    ASSERT_EQ(ex.items.size(), 3u);
    EXPECT_EQ(ex.items[0].helpId, 0u);
    EXPECT_EQ(ex.items[1].helpId, 4001u);
    EXPECT_EQ(ex.items[1].exStyle, static_cast<DWORD>(WS_EX_CLIENTEDGE));
    EXPECT_EQ(ex.items[2].helpId, 4002u);
    // Without the extras, an extended dialog keeps the plain font's defaults.
    const DialogTemplate bare = DialogOf(*image, 101), plain = DialogOf(*image, 102);
    EXPECT_TRUE(bare.extended);
    EXPECT_FALSE(plain.extended);
    EXPECT_EQ(bare.fontWeight, 0);
    EXPECT_FALSE(bare.fontItalic);
    EXPECT_EQ(bare.fontCharset, plain.fontCharset);

    // What only an extended dialog may say is refused in a plain one.
    struct Case {
        const char* script;
        const char* error;
    };
    // Each case puts one field that only dialogex allows into a plain dialog, or, in the last
    // case, an italic value of 2 into an extended one.
    const Case refused[] = {
        {"dialog 1 0, 0, 10, 10, 5 { }", "help id needs dialogex"},
        {"dialog 1 0, 0, 10, 10 { font 8, \"Sans\", 700 }", "need dialogex"},
        {"dialog 1 0, 0, 10, 10 { ltext \"a\", 1, 0, 0, 5, 5, 0, 0, 9 }", "help id needs dialogex"},
        {"dialogex 1 0, 0, 10, 10 { font 8, \"Sans\", 400, 2 }", "italic flag"},
    };
    for (const Case& c : refused) {
        // Starting with "(compiled)" makes a script that compiles fail the find check.
        std::string complaint = "(compiled)";
        CompileScript(c.script, &complaint);
        EXPECT_NE(complaint.find(c.error), std::string::npos) << c.script << "\n  gave: " << complaint;
    }
}

// Builds an extended template by hand and requires encode then decode to give it back. It does the
// same for its plain form, then damages the extended bytes and requires them to be refused.
TEST(ResourceCompilerStatements, ExtendedAndPlainTemplatesRoundTripAndDamageIsRefused)
{
    DialogTemplate ex;
    ex.extended = true;
    ex.helpId = 77;
    ex.fontPointSize = 8;
    ex.fontFace = Utf8ToWide("Sans");
    ex.fontWeight = 600;
    ex.fontItalic = true;
    ex.fontCharset = 0;
    ex.items.push_back(DialogItemTemplate{Utf8ToWide("EDIT"), {}, 5, WS_CHILD, 0, 1, 2, 3, 4, 99});
    std::string why;
    std::vector<BYTE> bytes = EncodeDialogTemplate(ex);
    EXPECT_EQ(DecodeDialogTemplate(bytes, &why), ex) << why;
    DialogTemplate plain = ex;
    // The fields a plain template cannot carry are set to the values a plain decode yields;
    // otherwise the round-trip comparison would differ.
    plain.extended = false;
    plain.helpId = 0;
    plain.fontWeight = 0;
    plain.fontItalic = false;
    plain.fontCharset = 1;
    plain.items[0].helpId = 0;
    EXPECT_EQ(DecodeDialogTemplate(EncodeDialogTemplate(plain), &why), plain) << why;
    // The plain encoding leaves out the extended fields, so it must be shorter than the extended
    // one.
    EXPECT_LT(EncodeDialogTemplate(plain).size(), bytes.size());
    // The italic byte sits after the point size and the weight: 2 is no flag.
    bytes[4 + 4 + 4 + 4 + 8 + 2 + 2 + 4 + 2 + 2] = 2;
    EXPECT_FALSE(DecodeDialogTemplate(bytes, &why));
    // A template one byte short must also be refused.
    bytes.pop_back();
    EXPECT_FALSE(DecodeDialogTemplate(bytes, &why));
}

TEST(ResourceCompilerStatements, ThePlatformsStyleNamesMeanWhatTheyMeanInCode)
{
    std::string error;
    // The class "x" is arbitrary; only the style bits are compared, each against the same names
    // compiled as C++ constants.
    auto image = CompileScript(R"(
        dialog 300 0, 0, 10, 10 {
            control "", 1, "x", TBS_VERT | TBS_NOTICKS, 0, 0, 1, 1
            control "", 2, "x", UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS, 0, 0, 1, 1
            control "", 3, "x", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 0, 1, 1
            control "", 4, "x", CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS, 0, 0, 1, 1
        })",
                               &error);
    ASSERT_TRUE(image) << error;
    const DialogTemplate d = DialogOf(*image, 300);
    ASSERT_EQ(d.items.size(), 4u);
    EXPECT_EQ(d.items[0].style, TBS_VERT | TBS_NOTICKS);
    EXPECT_EQ(d.items[1].style, UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS);
    EXPECT_EQ(d.items[2].style, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    EXPECT_EQ(d.items[3].style, CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS);
}

TEST(ResourceCompilerStatements, HeadersMayDefineIdsAsConstants)
{
    // IDC_GAIN is IDD_STRIP + 1 = 0x121, an expression of an earlier name with a trailing comment.
    // IDC_PAN uses int rather than UINT. kName's value is not a number, but the script never uses
    // it, so it causes no error.
    testing_support::WriteFileText(testing_support::CurrentPlaces().root() / "ids.h",
                                   "#pragma once\n#include <cstdint>\nconstexpr UINT IDD_STRIP = 0x120;\n"
                                   "constexpr UINT IDC_GAIN = IDD_STRIP + 1; // the fader\n"
                                   "constexpr int IDC_PAN = 0x122;\nconstexpr char kName[] = \"x\";\n");
    std::string error;
    auto image = CompileScript("#include \"ids.h\"\ndialog IDD_STRIP 0, 0, 10, 10 {\n"
                               " ltext \"g\", IDC_GAIN, 0, 0, 1, 1\n ltext \"p\", IDC_PAN, 0, 0, 1, 1\n}\n",
                               &error);
    ASSERT_TRUE(image) << error;
    // The dialog is found under 0x120, the value named by IDD_STRIP.
    const DialogTemplate d = DialogOf(*image, 0x120);
    ASSERT_EQ(d.items.size(), 2u);
    EXPECT_EQ(d.items[0].id, 0x121u);
    EXPECT_EQ(d.items[1].id, 0x122u);
}

TEST(ResourceCompilerStatements, ToolbarsAndDialogInitListsLoadAsWritten)
{
    std::string error;
    auto image = CompileScript(R"(
        toolbar 128 16, 15 { button 32771 separator button 32772 button 32775 }
        dlginit 100 { 21, CB_ADDSTRING, "44.1 kHz"  21, CB_ADDSTRING, "48 kHz"  22, LB_ADDSTRING, "Überall" })",
                               &error);
    ASSERT_TRUE(image) << error;
    std::string why;
    auto toolbar = DecodeToolbarTemplate(Payload(*image, RT_TOOLBAR, 128), &why);
    ASSERT_TRUE(toolbar) << why;
    // The separator is kept as id 0 in its place between the buttons.
    EXPECT_EQ(*toolbar, (ToolbarTemplate{16, 15, {32771, 0, 32772, 32775}}));
    auto init = DecodeDialogInit(Payload(*image, RT_DLGINIT, 100), &why);
    ASSERT_TRUE(init) << why;
    // Ü is kept as its UTF-8 bytes C3 9C. The literal is split because a hex escape would
    // otherwise swallow the following b, which is itself a hex digit.
    EXPECT_EQ(*init, (std::vector<DialogInitEntry>{{21, CB_ADDSTRING, "44.1 kHz"},
                                                   {21, CB_ADDSTRING, "48 kHz"},
                                                   {22, LB_ADDSTRING, "\xC3\x9C" "berall"}}));
    // The platform's dialog-init message constants must equal the window messages the script
    // names.
    static_assert(kDialogInitComboBoxAdd == CB_ADDSTRING && kDialogInitListBoxAdd == LB_ADDSTRING);
}

TEST(ResourceCompilerStatements, DamagedToolbarsAndDialogInitListsAreRefused)
{
    std::string why;
    // Each toolbar case is a good two-button encoding with one kind of damage: empty, one byte
    // short, two extra bytes, byte 0 set to 2, or bytes 2 and 3 zeroed.
    const auto toolbar = EncodeToolbarTemplate({16, 15, {1, 2}});
    struct Case {
        std::vector<BYTE> bytes;
    } toolbars[] = {
        {{}},
        {std::vector<BYTE>(toolbar.begin(), toolbar.end() - 1)},
        {[&] { auto b = toolbar; b.push_back(0); b.push_back(0); return b; }()},
        {[&] { auto b = toolbar; b[0] = 2; return b; }()},
        {[&] { auto b = toolbar; b[2] = b[3] = 0; return b; }()},
    };
    for (const auto& c : toolbars)
        EXPECT_FALSE(DecodeToolbarTemplate(c.bytes, &why)) << c.bytes.size();

    const auto init = EncodeDialogInit({{5, CB_ADDSTRING, "ab"}});
    std::vector<std::vector<BYTE>> inits = {
        {},
        std::vector<BYTE>(init.begin(), init.end() - 1),                          // no end mark
        [&] { auto b = init; b.push_back(0); return b; }(),                        // after the end mark
        [&] { auto b = init; b[2] = 0x0C; return b; }(),                           // another message
        [&] { auto b = init; b[4] = 0xFF; return b; }(),                           // length past the end
        [&] { auto b = init; b[10] = 'c'; return b; }(),                           // text without its NUL
        [&] { auto b = init; b[8] = 0; return b; }(),                              // a NUL inside
    };
    for (const auto& bytes : inits)
        EXPECT_FALSE(DecodeDialogInit(bytes, &why)) << bytes.size();
    // An empty list's encoding is accepted, so the refusals above come from the damage and not
    // from the size.
    EXPECT_TRUE(DecodeDialogInit(EncodeDialogInit({}), &why));
}

TEST(ResourceCompilerStatements, ReportsFaultsOfTheNewStatements)
{
    // Cases in order: ltext without its text, edittext missing its height, NOT with nothing after
    // it, icon id 0, toolbar width 0, a toolbar entry that is neither button nor separator, a
    // dlginit message other than the two add-string ones, and a \0 escape inside dlginit text.
    struct Case {
        std::string script;
        std::string error;
    } cases[] = {
        {"dialog 1 0, 0, 9, 9 { ltext 1, 0, 0, 1, 1 }", "expected a quoted text"},
        {"dialog 1 0, 0, 9, 9 { edittext 1, 0, 0, 1 }", "a number or a name is needed"},
        {"dialog 1 0, 0, 9, 9 { checkbox \"x\", 1, 0, 0, 1, 1, NOT }", "a number or a name is needed"},
        {"dialog 1 0, 0, 9, 9 { wobble 1 }", "expected style"},
        {"dialog 1 0, 0, 9, 9 { icon 0, 1, 0, 0 }", "icon id 0 out of range"},
        {"toolbar 1 0, 15 { }", "image width 0 out of range"},
        {"toolbar 1 16, 15 { item 3 }", "expected button or separator"},
        {"dlginit 1 { 5, WM_SETTEXT, \"x\" }", "LB_ADDSTRING or CB_ADDSTRING"},
        {"dlginit 1 { 5, CB_ADDSTRING, \"a\\0b\" }", "holds no NUL"},
    };
    for (const Case& c : cases) {
        std::string error = "(compiled)";
        CompileScript(c.script, &error);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.script << "\n  gave: " << error;
    }
}

TEST(ResourceCompilerStatements, ExtendedMenusCarryTypesStatesAndHelpIds)
{
    std::string error;
    // The popup line gives id 500, type, state and help id 7000. The menuitem lines give fewer
    // fields, and "Plain" gives only its text, so its id comes back as 0.
    auto image = CompileScript(R"(
        menuex 400 {
            popup "&View", 500, MFT_STRING, MFS_ENABLED, 7000 {
                menuitem "&Small", 501, MFT_RADIOCHECK, MFS_CHECKED | MFS_DEFAULT
                menuitem "&Large", 502, MFT_RADIOCHECK
                menuitem separator
                menuitem "Skin", 503, MFT_OWNERDRAW | MFT_MENUBREAK, MFS_GRAYED
                menuitem "Plain"
            }
        })",
                               &error);
    ASSERT_TRUE(image) << error;
    std::string why;
    auto menu = DecodeMenuTemplate(Payload(*image, RT_MENU, 400), &why);
    ASSERT_TRUE(menu) << why;
    ASSERT_EQ(menu->items.size(), 1u);
    const MenuTemplateItem& view = menu->items[0];
    EXPECT_EQ(view.id, 500u);
    EXPECT_EQ(view.helpId, 7000u);
    ASSERT_EQ(view.children.size(), 5u);
    EXPECT_TRUE(view.children[0].radioCheck && view.children[0].checked && view.children[0].isDefault);
    EXPECT_TRUE(view.children[1].radioCheck && !view.children[1].checked);
    EXPECT_TRUE(view.children[2].separator);
    EXPECT_TRUE(view.children[3].ownerDraw && view.children[3].menuBreak && view.children[3].grayed);
    EXPECT_EQ(view.children[4].id, 0u);
    // Re-encoding the decoded menu and decoding it again must give the same menu.
    EXPECT_EQ(DecodeMenuTemplate(EncodeMenuTemplate(*menu), &why), menu);

    // A plain menu's bytes do not change with the extended fields' encoding.
    MenuTemplateItem exit;
    exit.text = u"E&xit";
    exit.id = 57665;
    MenuTemplateItem file;
    file.text = u"&File";
    file.children.push_back(exit);
    MenuTemplate plain;
    plain.items.push_back(file);
    // The expected size is 2 + 18 + 2 + 18 + 2 = 42 bytes, which pins the plain encoding of this
    // two-level menu.
    EXPECT_EQ(EncodeMenuTemplate(plain).size(), 2 + (2 + 4 + 2 + 10) + 2 + (2 + 4 + 2 + 10) + 2);

    // Type bit 0x10000 and state bit 0x4 are outside the known bits. A menuex popup must not be
    // empty, and item belongs to plain menus only.
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"menuex 1 { menuitem \"x\", 1, 0x10000 }", "unknown menu item type bits"},
        {"menuex 1 { menuitem \"x\", 1, 0, 0x4 }", "unknown menu item state bits"},
        {"menuex 1 { popup \"x\" { } }", "empty popup"},
        {"menuex 1 { item \"x\" }", "expected popup or menuitem"},
    };
    for (const Case& c : cases) {
        std::string fault = "(compiled)";
        CompileScript(c.script, &fault);
        EXPECT_NE(fault.find(c.error), std::string::npos) << c.script << "\n  gave: " << fault;
    }
}
