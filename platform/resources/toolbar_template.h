#pragma once
// Toolbar resources (RT_TOOLBAR): the size of a toolbar's button images and
// its buttons' command ids in order, 0 for a separator; the images themselves
// are the bitmap resource of the same id, one image per button, left to right.
// Bytes: WORD 1 (the layout's version), image width, image height, button
// count, then each command id as a WORD.

#include "platform/resources/module_resources.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

constexpr UINT RT_TOOLBAR = 241;
constexpr std::size_t kMaxToolbarButtons = 1024;

struct ToolbarTemplate {
    WORD imageWidth = 0;
    WORD imageHeight = 0;
    std::vector<UINT> commands{}; // 0: a separator
    bool operator==(const ToolbarTemplate&) const = default;
};

std::vector<BYTE> EncodeToolbarTemplate(const ToolbarTemplate& toolbar);
// nullopt with *why for bytes that are not a toolbar: another version, an
// image of no size, a count that does not match the bytes or is above the cap.
std::optional<ToolbarTemplate> DecodeToolbarTemplate(std::span<const BYTE> bytes, std::string* why);

// Toolbar `id` of the module; nullopt with the last error set
// (ERROR_RESOURCE_NAME_NOT_FOUND, ERROR_RESOURCE_FAILED for a damaged one).
std::optional<ToolbarTemplate> LoadToolbarTemplate(HINSTANCE module, UINT id);
