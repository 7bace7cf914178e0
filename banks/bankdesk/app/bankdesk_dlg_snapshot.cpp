// The main dialog as the snapshot commands' host and as the owner of the
// drop targets: a file dropped on the dialog (or a snapshot dropped on a
// slot) is loaded as a bank snapshot, whose sections the dialog's parts
// give and take (snapshot_sections.h); a SoundFont bank dropped on the
// dialog is told to go on a slot's list.

#include "banks/bankdesk/app/bankdesk_dlg.h"

#include "banks/bankdesk/app/snapshot_sections.h"
#include "banks/bankdesk/engine/cpvosk_exception.h"
#include "banks/bankdesk/snapshot/snapshot_file.h"
#include "banks/bankdesk/soundfont/riff_probe.h"
#include "banks/banktext/banktext_ids.h"

int CBankdeskDlg::AcceptsDrop()
{
    return 1;
}

int CBankdeskDlg::LoadDroppedFile(const std::string& path)
{
    // A SoundFont bank is taken on a slot's list; dropped anywhere else on
    // the dialog it is said so rather than reported as a damaged snapshot.
    if (!IsBankSnapshotFile(path) && ProbeRiffFile(path) == RiffSoundFont) {
        CCPVoskException(BDE_SOUNDFONT_OFF_THE_LISTS).ReportError(path);
        return 0;
    }
    return LoadSnapshot(path);
}

SnapshotParts CBankdeskDlg::Parts()
{
    return SnapshotParts{
        *this,
        model_,
        synthSlot_,
        variationSlot_,
        userPresetSlot_,
        midiIn_,
        controllerState_,
        {&controllerSlots_[0], &controllerSlots_[1], &controllerSlots_[2], &controllerSlots_[3]},
        sustain_,
        octave_};
}

BankSnapshot CBankdeskDlg::CollectSnapshot()
{
    SnapshotParts parts = Parts();
    return CollectBankSnapshot(parts);
}

BOOL CBankdeskDlg::ApplySnapshot(const SnapshotDecodeResult& decoded)
{
    SnapshotParts parts = Parts();
    const BOOL complete = ApplyBankSnapshot(parts, decoded);
    InvalidateAll();
    return complete;
}

void CBankdeskDlg::SelectControllerPreset(int preset)
{
    switch (preset) {
    case 0:
        OnGmControllers();
        break;
    case 1:
        OnEnhancementControllers();
        break;
    case 2:
        OnUserControllers();
        break;
    default:
        break;
    }
}

void CBankdeskDlg::TakeMidiSettings(int channel, BOOL singleChannel)
{
    SetMidiSettings(channel, singleChannel);
    RepaintControl(IDC_DRUM_CHANNEL);
}

void CBankdeskDlg::TakeFactoryFlag(int factory)
{
    factory_ = factory ? 1 : 0;
    RepaintControl(IDC_FACTORY_USER);
}
