/*
 * Copies tag text cut to 19 characters and NUL-fills the rest of the field.
 */
#include "engine/model/engine_records.h"

#include <cstring>

void StoreStripTag(char (&tag)[kTagSize], const char* text)
{
    std::size_t length = text ? strnlen(text, kTagSize - 1) : 0;
    std::memcpy(tag, text ? text : "", length);
    std::memset(tag + length, 0, kTagSize - length);
}
