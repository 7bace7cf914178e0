#pragma once
// The five parameter kinds: CContinuousParam (doubles, VT_R8) and
// CIntegerParam (32-bit integers, VT_INT) with its variants CListParam,
// CToggleParam and CActionParam, which differ from it only in get_Type and
// their default text. See fxparam.h for how a parameter class is written.
//
// List and toggle parameters usually need no text of their own:
//
//     class CSendAssignParam : public CListParam {
//         HRESULT Init() override
//         {
//             Describe(u"Send 1 Assign", 0, 3, 1, 0);
//             SetChoices(kAuxSendNames);   // static array of 4 texts; value = index
//             return S_OK;
//         }
//         ...
//     };
//     class CMuteParam : public CToggleParam {
//         HRESULT Init() override
//         {
//             Describe(u"Mute", 0, 1, 1, 0);
//             SetToggleTexts(u"Unmuted", u"Muted");   // 0, non-zero
//             return S_OK;
//         }
//     };
//
// An output-only parameter (a meter) passes its flag to Describe; its applet
// sets the value with SetValueDirect and announces it with NotifyChanged.

#include "effects/framework/fxparam.h"

class ZARN_MODULE_LOCAL CContinuousParam : public CFxParam {
public:
    HRESULT get_Type(LONG* type) override;
    HRESULT get_Default(VARIANT* value) override;
    HRESULT get_Max(VARIANT* value) override;
    HRESULT get_Min(VARIANT* value) override;
    HRESULT get_Step(VARIANT* value) override;
    HRESULT get_Value(VARIANT* value) override;
    HRESULT put_Value(VARIANT value) override;
    HRESULT get_ValueText(BSTR* text) override;
    HRESULT FormatValue(VARIANT value, BSTR* text) override;

    double Value() const;
    // Stores a value without clamping, DSP write or change event (for the
    // applet's own bookkeeping, e.g. meters and the mixer's strip selection).
    void SetValueDirect(double value);

    double Min() const { return min_; }
    double Max() const { return max_; }
    double Step() const { return step_; }
    double Default() const { return default_; }

protected:
    // The description Init gives: name, range, step, default and the
    // output-only flag; help "No help". The value becomes the default too
    // (Init runs at creation and at attach, before Reset writes the default).
    void Describe(const WCHAR* name, double min, double max, double step, double defaultValue,
                  LONG outputOnly = 0);

    // Writes a clamped value to the DSP. Nothing by default. Result not examined.
    virtual HRESULT WriteToDsp(double value);
    // The text of a value: "Unimplemented" by default. At most 127 units are kept.
    virtual WString ValueToText(double value);

    HRESULT Reset() override;

private:
    double max_ = 0;
    double min_ = 0;
    double step_ = 0;
    double default_ = 0;
    double value_ = 0;
};

class ZARN_MODULE_LOCAL CIntegerParam : public CFxParam {
public:
    HRESULT get_Type(LONG* type) override;
    HRESULT get_Default(VARIANT* value) override;
    HRESULT get_Max(VARIANT* value) override;
    HRESULT get_Min(VARIANT* value) override;
    HRESULT get_Step(VARIANT* value) override;
    HRESULT get_Value(VARIANT* value) override;
    HRESULT put_Value(VARIANT value) override;
    HRESULT get_ValueText(BSTR* text) override;
    HRESULT FormatValue(VARIANT value, BSTR* text) override;

    INT Value() const;
    // See CContinuousParam::SetValueDirect.
    void SetValueDirect(INT value);

    INT Min() const { return min_; }
    INT Max() const { return max_; }
    INT Step() const { return step_; }
    INT Default() const { return default_; }

protected:
    void Describe(const WCHAR* name, INT min, INT max, INT step, INT defaultValue, LONG outputOnly = 0);

    virtual HRESULT WriteToDsp(INT value);
    virtual WString ValueToText(INT value);

    HRESULT Reset() override;

private:
    INT max_ = 0;
    INT min_ = 0;
    INT step_ = 0;
    INT default_ = 0;
    INT value_ = 0;
};

// Value = index of a named choice (from 0).
class ZARN_MODULE_LOCAL CListParam : public CIntegerParam {
public:
    HRESULT get_Type(LONG* type) override;

    // The choice text of a value, or an empty text for a value outside the
    // list (FormatValue does not clamp, so any value may arrive here).
    static WString ChoiceText(std::span<const WCHAR* const> choices, INT value);

protected:
    // The choice texts by value; the array must outlive the parameter (a
    // static table). Without choices the text is "Unimplemented".
    void SetChoices(std::span<const WCHAR* const> choices) { choices_ = choices; hasChoices_ = true; }

    WString ValueToText(INT value) override;

private:
    std::span<const WCHAR* const> choices_;
    bool hasChoices_ = false;
};

// 0 or 1.
class ZARN_MODULE_LOCAL CToggleParam : public CIntegerParam {
public:
    HRESULT get_Type(LONG* type) override;

protected:
    // The texts of 0 and of any other value; constant texts. Without them the
    // text is "Unimplemented".
    void SetToggleTexts(const WCHAR* offText, const WCHAR* onText)
    {
        offText_ = offText;
        onText_ = onText;
    }

    WString ValueToText(INT value) override;

private:
    const WCHAR* offText_ = nullptr;
    const WCHAR* onText_ = nullptr;
};

// Putting a value performs an action (in WriteToDsp).
class ZARN_MODULE_LOCAL CActionParam : public CIntegerParam {
public:
    HRESULT get_Type(LONG* type) override;
};
