#pragma once
// CStripParamSet: the four write-through values of one engine strip (level,
// pan, two aux send amounts) that a channel strip's controls attach to. The
// document owns the sets (one per engine strip, CMixdeskDoc) and binds them
// to itself as their sink; a control's change reaches the engine through the
// document, a value read from the engine is assigned without writing back.
// The parameters keep the range 0..0 with the range limit off, so they take
// every 16-bit value. UI thread only.
//
// Tags written by Bind (words kind, index, control, sub): level (type,
// index, 0, 0xFFFF), pan (type, index, 1, 0xFFFF), aux send s (type, index,
// 4, s).

#include "controls/parameter.h"

class CStripParamSet {
  public:
    CStripParamSet() = default;
    virtual ~CStripParamSet() = default;
    CStripParamSet(const CStripParamSet&) = delete;
    CStripParamSet& operator=(const CStripParamSet&) = delete;

    // Sink and tags of the four parameters, then SetType and SetIndex.
    void Bind(IParamSink* sink, WORD type, WORD index);
    // Stores the index and rewrites the index word of the four tags, so that
    // later writes reach the renumbered strip (the strip windows call it
    // when a lower strip of the same type went).
    void SetIndex(WORD index);
    // Stores the type only; the tags keep their kind.
    void SetType(WORD type) { type_ = type; }

    WORD GetIndex() const { return index_; }
    WORD GetType() const { return type_; }
    CWordParameter* GetPan() { return &pan_; }
    CWordParameter* GetLevel() { return &level_; }
    // Aux send 0 or 1; null for any other send.
    CWordParameter* GetAuxSend(WORD send) { return send < 2 ? &auxSends_[send] : nullptr; }

  private:
    CWordParameter auxSends_[2];
    CWordParameter pan_;
    CWordParameter level_;
    WORD type_ = 0;
    WORD index_ = 0;
};
