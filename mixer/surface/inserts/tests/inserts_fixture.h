#pragma once
// What the insert tests share: the document on the recording fake of the
// engine with the typical mixer (2 mono, 1 digital, 3 user strips), insert
// chains and effect availability scripted into the fake, and a plain
// top-level window to register drop targets for.

#include "mixer/app/tests/mixdesk_test_support.h"
#include "mixer/surface/inserts/effect_drag_record.h"

#include "platform/afx/ole_data.h"

#include <string>
#include <vector>

namespace inserts_tests {

using namespace mixdesk_tests;

// A plain window of the framework's default class.
class CPlainWnd : public CWnd {
  public:
    BOOL CreateAt(const RECT& rect, CWnd* parent = nullptr);
};

class InsertsTest : public MixdeskDocTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The chain (channel 0, and channel 1 for stereo strips) of strip (type,
    // index) as the engine answers it: the effects in order, each on input
    // `inputs[i]` when given.
    void ScriptChain(WORD type, WORD index, const std::vector<WORD>& effects, const std::vector<WORD>& inputs = {});
    // The free inputs of an effect (bit 0 input 0, bit 1 input 1).
    void ScriptFreeInputs(WORD effect, WORD mask);
    // Who uses input `input` of an effect: StripType (6 an aux bus) and index.
    void ScriptInputUser(WORD effect, WORD input, WORD type, WORD index);
    // The calls that change chains or buses, in order, from the fake's log.
    std::vector<std::string> TakeChainCalls();

    // A data object offering `bytes` in `format` (the record's own by default).
    void Offer(COleDataSource& source, const std::vector<BYTE>& bytes, CLIPFORMAT format = 0);
    static std::vector<BYTE> Bytes(const EffectDragRecord& record);

    CPlainWnd window_;
};

} // namespace inserts_tests
