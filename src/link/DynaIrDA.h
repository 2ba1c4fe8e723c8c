#pragma once
// TDynaIrDA: the command framing over TIrDA. One TCommandDescriptor becomes the request bytes;
// the answer is read by one receive (mode 1), by receives up to an announced length (mode 2), or
// not at all (mode 0).
//
// Ownership and threads: as TIrDA (one instance, owned by the link monitor, used by one worker
// at a time). Nothing throws; a failed exchange clears LinkOK.

#include "link/IrDAUnit.h"
#include "models/AnswerLength.h"

#include <cstdint>
#include <string>

// One wire command. Byte texts (Data) hold raw bytes.
struct TCommandDescriptor {
    std::string Text1;
    std::uint8_t Kind = 1;    // 1 command alone; 2 command, address, length, data; 3 command,
                              // address, length; 4 command and Data
    std::uint8_t Command = 0; // 0xFF: extended, the sub-command is the first byte of Data
    std::uint32_t Address = 0;
    std::uint32_t Length = 0;
    bool Encoded = false; // Data is a parameter text for EncodeParamText
    std::string Data;
    std::uint8_t AnswerMode = 0; // 0 none; 1 one receive; 2 length-prefixed
    std::string Text2;
};

class TDynaIrDA : public TIrDA {
public:
    // A length-prefixed answer announcing more than this fails the exchange.
    static constexpr std::int32_t MaxAnswerLength = MaxPrefixedAnswerLength;

    TDynaIrDA();

    bool ExecCommand(TCommandDescriptor Descriptor);
    // ExecCommand, then an answer shorter than AnswerSize fails the exchange (LinkOK cleared), and
    // so does a one-receive answer (mode 1) longer than that.
    bool ExecCommand(const TCommandDescriptor& Descriptor, int AnswerSize);
    // Input pending from before is dropped first. Mode 2: an announced length below 4 or above
    // MaxAnswerLength, or an answer that ends before or runs past its announced length, fails the
    // exchange.
    bool Transceive(std::uint8_t AnswerMode);
    std::int32_t AnswerLength() const;

    std::uint8_t AddrWidth = 0;
    std::uint8_t LenWidth = 0;
    std::string Answer;
    std::string Request;
    std::int32_t TotalLength = 0;
};

// Little-endian value of `width` (at most 4) bytes of `bytes` from `offset`; 0 when out of range.
std::uint32_t LittleEndian(const std::string& bytes, std::size_t offset, std::size_t width);
// `width` bytes of `value`, low byte first.
std::string LittleEndianBytes(std::uint32_t value, std::size_t width);
