/*
 * Sets up and tears down the editor tests and gives them helpers that drive the document the way
 * the mixer does. SetUp loads the skinned text library and registers the numeric control's spin
 * bitmaps, and TearDown undoes both after closing any editor frames the document still holds. Each
 * helper that acts on windows ends with Pump, so queued messages are handled before a test checks
 * the result. Open, ViewOf and Title reach frames through the document's GetEffectEditor and give
 * null or an empty string when no editor is open. EngineChanged sets the fake's answer before
 * sending the hint, and TakeEffectWrites turns recorded fake calls into "parameter=value" strings.
 */
#include "mixer/editors/tests/editor_fixture.h"

#include "mixer/mixtext/mixtext_resource_ids.h"

#include "controls/numeric_control.h"
#include "platform/afx/win_app.h"
#include "platform/resources/module_resources.h"
#include "platform/resources/resource_chain.h"
#include "platform/win/windows/window_geometry.h"
#include "varimix/varimix_events.h"

#include <cstdio>

namespace editor_tests {

void EditorTest::SetUp()
{
    MixdeskDocTest::SetUp();
    std::string why;
    // A failed load stops the test, showing the reason Load wrote into why.
    ASSERT_TRUE(mixtext_.Load(&why)) << why;
    CNumericControl::SetSpinBitmaps(IDB_SPIN_UP, IDB_SPIN_UP_PRESSED, IDB_SPIN_DOWN, IDB_SPIN_DOWN_PRESSED);
}

void EditorTest::TearDown()
{
    if (doc) {
        // Editor frames are destroyed and their messages pumped before the base teardown runs and
        // before the text library is unloaded.
        for (WORD effect = 0; effect < kEditorEffectCount; ++effect)
            if (CFrameWnd* frame = doc->GetEffectEditor(effect)) frame->DestroyWindow();
    }
    Pump();
    // Passing -1 for each bitmap undoes the registration made in SetUp.
    CNumericControl::SetSpinBitmaps(-1, -1, -1, -1);
    MixdeskDocTest::TearDown();
    mixtext_.Unload();
}

void EditorTest::StartMixer()
{
    CreateMainWindow();
    StartTypicalDocument();
    ShowWindow(MainWindow(), SW_SHOW);
    Pump();
}

CEffectsFrameWnd* EditorTest::Open(WORD effect, int x, int y)
{
    doc->OpenEffectEditor(effect, x, y, "", nullptr);
    Pump();
    return dynamic_cast<CEffectsFrameWnd*>(doc->GetEffectEditor(effect));
}

CEffectPanelView* EditorTest::ViewOf(WORD effect) const
{
    CFrameWnd* frame = doc->GetEffectEditor(effect);
    return frame ? dynamic_cast<CEffectPanelView*>(frame->GetActiveView()) : nullptr;
}

std::string EditorTest::Title(WORD effect) const
{
    CFrameWnd* frame = doc->GetEffectEditor(effect);
    if (!frame) return {};
    char text[256] = {};
    GetWindowText(frame->GetSafeHwnd(), text, sizeof text);
    return text;
}

void EditorTest::Hint(LPARAM hint, DWORD param)
{
    VarimixEventParam value = param;
    // The three bulk hints are sent with no parameter, and every other hint carries the packed
    // value.
    doc->UpdateAllViews(nullptr, hint, hint == HintDefaultMixerSet || hint == HintMixerSnapshotLoaded ||
                                                   hint == HintEffectSnapshotLoaded
                                               ? nullptr
                                               : &value);
    Pump();
}

void EditorTest::EngineChanged(WORD effect, WORD parameter, double value)
{
    fake->SetValue("ZarnGetEffectParam", {std::to_string(effect), std::to_string(parameter)}, value);
    Hint(HintEffectParamChanged, VarimixParamWords(effect, parameter));
}

std::vector<std::string> EditorTest::TakeEffectWrites(WORD effect)
{
    std::vector<std::string> writes;
    const std::string prefix = "ZarnSetEffectParam(" + std::to_string(effect) + ", ";
    for (const std::string& call : TakeCalls()) {
        // rfind at position 0 tests for the prefix, so calls to other effects and other functions
        // are skipped.
        if (call.rfind(prefix, 0) != 0) continue;
        // "ZarnSetEffectParam(e, p, v)" -> "p=v"
        std::string rest = call.substr(prefix.size());
        // This drops the closing parenthesis: "ZarnSetEffectParam(4, 3, 40)" leaves "3, 40", which
        // becomes "3=40".
        rest.pop_back();
        const std::size_t comma = rest.find(", ");
        writes.push_back(rest.substr(0, comma) + "=" + rest.substr(comma + 2));
    }
    return writes;
}

} // namespace editor_tests
