// The peak meters' tap on a strip and the record select of the record dither.

#include "engine/mixcore.h"

void ZarnSetRecordSelectMode(WORD /*mode*/, WORD /*misc1*/, WORD /*misc2*/)
{
    // NOT BUILT YET: meter and record.
}

WORD ZarnGetRecordSelectMode(WORD* /*misc1*/, WORD* /*misc2*/)
{
    // NOT BUILT YET: meter and record.
    return 0;
}

void ZarnSetRecordLevel(WORD /*level*/)
{
    // NOT BUILT YET: meter and record.
}

WORD ZarnGetRecordLevel()
{
    // NOT BUILT YET: meter and record.
    return 0;
}

void ZarnAssignPeakMeterToStrip(WORD /*stripType*/, WORD /*index*/)
{
    // NOT BUILT YET: meter and record.
}

WORD ZarnGetStripPeakMeterAssignedTo(WORD* /*index*/)
{
    // NOT BUILT YET: meter and record. No strip is watched.
    return kNone;
}

void ZarnTriggerAndGetPeakMeterValues(WORD* /*peakLeft*/, WORD* /*peakRight*/)
{
    // NOT BUILT YET: meter and record.
}
