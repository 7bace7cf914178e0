// The bank snapshot's sections over the main dialog's parts on the card's
// synthesizer: every section saved and loaded again (the synthesizer as a
// second process sees it), values the file's check refused left alone, a
// controller value out of its range held inside it, and a missing file
// reported as a partial load.

#include "banks/bankdesk/app/snapshot_sections.h"

#include "banks/bankdesk/drawing/custom_slider.h"
#include "banks/bankdesk/drawing/owner_draw_combo.h"
#include "banks/bankdesk/midi/controller_slot.h"
#include "banks/bankdesk/midi/midi_controller_state.h"
#include "banks/bankdesk/midi/midi_in_manager.h"
#include "banks/bankdesk/midi/octave_selector.h"
#include "banks/bankdesk/midi/sustain_button.h"
#include "banks/bankdesk/model/tests/model_test_support.h"
#include "banks/bankdesk/slots/synth_bank_slot.h"
#include "banks/bankdesk/slots/user_preset_slot.h"
#include "banks/bankdesk/slots/variation_bank_slot.h"
#include "banks/bankdesk/snapshot/snapshot_file.h"
#include "banks/bankdesk/testing/test_sound_files.h"
#include "banks/banktext/banktext_ids.h"
#include "platform/media/virtual_midi.h"
#include "platform/os/places.h"
#include "platform/testing/program_run.h"
#include "platform/testing/temp_places.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Style shared by the variation bank and user preset lists: a fixed-height owner-drawn drop-down
// list that scrolls vertically and is visible from creation.
constexpr DWORD kListStyle = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_VISIBLE;

// The main dialog as the sections see it, recording what they ask.
class RecordingDialog final : public ISnapshotSectionsDialog, public IUserPresetSlotOwner {
  public:
    explicit RecordingDialog(TestBankdeskOwner& owner) : owner_(owner) {}
    // Read back by the tests. preset is the preset currently reported; presetsSelected and
    // factoryFlags keep every value the sections passed in, one entry per call, in call order.
    int preset = 0;
    std::vector<int> presetsSelected;
    std::vector<int> factoryFlags;

    int GetControllerPreset() const override { return preset; }
    void SelectControllerPreset(int p) override
    {
        // Both the current preset and the history change, so GetControllerPreset reports the last
        // selection while presetsSelected keeps all of them.
        preset = p;
        presetsSelected.push_back(p);
    }
    void TakeMidiSettings(int channel, BOOL singleChannel) override
    {
        // The MIDI settings and the output switch go into the owner's fields, where the tests
        // check owner.channel.
        owner_.channel = channel;
        owner_.singleChannel = singleChannel;
    }
    void TakeFactoryFlag(int factory) override { factoryFlags.push_back(factory); }
    // No dropped file is ever loaded here; 0 is returned for any path.
    int LoadDroppedFile(const std::string&) override { return 0; }
    void SetMidiOutput(BOOL on) override { owner_.midiOutput = on; }

  private:
    TestBankdeskOwner& owner_;
};

class SnapshotSectionsTest : public ModelTest {
  protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        OpenModel();
        owner.ShowWindow(SW_SHOW);
        dialog = std::make_unique<RecordingDialog>(owner);
        synthSlot = std::make_unique<CSynthBankSlot>(*model);
        variationSlot = std::make_unique<CVariationBankSlot>(*model);
        // The user preset slot takes the dialog as its owner, so the dialog has to be made first.
        userSlot = std::make_unique<CUserPresetSlot>(*model, *dialog);
        ASSERT_TRUE(modeCombo.Create(CBS_DROPDOWNLIST | WS_VSCROLL | WS_VISIBLE, RECT{20, 100, 200, 300}, &owner,
                                     IDC_SYNTH_MODES));
        ASSERT_TRUE(variationList.Create(kListStyle, RECT{20, 130, 200, 330}, &owner, IDC_VARIATION_BANKS));
        ASSERT_TRUE(userList.Create(kListStyle, RECT{20, 160, 200, 360}, &owner, IDC_USER_PRESETS));
        // The model gets its sources before it subscribes to them, and each slot gets its combo
        // before Initialise fills it.
        model->SetSources(synthSlot.get(), variationSlot.get(), userSlot.get(), nullptr);
        model->SubscribeToSources();
        synthSlot->AttachCombo(&modeCombo);
        synthSlot->Initialise();
        variationSlot->AttachCombo(&variationList);
        // The variation and user slots are initialised with the synthesizer slot, so synthSlot is
        // initialised before them.
        variationSlot->Initialise(synthSlot.get());
        userSlot->AttachCombo(&userList);
        userSlot->SetTextMetrics(&metrics);
        userSlot->Initialise(synthSlot.get());

