#pragma once
// Document templates: the triple of document, frame and view classes the
// framework creates by class name, and the resource id of the frame's menu,
// accelerators, icon and document strings. The single-document template
// keeps one document: a new or opened file reuses it (after asking to save
// changes) and its one frame.
//
// The document string (string `resourceId`) holds fields separated by '\n':
// window title, document name, file-new name, filter name, filter
// extension, file type id, file type name.

#include "platform/afx/afx_string.h"
#include "platform/afx/cmd_target.h"

#include <memory>
#include <string>

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
  public:
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };

    CDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass,
                 const CRuntimeClass* viewClass);

    // path nullptr: a new document. nullptr when the document, its frame or
    // the opening fails (what was made for it is gone again).
    virtual CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE) = 0;
    // Deletes a document the template keeps (from its OnCloseDocument).
    virtual void RemoveDocument(CDocument* document) = 0;

    UINT ResourceId() const { return resourceId_; }
    BOOL GetDocString(CString& text, DocStringIndex index) const;

  protected:
    std::unique_ptr<CDocument> CreateNewDocument();
    // A frame with its view for the document; nullptr when it cannot be made.
    CFrameWnd* CreateNewFrame(CDocument* document);

  private:
    UINT resourceId_;
    const CRuntimeClass* documentClass_;
    const CRuntimeClass* frameClass_;
    const CRuntimeClass* viewClass_;
};

class CSingleDocTemplate : public CDocTemplate {
  public:
    using CDocTemplate::CDocTemplate;
    ~CSingleDocTemplate() override;

    CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE) override;
    void RemoveDocument(CDocument* document) override;
    CDocument* Document() const { return document_.get(); }

  private:
    std::unique_ptr<CDocument> document_;
};
