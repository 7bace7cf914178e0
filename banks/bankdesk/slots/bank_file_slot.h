#pragma once
// CBankFileSlot: what the main dialog's three file slots (the synthesizer
// mode's bank, the variation banks, the user presets) share: the slot's list
// (a combo box), the tool-tip text the slot keeps for it, the file-open
// dialog with its SoundFont 1 handling, and a drop target on the list that
// takes one file dragged from the file manager.
//
// A SoundFont 1 bank (extension "SBK" in any case) is never taken as it is:
// Browse offers to convert it into a SoundFont 2 bank through the converter
// library (Bankconv, loaded from the install folder for the one conversion)
// and takes the converted file instead. A target the user agreed to replace
// is replaced: the converter writes a new file beside it, which is then
// renamed over it, so nothing is lost when the conversion fails.
// UI thread.

#include "banks/bankdesk/dialogs/file_browser.h"
#include "banks/bankdesk/slots/file_drop_target.h"
#include "platform/base/types.h"

#include <functional>
#include <string>

class CComboBox;

class CBankFileSlot : public IFileBrowser {
  public:
    CBankFileSlot();
    virtual ~CBankFileSlot();
    CBankFileSlot(const CBankFileSlot&) = delete;
    CBankFileSlot& operator=(const CBankFileSlot&) = delete;

    // The file-open dialog (filter in the framework's "text|pattern||"
    // form), starting with the file name of `path`. 1 when a file was taken
    // into path (a SoundFont 1 bank only once converted), else 0 with path
    // unchanged.
    int Browse(const std::string& filter, std::string& path) override;
    // Stores the slot's list window.
    virtual void AttachCombo(CComboBox* combo);
    // Whether a dropped file is wanted now; 0 in the base.
    virtual int AcceptsDrop();
    // Handles a dropped file; nonzero when it was taken; 0 in the base.
    virtual int DropFile(const std::string& path);

    // The save-as dialog for the SoundFont 2 file a conversion writes,
    // starting with `defaultTitle`; asks again for a read-only file and
    // before an existing file is replaced. 1 with the chosen target in path.
    int ChooseConvertedFileName(const std::string& defaultTitle, std::string& path);
    // Converts the SoundFont 1 bank at source into target and tells the
    // user the outcome in one box. The converter's result (0 success), or
    // -1 when the converter cannot be called.
    int ConvertSoundFont1File(const std::string& source, const std::string& target);
    // Makes this slot the drop target's owner and registers the target on
    // the list window. FALSE without a list window or when it has a target.
    BOOL RegisterDropTarget();

    // Who opens a dropped bank snapshot (the main dialog) and how one is
    // recognised; without them every dropped file is taken as the slot's.
    void SetSnapshotOpener(IBankdeskDropOwner* opener, std::function<bool(const std::string&)> isSnapshot);

    CComboBox* GetCombo() const { return combo_; }
    const std::string& GetToolTipText() const { return toolTip_; }

    // The converter module's name, by default "Bankconv.DLL"; tests name a
    // missing one to see the failure.
    static void SetConverterModuleName(const std::string& name);

  protected:
    // A dropped bank snapshot goes to the opener: true, with the opener's
    // answer in result. False for any other file (or without an opener).
    bool OpenedAsSnapshot(const std::string& path, int& result);
    // The opener's MIDI output flag (nothing without an opener).
    void SetOpenerMidiOutput(BOOL on);

    CComboBox* combo_ = nullptr;
    std::string toolTip_;
    CFileDropTarget dropTarget_;

  private:
    IBankdeskDropOwner* snapshotOpener_ = nullptr;
    std::function<bool(const std::string&)> isSnapshot_;
};

// 1 when something exists at path, else 0.
int FileExists(const std::string& path);
// True when the text after the path's last dot is "SBK" in any case.
bool IsSoundFont1Path(const std::string& path);
// The part after the last '/' or '\' (the whole path without either).
std::string FileNameOfPath(const std::string& path);
