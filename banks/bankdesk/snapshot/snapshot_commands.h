#pragma once
// CSnapshotCommands: the main dialog's bank snapshot commands (File > Open
// Snapshot 32781, Save Snapshot 32782, Save Snapshot As 32783) and the
// loading of a snapshot dropped or handed over at start. It keeps the
// current snapshot file, the modified flag and the two folders the file
// dialogs start in; the main dialog owns one and answers for its parts
// through ISnapshotHost.
//
// Loading reads and checks the whole file before anything changes: a file
// that cannot be opened is reported with its reason and is no load; a
// damaged one or no snapshot is error 996 and changes nothing (not even the
// current file, so that a later Save never writes over a file that is no
// snapshot); only a checked snapshot is handed to the host, which clears
// the configuration and applies it. Values the check skipped, or files the
// host could not load, give error 995 at the end. Saving writes the whole
// file or nothing (snapshot_file.h); a failure is reported and leaves the
// modified flag set.
//
// UI thread only.

#include "banks/bankdesk/snapshot/snapshot_codec.h"
#include "platform/win/core/window_types.h"

#include <functional>
#include <string>

class ISnapshotHost {
  public:
    // The configuration as it is now, from every part of the main dialog.
    virtual BankSnapshot CollectSnapshot() = 0;
    // Puts a checked snapshot in force: closes the MIDI inputs, clears the
    // variation banks and user instruments, applies each section (leaving
    // alone every value decoded.Skips names) and repaints. FALSE when a file
    // it names is missing or could not be loaded.
    virtual BOOL ApplySnapshot(const SnapshotDecodeResult& decoded) = 0;

  protected:
    ~ISnapshotHost() = default;
};

class CSnapshotCommands {
  public:
    explicit CSnapshotCommands(ISnapshotHost& host) : host_(host) {}

    // Save Snapshot: nothing while the configuration is unchanged; Save
    // Snapshot As while there is no current file. TRUE when nothing needed
    // saving or the file was written.
    BOOL SaveSnapshot();
    // Save Snapshot As: the save dialog, started in the save folder; the
    // chosen file becomes the current one and is always written.
    BOOL SaveSnapshotAs();
    // Open Snapshot: the open dialog, started in the open folder, then LoadSnapshot.
    void OnOpenSnapshot();
    // 1 when the file was a snapshot and was put in force (also when some of
    // it was missing: error 995 is reported then); 0 when it could not be
    // opened (reported with the reason) or is no snapshot (error 996). The
    // modified flag is left as it was. `outcome`, when given, hears the
    // answer (true for 1) before anything is reported.
    int LoadSnapshot(const std::string& path, const std::function<void(bool loaded)>& outcome = nullptr);

    BOOL IsModified() const { return modified_; }
    void SetModified(BOOL modified) { modified_ = modified; }
    const std::string& GetFileName() const { return fileName_; }
    void SetFileName(const std::string& path) { fileName_ = path; }
    // "SBSOpenFileName" and "SBSSaveFileName": the application reads them
    // at start and writes them at exit.
    const std::string& GetOpenFolder() const { return openFolder_; }
    const std::string& GetSaveFolder() const { return saveFolder_; }
    void SetFolders(const std::string& openFolder, const std::string& saveFolder);

  private:
    ISnapshotHost& host_;
    std::string fileName_;
    std::string openFolder_;
    std::string saveFolder_;
    BOOL modified_ = FALSE;
};
