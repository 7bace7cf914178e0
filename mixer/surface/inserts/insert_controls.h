#pragma once
// The panels of an insert popup (insert_popup_view.h): one small window per
// insert of the strip's chain, named after the inserted effect.
//
// CInsertControls is what every panel shares: the effect it shows, the drag
// of the insert that a mouse move with the left button starts anywhere the
// panel's own controls do not cover, the panel context menu of the popup on
// the right button, and the title: the effect's name, on a mono popup
// followed by the input the insert uses ("[" input 1 or 2 "]").
//
// The three kinds (created by the popup view, which keeps them in chain
// order; each deletes itself once its window is gone):
//   CEffectInsertControls        effects 0-7,   100 x 23: one knob for
//                                Reverb, Chorus, Flanger, Stereo Echo and
//                                Pitch Shifter; a double click opens the
//                                effect's editor;
//   CShelvingEqInsertControls    effects 8-11,  100 x 127: the type button,
//                                two knobs with value displays;
//   CParametricEqInsertControls  effects 12-15, 100 x 149: three knobs with
//                                value displays.
// Knobs and displays are bound to the document's effect parameters
// (CEffectParamSet), so they write through the document and follow every
// change the engine reports. UI thread only.

#include "controls/knob.h"
#include "controls/numeric_control.h"
#include "controls/owner_draw_button.h"
#include "controls/taper.h"
#include "platform/afx/wnd.h"

#include <array>
#include <memory>
#include <string>

class CInsertPopupView;
class CMixdeskDoc;

// Which panel class shows an effect; null for an id of none.
const CRuntimeClass* InsertControlsClassFor(WORD effect);

class CInsertControls : public CWnd {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // The panel as a child of the popup's view at (x, y): control id `id`
    // (the popup passes the effect id), the effect it shows and the insert's
    // chain position (which input a mono insert uses). Once made, the panel
    // deletes itself when its window goes; FALSE when the window could not
    // be made, and the object still belongs to the caller.
    BOOL Create(CInsertPopupView* parent, int x, int y, UINT id, WORD effect, WORD position);
    virtual WORD GetEffectId() const { return effect_; }
    // 2 on a stereo popup, else the effect input (0 or 1) the insert uses.
    WORD GetInsertInputSuffix() const { return inputSuffix_; }
    const std::string& GetTitle() const { return title_; }
    // The panel's size for its class.
    virtual SIZE PanelSize() const = 0;

    // Starts a drag of the insert (origin ExistingInsert, its position as
    // the popup finds it now); returns when it dropped or was cancelled.
    void BeginInsertDrag(WORD effect);

    void PostNcDestroy() override;

  protected:
    CInsertPopupView* PopupView() const { return view_; }
    CMixdeskDoc* GetDocument() const;
    // The title drawn centred on one line in `band`, FontArial14, black.
    void DrawTitle(HDC dc, RECT band) const;
    // A raised edge around the client area.
    void DrawRaisedEdge(HDC dc) const;
    static void DrawLabel(HDC dc, UINT textId, int x, int y);

    void OnMouseMove(UINT flags, POINT point);
    void OnRButtonDown(UINT flags, POINT point);

  private:
    void BuildTitle();

    CInsertPopupView* view_ = nullptr;
    WORD effect_ = 0xFFFF;
    WORD inputSuffix_ = 2;
    std::string title_;
    bool ownsItself_ = false;
};

class CEffectInsertControls : public CInsertControls {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    ~CEffectInsertControls() override;
    SIZE PanelSize() const override;
    // The knob (effects 0, 1, 2, 3, 5); null for the others.
    CKnob* GetKnob() const { return knob_.get(); }

  private:
    int OnCreate(CREATESTRUCT* cs);
    BOOL OnEraseBkgnd(HDC dc);
    void OnPaint();
    void OnLButtonDblClk(UINT flags, POINT point);

    KnobStyle knobStyle_;
    CLinearTaper taper_;
    std::unique_ptr<CKnob> knob_;
};

// What both equaliser panels share: knobs with value displays (up to
// three), the focus taken on a click.
class CEqInsertControls : public CInsertControls {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CKnob& Knob(int i) { return knobs_[i]; }
    CNumericControl& Display(int i) { return displays_[i]; }

  protected:
    void OnLButtonDown(UINT flags, POINT point);

    std::array<CKnob, 3> knobs_;
    std::array<CNumericControl, 3> displays_;
    // The parametric panel's first two knobs share the first style.
    std::array<KnobStyle, 2> knobStyles_;
    std::array<CLinearTaper, 3> tapers_;
};

class CShelvingEqInsertControls : public CEqInsertControls {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    SIZE PanelSize() const override;
    COwnerDrawButton& TypeButton() { return typeButton_; }

  private:
    int OnCreate(CREATESTRUCT* cs);
    BOOL OnEraseBkgnd(HDC dc);
    void OnPaint();
    void OnShelvingType();

    COwnerDrawButton typeButton_;
};

class CParametricEqInsertControls : public CEqInsertControls {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    SIZE PanelSize() const override;

  private:
    int OnCreate(CREATESTRUCT* cs);
    BOOL OnEraseBkgnd(HDC dc);
    void OnPaint();
};
