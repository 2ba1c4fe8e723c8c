#pragma once
// Parameter texts of the command framing: "b12,w$1F00,'AB',1.5,$0A0B" and the like.

#include <string>

// Converts a comma-separated parameter text into bytes, item by item, low byte first:
// an item with "." is a 4-byte IEEE single; 'text' is its characters; "$" and hex digits give
// one byte per two digits (at most 8 digits); a number after "b" is 1 byte, after "w" or "i"
// 2 bytes, after "l" 4 bytes; any other item is a 2-byte number. Numbers are decimal or
// "$"-hexadecimal; an unreadable number gives 0.
std::string EncodeParamText(const std::string& text);
