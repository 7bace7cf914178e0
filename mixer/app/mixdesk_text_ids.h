#pragma once
// Ids of the texts in the mixer's resource library (Mixtext) that the
// document and its engine link show; the caption of every mixer message box
// is the application title, AFX_IDS_APP_TITLE (57344). Plain #defines, as
// the resource compiler reads them.

// The engine cannot be created (the mixer cannot start).
#define IDS_ENGINE_UNAVAILABLE 4142
// The engine went away while the mixer ran (its server ended or died): the mixer closes.
#define IDS_ENGINE_LOST 4144
// The card driver disabled the card (engine event 1): the mixer closes.
#define IDS_CARD_DISABLED 4145
// The card was unplugged (engine event 1 with that cause): the mixer closes.
#define IDS_CARD_UNPLUGGED 4154
// The engine server's own window is gone (engine event 30): quit? (yes/no)
#define IDS_PRIMARY_CLIENT_GONE 4146
