// The pages: the host's hook order, each page's controls against its
// tables (refresh, slider moves, spins, lists), the keys written as pages
// switch and at exit, a picture of each page, and every text of the dialog
// and its pages shown whole in its control.
#include "midiremote/controller_map.h"
#include "midiremote/master_page.h"
#include "midiremote/midiremote_ids.h"
#include "midiremote/remote_settings.h"
#include "midiremote/strip_pair_page.h"
#include "midiremote/tests/remote_test_support.h"

#include "platform/gdi/gdi.h"
#include "platform/os/places.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/painting/paint.h"
#include "platform/win/windows/window_geometry.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace midiremote_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using varimix_testing::VarimixReply;

// A host of pages that only record their hooks.
std::vector<std::string>& HookLog()
{
    static std::vector<std::string> log;
    return log;
}

class CRecordingPage : public CControlPage {
  public:
    explicit CRecordingPage(UINT id) : CControlPage(id), name_("page " + std::to_string(id)) {}
    void OnShowPage() override { HookLog().push_back(name_ + " shown"); }
    void OnHidePage() override { HookLog().push_back(name_ + " hidden"); }
    void OnPageCreated() override { HookLog().push_back(name_ + " created"); }
    void OnPageDestroyed() override { HookLog().push_back(name_ + " destroyed"); }

  private:
    std::string name_;
};

class CRecordingHost : public CPageHostDlg {
  public:
    CRecordingHost() : CPageHostDlg(IDD_MIDIREMOTE_DIALOG) { SetPlaceholderId(IDC_PAGE_PLACEHOLDER); }
    BOOL OnInitDialog() override { return CDialog::OnInitDialog(); }

  protected:
    std::unique_ptr<CControlPage> CreatePage(UINT id) override
    {
        return id == 999 ? nullptr : std::make_unique<CRecordingPage>(id);
    }
    void OnPageVisibility(UINT id, bool shown) override
    {
        HookLog().push_back("host: " + std::to_string(id) + (shown ? " on" : " off"));
    }
};

class PageHost : public RemoteDialogTest {};

TEST_F(PageHost, PagesAreSwitchedAndEndedWithTheirHooksInOrder)
{
    HookLog().clear();
    CRecordingHost host;
    ASSERT_TRUE(host.Create(IDD_MIDIREMOTE_DIALOG));
    host.AddPage(130);
    host.AddPage(131);
    host.AddPage(134);
    EXPECT_EQ(host.AddPage(999).page, nullptr); // an id the host does not know
    EXPECT_THAT(HookLog(), ElementsAre("page 130 created", "page 131 created", "page 134 created"));

    // Each page's top-left corner lies on the placeholder's; its size is its own.
    RECT place{}, page{};
    GetWindowRect(GetDlgItem(host.GetSafeHwnd(), IDC_PAGE_PLACEHOLDER), &place);
    for (const auto& entry : host.Pages()) {
        if (!entry->page) continue;
        entry->page->GetWindowRect(&page);
        EXPECT_EQ(page.left, place.left);
        EXPECT_EQ(page.top, place.top);
        EXPECT_TRUE(entry->page->IsWindowEnabled());
        EXPECT_FALSE(entry->page->IsWindowVisible());
    }

    HookLog().clear();
    host.SelectPage(130);
    host.SelectPage(131);
    host.SelectPage(130);
    host.SelectPage(130); // the page on screen again: hidden, then shown
    host.SelectPage(555); // no such page: the shown one goes
    EXPECT_THAT(HookLog(), ElementsAre("page 130 shown", "host: 130 on", "page 130 hidden", "host: 130 off",
                                       "page 131 shown", "host: 131 on", "page 131 hidden", "host: 131 off",
                                       "page 130 shown", "host: 130 on", "page 130 hidden", "host: 130 off",
                                       "page 130 shown", "host: 130 on", "page 130 hidden", "host: 130 off"));
    host.SelectPage(134);
    EXPECT_TRUE(host.Pages()[2]->page->IsWindowVisible());
    HookLog().clear();
    host.DestroyWindow();
    EXPECT_THAT(HookLog(), ElementsAre("page 130 hidden", "page 130 destroyed", "page 131 hidden",
                                       "page 131 destroyed", "page 134 hidden", "page 134 destroyed"));
    EXPECT_TRUE(host.Pages().empty());
}

