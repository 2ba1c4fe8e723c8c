/*
 * Defines the link's command descriptors as constant globals and lists them by name in a
 * catalogue. Each descriptor holds a kind byte, a command byte, a data string sent with it and an
 * answer mode. Most Get rows are either kind 1 with a bare command code or kind 4 with command
 * 0xFF and a one-byte data selector. Every Set row, and the reset row, is kind 4 with answer mode
 * 0. The catalogue is built once, on the first call. It pairs each descriptor's address with its
 * variable name, a flag and a number, so it relies on the descriptors living as long as the
 * program.
 */
#include "link/CommandTable.h"

namespace {

// Builds a descriptor field by field. The data is taken by value and moved in, so a temporary
// std::string made from a literal is not copied again.
TCommandDescriptor Row(std::uint8_t kind, std::uint8_t command, std::string data,
                       std::uint8_t mode) {
    TCommandDescriptor d;
    d.Kind = kind;
    d.Command = command;
    d.Data = std::move(data);
    d.AnswerMode = mode;
    return d;
}

} // namespace

// Kind 1 rows send a command byte alone: each has an empty data string and answer mode 1. No two
// descriptors in this file share the same kind, command and data.
const TCommandDescriptor cmdGetModelCode = Row(1, 0x10, "", 1);
const TCommandDescriptor cmdGetHardwareVersion = Row(1, 0x11, "", 1);
const TCommandDescriptor cmdGetSoftwareVersion = Row(1, 0x13, "", 1);
const TCommandDescriptor cmdGetSerialNumber = Row(1, 0x14, "", 1);
const TCommandDescriptor cmdGetTotalDiveTime = Row(1, 0x18, "", 1);
const TCommandDescriptor cmdGetDiveCount = Row(1, 0x19, "", 1);
// Kind 4 rows with command 0xFF carry one selector byte as data. A literal such as "\x3A" makes a
// one-character string, since the terminating null is not kept.
const TCommandDescriptor cmdGetGasBlock = Row(4, 0xFF, "\x3A", 1);
const TCommandDescriptor cmdGetPPO2MaxUser = Row(4, 0xFF, "\x30", 1);
const TCommandDescriptor cmdGetPPO2Max = Row(1, 0x30, "", 1);
const TCommandDescriptor cmdGetPPO2MaxT2 = Row(1, 0x43, "", 1);
const TCommandDescriptor cmdGetPPO2MaxT3 = Row(1, 0x44, "", 1);
const TCommandDescriptor cmdGetMixT1 = Row(1, 0x46, "", 1);
const TCommandDescriptor cmdGetMixT2 = Row(1, 0x47, "", 1);
const TCommandDescriptor cmdGetMixT3 = Row(1, 0x48, "", 1);
const TCommandDescriptor cmdGetPairingT1 = Row(1, 0x49, "", 1);
const TCommandDescriptor cmdGetPairingT2 = Row(1, 0x4A, "", 1);
const TCommandDescriptor cmdGetPairingT3 = Row(1, 0x4B, "", 1);
const TCommandDescriptor cmdGetSwitchesA = Row(1, 0x31, "", 1);
const TCommandDescriptor cmdGetMixResetInterval = Row(1, 0x32, "", 1);
const TCommandDescriptor cmdGetBatteryLevel = Row(1, 0x34, "", 1);
const TCommandDescriptor cmdGetDepthLimit = Row(1, 0x37, "", 1);
const TCommandDescriptor cmdGetBacklight = Row(1, 0x38, "", 1);
const TCommandDescriptor cmdGetSafetyStopTime = Row(1, 0x45, "", 1);
// Kind 1 command bytes reach above 0x7F here and fit the std::uint8_t parameter of Row.
const TCommandDescriptor cmdGetAmbientPressure = Row(1, 0xF1, "", 1);
const TCommandDescriptor cmdGetWorkSensitivity = Row(1, 0x3C, "", 1);
const TCommandDescriptor cmdGetTankWarning = Row(1, 0x3E, "", 1);
const TCommandDescriptor cmdGetTankReserve = Row(1, 0x3F, "", 1);
const TCommandDescriptor cmdGetValue84 = Row(1, 0x84, "", 1);
const TCommandDescriptor cmdGetSOSFlag = Row(1, 0xF4, "", 1);
const TCommandDescriptor cmdGetSOSFlags = Row(1, 0xF8, "", 1);
// Its command byte 0x1A equals the data byte of cmdGetCapsB2, but the two differ in kind and
// command, so they stay distinct descriptors.
const TCommandDescriptor cmdGetDeviceClock = Row(1, 0x1A, "", 1);
// The eight data bytes are all zero, so the explicit length 8 is needed: the const char*
// constructor would stop at the first null and leave an empty string.
const TCommandDescriptor cmdGetMemorySize =
    Row(4, 0xC6, std::string("\x00\x00\x00\x00\x00\x00\x00\x00", 8), 1);
