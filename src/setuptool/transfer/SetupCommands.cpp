/*
 * Builds the command table once, as a function-local static, from rows of kind, command byte,
 * sub-command data and answer mode; SetupCommand picks a row by its TSetupCommand value.
 */
#include "setuptool/transfer/SetupCommands.h"

namespace {

TCommandDescriptor Row(std::uint8_t kind, std::uint8_t command, std::string data,
                       std::uint8_t answerMode) {
    TCommandDescriptor d;
    d.Kind = kind;
    d.Command = command;
    d.Data = std::move(data);
    d.AnswerMode = answerMode;
    return d;
}

std::string Sub(std::uint8_t b) {
    return std::string(1, char(b));
}

} // namespace

const std::array<TCommandDescriptor, 15>& SetupCommands() {
    // A row's position is its index: scDeviceType (1) picks kind 1 with 0x10, and scCleanUp (11)
    // picks 0xFF with sub-command 0xE9. Rows 0, 2, 12, 13 and 14 have no TSetupCommand name.
    static const std::array<TCommandDescriptor, 15> table{
        Row(1, 0x00, {}, 1),        Row(1, 0x10, {}, 1),        Row(1, 0x14, {}, 1),
        Row(4, 0xFF, Sub(0xF5), 1), Row(4, 0xFF, Sub(0x37), 1), Row(4, 0xFF, Sub(0xFA), 2),
        Row(4, 0xFF, Sub(0xC2), 2), Row(4, 0xFF, Sub(0xD2), 0), Row(4, 0xFF, Sub(0x57), 0),
        Row(4, 0xFF, Sub(0xE8), 0), Row(4, 0xFF, Sub(0xD0), 0), Row(4, 0xFF, Sub(0xE9), 0),
        Row(4, 0xFF, Sub(0xE3), 0), Row(1, 0xE8, {}, 0),        Row(1, 0xE1, {}, 0),
    };
    return table;
}