class RemotePages : public RemoteDialogTest {};

TEST_F(RemotePages, TheMasterPageShowsLevelsAndRoutesAndMovesTheEngine)
{
    WriteSettings(kCcMappingSection, {{"RecGainCC", 12}, {"VolLCC", 3}});
    WriteSettings(kMidiOptionsSection, {{"DefaultMidiOut", 0}});
    fake->SetValue("ZarnGetAuxBusReturnLevel", {"0"}, 32768);
    fake->SetValue("ZarnGetAuxBusReturnLevel", {"1"}, 65535);
    fake->SetValue("ZarnGetAuxBusReturnLevel", {"2"}, 516);
    fake->SetValue("ZarnGetAuxBusReturnLevel", {"3"}, 515);
    fake->SetValue("ZarnGetStereoMixLevel", {"1"}, 6201);
    fake->SetReply("ZarnGetRecordLevel", {}, VarimixReply{S_OK, {49152}, {}});
    // Bus 0 feeds the chorus, bus 1 the digital pair from output 2, bus 2
    // nothing, bus 3 the analog pair from output 4.
    fake->SetValue("ZarnIsAuxBusConnectedToEffect", {"0"}, 1);
    fake->SetValue("ZarnGetAuxBusEffect", {"0"}, 1);
    fake->SetReply("ZarnIsAuxBusConnectedToPhysicalOutput", {"1"}, VarimixReply{S_OK, {1, 2, 3}, {}});
    fake->SetValue("ZarnIsAuxBusConnectedToNothing", {"2"}, 1);
    fake->SetReply("ZarnIsAuxBusConnectedToPhysicalOutput", {"3"}, VarimixReply{S_OK, {0, 4, 5}, {}});
    Start();
    fake->TakeCalls();
    ChoosePage(1); // shown again: its refresh
    // Columns: Vol L, Vol R, Aux 1..4, Rec.
    const char* values[] = {"0", "100", "63", "127", "1", "0", "95"};
    for (size_t c = 0; c < 7; ++c) {
        EXPECT_EQ(LabelShown(1, c), values[c]) << c;
        EXPECT_EQ(SliderValueShown(1, c), std::stoi(values[c])) << c;
    }
    const char* routes[] = {"Chor", "D2", "N/R", "A7+8"};
    for (int bus = 0; bus < 4; ++bus)
        EXPECT_EQ(ItemText(1, IDC_MASTER_ROUTING_FIRST + bus), routes[bus]) << bus;
    EXPECT_THAT(fake->TakeCalls(),
                ElementsAre("ZarnGetAuxBusReturnLevel(0, &)", "ZarnIsAuxBusConnectedToNothing(0)",
                            "ZarnIsAuxBusConnectedToEffect(0)", "ZarnGetAuxBusEffect(0, &)",
                            "ZarnGetAuxBusReturnLevel(1, &)", "ZarnIsAuxBusConnectedToNothing(1)",
                            "ZarnIsAuxBusConnectedToEffect(1)", "ZarnIsAuxBusConnectedToPhysicalOutput(1, &0, &0, &0)",
                            "ZarnGetAuxBusReturnLevel(2, &)", "ZarnIsAuxBusConnectedToNothing(2)",
                            "ZarnGetAuxBusReturnLevel(3, &)", "ZarnIsAuxBusConnectedToNothing(3)",
                            "ZarnIsAuxBusConnectedToEffect(3)", "ZarnIsAuxBusConnectedToPhysicalOutput(3, &0, &0, &0)",
                            "ZarnGetStereoMixLevel(0, &)", "ZarnGetStereoMixLevel(1, &)", "ZarnGetRecordLevel(&0)"));
    Look("midiremote_page1_master.png");

    MoveSlider(1, 6, 127); // Rec to the top
    MoveSlider(1, 0, 0);   // Vol L to the bottom
    EXPECT_THAT(fake->TakeCalls(), ElementsAre("ZarnSetRecordLevel(65532)", "ZarnSetStereoMixLevel(0, 0)"));
    EXPECT_THAT(Messages(*synth), ElementsAre(Pack(0xB0, 0x0C, 0x7F), Pack(0xB0, 3, 0)));
    EXPECT_EQ(LabelShown(1, 6), "127");

    // The Aux 1 number by its spin: 126, 127, and 127 stays the top.
    Page(1).SetControllerNumber(2, 126);
    Page(1).UpdateData(FALSE);
    for (int click = 0; click < 2; ++click)
        ClickSpin(Page(1).GetSafeHwnd(), 1015, true);
    EXPECT_EQ(Page(1).ControllerNumber(2), 127);
    for (int click = 0; click < 129; ++click)
        ClickSpin(Page(1).GetSafeHwnd(), 1015, false);
    EXPECT_EQ(Page(1).ControllerNumber(2), -1);
    EXPECT_THAT(win_script::MessageBoxesAsked(), IsEmpty());
}

