/*
 * Reads the wide text and converts it to UTF-8; no text gives an empty string.
 */
#include "controls/resource_strings.h"

#include "platform/base/wide.h"
#include "platform/resources/resource_chain.h"

std::string LoadResString(UINT id)
{
    auto text = LoadWideString(AfxGetResourceHandle(), id);
    return text ? WideToUtf8(*text) : std::string();
}
