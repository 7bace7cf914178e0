#pragma once
// The framework's part in the modal loops that are not its own: a modal
// dialog runs the window layer's loop (DialogBoxParam), which hands each
// message to the thread's message filter (MSGF_DIALOGBOX) before it handles
// it. The framework's filter does there what the application's loop does
// before dispatching: it relays the mouse to tooltips, and pre-translates a
// message of a modeless framework dialog (PreTranslateMessage, from the
// message's window up to the dialog), so that the dialog keys work in it
// while a modal dialog runs: Escape, its Cancel, closes an About box open
// beside a program whose main window is a modal dialog.
//
// Installed on the calling thread (in place of the filter there, which a
// filter of a program's own chains to) by what needs it: tooltips turned on,
// a modeless dialog made.
void AfxFilterModalLoops();
