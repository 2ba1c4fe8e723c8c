/*
 * The single global instance, with every alarm switched on.
 */
#include "core/AlarmOptions.h"

TAlarmOptions AlarmOptions;
