/*
 * Checks the VARIANT functions and the CVariant wrapper. Clearing frees an owned BSTR and refuses
 * types it cannot release, and copying duplicates the text. ChangeType rounds half to even,
 * reports overflow and mismatch, and leaves the source as it was on failure. The wrapper owns,
 * copies and moves its content and can hand it in and out.
 */
#include "platform/base/variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Variant, InitAndClearLeaveAnEmptyVariant)
{
    VARIANT v;
    VariantInit(&v);
    EXPECT_EQ(v.vt, VT_EMPTY);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(u"owned");
    // Clearing frees the BSTR the variant owns and returns it to VT_EMPTY.
    EXPECT_EQ(VariantClear(&v), S_OK);  // frees the text (the leak checker watches)
    EXPECT_EQ(v.vt, VT_EMPTY);
    EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

TEST(Variant, ClearRefusesATypeItDoesNotKnow)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = 9;  // VT_DISPATCH: would own an interface this layer cannot release
    EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE);
    // On refusal the variant keeps its type, so nothing it holds is lost.
    EXPECT_EQ(v.vt, 9);
}

TEST(Variant, CopyDuplicatesTheText)
{
    VARIANT a, b;
    VariantInit(&a);
    VariantInit(&b);
    a.vt = VT_BSTR;
    a.bstrVal = SysAllocString(u"Chorus");
    b.vt = VT_BSTR;
    // b's earlier text must be freed by VariantCopy before the copy replaces it.
    b.bstrVal = SysAllocString(u"replaced and freed");
    ASSERT_EQ(VariantCopy(&b, &a), S_OK);
    EXPECT_NE(a.bstrVal, b.bstrVal);
    EXPECT_EQ(BstrView(b.bstrVal), u"Chorus");
    // Copying a variant onto itself succeeds, and b keeps its text after a is cleared, so the copy
    // owns a separate BSTR.
    EXPECT_EQ(VariantCopy(&a, &a), S_OK);
    VariantClear(&a);
    EXPECT_EQ(BstrView(b.bstrVal), u"Chorus");
    VariantClear(&b);
}

struct ChangeCase {
    CVariant source;
    VARTYPE target;
    HRESULT result;
    double expected;  // the converted value when result is S_OK
};

TEST(Variant, ChangeTypeFollowsTheComRules)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Doubles round half to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. 2147483647.4 rounds
    // down and fits, while 2147483647.5 rounds to the even 2147483648, one past LONG's maximum,
    // and overflows. An empty variant converts to 0, while text does not convert to a number nor a
    // number to text.
    const ChangeCase cases[] = {
        {CVariant(LONG(-7)), VT_R8, S_OK, -7},
        {CVariant::Int(123), VT_R8, S_OK, 123},
        {CVariant(LONG(5)), VT_INT, S_OK, 5},
        {CVariant::Int(-9), VT_I4, S_OK, -9},
        {CVariant(2.5), VT_I4, S_OK, 2},  // half to even
        {CVariant(3.5), VT_I4, S_OK, 4},
        {CVariant(-2.5), VT_INT, S_OK, -2},
        {CVariant(-2.6), VT_I4, S_OK, -3},
        {CVariant(2147483647.4), VT_I4, S_OK, 2147483647},
        {CVariant(-2147483648.0), VT_I4, S_OK, -2147483648.0},
        {CVariant(), VT_I4, S_OK, 0},
        {CVariant(), VT_R8, S_OK, 0},
        {CVariant(2147483647.5), VT_I4, DISP_E_OVERFLOW, 0},
        {CVariant(-2147483649.0), VT_INT, DISP_E_OVERFLOW, 0},
        {CVariant(nan), VT_I4, DISP_E_OVERFLOW, 0},
        {CVariant(1e300), VT_I4, DISP_E_OVERFLOW, 0},
        {CVariant(u"12"), VT_I4, DISP_E_TYPEMISMATCH, 0},
        {CVariant(LONG(12)), VT_BSTR, DISP_E_TYPEMISMATCH, 0},
        {CVariant(1.0), VT_EMPTY, DISP_E_TYPEMISMATCH, 0},
    };
    for (const auto& c : cases) {
        CVariant v(c.source);
        HRESULT hr = v.ChangeType(c.target);
        EXPECT_EQ(hr, c.result) << "from vt " << c.source.vt << " to " << c.target;
        if (hr == S_OK) {
            EXPECT_EQ(v.vt, c.target);
            EXPECT_EQ(*v.ToDouble(), c.expected);
        } else {
            // A failed change leaves the variant's type as it was.
            EXPECT_EQ(v.vt, c.source.vt);  // unchanged on failure
        }
    }
}

TEST(Variant, ChangeTypeOfNullIsAMismatchAndBadTypesAreRefused)
{
    VARIANT n, out;
    VariantInit(&n);
    VariantInit(&out);
    n.vt = VT_NULL;
    // VT_NULL converts to nothing and gives a mismatch, while 77 is no type this layer knows and
    // is refused as such; out stays empty in both cases.
    EXPECT_EQ(VariantChangeType(&out, &n, 0, VT_I4), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(VariantChangeType(&out, &n, 0, 77), DISP_E_BADVARTYPE);
    EXPECT_EQ(out.vt, VT_EMPTY);
}

TEST(Variant, WrapperOwnsCopiesAndMoves)
{
    CVariant a(u"Flanger");
    CVariant b = a;
    // Copy construction duplicates the BSTR, so the two wrappers never share text.
    EXPECT_NE(a.bstrVal, b.bstrVal);
    EXPECT_EQ(*b.ToText(), u"Flanger");

    CVariant c = std::move(a);
    // Moving leaves the source empty, so its destructor frees nothing that c now owns.
    EXPECT_EQ(a.Type(), VT_EMPTY);
    EXPECT_EQ(*c.ToText(), u"Flanger");

    b = CVariant(1.25);
    EXPECT_EQ(b.Type(), VT_R8);
    EXPECT_EQ(*b.ToLong(), 1);
    // Text does not convert to a number, and a double does not convert to text.
    EXPECT_FALSE(c.ToLong().has_value());
    EXPECT_FALSE(b.ToText().has_value());
}

TEST(Variant, WrapperHandsContentInAndOut)
{
    VARIANT raw;
    VariantInit(&raw);
    raw.vt = VT_BSTR;
    raw.bstrVal = SysAllocString(u"taken");

    CVariant v;
    // Attach takes the content over and leaves raw empty, so clearing raw later cannot free the
    // text twice.
    v.Attach(&raw);
    EXPECT_EQ(raw.vt, VT_EMPTY);
    EXPECT_EQ(*v.ToText(), u"taken");

    VARIANT out;
    VariantInit(&out);
    // Detach hands the text to out and leaves the wrapper empty; out now owns it and must be
    // cleared.
    EXPECT_EQ(v.Detach(&out), S_OK);
    EXPECT_EQ(v.Type(), VT_EMPTY);
    EXPECT_EQ(BstrView(out.bstrVal), u"taken");
    VariantClear(&out);

    // Receive gives the wrapper's own VARIANT as an out-parameter slot, so a value written there
    // is read back through the wrapper.
    VARIANT* slot = v.Receive();
    slot->vt = VT_I4;
    slot->lVal = 42;
    EXPECT_EQ(*v.ToDouble(), 42.0);
}

}  // namespace
