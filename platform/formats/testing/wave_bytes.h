#pragma once
// Builds RIFF and WAV files from bytes for the tests and the benchmarks
// (wave_test_files.h puts them in a test case's own folder).

#include <cstdint>
#include <string>
#include <string_view>

namespace wave_bytes {

std::string U16(std::uint16_t v);
std::string U32(std::uint32_t v);
// A chunk id or list type as its four characters.
std::string IdText(std::uint32_t id);

// A chunk with its true size and, for an odd size, a pad byte.
std::string Chunk(std::string_view id, std::string_view data);
// A chunk header claiming declaredSize, followed by data as given (no pad).
std::string RawChunk(std::string_view id, std::uint32_t declaredSize, std::string_view data);
// A "LIST" of type with the children's bytes.
std::string List(std::string_view type, std::string_view children);
// A "RIFF" form of type with the children's bytes.
std::string Form(std::string_view type, std::string_view children);
std::string Wave(std::string_view chunks);

// A 16-byte PCM "fmt " chunk; blockAlign 0 means channels x bits / 8.
std::string Fmt(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::uint16_t blockAlign = 0,
                std::uint16_t tag = 1);
// A 40-byte "fmt " chunk of the extensible format (tag 0xFFFE) whose
// sub-format is the standard one of `subTag` (1 PCM, 3 float): valid bits
// as the container's, channel mask 0.
std::string FmtExtensible(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                          std::uint16_t subTag);
// "data" with 16-bit samples.
std::string Data16(std::initializer_list<std::int16_t> samples);

} // namespace wave_bytes
