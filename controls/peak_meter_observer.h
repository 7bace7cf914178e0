#pragma once
// The observer part of a peak meter (CPeakMeter embeds one): besides
// following its parameter, it falls back one segment each time its owner's
// timer asks. Whoever drives a meter's fall (the mixer's document for the
// compressor's two meters, the main view for the master meters) looks for it
// among a parameter's observers by this type, so that an observer of another
// kind in that place is left alone instead of being taken for a meter.

#include "controls/observable.h"

class CPeakMeterObserver : public CObserver {
  public:
    // One step of fall: the top lit segment goes out, and the held one with
    // it (the peak meter's DecayStep).
    virtual void DecayStep() = 0;
};
