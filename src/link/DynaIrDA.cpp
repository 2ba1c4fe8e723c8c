/*
 * Builds request bytes from a TCommandDescriptor and reads the answer through TIrDA's send and
 * receive calls, with little-endian helpers shared by callers. ExecCommand frames the request and
 * calls Transceive; the sized overload then checks the answer's length. Transceive drops pending
 * input, sends, and receives once or until the announced length. Every failure clears LinkOK and
 * sets a status text, and while LinkOK stays clear later exchanges send nothing.
 */
#include "link/DynaIrDA.h"

#include "link/DynaUtils.h"
#include "platform/bytes/ByteReader.h"

#include <algorithm>

std::uint32_t LittleEndian(const std::string& bytes, std::size_t offset, std::size_t width) {
    return platform::bytes::ByteReader(bytes).uint(static_cast<std::ptrdiff_t>(offset), width);
}

// Widths above 4 are capped at 4; e.g. 0x01020304 with width 2 gives the bytes 0x04, 0x03.
std::string LittleEndianBytes(std::uint32_t value, std::size_t width) {
    std::string out;
    for (std::size_t i = 0; i < width && i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// Addresses and lengths go out as 4 bytes each.
TDynaIrDA::TDynaIrDA() : AddrWidth(4), LenWidth(4) {}

// Kind 1 and unknown kinds send the command byte alone, and Kind 3 ignores Data. In Kind 2 an
// encoded Data sends its encoded size as the length, otherwise Descriptor.Length.
bool TDynaIrDA::ExecCommand(TCommandDescriptor Descriptor) {
    Request.assign(1, static_cast<char>(Descriptor.Command));
    std::string data = Descriptor.Encoded ? EncodeParamText(Descriptor.Data) : Descriptor.Data;
    switch (Descriptor.Kind) {
    case 4:
        Request += data;
        break;
    case 3:
        Request += LittleEndianBytes(Descriptor.Address, AddrWidth);
        Request += LittleEndianBytes(Descriptor.Length, LenWidth);
        break;
    case 2:
        Request += LittleEndianBytes(Descriptor.Address, AddrWidth);
        Request += LittleEndianBytes(Descriptor.Encoded ? static_cast<std::uint32_t>(data.size())
                                                        : Descriptor.Length,
                                     LenWidth);
        Request += data;
        break;
    default:
        break;
    }
    return Transceive(Descriptor.AnswerMode);
}

// Only a mode-1 answer is refused for being too long; mode 2 is bounded by its announced length in
// Transceive.
bool TDynaIrDA::ExecCommand(const TCommandDescriptor& Descriptor, int AnswerSize) {
    if (!ExecCommand(Descriptor))
        return false;
    const int size = static_cast<int>(Answer.size());
    const std::string counts =
        std::to_string(size) + " of " + std::to_string(AnswerSize) + " bytes";
    if (size < AnswerSize) {
        LinkOK = false;
        SetStatus("Short answer: " + counts);
    } else if (size > AnswerSize && Descriptor.AnswerMode == 1) {
        // A packet that came unasked after the drain, or an answer with bytes nobody expects:
        // what it holds cannot be told from the answer, so none of it is taken.
        LinkOK = false;
        SetStatus("Answer longer than asked for: " + counts);
    }
    return LinkOK;
}

// Reads the length prefix from the first LenWidth received bytes; Transceive calls it only after
// at least that many arrived.
std::int32_t TDynaIrDA::AnswerLength() const {
    return static_cast<std::int32_t>(LittleEndian(
        std::string(RecvBuffer.begin(),
                    RecvBuffer.begin() + std::min<std::size_t>(RecvBuffer.size(), LenWidth)),
        0, LenWidth));
}

bool TDynaIrDA::Transceive(std::uint8_t AnswerMode) {
    BytesSent = 0;
    if (LinkOK) {
        // What came unasked, or late for an earlier request, must not answer this one.
        DiscardInput();
        SendBuffer = Request;
        BytesSent = SendData();
    }
    // The counters reset even when nothing was sent, so a failed exchange reports zero bytes.
    LastRecvResult = 0;
    BytesReceived = 0;
    TotalLength = 0;
    if (!LinkOK || AnswerMode == 0)
        return LinkOK;

    Answer.clear();
    // The first receive gets room for two blocks.
    RecvBuffer.assign(static_cast<std::size_t>(2 * BlockSize), 0);
    WritePos = 0;

    // Only bytes that arrived count; a failed receive adds nothing.
    auto receive = [this] {
        LastRecvResult = RecvData();
        if (LastRecvResult > 0) {
            WritePos += LastRecvResult;
            BytesReceived += LastRecvResult;
            BytesReceived.notify_all(); // a watcher waits on the count, not on the clock
        }
    };
    receive();

    if (LinkOK && AnswerMode == 2) {
        if (BytesReceived < LenWidth) {
            LinkOK = false;
            SetStatus("Answer without length: " + std::to_string(BytesReceived) + " bytes");
        } else {
            TotalLength = AnswerLength();
            // An announced length counts its own prefix, so anything below LenWidth is refused.
            if (TotalLength < LenWidth || TotalLength > MaxAnswerLength) {
                LinkOK = false;
                SetStatus("Answer length refused: " + std::to_string(TotalLength));
            } else {
                // Leaves one block of room beyond the announced length for the final receive.
                RecvBuffer.resize(static_cast<std::size_t>(TotalLength + BlockSize), 0);
                // Stops when the announced length arrived, the link failed, or the receiver
                // reports the input ended.
                while (BytesReceived < TotalLength && LinkOK && !RecvEnded)
                    receive();
                if (LinkOK && BytesReceived < TotalLength) {
                    LinkOK = false;
                    SetStatus("Short answer: " + std::to_string(BytesReceived) + " of " +
                              std::to_string(TotalLength) + " bytes");
                } else if (LinkOK && BytesReceived > TotalLength) {
                    LinkOK = false;
                    SetStatus("Answer longer than announced: " + std::to_string(BytesReceived) +
                              " of " + std::to_string(TotalLength) + " bytes");
                }
            }
        }
    }

    // Bytes past the buffer (mode 1) or past the announced length (mode 2) are surplus.
    std::size_t keep =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(WritePos, 0)), RecvBuffer.size());
    // e.g. 100 announced and 130 received: LinkOK clears, but Answer still holds the first 100
    // bytes.
    if (AnswerMode == 2 && TotalLength >= LenWidth)
        keep = std::min<std::size_t>(keep, static_cast<std::size_t>(TotalLength));
    // Answer is filled even after a failure, so callers must go by the return value; with nothing
    // received it stays cleared.
    if (BytesReceived > 0)
        Answer.assign(reinterpret_cast<const char*>(RecvBuffer.data()), keep);
    return LinkOK;
}