TEST_F(RemotePages, TheStripPagesControlTheirTwoStrips)
{
    WriteSettings(kCcMappingSection, {{"MidiPanCC", 40}});
    WriteSettings(kMidiOptionsSection, {{"DefaultMidiOut", 0}});
    WriteSettings(kProgramOptionsSection, {{"ActivePage", 5}});
    fake->SetValue("ZarnGetStripPan", {"3", "0"}, 65535);
    fake->SetValue("ZarnGetStripAuxSendAmount", {"2", "0", "1"}, 1032);
    Start();
    fake->TakeCalls();
    ChoosePage(5);
    EXPECT_THAT(fake->TakeCalls(),
                ElementsAre("ZarnGetStripAuxSendAmount(2, 0, 0, &)", "ZarnGetStripAuxSendAmount(2, 0, 1, &)",
                            "ZarnGetStripLevel(2, 0, &)", "ZarnGetStripPan(2, 0, &)",
                            "ZarnGetStripAuxSendAmount(3, 0, 0, &)", "ZarnGetStripAuxSendAmount(3, 0, 1, &)",
                            "ZarnGetStripLevel(3, 0, &)", "ZarnGetStripPan(3, 0, &)"));
    // Columns: Vol, Pan, Aux 1, Aux 2 of Wave, then of MIDI.
    EXPECT_EQ(LabelShown(5, 5), "127");
    EXPECT_EQ(SliderValueShown(5, 5), 127);
    EXPECT_EQ(LabelShown(5, 3), "2");
    Look("midiremote_page5_wave_midi.png");

    MoveSlider(5, 5, 63); // the MIDI strip's pan
    MoveSlider(5, 5, 64);
    MoveSlider(5, 0, 100); // the Wave strip's volume
    MoveSlider(5, 7, 10);  // the MIDI strip's Aux 2
    EXPECT_THAT(fake->TakeCalls(), ElementsAre("ZarnSetStripPan(3, 0, 32508)", "ZarnSetStripPan(3, 0, 33024)",
                                               "ZarnSetStripLevel(2, 0, 6201)",
                                               "ZarnSetStripAuxSendAmount(3, 0, 1, 5160)"));
    EXPECT_THAT(Messages(*synth), ElementsAre(Pack(0xB0, 40, 63), Pack(0xB0, 40, 64)));

    // Page 2 shows where each send's bus goes; page 3 shows no routes.
    fake->SetValue("ZarnGetStripAuxBusSelect", {"0", "0", "1"}, 2);
    fake->SetValue("ZarnIsAuxBusConnectedToNothing", {"2"}, 1);
    fake->SetValue("ZarnIsAuxBusConnectedToEffect", {"0"}, 1);
    fake->SetValue("ZarnGetAuxBusEffect", {"0"}, 7);
    ChoosePage(2);
    EXPECT_EQ(ItemText(2, IDC_STRIP_ROUTING_FIRST), "Comp");
    EXPECT_EQ(ItemText(2, IDC_STRIP_ROUTING_FIRST + 1), "N/R");
    EXPECT_EQ(ItemText(2, IDC_STRIP_ROUTING_FIRST + 2), "Comp");
    EXPECT_EQ(fake->CountCalls("ZarnGetStripAuxBusSelect"), 4);
    Look("midiremote_page2_analog_1_2.png");
    ChoosePage(3);
    EXPECT_EQ(fake->CountCalls("ZarnGetStripAuxBusSelect"), 4);
    Look("midiremote_page3_analog_3_4.png");
    ChoosePage(4);
    Look("midiremote_page4_digital_1_2.png");
    // Page 4's columns are its own ids: D2's Aux 2 is the last of its base 1090.
    EXPECT_EQ(Page(4).Columns()[7].spinId, 1090 + 31);
    EXPECT_STREQ(ControllerMap()[Page(4).Columns()[7].row].key, "D2Aux2CC");
}