        midiIn = std::make_unique<CMidiInManager>(settings);
        controllers = std::make_unique<CMidiControllerState>(&owner);
        // The model listens to controller changes. After that, every controller index below
        // kControllerCount gets its start entry.
        controllers->AddListener(model.get());
        for (int index = 0; index < kControllerCount; ++index)
            controllers->SetEntry(index, StartEntry(index));
        // Four controller slots, each a choice list and a slider 40 pixels below the previous one,
        // with IDs counted up from the first slot's; slot 2 sits at y 100 with
        // IDC_CONTROLLER_SLIDER_1 + 2.
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(sliderLists[i].Create(CBS_DROPDOWNLIST | WS_VISIBLE | WS_VSCROLL,
                                              RECT{220, 20 + 40 * i, 320, 200}, &owner, IDC_CONTROLLER_CHOICE_1 + i));
            ASSERT_TRUE(sliders[i].Create(WS_VISIBLE, RECT{330, 20 + 40 * i, 400, 34 + 40 * i}, &owner,
                                          IDC_CONTROLLER_SLIDER_1 + i));
            sliderSlots[i].AttachControllerState(controllers.get());
            sliderSlots[i].AttachCombo(&sliderLists[i]);
            sliderSlots[i].SetSlider(&sliders[i]);
        }
        ASSERT_TRUE(sustainSwitch.Create("&OFF", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_VISIBLE, RECT{10, 10, 60, 30},
                                         &owner, IDC_SUSTAIN));
        sustain.SetButton(&sustainSwitch);
        sustain.AttachControllerState(controllers.get());
        ASSERT_TRUE(octaveSlider.Create(WS_VISIBLE, RECT{420, 5, 438, 69}, &owner, IDC_OCTAVE_SLIDER));
        octave.AttachSlider(&octaveSlider, owner.GetSafeHwnd());
        // MIDI output is switched on and reported open to the owner, so controller and pedal
        // messages reach the synthesizer, where the first test reads them back.
        ASSERT_TRUE(model->SetMidiOutput(TRUE));
        owner.TakeMidiOutOpened();
        // The parts are gathered last, once every slot, control and state they name exists.
        parts = std::make_unique<SnapshotParts>(SnapshotParts{
            *dialog, *model, *synthSlot, *variationSlot, *userSlot, *midiIn, *controllers,
            {&sliderSlots[0], &sliderSlots[1], &sliderSlots[2], &sliderSlots[3]}, sustain, octave});
    }
    void TearDown() override
    {
        // The slots and the sustain button are detached first, so none is still attached when the
        // controller state is destroyed; parts goes before the objects it was built from.
        for (CControllerSlot& slot : sliderSlots)
            slot.Detach();
        sustain.Detach();
        parts.reset();
        controllers.reset();
        midiIn.reset();
        userSlot.reset();
        variationSlot.reset();
        synthSlot.reset();
        ModelTest::TearDown();
    }

    // The device number of a MIDI input port by its name.
    UINT DeviceOf(const std::string& name)
    {
        for (const MidiInDeviceName& device : midiIn->ListDevices())
            if (device.name == name) return device.deviceId;
        // A missing port records a failure but lets the test go on with device 0.
        ADD_FAILURE() << "no MIDI input " << name;
        return 0;
    }

    // A snapshot in every section: user synthesizer mode 1, two variation
    // banks, a SoundFont instrument and a sample, both MIDI inputs (the
    // second first), channel 5 alone, sustain on, every controller and slot
    // moved, the enhancement controllers, octave range 2.
    BankSnapshot Filled()
    {
        const std::string gmOn = WriteTestBank("user-gm-on.sf2", {{"Piano", 0, 0}});
        const std::string gmOff = WriteTestBank("user-gm-off.sf2", {{"Organ", 0, 16}});
        BankSnapshot s;
        s.synth = {1, gmOff, 0, 1, gmOn, gmOff};
        s.variationBanks = {{4, WriteTestBank("strings.sf2", {{"Strings", 5, 48}})},
                            {9, WriteTestBank("pads.sf2", {{"Pad", 10, 90}})}};
        const std::string instruments = WriteTestBank("solo.sf2", {{"Flute", 0, 73}, {"Oboe", 0, 68}});
        s.userPresets = {{2, instruments, 0, 0, 68}, {7, WriteTestWave("Bell.wav"), 1, 0xFFFF, 0xFFFF}};
        s.midiInput = {{static_cast<BYTE>(DeviceOf("Keys B")), static_cast<BYTE>(DeviceOf("Keys A"))}, 5, 1, 1};
        s.controllers.values = {20, 3, 9000, 5, 90, 111, 30, 7, 8, 9, 10, 11, 12, 13, 1};
        s.controllers.sliders = {{{0, 4, 90}, {1, 6, 30}, {2, 2, 9000}, {3, 0, 20}}};
        s.controllers.preset = 1;
        s.controllers.octave = 2;
        return s;
    }
    // Wraps a snapshot as if the file's check had passed all of it: status Complete and no skipped
    // values, so ApplyBankSnapshot can be driven without a file.
    static SnapshotDecodeResult Checked(const BankSnapshot& s)
    {
        SnapshotDecodeResult decoded;
        decoded.status = SnapshotReadStatus::Complete;
        decoded.snapshot = s;
        return decoded;
    }
    static std::string SynthAsAnotherProcessSees(const char* what)
    {
        // Runs the card's program with one argument and returns its standard output. A non-zero
        // exit code fails the test and shows the error output, but the output is still returned.
        const testing_support::ProgramRun run =
            testing_support::RunProgram(places::InstallDir() / "zarn-card", {what});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.out;
    }

    // The two virtual MIDI inputs that DeviceOf finds by name; they exist for as long as the
    // fixture does.
    VirtualMidiInput keysA{"Keys A"};
    VirtualMidiInput keysB{"Keys B"};
    std::unique_ptr<RecordingDialog> dialog;
    std::unique_ptr<CSynthBankSlot> synthSlot;
    std::unique_ptr<CVariationBankSlot> variationSlot;
    std::unique_ptr<CUserPresetSlot> userSlot;
    CComboBox modeCombo;
    COwnerDrawCombo variationList, userList;
    std::unique_ptr<CMidiInManager> midiIn;
    std::unique_ptr<CMidiControllerState> controllers;
    CComboBox sliderLists[4];
    CCustomSlider sliders[4];
    CControllerSlot sliderSlots[4];
    CButton sustainSwitch;
    CSustainButton sustain;
    CCustomSlider octaveSlider;
    COctaveSelector octave;
    std::unique_ptr<SnapshotParts> parts;
};

