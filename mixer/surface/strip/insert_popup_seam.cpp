/*
 * Holds the single installed insert popup maker, null until SetInsertPopupMaker is called.
 */
#include "mixer/surface/strip/insert_popup_seam.h"

namespace {

InsertPopupMaker& Maker()
{
    static InsertPopupMaker maker = nullptr;
    return maker;
}

} // namespace

void SetInsertPopupMaker(InsertPopupMaker maker)
{
    Maker() = maker;
}

InsertPopupMaker GetInsertPopupMaker()
{
    return Maker();
}