TEST_F(RemotePages, TheNrpnAndMiscPageSendsNrpnMovesTheWaveFilterAndRoutesBuses)
{
    WriteSettings(kCcMappingSection, {{"A1GainCC", 30}, {"NRPN Cut", 31}});
    WriteSettings(kMidiOptionsSection, {{"DefaultMidiOut", 0}, {"DefaultMidiIn", 0}});
    WriteSettings(kProgramOptionsSection, {{"ActivePage", 6}});
    fake->SetValue("ZarnGetAnalogInputGain", {"1"}, 65535);
    Start();
    fake->TakeCalls();
    ChoosePage(6);
    EXPECT_THAT(fake->TakeCalls(),
                ElementsAre("ZarnGetInternalWaveSourceFilterCutoff(0, &)",
                            "ZarnGetInternalWaveSourceFilterBandwidth(0, &)", "ZarnGetAnalogInputGain(0, &)",
                            "ZarnGetAnalogInputGain(1, &)"));
    // Columns: Wave cutoff, Wave resonance, A1, A2, NRPN cutoff, NRPN resonance.
    EXPECT_EQ(LabelShown(6, 3), "127");
    HWND aux3 = PageItem(6, IDC_AUX3_EFFECT);
    ASSERT_EQ(SendMessage(aux3, CB_GETCOUNT, 0, 0), 16);
    char name[32] = {};
    SendMessage(aux3, CB_GETLBTEXT, 7, reinterpret_cast<LPARAM>(name));
    EXPECT_STREQ(name, "Compressor");
    Look("midiremote_page6_nrpn_misc.png");

    MoveSlider(6, 4, 127); // NRPN cutoff to the top
    MoveSlider(6, 4, 0);
    MoveSlider(6, 5, 127); // NRPN resonance to the top
    EXPECT_THAT(Messages(*synth),
                ElementsAre(Pack(0xB0, 0x63, 0x78), Pack(0xB0, 0x62, 0x08), Pack(0xB0, 0x26, 0x14), Pack(0xB0, 0x06, 0x2C),
                            Pack(0xB0, 0x63, 0x78), Pack(0xB0, 0x62, 0x08), Pack(0xB0, 0x26, 0x00), Pack(0xB0, 0x06, 0x40),
                            Pack(0xB0, 0x63, 0x78), Pack(0xB0, 0x62, 0x09), Pack(0xB0, 0x26, 0x78),
                            Pack(0xB0, 0x06, 0x47)));
    EXPECT_THAT(fake->TakeCalls(), IsEmpty());
    EXPECT_EQ(LabelShown(6, 5), "127");

    // Shown again: both NRPN sliders back at 0, nothing sent.
    const size_t sent = synth->Received().size();
    ChoosePage(6);
    EXPECT_EQ(LabelShown(6, 4), "0");
    EXPECT_EQ(LabelShown(6, 5), "0");
    EXPECT_EQ(SliderValueShown(6, 5), 0);
    EXPECT_EQ(synth->Received().size(), sent);
    fake->TakeCalls();

    // The Wave filter on both channels; the refresh reads channel 0 only.
    MoveSlider(6, 0, 10);
    MoveSlider(6, 1, 2);
    MoveSlider(6, 3, 5); // A2
    EXPECT_THAT(fake->TakeCalls(), ElementsAre("ZarnSetInternalWaveSourceFilterCutoff(0, 5160)",
                                               "ZarnSetInternalWaveSourceFilterCutoff(1, 5160)",
                                               "ZarnSetInternalWaveSourceFilterBandwidth(0, 1032)",
                                               "ZarnSetInternalWaveSourceFilterBandwidth(1, 1032)",
                                               "ZarnSetAnalogInputGain(1, 2580)"));
    // A Wave filter number echoes for this run only.
    Page(6).SetControllerNumber(0, 44);
    MoveSlider(6, 0, 11);
    EXPECT_EQ(Messages(*synth).back(), Pack(0xB0, 44, 11));

    // "Compressor" for Aux3 routes aux bus 2 into effect 7; a refusal changes nothing shown.
    fake->TakeCalls();
    fake->FailMethod("ZarnAssignAuxBusToStereoEffect", E_FAIL);
    ChooseInList(Page(6).GetSafeHwnd(), IDC_AUX3_EFFECT, 7);
    EXPECT_THAT(fake->TakeCalls(), ElementsAre("ZarnAssignAuxBusToStereoEffect(2, 7)"));
    EXPECT_EQ(SendMessage(aux3, CB_GETCURSEL, 0, 0), 7);

    // A control change learned by A1 moves its slider on this page.
    Play(Pack(0xB0, 30, 127));
    EXPECT_THAT(fake->TakeCalls(), ElementsAre("ZarnSetAnalogInputGain(0, 65024)"));
    EXPECT_EQ(SliderValueShown(6, 2), 127);
    fake->SetValue("ZarnGetAnalogInputGain", {"0"}, 65024);
    ChoosePage(6);
    EXPECT_EQ(LabelShown(6, 2), "126"); // a control change reads back one lower
}

