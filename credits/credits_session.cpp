/*
 * Opens and closes the one credits dialog of the session. OpenCredits first asks
 * ActivateOpenCredits whether any process already shows one and brings it forward. Only otherwise
 * does it load the fonts, texts and pictures from the module, open the dialog and publish its
 * window through CreditsShared. g_dialog holds this process's dialog by window handle, and
 * CloseCredits and OpenCreditsDialog check it with IsWindow because the dialog deletes itself when
 * its window goes.
 */
#include "credits/credits_session.h"

#include "credits/credit_fonts.h"
#include "credits/creditroll_ids.h"
#include "credits/credits_dialog.h"
#include "credits/credits_shared.h"
#include "platform/base/wide.h"
#include "platform/os/module.h"
#include "platform/resources/resources.h"
#include "platform/win/input/focus.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/windows/window_geometry.h"

#include <cstring>

namespace {

// This process's dialog, by its window (the object goes with it).
HWND g_dialog = nullptr;

std::string Text(HINSTANCE module, UINT id)
{
    // A string missing from the module becomes an empty text.
    return WideToUtf8(LoadWideString(module, id).value_or(WString{}));
}

CreditsTexts LoadTexts(HINSTANCE module, IZarnVarimix* engine)
{
    bool driveBay = false, multiOut = false;
    std::string serial;
    // Without an engine, both hardware texts are the not-connected ones and the serial number
    // stays empty.
    if (engine) {
        driveBay = engine->ZarnIsDriveBayConnected() == S_OK;
        int present = 0;
        multiOut = engine->ZarnHardwareDetect(3, &present) == S_OK && present != 0;
        char buffer[260] = {};
        // strnlen stops at the buffer's 260 characters, so a serial with no terminating null is
        // still copied within the buffer.
        if (engine->ZarnHardwareSerialNumber(1, sizeof buffer, buffer) == S_OK)
            serial.assign(buffer, strnlen(buffer, sizeof buffer));
    }
    CreditsTexts texts;
    texts.driveBay = Text(module, driveBay ? IDS_CREDITS_DRIVEBAY_CONNECTED : IDS_CREDITS_DRIVEBAY_NOT_CONNECTED);
    texts.multiOut = Text(module, multiOut ? IDS_CREDITS_MULTIOUT_CONNECTED : IDS_CREDITS_MULTIOUT_NOT_CONNECTED);
    texts.serialLabel = Text(module, IDS_CREDITS_SERIAL_LABEL);
    texts.serialNumber = serial;
    texts.blocks[0] = Text(module, IDS_CREDITS_BLOCK1);
    texts.blocks[1] = Text(module, IDS_CREDITS_BLOCK2);
    texts.blocks[2] = Text(module, IDS_CREDITS_BLOCK3);
    texts.blocks[3] = Text(module, IDS_CREDITS_BLOCK4);
    texts.leftLinks = Text(module, IDS_CREDITS_LEFT_LINKS);
    texts.rightLinks = Text(module, IDS_CREDITS_RIGHT_LINKS);
    texts.title = Text(module, IDS_CREDITS_TITLE);
    texts.copyright = Text(module, IDS_CREDITS_COPYRIGHT);
    VersionListingTexts& listing = texts.listing;
    listing.fileNameLabel = Text(module, IDS_CREDITS_LABEL_FILE_NAME);
    listing.fileVersionLabel = Text(module, IDS_CREDITS_LABEL_FILE_VERSION);
    listing.productVersionLabel = Text(module, IDS_CREDITS_LABEL_PRODUCT_VERSION);
    listing.productHeading = Text(module, IDS_CREDITS_LISTING_PRODUCT);
    listing.filesHeading = Text(module, IDS_CREDITS_LISTING_FILES);
    listing.driversHeading = Text(module, IDS_CREDITS_LISTING_DRIVERS);
    listing.applicationsHeading = Text(module, IDS_CREDITS_LISTING_APPLICATIONS);
    listing.copyright = texts.copyright;
    return texts;
}

} // namespace

bool ActivateOpenCredits()
{
    HWND window = nullptr, owner = nullptr;
    // The session-wide record is asked first; FindOpenDialog also clears a record whose window is
    // gone.
    if (!CreditsShared::FindOpenDialog(&window, &owner)) {
        // Without the session's record (no runtime folder) this process's own
        // dialog still counts.
        if (!g_dialog || !IsWindow(g_dialog)) return false;
        window = g_dialog;
        owner = ::GetWindow(g_dialog, GW_OWNER);
    }
    // The owner, when there is one, is brought forward instead of the dialog.
    HWND front = owner ? owner : window;
    SetForegroundWindow(front);
    ShowWindow(front, SW_SHOWNORMAL);
    return true;
}

int OpenCredits(HINSTANCE module, const std::filesystem::path& mediaFolder, ComPtr<IZarnVarimix> engine)
{
    // Returning 0 here means a dialog was already open and was brought forward.
    if (ActivateOpenCredits()) return 0;
    CreateCreditFonts(module);
    CreditsTexts texts = LoadTexts(module, engine.Get());
    CreditsMedia media;
    media.folder = mediaFolder;
    // The version listing covers the folder that holds this module's own file.
    media.installed = ModuleFileName(module).parent_path();
    auto dialog = std::make_unique<CCreditsDlg>(std::move(engine), std::move(texts), std::move(media),
                                                LoadCursor(module, IDC_CREDITS_LINK_CURSOR));
    // The background is set before the window is made, so its palette exists for the first paint.
    dialog->SetBackgroundDib(module, IDB_CREDITS_BACKGROUND);
    dialog->SetLogoDib(module, IDB_CREDITS_LOGO);
    CCreditsDlg* open = CCreditsDlg::Open(std::move(dialog), module);
    if (!open) return 0;
    // g_dialog and the shared record are set only after Open succeeds. This handle is what
    // Withdraw later compares against the record.
    g_dialog = open->GetSafeHwnd();
    CreditsShared::Publish(g_dialog, ::GetWindow(g_dialog, GW_OWNER));
    return 1;
}

void CloseCredits()
{
    // DestroyWindow runs the dialog's OnDestroy, which withdraws the shared record, and then the
    // object is deleted; g_dialog is cleared either way.
    if (g_dialog && IsWindow(g_dialog)) DestroyWindow(g_dialog);
    g_dialog = nullptr;
}

CCreditsDlg* OpenCreditsDialog()
{
    if (!g_dialog || !IsWindow(g_dialog)) return nullptr;
    // FromHandlePermanent finds only a window with an attached object, and dynamic_cast yields
    // nullptr for any other type.
    return dynamic_cast<CCreditsDlg*>(CWnd::FromHandlePermanent(g_dialog));
}
