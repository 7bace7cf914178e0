#pragma once
// CDocument: a program's data, shown by one or more views. The document
// template makes it and keeps it; the views register with it. Commands the
// active view does not handle reach the document next (then its template).
//
// Files: OnOpenDocument reads the whole file and hands it to Serialize
// (loading); OnSaveDocument has Serialize fill an archive (storing) and
// replaces the file with it atomically. The base Serialize stores nothing.
// A file that cannot be read is reported through ReportOpenFailure, with the
// reason in the system's words.

#include "platform/afx/afx_string.h"
#include "platform/afx/cmd_target.h"

#include <string>
#include <vector>

class CView;
class CDocTemplate;

// Whether the file at `path` can be opened as a document, as OnOpenDocument
// opens it: FALSE, with the reason in the system's words in *reason (when
// not null), for a file that is missing, unreadable, not a regular file or
// too large.
BOOL AfxCanOpenDocumentFile(const char* path, CString* reason);

// The bytes of a document file, read or written in order.
class CArchive {
  public:
    enum Mode { load, store };
    CArchive(Mode mode, std::string bytes = {}) : mode_(mode), bytes_(std::move(bytes)) {}

    bool IsLoading() const { return mode_ == load; }
    bool IsStoring() const { return mode_ == store; }
    // Copies up to count bytes; the answer is how many were copied.
    UINT Read(void* out, UINT count);
    // The bytes not read yet, so a reader can check a length field before it
    // allocates for it.
    std::size_t Remaining() const { return bytes_.size() - position_; }
    void Write(const void* data, UINT count);
    const std::string& Bytes() const { return bytes_; }

  private:
    Mode mode_;
    std::string bytes_;
    std::size_t position_ = 0;
};

class CDocument : public CCmdTarget {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CDocument() = default;
    // Views still registered forget the document.
    ~CDocument() override;

    // A fresh, empty document: contents deleted, not modified, no path.
    virtual BOOL OnNewDocument();
    // Reads the file; when it cannot be read, ReportOpenFailure tells the
    // user and the answer is FALSE.
    virtual BOOL OnOpenDocument(const char* path);
    // Tells the user that the file at `path` cannot be opened and why
    // (`reason`, the system's words: "No such file or directory"): by default
    // "Failed to open document." with both, in a box of the application.
    // A program overrides it for its own words.
    virtual void ReportOpenFailure(const char* path, const CString& reason);
    // Writes the file; a failure is told ("Failed to save document.") and FALSE.
    virtual BOOL OnSaveDocument(const char* path);
    // Closes the document: its views' frames are destroyed and the template
    // deletes the document (this object is gone when it returns).
    virtual void OnCloseDocument();
    virtual void DeleteContents();
    virtual void Serialize(CArchive& archive);
    // Asks "Save changes to <title>?" when modified: TRUE to go on (saved or
    // not), FALSE when cancelled or the save failed.
    virtual BOOL SaveModified();
    // Saves to path (nullptr: asks for a file); with replace the document
    // takes the path as its own.
    virtual BOOL DoSave(const char* path, BOOL replace = TRUE);
    BOOL DoFileSave();

    void SetModifiedFlag(BOOL modified = TRUE) { modified_ = modified != FALSE; }
    BOOL IsModified() const { return modified_; }
    const CString& GetPathName() const { return pathName_; }
    // Takes the path and its file name as title; the path goes first in the
    // application's recent-file list.
    virtual void SetPathName(const char* path);
    const CString& GetTitle() const { return title_; }
    // Changes the title and the titles of the frames showing it.
    virtual void SetTitle(const char* title);

    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& Views() const { return views_; }
    // Calls OnUpdate(sender, hint, hintObject) of every view but the sender.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, void* hintObject = nullptr);

    CDocTemplate* GetDocTemplate() const { return template_; }
    void SetDocTemplate(CDocTemplate* docTemplate) { template_ = docTemplate; }

    // The document's own map, then its template's.
    BOOL OnCmdMsg(UINT id, int code, void* extra, CommandProbe* probe) override;

  protected:
    void OnFileSave();
    void OnFileSaveAs();
    void OnFileClose();

  private:
    std::vector<CView*> views_;
    CDocTemplate* template_ = nullptr;
    CString pathName_;
    CString title_;
    bool modified_ = false;
};