TEST_F(RemotePages, EveryPageWritesItsKeysAndTheFileFollowsTheRun)
{
    WriteSettings(kCcMappingSection, {{"A3VolCC", 4}});
    Start();
    ChoosePage(3);
    // Page 3's left strip numbers by its spins: Vol up once, Pan up twice.
    ClickSpin(Page(3).GetSafeHwnd(), 1058 + 3, true);
    ClickSpin(Page(3).GetSafeHwnd(), 1062 + 3, true);
    ClickSpin(Page(3).GetSafeHwnd(), 1062 + 3, true);
    EXPECT_EQ(Page(3).ControllerNumber(0), 5);
    EXPECT_EQ(Page(3).ControllerNumber(1), 1);
    ChoosePage(6);
    EXPECT_EQ(ReadSetting(kCcMappingSection, "A3VolCC"), "5");
    EXPECT_EQ(ReadSetting(kCcMappingSection, "A3PanCC"), "1");
    Close();

    std::string expected = "[CC Mapping]\nA3VolCC=5\n";
    // Page 1's hide at the first switch, page 3's, then every page at exit.
    auto lines = [](int page) {
        std::string text;
        for (int row = 0; row < kControllerRowCount; ++row)
            if (ControllerMap()[row].page == page && std::string(ControllerMap()[row].key) != "A3VolCC")
                text += std::string(ControllerMap()[row].key) + "=" +
                        (std::string(ControllerMap()[row].key) == "A3PanCC" ? "1" : "-1") + "\n";
        return text;
    };
    const std::string text = SettingsText();
    EXPECT_EQ(text.rfind(expected, 0), 0u) << text;
    for (int row = 0; row < kControllerRowCount; ++row)
        EXPECT_NE(text.find(std::string("\n") + ControllerMap()[row].key + "="), std::string::npos) << row;
    // The first keys after the learned one: page 1's seven in their order, then page 3's.
    EXPECT_EQ(text.substr(expected.size(), lines(1).size()), lines(1));
    EXPECT_NE(text.find("[Midi Options]\nDefaultMidiOut=-1\nDefaultMidiIn=-1\nDefaultMidiOutChannel=1\n"),
              std::string::npos);
    EXPECT_NE(text.find("[Program Options]\nActivePage=6\n"), std::string::npos);
    int lineCount = 0;
    for (char c : text)
        lineCount += c == '\n';
    EXPECT_EQ(lineCount, 43 + 4 + 3 + 2); // keys, section heads, the blank lines between sections

    // The next start shows page 6 and the numbers learned.
    Start();
    EXPECT_EQ(dialog->State().activePage, 6);
    EXPECT_EQ(SendDlgItemMessage(Dialog(), IDC_PAGE_LIST, CB_GETCURSEL, 0, 0), 5);
    EXPECT_EQ(Page(3).ControllerNumber(0), 5);
}

