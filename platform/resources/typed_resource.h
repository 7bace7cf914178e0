#pragma once
// Internal: loading a typed resource with its decoder, so each kind reports
// a missing or damaged resource the same way.

#include "platform/resources/resources.h"

#include <optional>
#include <span>
#include <string>

namespace resources_detail {

template <typename Decode>
auto LoadTyped(HINSTANCE module, UINT id, UINT type, const char* kind, Decode decode)
    -> decltype(decode(std::span<const BYTE>(), static_cast<std::string*>(nullptr)))
{
    auto bytes = ResourceBytes(module, id, type);
    if (!bytes) return std::nullopt;
    std::string why;
    auto decoded = decode(*bytes, &why);
    if (!decoded)
        SetResourceError(ERROR_RESOURCE_FAILED, std::string(kind) + " " + std::to_string(id) + ": " + why);
    return decoded;
}

} // namespace resources_detail
