#pragma once
// The command table: one constant descriptor per wire command of the dive computer. Callers that
// send values copy a row and put the value bytes into the copy's Data (after the sub-command
// byte of 0xFF rows, in place of Data for others); the rows themselves never change.
// The rows are initialised when the program starts (they hold strings): copy them at run time,
// never into another file's namespace-scope variable, whose initialisation may come first.

#include "link/DynaIrDA.h"

#include <vector>

extern const TCommandDescriptor cmdGetModelCode;
extern const TCommandDescriptor cmdGetHardwareVersion;
extern const TCommandDescriptor cmdGetSoftwareVersion;
extern const TCommandDescriptor cmdGetSerialNumber;
extern const TCommandDescriptor cmdGetTotalDiveTime;
extern const TCommandDescriptor cmdGetDiveCount;
extern const TCommandDescriptor cmdGetGasBlock;
extern const TCommandDescriptor cmdGetPPO2MaxUser;
extern const TCommandDescriptor cmdGetPPO2Max;
extern const TCommandDescriptor cmdGetPPO2MaxT2;
extern const TCommandDescriptor cmdGetPPO2MaxT3;
extern const TCommandDescriptor cmdGetMixT1;
extern const TCommandDescriptor cmdGetMixT2;
extern const TCommandDescriptor cmdGetMixT3;
extern const TCommandDescriptor cmdGetPairingT1;
extern const TCommandDescriptor cmdGetPairingT2;
extern const TCommandDescriptor cmdGetPairingT3;
extern const TCommandDescriptor cmdGetSwitchesA;
extern const TCommandDescriptor cmdGetMixResetInterval;
extern const TCommandDescriptor cmdGetBatteryLevel;
extern const TCommandDescriptor cmdGetDepthLimit;
extern const TCommandDescriptor cmdGetBacklight;
extern const TCommandDescriptor cmdGetSafetyStopTime;
extern const TCommandDescriptor cmdGetAmbientPressure;
extern const TCommandDescriptor cmdGetWorkSensitivity;
extern const TCommandDescriptor cmdGetTankWarning;
extern const TCommandDescriptor cmdGetTankReserve;
extern const TCommandDescriptor cmdGetValue84;
extern const TCommandDescriptor cmdGetSOSFlag;
extern const TCommandDescriptor cmdGetSOSFlags;
extern const TCommandDescriptor cmdGetDeviceClock;
extern const TCommandDescriptor cmdGetMemorySize;
extern const TCommandDescriptor cmdReadMemory;
extern const TCommandDescriptor cmdGetSwitchesAExt;
extern const TCommandDescriptor cmdGetDisplayContrast;
extern const TCommandDescriptor cmdGetDiveTimeLimit;
extern const TCommandDescriptor cmdGetAlarmTime;
extern const TCommandDescriptor cmdGetUTCOffset;
extern const TCommandDescriptor cmdGetMaxDiveTimeEver;
extern const TCommandDescriptor cmdGetMaxDepthEver;
extern const TCommandDescriptor cmdGetBatteryState;
extern const TCommandDescriptor cmdGetDeviceId;
extern const TCommandDescriptor cmdGetCapsA1;
extern const TCommandDescriptor cmdGetCapsA2;
extern const TCommandDescriptor cmdGetCapsB1;
extern const TCommandDescriptor cmdGetCapsB2;
extern const TCommandDescriptor cmdGetAmbientPressureExt;
extern const TCommandDescriptor cmdGetMBLevel;
extern const TCommandDescriptor cmdGetValueFF36;
extern const TCommandDescriptor cmdGetSwitchesB;
extern const TCommandDescriptor cmdGetOwnerBlock;
extern const TCommandDescriptor cmdGetEmergencyBlock;
extern const TCommandDescriptor cmdGetMaxHeartRate;
extern const TCommandDescriptor cmdGetBaseHeartRate;
extern const TCommandDescriptor cmdGetDisplayType;
extern const TCommandDescriptor cmdGetAutoOffTime;
extern const TCommandDescriptor cmdGetDeclination;
extern const TCommandDescriptor cmdGetFullTankPressure;
extern const TCommandDescriptor cmdGetModelVariant;
extern const TCommandDescriptor cmdGetLanguageList;
extern const TCommandDescriptor cmdGetLanguage;
extern const TCommandDescriptor cmdSetGasBlock;
extern const TCommandDescriptor cmdSetPPO2MaxUser;
extern const TCommandDescriptor cmdSetPPO2Max;
extern const TCommandDescriptor cmdSetPPO2MaxT2;
extern const TCommandDescriptor cmdSetPPO2MaxT3;
extern const TCommandDescriptor cmdSetMixT1;
extern const TCommandDescriptor cmdSetMixT2;
extern const TCommandDescriptor cmdSetMixT3;
extern const TCommandDescriptor cmdSetPairingT1;
extern const TCommandDescriptor cmdSetPairingT2;
extern const TCommandDescriptor cmdSetPairingT3;
extern const TCommandDescriptor cmdSetSwitchesA;
extern const TCommandDescriptor cmdSetMixResetInterval;
extern const TCommandDescriptor cmdSetDepthLimit;
extern const TCommandDescriptor cmdSetBacklight;
extern const TCommandDescriptor cmdSetWorkSensitivity;
extern const TCommandDescriptor cmdSetTankWarning;
extern const TCommandDescriptor cmdSetTankReserve;
extern const TCommandDescriptor cmdSetSafetyStopTime;
extern const TCommandDescriptor cmdSetValue84;
extern const TCommandDescriptor cmdSetDeviceClock;
extern const TCommandDescriptor cmdSetSwitchesAExt;
extern const TCommandDescriptor cmdSetDisplayContrast;
extern const TCommandDescriptor cmdSetDiveTimeLimit;
extern const TCommandDescriptor cmdSetAlarmTime;
extern const TCommandDescriptor cmdSetUTCOffset;
extern const TCommandDescriptor cmdResetDesaturation;
extern const TCommandDescriptor cmdSetMBLevel;
extern const TCommandDescriptor cmdSetValueFF36;
extern const TCommandDescriptor cmdSetSwitchesB;
extern const TCommandDescriptor cmdSetOwnerBlock;
extern const TCommandDescriptor cmdSetEmergencyBlock;
extern const TCommandDescriptor cmdSetMaxHeartRate;
extern const TCommandDescriptor cmdSetBaseHeartRate;
extern const TCommandDescriptor cmdSetDisplayType;
extern const TCommandDescriptor cmdSetAutoOffTime;
extern const TCommandDescriptor cmdSetDeclination;
extern const TCommandDescriptor cmdSetFullTankPressure;
extern const TCommandDescriptor cmdSetLanguage;

// Every row with its name and size: for reads the bytes the caller takes from the answer
// (-1 for a length-prefixed answer), for writes the value bytes that follow the request.
struct TCommandInfo {
    const char* Name;
    const TCommandDescriptor* Descriptor;
    bool Write;
    int Size;
};
const std::vector<TCommandInfo>& CommandCatalogue();
