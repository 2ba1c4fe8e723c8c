/*
 * Builds, from a model number and a few options, ordered lists of command-table rows with the byte
 * width each register carries. ReadsOf gives the read-all sequence, with extra data for the block
 * reads; WritesOf pairs each setter with the getter that reads its register back. Both functions
 * derive the same two flags from the model: models 17 to 19 form one group, and gas integration
 * comes from the flag or from models 20, 24 and 28. The entries hold only pointers to the
 * descriptors passed in, so those descriptors must outlive the lists.
 */
#pragma once
// Which registers the settings sequences read and write on each model, with their widths: the
// read-all and write-changed sequences of the settings, written out as request lists.

#include "link/CommandTable.h"
#include "link/DynaIrDA.h"

#include <string>
#include <vector>

struct RegisterRead {
    const TCommandDescriptor* row;
    int width;        // -1: length-prefixed
    std::string data; // appended to the row's data (block numbers)
};

// Every read of the settings read-all on `model` (gas: gas integration on model 17).
inline std::vector<RegisterRead> ReadsOf(int model, bool gas, int software) {
    // Models 17, 18 and 19 only; model 16 or 20, for example, takes the two-byte switch-A read
    // instead of the device id and the four-byte extended switches.
    const bool newGen = model >= 17 && model <= 19;
    // Models 20, 24 and 28 are always gas-integrated; any other model is gas-integrated only with
    // `gas` set, so model 17 with `gas` reads work sensitivity, tank reserve and tank warning too.
    const bool gasIntegrated = gas || model == 20 || model == 24 || model == 28;
    std::vector<RegisterRead> r;
    // Stores the address of `row`, not a copy; `data` stays empty except for the block reads.
    auto add = [&r](const TCommandDescriptor& row, int width, std::string data = {}) {
        r.push_back({&row, width, std::move(data)});
    };
    add(cmdGetModelCode, 1);
    if (newGen) {
        add(cmdGetDeviceId, 4);
        add(cmdGetSwitchesAExt, 4);
    } else {
        add(cmdGetSwitchesA, 2);
    }
    // Only model 17 reads switches B, between the switch-A read and the serial number.
    if (model == 17)
        add(cmdGetSwitchesB, 4);
    add(cmdGetSerialNumber, 4);
    add(cmdGetHardwareVersion, 1);
    add(cmdGetSoftwareVersion, 1);
    add(cmdGetTotalDiveTime, 4);
    add(cmdGetDiveCount, 2);
    add(cmdGetBacklight, 1);
    add(cmdGetMixResetInterval, 1);
    add(cmdGetPPO2Max, 2);
    add(cmdGetDepthLimit, 2);
    add(cmdGetBatteryLevel, 2);
    add(cmdGetAmbientPressure, 2);
    add(cmdGetValue84, 2);
    add(cmdGetSOSFlag, 1);
    if (gasIntegrated) {
        add(cmdGetWorkSensitivity, 2);
        add(cmdGetTankReserve, 2);
        add(cmdGetTankWarning, 2);
        // Models 24 and 28 read tank 1's mix and pairing and the SOS flags here; model 24 adds the
        // safety stop and the tank 2 and tank 3 registers. Neither model is in the 17-to-19 group,
        // so none of these repeats below.
        if (model == 24 || model == 28) {
            add(cmdGetMixT1, 1);
            add(cmdGetPairingT1, 2);
            add(cmdGetSOSFlags, 1);
        }
        if (model == 24) {
            add(cmdGetSafetyStopTime, 1);
            add(cmdGetPPO2MaxT2, 2);
            add(cmdGetPPO2MaxT3, 2);
            add(cmdGetMixT2, 1);
            add(cmdGetMixT3, 1);
            add(cmdGetPairingT2, 2);
            add(cmdGetPairingT3, 2);
        }
    }
    if (newGen) {
        // Model 18 reads tank 1's mix and the user PPO2 limit; models 17 and 19 read the 16-byte
        // gas block instead.
        if (model == 18) {
            add(cmdGetMixT1, 1);
            add(cmdGetPPO2MaxUser, 2);
        } else {
            add(cmdGetGasBlock, 16);
        }
        add(cmdGetSafetyStopTime, 1);
        add(cmdGetAlarmTime, 2);
        add(cmdGetDeviceClock, 4);
        add(cmdGetMaxDiveTimeEver, 2);
        add(cmdGetMaxDepthEver, 2);
        add(cmdGetDisplayContrast, 1);
        add(cmdGetDiveTimeLimit, 2);
        add(cmdGetUTCOffset, 2);
        add(cmdGetBatteryState, 1);
        add(cmdGetSOSFlags, 1);
        add(cmdGetCapsA1, 4);
        add(cmdGetCapsA2, 4);
        add(cmdGetAmbientPressureExt, 2);
        add(cmdGetMBLevel, 1);
        add(cmdGetValueFF36, 2);
    }
    if (model == 17) {
        // With `gas`, model 17 adds the full-tank pressure after the gas registers read above.
        if (gas)
            add(cmdGetFullTankPressure, 2);
        add(cmdGetPairingT1, 2);
        add(cmdGetPairingT2, 2);
        add(cmdGetPairingT3, 2);
        add(cmdGetBaseHeartRate, 1);
        add(cmdGetMaxHeartRate, 1);
        add(cmdGetDisplayType, 1);
        add(cmdGetDeclination, 1);
        add(cmdGetAutoOffTime, 2);
        add(cmdGetCapsB1, 4);
        add(cmdGetCapsB2, 4);
        // The variant is read for software 20 to 47 or 55 and up: 30 and 60 take it, 10 and 50 do
        // not.
        if ((software >= 20 && software <= 47) || software >= 55)
            add(cmdGetModelVariant, 1);
        // Forty reads, emergency and owner blocks alternating, 32 bytes each; the block number
        // follows the row's data as four little-endian bytes, so block 1 appends 01 00 00 00.
        for (std::uint32_t block = 0; block < 20; ++block) {
            add(cmdGetEmergencyBlock, 32, LittleEndianBytes(block, 4));
            add(cmdGetOwnerBlock, 32, LittleEndianBytes(block, 4));
        }
        // The language list is the only length-prefixed read, hence width -1.
        add(cmdGetLanguageList, -1);
        add(cmdGetLanguage, 4);
    }
    return r;
}

