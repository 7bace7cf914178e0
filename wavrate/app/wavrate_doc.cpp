/*
 * Gives the empty document a runtime class the template creates it through.
 */
#include "wavrate/app/wavrate_doc.h"

const CRuntimeClass* CWavrateDoc::Class()
{
    static const CRuntimeClass cls("CWavrateDoc", &CDocument::Class, CreatorOf<CWavrateDoc>);
    return &cls;
}
