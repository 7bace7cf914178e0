#pragma once
// The top-level shape of a SoundFont bank (version 1 or 2): a RIFF form
// "sfbk" holding at most one INFO list and at most one sdta list, in any
// order, and then the pdta list. Read by the converter, which takes a bank
// only in this shape, and by the structure reader of SoundFont 2 banks.

#include "platform/formats/riff_source.h"

#include <cstdint>

struct BankLists {
    ListSpan info, sdta, pdta;
};

// Walks the lists of the source. False when the form is not "RIFF" "sfbk",
// a list does not lie whole within the file, a list type is unknown, INFO or
// sdta is repeated or stands behind pdta, or there is no pdta list.
bool ReadBankLists(RiffSource& src, BankLists& lists);
