// The MIDI input manager over virtual input ports: opening and closing with
// their flags, incoming messages split into words, the ports remembered by
// name in the registry, the settings, and the Select MIDI In Device dialog.

#include "banks/bankdesk/midi/midi_in_manager.h"

#include "banks/bankdesk/dialogs/midi_in_device_dlg.h"
#include "banks/bankdesk/engine/bankdesk_key.h"
#include "banks/bankdesk/midi/midi_message_words.h"
#include "banks/bankdesk/midi/tests/recording_midi_in.h"
#include "banks/bankdesk/testing/banktext_loaded.h"
#include "banks/bankdesk/testing/synth_session.h"
#include "controls/dib.h"
#include "controls/registry_settings.h"
#include "platform/media/virtual_midi.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/windows/window_geometry.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/window_picture.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <memory>

namespace {

// Records the words of notification 16 as values, on whichever thread.
class WordsListener : public IBankListener {
  public:
    // Keeps only notification BNC_MIDI_INPUT, whose two parameters point at the status word and
    // the data word; it takes the mutex because the port's own thread can call it while the test
    // thread waits.
    int OnNotify(UINT code, NotifyParam p1, NotifyParam p2) override
    {
        if (code != BNC_MIDI_INPUT) return 0;
        std::lock_guard lock(mutex_);
        // The words are read through the pointers during the call and kept as values.
        words_.push_back({*ParamPointer<const WORD>(p1), *ParamPointer<const WORD>(p2)});
        // Wakes any WaitFor blocked on the count.
        arrived_.notify_all();
        return 0;
    }
    // data << 16 | status of each message, once `count` have arrived (taken).
    std::vector<DWORD> WaitFor(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        // There is no timeout: if fewer than `count` messages ever arrive, the test blocks here.
        arrived_.wait(lock, [&] { return words_.size() >= count; });
        std::vector<DWORD> out;
        // Status word 0x9003 and data word 0x643C give 0x643C9003: the status byte and channel sit
        // in the low word and the two data bytes in the high word.
        for (const MidiMessageWords& w : words_)
            out.push_back(static_cast<DWORD>(w.data) << 16 | w.status);
        // Every stored word is returned and cleared, even past `count`, so extra messages show up
        // as a mismatch in the caller's comparison.
        words_.clear();
        return out;
    }

  private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<MidiMessageWords> words_;
};

class MidiInTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Clears the message boxes recorded by earlier tests, so that Boxes() sees only this
        // test's.
        win_script::Reset();
        ASSERT_TRUE(banktext);
        ASSERT_TRUE(owner.CreateMain());
        Make();
    }
    void TearDown() override
    {
        // The manager goes before the main window it may report to is destroyed.
        manager.reset();
        owner.DestroyMain();
        win_script::Reset();
    }
    // Builds the manager over the same settings and recorder, so a second Make stands for the next
    // start and reads what the first one saved.
    void Make()
    {
        manager = std::make_unique<CMidiInManager>(settings, system);
        manager->AddListener(&words);
    }
    static std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        for (const auto& box : win_script::MessageBoxesAsked())
            texts.push_back(box.caption + ": " + box.text);
        return texts;
    }

    BanktextLoaded banktext;
    TestBankdeskApp app;
    TestBankdeskOwner owner;
    CRegistrySettings settings;
    RecordingMidiIn system;
    WordsListener words;
    // Created in declaration order, Keys A before Keys B; the tests expect them as devices 0 and
    // 1.
    std::unique_ptr<VirtualMidiInput> keysA = std::make_unique<VirtualMidiInput>("Keys A");
    std::unique_ptr<VirtualMidiInput> keysB = std::make_unique<VirtualMidiInput>("Keys B");
    // Declared last, so it is destroyed before the listener, recorder and ports it uses.
    std::unique_ptr<CMidiInManager> manager;
};

TEST_F(MidiInTest, PortsOpenOnceWithTheirFlagsAndCloseNewestFirst)
{
    EXPECT_EQ(manager->GetOpenDeviceNames(), "");
    EXPECT_EQ(manager->Open(0), 1);
    // A second Open of the same device still returns 1, but the log shows only one open and start
    // for it.
    EXPECT_EQ(manager->Open(0), 1);
    EXPECT_EQ(manager->Open(1), 1);
    EXPECT_EQ(system.Take(), (std::vector<std::string>{"open 0 flags 0x30020", "start 0", "open 1 flags 0x30020", "start 1"}));
    EXPECT_EQ(manager->GetOpenDeviceNames(), "Keys A, Keys B");
    manager->CloseAll();
    // The ports close in reverse order of opening, each stopped before it is closed.
    EXPECT_EQ(system.Take(), (std::vector<std::string>{"stop 1", "close 1", "stop 0", "close 0"}));
    EXPECT_TRUE(manager->OpenDevices().empty());
    // The used channels were silenced after each close (only channel 0: nothing played).
    EXPECT_EQ(words.WaitFor(2), (std::vector<DWORD>{0x007BB000, 0x007BB000}));
}