// Same eight zero bytes as cmdGetMemorySize, but with command 0xC4 and answer mode 2. Only this
// row and cmdGetLanguageList use mode 2, and only these two have -1 as their catalogue number.
const TCommandDescriptor cmdReadMemory =
    Row(4, 0xC4, std::string("\x00\x00\x00\x00\x00\x00\x00\x00", 8), 2);
// The kind-4 0xFF Get rows go on from here; each selector byte occurs in only one of them.
const TCommandDescriptor cmdGetSwitchesAExt = Row(4, 0xFF, "\x34", 1);
const TCommandDescriptor cmdGetDisplayContrast = Row(4, 0xFF, "\x70", 1);
const TCommandDescriptor cmdGetDiveTimeLimit = Row(4, 0xFF, "\x33", 1);
const TCommandDescriptor cmdGetAlarmTime = Row(4, 0xFF, "\x31", 1);
const TCommandDescriptor cmdGetUTCOffset = Row(4, 0xFF, "\x32", 1);
const TCommandDescriptor cmdGetMaxDiveTimeEver = Row(4, 0xFF, "\x11", 1);
const TCommandDescriptor cmdGetMaxDepthEver = Row(4, 0xFF, "\x12", 1);
const TCommandDescriptor cmdGetBatteryState = Row(4, 0xFF, "\xF5", 1);
const TCommandDescriptor cmdGetDeviceId = Row(4, 0xFF, "\x10", 1);
const TCommandDescriptor cmdGetCapsA1 = Row(4, 0xFF, "\x13", 1);
const TCommandDescriptor cmdGetCapsA2 = Row(4, 0xFF, "\x14", 1);
const TCommandDescriptor cmdGetCapsB1 = Row(4, 0xFF, "\x19", 1);
const TCommandDescriptor cmdGetCapsB2 = Row(4, 0xFF, "\x1A", 1);
const TCommandDescriptor cmdGetAmbientPressureExt = Row(4, 0xFF, "\xF2", 1);
// Back to kind 1 after the kind-4 block. Declaration order matters only because the catalogue
// repeats it.
const TCommandDescriptor cmdGetMBLevel = Row(1, 0x33, "", 1);
const TCommandDescriptor cmdGetValueFF36 = Row(4, 0xFF, "\x36", 1);
const TCommandDescriptor cmdGetSwitchesB = Row(4, 0xFF, "\x3B", 1);
const TCommandDescriptor cmdGetOwnerBlock = Row(4, 0xFF, "\xC6", 1);
const TCommandDescriptor cmdGetEmergencyBlock = Row(4, 0xFF, "\xC7", 1);
const TCommandDescriptor cmdGetMaxHeartRate = Row(4, 0xFF, "\x3E", 1);
const TCommandDescriptor cmdGetBaseHeartRate = Row(4, 0xFF, "\x3F", 1);
const TCommandDescriptor cmdGetDisplayType = Row(4, 0xFF, "\x40", 1);
const TCommandDescriptor cmdGetAutoOffTime = Row(4, 0xFF, "\x3C", 1);
const TCommandDescriptor cmdGetDeclination = Row(4, 0xFF, "\x3D", 1);
const TCommandDescriptor cmdGetFullTankPressure = Row(4, 0xFF, "\x42", 1);
const TCommandDescriptor cmdGetModelVariant = Row(4, 0xFF, "\x1C", 1);
// Four data bytes with no null among them, so the plain literal already yields all four; answer
// mode 2.
const TCommandDescriptor cmdGetLanguageList = Row(4, 0xFF, "\xFA\xFF\x03\xFF", 2);
// The length 5 keeps the three trailing zero bytes, which the literal alone would drop, leaving
// two bytes.
const TCommandDescriptor cmdGetLanguage = Row(4, 0xFF, std::string("\x37\x03\x00\x00\x00", 5), 1);
// Every Set row from here on, and cmdResetDesaturation, has kind 4 and answer mode 0, and each is
// flagged true in the catalogue.
const TCommandDescriptor cmdSetGasBlock = Row(4, 0xFF, "\x5A", 0);
const TCommandDescriptor cmdSetPPO2MaxUser = Row(4, 0xFF, "\x50", 0);
// These Set rows carry their code in the command byte and send no data, unlike the 0xFF rows
// around them.
const TCommandDescriptor cmdSetPPO2Max = Row(4, 0x50, "", 0);
const TCommandDescriptor cmdSetPPO2MaxT2 = Row(4, 0x63, "", 0);
const TCommandDescriptor cmdSetPPO2MaxT3 = Row(4, 0x64, "", 0);
const TCommandDescriptor cmdSetMixT1 = Row(4, 0x66, "", 0);
const TCommandDescriptor cmdSetMixT2 = Row(4, 0x67, "", 0);
const TCommandDescriptor cmdSetMixT3 = Row(4, 0x68, "", 0);
const TCommandDescriptor cmdSetPairingT1 = Row(4, 0x69, "", 0);
const TCommandDescriptor cmdSetPairingT2 = Row(4, 0x6A, "", 0);
const TCommandDescriptor cmdSetPairingT3 = Row(4, 0x6B, "", 0);
const TCommandDescriptor cmdSetSwitchesA = Row(4, 0x51, "", 0);
const TCommandDescriptor cmdSetMixResetInterval = Row(4, 0x52, "", 0);
const TCommandDescriptor cmdSetDepthLimit = Row(4, 0x57, "", 0);
const TCommandDescriptor cmdSetBacklight = Row(4, 0x58, "", 0);
const TCommandDescriptor cmdSetWorkSensitivity = Row(4, 0x5C, "", 0);
const TCommandDescriptor cmdSetTankWarning = Row(4, 0x5E, "", 0);
const TCommandDescriptor cmdSetTankReserve = Row(4, 0x5F, "", 0);
const TCommandDescriptor cmdSetSafetyStopTime = Row(4, 0x65, "", 0);
const TCommandDescriptor cmdSetValue84 = Row(4, 0xA4, "", 0);
// Kind 4 with command 0x2A and no data, while cmdGetDeviceClock is kind 1 with command 0x1A.
const TCommandDescriptor cmdSetDeviceClock = Row(4, 0x2A, "", 0);
const TCommandDescriptor cmdSetSwitchesAExt = Row(4, 0xFF, "\x54", 0);
const TCommandDescriptor cmdSetDisplayContrast = Row(4, 0xFF, "\x90", 0);
const TCommandDescriptor cmdSetDiveTimeLimit = Row(4, 0xFF, "\x53", 0);
const TCommandDescriptor cmdSetAlarmTime = Row(4, 0xFF, "\x51", 0);
const TCommandDescriptor cmdSetUTCOffset = Row(4, 0xFF, "\x52", 0);
// Has no Get row, and its catalogue number is 0.
const TCommandDescriptor cmdResetDesaturation = Row(4, 0xFF, "\xE2", 0);
const TCommandDescriptor cmdSetMBLevel = Row(4, 0x53, "", 0);
const TCommandDescriptor cmdSetValueFF36 = Row(4, 0xFF, "\x56", 0);
const TCommandDescriptor cmdSetSwitchesB = Row(4, 0xFF, "\x5B", 0);
// The catalogue gives 33 for this row and cmdSetEmergencyBlock, against 32 for their Get rows;
// cmdSetLanguage has 3 against 4. Every other Set row's number equals its Get row's.
const TCommandDescriptor cmdSetOwnerBlock = Row(4, 0xFF, "\xD6", 0);
const TCommandDescriptor cmdSetEmergencyBlock = Row(4, 0xFF, "\xD7", 0);
const TCommandDescriptor cmdSetMaxHeartRate = Row(4, 0xFF, "\x5E", 0);
const TCommandDescriptor cmdSetBaseHeartRate = Row(4, 0xFF, "\x5F", 0);
const TCommandDescriptor cmdSetDisplayType = Row(4, 0xFF, "\x60", 0);
const TCommandDescriptor cmdSetAutoOffTime = Row(4, 0xFF, "\x5C", 0);
const TCommandDescriptor cmdSetDeclination = Row(4, 0xFF, "\x5D", 0);
const TCommandDescriptor cmdSetFullTankPressure = Row(4, 0xFF, "\x62", 0);
// Sends one selector byte, unlike the five data bytes of cmdGetLanguage.
const TCommandDescriptor cmdSetLanguage = Row(4, 0xFF, "\x57", 0);

