#pragma once
// Code page 850, the character set of the text grid: conversion from and to the UTF-8 of the
// program sources and the tools.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace numerix {

// The character shown for code page 850 byte `code` (the graphic symbols below 32 included).
char32_t cp850_to_unicode(std::uint8_t code);

// The code page 850 byte of a printable character, if the code page has it.
std::optional<std::uint8_t> cp850_from_unicode(char32_t character);

// Decodes the UTF-8 sequence at `pos`, advancing past it; nullopt for a malformed one (one byte
// is then skipped). `pos` must be inside `text`.
std::optional<char32_t> next_utf8(std::string_view text, std::size_t& pos);

// UTF-8 to code page 850; a character the code page lacks, a control character or a malformed
// sequence becomes '?'.
std::string to_cp850(std::string_view utf8);

// Code page 850 to UTF-8; byte 0 (a cell no text has reached) becomes a blank.
std::string from_cp850(std::string_view cp850);

}  // namespace numerix
