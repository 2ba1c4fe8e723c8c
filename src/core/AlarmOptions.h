#pragma once
// The program options that gate the warnings and alarms of decoded dives. The program options
// window writes them on the user-interface thread; the profile code only reads them. All are on by
// default.

struct TAlarmOptions {
    bool AlarmMissedDeco = true;
    bool AlarmMissedSafetyStop = true;
    bool AlarmAscent = true;
    bool AlarmCNS75 = true;
    bool AlarmCNS100 = true;
    bool AlarmppO2 = true;
    bool AlarmRBT3 = true;
    bool AlarmRBT0 = true;
    bool AlarmWorkLoad = true;
    bool AlarmDepthLimit = true;
    bool AlarmDiveTimeLimit = true;
};

extern TAlarmOptions AlarmOptions;