// Returns the same vector on every call. The function-local static is built on the first call,
// which C++ makes thread-safe, and later calls only read it.
const std::vector<TCommandInfo>& CommandCatalogue() {
    // Each of the 100 descriptors above appears once, in declaration order, under its own variable
    // name. The flag is true on exactly the rows whose answer mode is 0, and the number is -1 on
    // exactly the rows whose answer mode is 2. A new descriptor needs a row here as well, or the
    // catalogue will not list it.
    static const std::vector<TCommandInfo> rows = {
        {"cmdGetModelCode", &cmdGetModelCode, false, 1},
        {"cmdGetHardwareVersion", &cmdGetHardwareVersion, false, 1},
        {"cmdGetSoftwareVersion", &cmdGetSoftwareVersion, false, 1},
        {"cmdGetSerialNumber", &cmdGetSerialNumber, false, 4},
        {"cmdGetTotalDiveTime", &cmdGetTotalDiveTime, false, 4},
        {"cmdGetDiveCount", &cmdGetDiveCount, false, 2},
        {"cmdGetGasBlock", &cmdGetGasBlock, false, 16},
        {"cmdGetPPO2MaxUser", &cmdGetPPO2MaxUser, false, 2},
        {"cmdGetPPO2Max", &cmdGetPPO2Max, false, 2},
        {"cmdGetPPO2MaxT2", &cmdGetPPO2MaxT2, false, 2},
        {"cmdGetPPO2MaxT3", &cmdGetPPO2MaxT3, false, 2},
        {"cmdGetMixT1", &cmdGetMixT1, false, 1},
        {"cmdGetMixT2", &cmdGetMixT2, false, 1},
        {"cmdGetMixT3", &cmdGetMixT3, false, 1},
        {"cmdGetPairingT1", &cmdGetPairingT1, false, 2},
        {"cmdGetPairingT2", &cmdGetPairingT2, false, 2},
        {"cmdGetPairingT3", &cmdGetPairingT3, false, 2},
        {"cmdGetSwitchesA", &cmdGetSwitchesA, false, 2},
        {"cmdGetMixResetInterval", &cmdGetMixResetInterval, false, 1},
        {"cmdGetBatteryLevel", &cmdGetBatteryLevel, false, 2},
        {"cmdGetDepthLimit", &cmdGetDepthLimit, false, 2},
        {"cmdGetBacklight", &cmdGetBacklight, false, 1},
        {"cmdGetSafetyStopTime", &cmdGetSafetyStopTime, false, 1},
        {"cmdGetAmbientPressure", &cmdGetAmbientPressure, false, 2},
        {"cmdGetWorkSensitivity", &cmdGetWorkSensitivity, false, 2},
        {"cmdGetTankWarning", &cmdGetTankWarning, false, 2},
        {"cmdGetTankReserve", &cmdGetTankReserve, false, 2},
        {"cmdGetValue84", &cmdGetValue84, false, 2},
        {"cmdGetSOSFlag", &cmdGetSOSFlag, false, 1},
        {"cmdGetSOSFlags", &cmdGetSOSFlags, false, 1},
        {"cmdGetDeviceClock", &cmdGetDeviceClock, false, 4},
        {"cmdGetMemorySize", &cmdGetMemorySize, false, 4},
        {"cmdReadMemory", &cmdReadMemory, false, -1},
        {"cmdGetSwitchesAExt", &cmdGetSwitchesAExt, false, 4},
        {"cmdGetDisplayContrast", &cmdGetDisplayContrast, false, 1},
        {"cmdGetDiveTimeLimit", &cmdGetDiveTimeLimit, false, 2},
        {"cmdGetAlarmTime", &cmdGetAlarmTime, false, 2},
        {"cmdGetUTCOffset", &cmdGetUTCOffset, false, 2},
        {"cmdGetMaxDiveTimeEver", &cmdGetMaxDiveTimeEver, false, 2},
        {"cmdGetMaxDepthEver", &cmdGetMaxDepthEver, false, 2},
        {"cmdGetBatteryState", &cmdGetBatteryState, false, 1},
        {"cmdGetDeviceId", &cmdGetDeviceId, false, 4},
        {"cmdGetCapsA1", &cmdGetCapsA1, false, 4},
        {"cmdGetCapsA2", &cmdGetCapsA2, false, 4},
        {"cmdGetCapsB1", &cmdGetCapsB1, false, 4},
        {"cmdGetCapsB2", &cmdGetCapsB2, false, 4},
        {"cmdGetAmbientPressureExt", &cmdGetAmbientPressureExt, false, 2},
        {"cmdGetMBLevel", &cmdGetMBLevel, false, 1},
        {"cmdGetValueFF36", &cmdGetValueFF36, false, 2},
        {"cmdGetSwitchesB", &cmdGetSwitchesB, false, 4},
        {"cmdGetOwnerBlock", &cmdGetOwnerBlock, false, 32},
        {"cmdGetEmergencyBlock", &cmdGetEmergencyBlock, false, 32},
        {"cmdGetMaxHeartRate", &cmdGetMaxHeartRate, false, 1},
        {"cmdGetBaseHeartRate", &cmdGetBaseHeartRate, false, 1},
        {"cmdGetDisplayType", &cmdGetDisplayType, false, 1},
        {"cmdGetAutoOffTime", &cmdGetAutoOffTime, false, 2},
        {"cmdGetDeclination", &cmdGetDeclination, false, 1},
        {"cmdGetFullTankPressure", &cmdGetFullTankPressure, false, 2},
        {"cmdGetModelVariant", &cmdGetModelVariant, false, 1},
        {"cmdGetLanguageList", &cmdGetLanguageList, false, -1},
        {"cmdGetLanguage", &cmdGetLanguage, false, 4},
        {"cmdSetGasBlock", &cmdSetGasBlock, true, 16},
        {"cmdSetPPO2MaxUser", &cmdSetPPO2MaxUser, true, 2},
        {"cmdSetPPO2Max", &cmdSetPPO2Max, true, 2},
        {"cmdSetPPO2MaxT2", &cmdSetPPO2MaxT2, true, 2},
        {"cmdSetPPO2MaxT3", &cmdSetPPO2MaxT3, true, 2},
        {"cmdSetMixT1", &cmdSetMixT1, true, 1},
        {"cmdSetMixT2", &cmdSetMixT2, true, 1},
        {"cmdSetMixT3", &cmdSetMixT3, true, 1},
        {"cmdSetPairingT1", &cmdSetPairingT1, true, 2},
        {"cmdSetPairingT2", &cmdSetPairingT2, true, 2},
        {"cmdSetPairingT3", &cmdSetPairingT3, true, 2},
        {"cmdSetSwitchesA", &cmdSetSwitchesA, true, 2},
        {"cmdSetMixResetInterval", &cmdSetMixResetInterval, true, 1},
        {"cmdSetDepthLimit", &cmdSetDepthLimit, true, 2},
        {"cmdSetBacklight", &cmdSetBacklight, true, 1},
        {"cmdSetWorkSensitivity", &cmdSetWorkSensitivity, true, 2},
        {"cmdSetTankWarning", &cmdSetTankWarning, true, 2},
        {"cmdSetTankReserve", &cmdSetTankReserve, true, 2},
        {"cmdSetSafetyStopTime", &cmdSetSafetyStopTime, true, 1},
        {"cmdSetValue84", &cmdSetValue84, true, 2},
        {"cmdSetDeviceClock", &cmdSetDeviceClock, true, 4},
        {"cmdSetSwitchesAExt", &cmdSetSwitchesAExt, true, 4},
        {"cmdSetDisplayContrast", &cmdSetDisplayContrast, true, 1},
        {"cmdSetDiveTimeLimit", &cmdSetDiveTimeLimit, true, 2},
        {"cmdSetAlarmTime", &cmdSetAlarmTime, true, 2},
        {"cmdSetUTCOffset", &cmdSetUTCOffset, true, 2},
        {"cmdResetDesaturation", &cmdResetDesaturation, true, 0},
        {"cmdSetMBLevel", &cmdSetMBLevel, true, 1},
        {"cmdSetValueFF36", &cmdSetValueFF36, true, 2},
        {"cmdSetSwitchesB", &cmdSetSwitchesB, true, 4},
        {"cmdSetOwnerBlock", &cmdSetOwnerBlock, true, 33},
        {"cmdSetEmergencyBlock", &cmdSetEmergencyBlock, true, 33},
        {"cmdSetMaxHeartRate", &cmdSetMaxHeartRate, true, 1},
        {"cmdSetBaseHeartRate", &cmdSetBaseHeartRate, true, 1},
        {"cmdSetDisplayType", &cmdSetDisplayType, true, 1},
        {"cmdSetAutoOffTime", &cmdSetAutoOffTime, true, 2},
        {"cmdSetDeclination", &cmdSetDeclination, true, 1},
        {"cmdSetFullTankPressure", &cmdSetFullTankPressure, true, 2},
        {"cmdSetLanguage", &cmdSetLanguage, true, 3},
    };
    // The rows hold addresses of namespace-scope constants that live for the whole program, so the
    // returned reference and its pointers stay valid.
    return rows;
}