TEST_F(SnapshotSectionsTest, EverySectionComesBackThroughSaveAndLoad)
{
    const BankSnapshot filled = Filled();
    // Applying and then collecting must give back exactly what was applied, before any file is
    // involved.
    ASSERT_TRUE(ApplyBankSnapshot(*parts, Checked(filled)));
    EXPECT_EQ(CollectBankSnapshot(*parts), filled);

    const fs::path file = testing_support::CurrentPlaces().root() / "studio.sbs";
    std::string error;
    ASSERT_TRUE(WriteBankSnapshotFile(file, CollectBankSnapshot(*parts), &error)) << error;

    // Another configuration in between: the factory modes, nothing loaded,
    // no inputs, the controllers' start values.
    BankSnapshot other;
    other.synth = {0, "", 1, 0, "", ""};
    other.midiInput = {{}, 1, 0, 0};
    other.controllers.values = {0, 0, 8192, 2, 100, 127, 64, 0, 0, 0, 1, 2, 3, 4, 0};
    other.controllers.sliders = {{{0, 4, 100}, {1, 5, 127}, {2, 6, 64}, {3, 2, 8192}}};
    other.controllers.octave = 1;
    // Applying a different configuration in between makes sure the later match comes from the file
    // and not from leftover state; the checks below confirm that it took effect.
    ASSERT_TRUE(ApplyBankSnapshot(*parts, Checked(other)));
    BankSnapshot now = CollectBankSnapshot(*parts);
    EXPECT_TRUE(now.variationBanks.empty());
    EXPECT_TRUE(now.userPresets.empty());
    EXPECT_TRUE(now.midiInput.devices.empty());
    EXPECT_EQ(now.synth.factory, 1u);
    // The synthesizer's recorded MIDI is cleared here, so the synth-midi query below shows only
    // what loading the file sent.
    SynthForgetMidi();

    const SnapshotFileRead read = ReadBankSnapshotFile(file);
    ASSERT_TRUE(read.opened) << read.openError;
    ASSERT_EQ(read.decoded.status, SnapshotReadStatus::Complete) << read.decoded.fault;
    // The file's decoded result goes through the same apply path as the Checked snapshots above.
    ASSERT_TRUE(ApplyBankSnapshot(*parts, read.decoded));
    EXPECT_EQ(CollectBankSnapshot(*parts), filled);

    // The synthesizer holds it for every process.
    const std::string synth = SynthAsAnotherProcessSees("synth");
    // The synthesizer lists each slot one-based in three digits: variation bank index 4 shows as
    // 005 and 9 as 010, user preset 2 as 002. That preset picks bank 0 preset 68 of solo.sf2,
    // which Filled wrote as Oboe.
    for (const std::string& line :
         {"005  " + filled.variationBanks[0].path, "010  " + filled.variationBanks[1].path,
          "002  Oboe - bank 0 preset 68 of " + filled.userPresets[0].path, "007  Bell - " + filled.userPresets[1].path})
        EXPECT_NE(synth.find(line), std::string::npos) << line << "\n" << synth;
    // The controllers and the pedal played on channel 5 alone: sustain on
    // (control change 64), the volume of the first slot (control change 7).
    const std::string midi = SynthAsAnotherProcessSees("synth-midi");
    // A short message is packed status, first data byte, second data byte from low to high.
    // 0x7F40B4 is a control change on channel 5 (0xB4) for controller 64 with value 127; 0x5A07B4
    // is controller 7 with value 90, the first slot's value.
    for (const char* message : {"0x7F40B4", "0x5A07B4"})
        EXPECT_NE(midi.find(message), std::string::npos) << message << "\n" << midi;
    // One entry per ApplyBankSnapshot call: Filled's preset 1, then 0 from the other
    // configuration, then 1 again from the file. The factory flags follow the same three calls.
    EXPECT_EQ(dialog->presetsSelected, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(dialog->factoryFlags, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(owner.channel, 5);
    EXPECT_TRUE(sustain.IsOn());
    // The octave slider and the third controller slider show Filled's values: octave 2, and slot 2
    // at 9000.
    EXPECT_EQ(octaveSlider.GetPos(), 2);
    EXPECT_EQ(sliders[2].GetPos(), 9000);
}

TEST_F(SnapshotSectionsTest, RefusedValuesAreLeftAsTheyAreAndValuesAreHeldInRange)
{
    // Filled is applied first, so before holds its values: sustain 1, octave 2 and preset 1, which
    // the checks below expect to survive.
    ASSERT_TRUE(ApplyBankSnapshot(*parts, Checked(Filled())));
    const BankSnapshot before = CollectBankSnapshot(*parts);
    SnapshotDecodeResult decoded = Checked(Filled());
    // With ValuesSkipped and a skipped list naming each changed field, the snapshot still carries
    // the refused values, and the apply must keep the current ones in their place.
    decoded.status = SnapshotReadStatus::ValuesSkipped;
    BankSnapshot& s = decoded.snapshot;
    s.midiInput.channel = 40;
    s.midiInput.sustain = 0;
    s.controllers.values[Volume] = 300;
    s.controllers.octave = 9;
    s.controllers.preset = 2;
    s.controllers.sliders[1] = {1, 6, 99};
    decoded.skipped = {{SnapshotValue::MidiChannel, 0, 40},        {SnapshotValue::Sustain, 0, 0},
                       {SnapshotValue::ControllerValue, Volume, 300}, {SnapshotValue::Octave, 0, 9},
                       {SnapshotValue::ControllerPreset, 0, 2},    {SnapshotValue::SliderSlot, 1, 99}};
    // A load with skipped values still counts as a success.
    EXPECT_TRUE(ApplyBankSnapshot(*parts, decoded));
    const BankSnapshot after = CollectBankSnapshot(*parts);
    EXPECT_EQ(after.midiInput.channel, before.midiInput.channel);
    EXPECT_EQ(after.midiInput.sustain, 1);
    EXPECT_EQ(after.controllers.octave, 2);
    EXPECT_EQ(after.controllers.preset, 1);
    EXPECT_EQ(after.controllers.sliders[1], before.controllers.sliders[1]);

    // Values no check refused are still held inside their controller's
    // range: no data byte of any message reaches a status byte.
    decoded = Checked(Filled());
    // Every controller and slider value is now beyond its range, for example 40000 for the pitch
    // wheel and 300 for the volume. None is listed as skipped, so they are applied and held inside
    // the range.
    decoded.snapshot.controllers.values = {200, 200, 40000, 200, 300, 255, 128, 200, 200, 200, 200, 200, 200, 200, 200};
    decoded.snapshot.controllers.sliders = {{{0, 4, 70000}, {1, 6, 1000}, {2, 2, 99999}, {3, 0, 128}}};
    // Earlier messages are dropped, so only what this apply sends is checked.
    SynthForgetMidi();
    EXPECT_TRUE(ApplyBankSnapshot(*parts, decoded));
    const std::vector<SynthMidiMessage> sent = SynthReceivedMidi();
    ASSERT_FALSE(sent.empty());
    for (const SynthMidiMessage& m : sent) {
        // Bits 15 and 23 are the top bits of the two data bytes; a set bit would make a data byte
        // read as a status byte.
        EXPECT_EQ(m.message & 0x8000, 0u) << std::hex << m.message;
        EXPECT_EQ(m.message & 0x800000, 0u) << std::hex << m.message;
    }
    const BankSnapshot held = CollectBankSnapshot(*parts);
    // The volume of 300 is held at 127, and the pitch wheel's 40000 at kPitchWheelMaximum.
    EXPECT_EQ(held.controllers.values[Volume], 127);
    EXPECT_EQ(held.controllers.values[PitchWheel], kPitchWheelMaximum);
}

TEST_F(SnapshotSectionsTest, AMissingFileLoadsTheRestAndSaysSo)
{
    const BankSnapshot filled = Filled();
    // Three files to remove in turn, each with the factory flag expected afterwards: losing the
    // user mode's file gives 1, and the other two give 0.
    const struct {
        const char* name;
        std::string gone;
        int factory; // the factory flag the dialog then takes
    } cases[] = {
        {"the user mode's file", filled.synth.userGmOffFile, 1},
        {"a variation bank's file", filled.variationBanks[1].path, 0},
        {"an instrument's file", filled.userPresets[1].path, 0},
    };
    for (const auto& c : cases) {
        // Filled writes every test file again, which brings back the file removed in the previous
        // case, and a full configuration is applied.
        ASSERT_TRUE(ApplyBankSnapshot(*parts, Checked(Filled())));
        fs::remove(c.gone);
        // filled is applied, not a fresh Filled(), so the removed file stays gone; the load
        // reports false because of it.
        EXPECT_FALSE(ApplyBankSnapshot(*parts, Checked(filled))) << c.name;
        EXPECT_EQ(dialog->factoryFlags.back(), c.factory) << c.name;
        const BankSnapshot now = CollectBankSnapshot(*parts);
        // Everything else is there.
        EXPECT_EQ(now.midiInput, filled.midiInput) << c.name;
        EXPECT_EQ(now.controllers, filled.controllers) << c.name;
        // Filled has two variation banks and two user presets, so losing one file leaves at least
        // three.
        EXPECT_GE(now.variationBanks.size() + now.userPresets.size(), 3u) << c.name;
    }
}

} // namespace
