/*
 * Creates documents and frames from the stored runtime classes and reads the document string's
 * fields. The single-document template owns its one document through a unique_ptr and makes a
 * frame only along with a new document. A later open reuses both, after SaveModified, and takes
 * the frame as the parent frame of the document's first view.
 */
#include "platform/afx/doc_template.h"

#include "platform/afx/document.h"
#include "platform/afx/frame_wnd.h"
#include "platform/afx/view.h"
#include "platform/afx/win_app.h"
#include "platform/base/wide.h"
#include "platform/resources/resource_chain.h"

CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* documentClass,
                           const CRuntimeClass* frameClass, const CRuntimeClass* viewClass)
    : resourceId_(resourceId), documentClass_(documentClass), frameClass_(frameClass), viewClass_(viewClass)
{
}

BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const
{
    text.clear();
    WString wide;
    if (!AfxLoadString(resourceId_, wide)) return FALSE;
    std::string all = WideToUtf8(wide);
    std::size_t start = 0;
    for (int field = 0; field < index; ++field) {
        start = all.find('\n', start);
        // Fewer fields than the index: FALSE with the text left empty.
        if (start == std::string::npos) return FALSE;
        ++start;
    }
    // Example: all "A\nB\nC", index 1: the loop stops with start 2, the next '\n' is at 3, so the
    // field is "B"; for the last field find gives npos and substr takes the rest.
    text = all.substr(start, all.find('\n', start) - start);
    return TRUE;
}

std::unique_ptr<CDocument> CDocTemplate::CreateNewDocument()
{
    std::unique_ptr<CDocument> document = CreateObjectAs<CDocument>(documentClass_);
    if (document) document->SetDocTemplate(this);
    return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* document)
{
    std::unique_ptr<CFrameWnd> object = CreateObjectAs<CFrameWnd>(frameClass_);
    if (!object) return nullptr;
    CFrameWnd* frame = object.get();
    // Ownership passes to AfxAdoptWindowObject here; the frame is returned as a raw pointer.
    AfxAdoptWindowObject(std::move(object));
    CCreateContext context;
    context.m_pNewViewClass = viewClass_;
    context.m_pCurrentDoc = document;
    context.m_pNewDocTemplate = this;
    if (!frame->LoadFrame(resourceId_, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr; // the frame deleted itself as its window went
    return frame;
}

CSingleDocTemplate::~CSingleDocTemplate() = default;

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* path, BOOL makeVisible)
{
    CDocument* document = document_.get();
    CFrameWnd* frame = nullptr;
    bool created = document == nullptr;
    if (created) {
        document_ = CreateNewDocument();
        document = document_.get();
        if (!document) return nullptr;
        frame = CreateNewFrame(document);
        if (!frame) {
            document_.reset();
            return nullptr;
        }
    } else {
        if (!document->SaveModified()) return nullptr;
        if (!document->Views().empty()) frame = document->Views().front()->GetParentFrame();
    }
    BOOL ok = FALSE;
    if (!path) {
        document->SetTitle("Untitled");
        ok = document->OnNewDocument();
    } else {
        ok = document->OnOpenDocument(path);
        if (ok) document->SetPathName(path);
    }
    if (!ok) {
        // An existing document that fails to reopen keeps its frame and stays the template's.
        if (created) {
            // Without its document the new frame has nothing to show.
            if (frame) frame->DestroyWindow();
            document_.reset();
        }
        return nullptr;
    }
    CWinApp* app = AfxGetApp();
    // Only a newly made frame becomes the main window, and only when the application has none.
    if (created && app && !app->GetMainWnd()) app->SetMainWnd(frame);
    if (frame) frame->InitialUpdateFrame(document, makeVisible);
    return document;
}

void CSingleDocTemplate::RemoveDocument(CDocument* document)
{
    if (document == document_.get()) document_.reset();
}
