#pragma once
// What ShowCredits and EndCredits do, apart from the exports: the one
// credits dialog of the user's session, opened from the library's
// resources with the engine the caller connected (or none).

#include "platform/resources/resources.h"
#include "varimix/izarnvarimix.h"

#include <filesystem>

class CCreditsDlg;

// When any process of the session shows the credits dialog: brings its
// owner (or the dialog) to the front and answers true.
bool ActivateOpenCredits();

// Brings the open credits dialog's owner (or the dialog) to the front and
// answers 0 when any process of the session shows one; otherwise makes the
// dialog from the resources of `module` with its media beside `mediaFolder`,
// publishes it and answers 1 (0 when it cannot be made).
int OpenCredits(HINSTANCE module, const std::filesystem::path& mediaFolder, ComPtr<IZarnVarimix> engine);

// Closes the dialog this process opened, if its window is still there.
void CloseCredits();

// The dialog this process shows, nullptr for none.
CCreditsDlg* OpenCreditsDialog();