// A write and the read that returns its register, of the same width.
struct RegisterWrite {
    const TCommandDescriptor* write;
    const TCommandDescriptor* read;
    int width;
};

// Every single-register write of the settings write-changed on `model`. The clock, the language
// and the text blocks are not plain registers and are left to the caller.
inline std::vector<RegisterWrite> WritesOf(int model, bool gas) {
    // The same flags as in ReadsOf, so each write's register is one that the read-all also covers
    // for that model.
    const bool newGen = model >= 17 && model <= 19;
    const bool gasIntegrated = gas || model == 20 || model == 24 || model == 28;
    std::vector<RegisterWrite> w;
    auto add = [&w](const TCommandDescriptor& write, const TCommandDescriptor& read, int width) {
        w.push_back({&write, &read, width});
    };
    // On model 17, switches B are written before switches A, the reverse of the read order.
    if (model == 17)
        add(cmdSetSwitchesB, cmdGetSwitchesB, 4);
    if (newGen)
        add(cmdSetSwitchesAExt, cmdGetSwitchesAExt, 4);
    else
        add(cmdSetSwitchesA, cmdGetSwitchesA, 2);
    add(cmdSetBacklight, cmdGetBacklight, 1);
    add(cmdSetMixResetInterval, cmdGetMixResetInterval, 1);
    add(cmdSetPPO2Max, cmdGetPPO2Max, 2);
    add(cmdSetDepthLimit, cmdGetDepthLimit, 2);
    add(cmdSetValue84, cmdGetValue84, 2);
    if (gasIntegrated) {
        add(cmdSetWorkSensitivity, cmdGetWorkSensitivity, 2);
        add(cmdSetTankReserve, cmdGetTankReserve, 2);
        add(cmdSetTankWarning, cmdGetTankWarning, 2);
    }
    // Models 24 and 28 are always gas-integrated, so these follow the tank writes above.
    if (model == 24 || model == 28) {
        add(cmdSetMixT1, cmdGetMixT1, 1);
        add(cmdSetPairingT1, cmdGetPairingT1, 2);
    }
    if (model == 24) {
        add(cmdSetSafetyStopTime, cmdGetSafetyStopTime, 1);
        add(cmdSetPPO2MaxT2, cmdGetPPO2MaxT2, 2);
        add(cmdSetPPO2MaxT3, cmdGetPPO2MaxT3, 2);
        add(cmdSetMixT2, cmdGetMixT2, 1);
        add(cmdSetMixT3, cmdGetMixT3, 1);
        add(cmdSetPairingT2, cmdGetPairingT2, 2);
        add(cmdSetPairingT3, cmdGetPairingT3, 2);
    }
    if (newGen) {
        add(cmdSetPPO2MaxUser, cmdGetPPO2MaxUser, 2);
        add(cmdSetSafetyStopTime, cmdGetSafetyStopTime, 1);
        // Model 18 writes tank 1's mix; models 17 and 19 write the whole 16-byte gas block.
        if (model == 18)
            add(cmdSetMixT1, cmdGetMixT1, 1);
        else
            add(cmdSetGasBlock, cmdGetGasBlock, 16);
        add(cmdSetAlarmTime, cmdGetAlarmTime, 2);
        add(cmdSetDisplayContrast, cmdGetDisplayContrast, 1);
        add(cmdSetUTCOffset, cmdGetUTCOffset, 2);
        add(cmdSetDiveTimeLimit, cmdGetDiveTimeLimit, 2);
        add(cmdSetMBLevel, cmdGetMBLevel, 1);
        add(cmdSetValueFF36, cmdGetValueFF36, 2);
    }
    if (model == 17) {
        // On model 17 the pairings and the full-tank pressure are written only with `gas`.
        if (gas) {
            add(cmdSetPairingT1, cmdGetPairingT1, 2);
            add(cmdSetPairingT2, cmdGetPairingT2, 2);
            add(cmdSetPairingT3, cmdGetPairingT3, 2);
            add(cmdSetFullTankPressure, cmdGetFullTankPressure, 2);
        }
        add(cmdSetBaseHeartRate, cmdGetBaseHeartRate, 1);
        add(cmdSetMaxHeartRate, cmdGetMaxHeartRate, 1);
        add(cmdSetDisplayType, cmdGetDisplayType, 1);
        add(cmdSetAutoOffTime, cmdGetAutoOffTime, 2);
        add(cmdSetDeclination, cmdGetDeclination, 1);
    }
    return w;
}