TEST_F(MidiInTest, AFailedOpenIsReportedUnlessReportingIsOff)
{
    // Device 57 does not exist: Open returns 0 and reports the error in a box.
    EXPECT_EQ(manager->Open(57), 0);
    manager->SetErrorReporting(FALSE);
    // With reporting off the failure is silent, so only the first failure's box is expected.
    EXPECT_EQ(manager->Open(58), 0);
    char text[260] = {};
    // The expected box text is the system's own text for a bad device id.
    midiInGetErrorText(MMSYSERR_BADDEVICEID, text, sizeof text);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{std::string("Qor Zarn SoundFont Bank Manager: ") + text}));
    EXPECT_TRUE(manager->OpenDevices().empty());
}

TEST_F(MidiInTest, IncomingMessagesBecomeWordsAndOtherCallbacksAreIgnored)
{
    ASSERT_EQ(manager->Open(1), 1);
    // Feed goes through the port's own thread, so WaitFor is what makes the test see its word.
    ASSERT_TRUE(keysB->Feed(0x643C93)); // note on, channel 4: through the port's own thread
    EXPECT_EQ(words.WaitFor(1), (std::vector<DWORD>{0x643C9003}));
    // Inject calls the callback on this thread: MIM_MOREDATA is split like MIM_DATA, status 0xF8
    // giving status word 0xF800 and data word 0.
    system.Inject(MIM_MOREDATA, 0xF8);
    system.Inject(MIM_DATA, 0x0140E2);
    // Because Inject is synchronous, any word these kinds produced would already be stored and
    // would appear in the WaitFor(2) result.
    for (UINT ignored : {MIM_OPEN, MIM_CLOSE, 0x3C4u /* long data */, 0x3C5u /* error */})
        system.Inject(ignored, 0x7F3C90);
    EXPECT_EQ(words.WaitFor(2), (std::vector<DWORD>{0x0000F800, 0x0140E002}));
    manager->Close(1);
    // After the port is closed: all notes off on channel 0 and on the channels played (3 and 2).
    EXPECT_EQ(words.WaitFor(3), (std::vector<DWORD>{0x007BB000, 0x007BB002, 0x007BB003}));
}

TEST_F(MidiInTest, TheOpenPortsAreFoundByNameAtTheNextStart)
{
    ASSERT_EQ(manager->Open(0), 1);
    ASSERT_EQ(manager->Open(1), 1);
    // The ports are saved by name, not by id.
    manager->SaveDeviceList();
    manager.reset();
    keysA.reset(); // its driver has gone: Keys B is device 0 now
    // Keys C is a new port that was never saved, so it must stay closed.
    VirtualMidiInput keysC("Keys C");
    Make();
    // Discards whatever was logged before LoadDeviceList.
    system.Take();
    manager->LoadDeviceList();
    // Keys B is found by its name at its new id 0, and the missing Keys A causes no open and no
    // error box.
    EXPECT_EQ(system.Take(), (std::vector<std::string>{"open 0 flags 0x30020", "start 0"}));
    EXPECT_EQ(manager->GetOpenDeviceNames(), "Keys B");
    EXPECT_TRUE(Boxes().empty());

    manager->CloseAll();
    // Saving with no port open leaves no Count value at all.
    manager->SaveDeviceList();
    BankdeskKey key(settings);
    DWORD count = 0;
    settings.GetDword("MIDIInDevices", "Count", &count);
    EXPECT_EQ(count, CRegistrySettings::kMissingDword);
}