// A settings file edited by hand: each value outside its range (or not a
// number at all) is read as its key's default, shown so and stored so at the
// end; a value in range, even with text after its digits, is kept.
TEST_F(RemotePages, StoredValuesOutOfRangeFallBackToTheirDefaults)
{
    struct Case {
        const char* section;
        const char* key;
        const char* text;
        int read;
    };
    const std::vector<std::vector<Case>> starts = {
        {
            {kProgramOptionsSection, "ActivePage", "99", 1},
            {kMidiOptionsSection, "DefaultMidiOutChannel", "999", 1},
            {kMidiOptionsSection, "DefaultMidiIn", "-5", -1},
            {kMidiOptionsSection, "DefaultMidiOut", "-2147483648", -1},
            {kCcMappingSection, "Aux1CC", "abc", -1},
            {kCcMappingSection, "Aux2CC", "-99999999999", -1},
            {kCcMappingSection, "Aux3CC", "128", -1},
            {kCcMappingSection, "Aux4CC", "7x", 7},
            {kCcMappingSection, "VolLCC", "127", 127},
            {kCcMappingSection, "A1VolCC", "-2", -1},
            {kCcMappingSection, "NRPN Res", "99999999999", -1},
        },
        {
            {kProgramOptionsSection, "ActivePage", "0", 1},
            {kMidiOptionsSection, "DefaultMidiOutChannel", "0", 1},
        },
        {
            {kProgramOptionsSection, "ActivePage", "abc", 1},
            {kMidiOptionsSection, "DefaultMidiOutChannel", "17", 1},
        },
        {
            {kProgramOptionsSection, "ActivePage", "6", 6},
            {kMidiOptionsSection, "DefaultMidiOutChannel", "16", 16},
        },
    };
    for (const std::vector<Case>& start : starts) {
        std::filesystem::remove(places::WindowsDir() / kRemoteSettingsFile);
        for (const Case& c : start)
            ASSERT_TRUE(WriteSetting(c.section, c.key, c.text)) << c.key;
        Start();
        for (const Case& c : start) {
            SCOPED_TRACE(std::string(c.key) + "=" + c.text);
            const std::string key = c.key;
            if (key == "ActivePage") {
                EXPECT_EQ(dialog->State().activePage, c.read);
                EXPECT_TRUE(Page(c.read).IsWindowVisible());
                EXPECT_EQ(SendDlgItemMessage(Dialog(), IDC_PAGE_LIST, CB_GETCURSEL, 0, 0), c.read - 1);
            } else if (key == "DefaultMidiOutChannel") {
                char shown[32] = {};
                GetDlgItemText(Dialog(), IDC_OUT_CHANNEL, shown, sizeof shown);
                EXPECT_EQ(std::string(shown), std::to_string(c.read));
                EXPECT_EQ(dialog->State().outChannel, c.read - 1);
            } else if (key == "DefaultMidiIn" || key == "DefaultMidiOut") {
                EXPECT_EQ(key == "DefaultMidiIn" ? dialog->State().midiInDevice
                                                 : dialog->State().midiOutDevice,
                          c.read);
                const int list = key == "DefaultMidiIn" ? IDC_MIDI_IN_LIST : IDC_MIDI_OUT_LIST;
                EXPECT_EQ(SendDlgItemMessage(Dialog(), list, CB_GETCURSEL, 0, 0), c.read + 1);
            } else {
                int row = 0;
                while (row < kControllerRowCount && key != ControllerMap()[row].key)
                    ++row;
                ASSERT_LT(row, kControllerRowCount);
                const CSliderPage& page = Page(ControllerMap()[row].page);
                EXPECT_EQ(page.AssignedNumber(row), c.read);
            }
        }
        EXPECT_THAT(win_script::MessageBoxesAsked(), IsEmpty()); // no device was tried
        Close();
        for (const Case& c : start)
            EXPECT_EQ(ReadSetting(c.section, c.key), std::to_string(c.read)) << c.key << "=" << c.text;
    }
}

