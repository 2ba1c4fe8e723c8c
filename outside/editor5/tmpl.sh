#!/bin/bash
# tmpl.sh BINDIR : dive 7 seeded with values, made the template (Dives > Dive Template: Use Template, Dive Number 7), Dives > Insert:
# the new dive's template columns compared with dive 7's
B=${1:-/work/outside/bin}; W=${OUTSIDE:-/tmp/fathomlog-outside}/editor5/r-tmpl
D=$(cd "$(dirname "$0")" && pwd); . $D/env.sh; . $D/units.sh; fresh; mkdir -p "$HOME/Documents/My Logbooks"; start; stopfl
q "update Dives set AirTemperature=25.5, Visibility=12.35, Weight=7.3, Current=0.45, PStart=206.842718795051, PEnd=91.7002719991392, SecFact=-1, RepetitiveNo=2, Medication='Aspirin 100 mg', Symptoms=1, TankPressureLimit=51.3, PReserveLimit=40.7, WorkSensitivity=0.123456789 where Idx=7;"
start; . $D/env.sh; . $D/units.sh
xdotool windowactivate --sync $M; xdotool key alt+d; sleep 0.5; xdotool key m; timeout 10 xdotool search --sync --name "^Dive Template" >/dev/null; sleep 0.8
T=$(xdotool search --name "^Dive Template"); eval $(xdotool getwindowgeometry --shell $T); TX=$((X-11)); TY=$((Y-33))
xdotool mousemove --window $T 20 20 click 1; sleep 0.3; xdotool mousemove --window $T 180 101 click 1; sleep 0.6; xdotool type 7; sleep 0.3; xdotool key Return; sleep 0.4
T2=$(xdotool search --name "^Dive Template" | head -1); echo "dialog after Return: [$T2]"; [ -n "$T2" ] && { xdotool mousemove --window $T 95 143 click 1; sleep 1; }; echo "template box: $(msgtext t)"
q "select Template from Fathomlog;"
insert; echo "inserted: $(q 'select count(*) from Dives where Idx=9;')"
COLS="SiteIdx,AltitudeIdx,SuitIdx,WeatherIdx,SurfaceIdx,UnderwaterIdx,Tank1Idx,Tank2Idx,Tank3Idx,SecFact,AirTemperature,MinWaterTemperature,MaxWaterTemperature,Visibility,Current,Weight,O2Fraction,O2Fraction2,O2Fraction3,PStart,PEnd,PStart2,PEnd2,PStart3,PEnd3,PPO2Limit,PPO2Limit2,PPO2Limit3,TankPressureLimit,PReserveLimit,WorkSensitivity,DiveComputerType,RepetitiveNo,BatteryQ,Purpose,Program,Environment,Platform,DivePlan,DiveTable,Dress,Apparatus,GasSource,BreathingGas,Decompression,RestBeforeDive,AlcoholBeforeDive,ExerciseBeforeDive,ThermalComfort,Workload,Problems,Malfunctions,ExposureToAltitude,Symptoms,Medication"
q ".mode line
select $COLS from Dives where Idx=7;" > $W/d7.txt; q ".mode line
select $COLS from Dives where Idx=9;" > $W/d9.txt; diff $W/d7.txt $W/d9.txt
stopfl