TEST_F(MidiInTest, TheSettingsAreKeptAndAStoredChannelHeldToItsRange)
{
    // Defaults with nothing stored: channel 16, single channel 1.
    EXPECT_EQ(manager->GetChannel(), 16);
    EXPECT_EQ(manager->GetSingleChannel(), 1);
    manager->SetChannel(10);
    manager->SetSingleChannel(0);
    manager.reset();
    Make();
    EXPECT_EQ(manager->GetChannel(), 10);
    EXPECT_EQ(manager->GetSingleChannel(), 0);
    {
        BankdeskKey key(settings);
        // A stored 40 is out of range; LoadSettings reads it back as 16, and SetChannel(0) ends up
        // as 1.
        settings.SetDword("MIDIInDevices", "MidiChannel", 40);
    }
    manager->LoadSettings();
    EXPECT_EQ(manager->GetChannel(), 16);
    manager->SetChannel(0);
    EXPECT_EQ(manager->GetChannel(), 1);
}

// The dialog, run by RunDialog; each step acts once the one before was handled.
class MidiInDialogTest : public MidiInTest {
  protected:
    void SetUp() override
    {
        MidiInTest::SetUp();
        ASSERT_TRUE(skin.BorrowBitmapResource(banktext.Module(), IDB_BANK_SKIN));
        skin.CreatePaletteFromColorTable();
    }
    // Each step is queued before the modal RunDialog starts and runs inside its loop;
    // FromHandlePermanent maps the window back to its dialog object.
    int Run(const std::vector<std::function<void(CMidiInDeviceDlg&)>>& steps)
    {
        for (const auto& step : steps)
            win_script::ActInDialog([step](HWND hwnd) {
                step(*static_cast<CMidiInDeviceDlg*>(CWnd::FromHandlePermanent(hwnd)));
            });
        return manager->RunDialog(&owner, &skin);
    }
    static void Click(CMidiInDeviceDlg& dialog, int id)
    {
        RECT rect{};
        ::GetWindowRect(dialog.GetDlgItem(id)->GetSafeHwnd(), &rect);
        // A real click at the control's centre in screen coordinates, so the control must be
        // visible and uncovered.
        win_input::Click({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    }
    static std::vector<std::string> Lines(CMidiInDeviceDlg& dialog)
    {
        std::vector<std::string> lines;
        const int count = static_cast<int>(dialog.SendDlgItemMessage(IDC_MIDI_IN_LIST, LB_GETCOUNT));
        for (int i = 0; i < count; ++i) {
            char text[64] = {};
            dialog.SendDlgItemMessage(IDC_MIDI_IN_LIST, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            lines.emplace_back(text);
        }
        return lines;
    }
    static SIZE Client(CMidiInDeviceDlg& dialog)
    {
        RECT r{};
        dialog.GetClientRect(&r);
        return {r.right, r.bottom};
    }
    static bool Enabled(CMidiInDeviceDlg& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    static void Picture(CMidiInDeviceDlg& dialog, const char* name)
    {
        // Pictures are written only when the variable names a folder.
        if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
            EXPECT_TRUE(WriteWindowPng(dialog.GetSafeHwnd(), std::string(folder) + "/" + name));
        }
    }
    // What the dialog shows as it opens: its list's lines and whether Open
    // and Close are enabled; its picture as `picture`.
    struct Shown {
        std::vector<std::string> lines;
        bool open = false, close = false;
    };
    static Shown Showing(CMidiInDeviceDlg& dialog, const char* picture)
    {
        Picture(dialog, picture);
        return {Lines(dialog), Enabled(dialog, IDOK), Enabled(dialog, IDC_MIDI_IN_CLOSE)};
    }

    CDib skin;
};

TEST_F(MidiInDialogTest, APortWithoutCapabilitiesLeavesTheOthersOnTheirOwnIds)
{
    // Device 0 answers no capabilities, so only Keys B is listed; Open still opens device 1, its
    // own id rather than its index in the list.
    system.unreadableCaps = {0};
    Shown shown;
    const int result = Run({[&](CMidiInDeviceDlg& d) { shown = Showing(d, "bankdesk_midi_in_compact.png"); },
                            [&](CMidiInDeviceDlg& d) { Click(d, IDOK); }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shown.lines, (std::vector<std::string>{"Keys B"}));
    EXPECT_TRUE(shown.open);
    EXPECT_FALSE(shown.close);
    EXPECT_EQ(system.Take(), (std::vector<std::string>{"open 1 flags 0x30020", "start 1"}));
}

TEST_F(MidiInDialogTest, AnOpenPortOffersCloseAndADoubleClickOnItBeeps)
{
    ASSERT_EQ(manager->Open(0), 1);
    system.Take();
    manager->SetChannel(5);
    bool openEnabled = true, closeEnabled = false;
    const int result = Run({[&](CMidiInDeviceDlg& d) {
                                openEnabled = Enabled(d, IDOK);
                                closeEnabled = Enabled(d, IDC_MIDI_IN_CLOSE);
                                // The double-click is sent as the list's notification, on the
                                // already open port.
                                d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MIDI_IN_LIST, LBN_DBLCLK),
                                              reinterpret_cast<LPARAM>(d.GetDlgItem(IDC_MIDI_IN_LIST)->GetSafeHwnd()));
                                Click(d, IDC_MIDI_IN_ADVANCED);
                            },
                            [&](CMidiInDeviceDlg& d) {
                                // The channel typed in the Advanced layout is dropped, because
                                // Close ends the dialog with 0 and channel 5 stays.
                                d.SetDlgItemText(IDC_MIDI_CHANNEL, "9"); // not taken: Close ends as cancelled
                                Click(d, IDC_MIDI_IN_CLOSE);
                            }});
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(openEnabled);
    EXPECT_TRUE(closeEnabled);
    EXPECT_EQ(manager->GetChannel(), 5);
    EXPECT_EQ(system.Take(), (std::vector<std::string>{"stop 0", "close 0"}));
}

TEST_F(MidiInDialogTest, TheExpandedLayoutValidatesTheChannelAndApplyTakesTheSettings)
{
    SIZE compact{}, expanded{};
    bool editEnabledCompact = true, editEnabledExpanded = false;
    std::size_t boxesAfter17 = 0;
    const int result = Run({[&](CMidiInDeviceDlg& d) {
                                compact = Client(d);
                                editEnabledCompact = Enabled(d, IDC_MIDI_CHANNEL);
                                Click(d, IDC_MIDI_IN_ADVANCED);
                            },
                            [&](CMidiInDeviceDlg& d) {
                                expanded = Client(d);
                                editEnabledExpanded = Enabled(d, IDC_MIDI_CHANNEL);
                                // Switching the mode makes the single-channel setting 0, as
                                // checked after the run.
                                Click(d, IDC_MIDI_MODE_SWITCH);
                            },
                            [&](CMidiInDeviceDlg& d) {
                                Picture(d, "bankdesk_midi_in_expanded.png");
                                // 17 is refused with one message box and the dialog stays open;
                                // the 3 in the next step is accepted, and that Apply ends the
                                // dialog with IDOK.
                                d.SetDlgItemText(IDC_MIDI_CHANNEL, "17");
                                Click(d, IDC_MIDI_IN_APPLY);
                            },
                            [&](CMidiInDeviceDlg& d) {
                                boxesAfter17 = win_script::MessageBoxesAsked().size();
                                d.SetDlgItemText(IDC_MIDI_CHANNEL, "3");
                                Click(d, IDC_MIDI_IN_APPLY);
                            }});
    EXPECT_EQ(result, IDOK);
    // The compact client area is 325 by 187; expanding only raises its height, to 255.
    EXPECT_EQ(compact.cx, 325);
    EXPECT_EQ(compact.cy, 187);
    EXPECT_EQ(expanded.cy, 255);
    EXPECT_FALSE(editEnabledCompact);
    EXPECT_TRUE(editEnabledExpanded);
    EXPECT_EQ(boxesAfter17, 1u) << "the range message; the dialog stayed open";
    EXPECT_EQ(manager->GetChannel(), 3);
    EXPECT_EQ(manager->GetSingleChannel(), 0);
    EXPECT_TRUE(system.Take().empty()) << "Apply opens nothing";
}

// Without a device the list says so and Open and Close are disabled; an
// Open that comes all the same (Enter) changes nothing.
TEST_F(MidiInDialogTest, WithoutDevicesTheListSaysSoAndOpenChangesNothing)
{
    // The ports are removed after SetUp, so the dialog's enumeration finds none.
    keysA.reset();
    keysB.reset();
    Shown shown;
    const int result = Run({[&](CMidiInDeviceDlg& d) {
        shown = Showing(d, "bankdesk_midi_in_no_device.png");
        // IDOK is sent directly because the disabled Open button cannot be clicked; the result is
        // still IDOK, with nothing opened.
        d.SendMessage(WM_COMMAND, IDOK, 0);
    }});
    EXPECT_EQ(shown.lines, (std::vector<std::string>{"No MIDI input device was found."}));
    EXPECT_FALSE(shown.open);
    EXPECT_FALSE(shown.close);
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(manager->OpenDevices().empty());
    EXPECT_TRUE(system.Take().empty());
}

} // namespace