// A control's text measured in the control's own font: one line, or as a
// static lays it out (words wrapped within `width`).
SIZE TextSize(HWND control, const std::string& text, int width, bool wrap)
{
    HDC dc = GetDC(control);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(control, WM_GETFONT, 0, 0)));
    RECT box{0, 0, wrap ? width : 10000, 0};
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box,
             DT_CALCRECT | DT_NOPREFIX | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return SIZE{box.right - box.left, box.bottom - box.top};
}

std::string ClassOf(HWND window)
{
    char name[64] = {};
    GetClassName(window, name, sizeof name);
    return name;
}

std::string TextOf(HWND window)
{
    char text[256] = {};
    GetWindowText(window, text, sizeof text);
    return text;
}

// Every text of the dialog's or a page's children that would not show
// whole: statics (in the room their style lays them out in), group box
// captions and every item a combo box can show in its field.
std::vector<std::string> CutTexts(HWND parent)
{
    std::vector<std::string> cut;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT client{};
        GetClientRect(child, &client);
        const std::string kind = ClassOf(child);
        const DWORD style = static_cast<DWORD>(GetWindowLongPtr(child, GWL_STYLE));
        if (kind == WC_STATIC && (style & SS_TYPEMASK) <= SS_RIGHT) {
            const std::string text = TextOf(child);
            const SIZE size = TextSize(child, text, client.right, true);
            if (size.cx > client.right || size.cy > client.bottom) cut.push_back("static \"" + text + "\"");
        } else if (kind == WC_BUTTON && (style & BS_TYPEMASK) == BS_GROUPBOX) {
            const std::string text = TextOf(child);
            if (TextSize(child, text, 0, false).cx > client.right - 16)
                cut.push_back("group \"" + text + "\"");
        } else if (kind == WC_COMBOBOX) {
            COMBOBOXINFO info{};
            SendMessage(child, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info));
            RECT room = info.rcItem;
            if (info.hwndItem) SendMessage(info.hwndItem, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
            const int count = static_cast<int>(SendMessage(child, CB_GETCOUNT, 0, 0));
            for (int item = 0; item < count; ++item) {
                char text[256] = {};
                SendMessage(child, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
                if (TextSize(child, text, 0, false).cx > room.right - room.left)
                    cut.push_back("list item \"" + std::string(text) + "\"");
            }
        }
    }
    return cut;
}

TEST_F(RemotePages, EveryTextOfTheDialogAndItsPagesShowsWhole)
{
    Start();
    EXPECT_THAT(CutTexts(Dialog()), IsEmpty()) << "main dialog";
    for (int page = 1; page <= kPageCount; ++page) {
        ChoosePage(page);
        EXPECT_THAT(CutTexts(Page(page).GetSafeHwnd()), IsEmpty()) << "page " << page;
    }
    // The effects with the widest names in the aux lists, for a person to look at.
    const int lists[] = {IDC_AUX1_EFFECT, IDC_AUX2_EFFECT, IDC_AUX3_EFFECT, IDC_AUX4_EFFECT};
    const int effects[] = {3, 7, 6, 15}; // Echo-Delay, Compressor, Distortion, ParamEQ4
    for (int bus = 0; bus < 4; ++bus)
        SendMessage(PageItem(6, lists[bus]), CB_SETCURSEL, effects[bus], 0);
    Look("midiremote_page6_aux_effects.png");
}

} // namespace
} // namespace midiremote_tests
