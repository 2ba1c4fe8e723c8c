#pragma once
// IOldPelagrin: reads Pelagrin logbooks and decodes/calculates older-format dive profiles.
//
// Obtain an object from libOld.so through platform::com::ServerRegistry ("Old.OldPelagrin"); the
// caller owns it and deletes it through the virtual destructor.
//
// Program folder: the four table files (PgASC.TAB, PgDoTox.TAB, PgREAL.TAB, PgFIKT.TAB) are looked
// up in the host program's folder. The host names that folder with SetProgramPath() before the
// first SetProfile/SetDiveIndex; when it never does, the folder of the running executable is used.
//
// Ownership: every object keeps its own open logbook, current dive, profile, calculation state,
// current point and text buffer; objects never see each other's state. An object is used by one
// thread at a time.
//
// Result codes (OpenLogbook, SetProfile, SetProfilePoint, SetDiveIndex): 0 success; 1, 2, 4, 5 a
// missing table file (1 PgASC.TAB, 2 PgDoTox.TAB, 4 PgFIKT.TAB, 5 PgREAL.TAB); -1 any other
// failure. No method throws and none shows anything to the user.
//
// Units: DATE results are days (dates: days since 30 December 1899; durations: minutes / 1440);
// depths in bar unless stated; temperatures in degrees Celsius; volumes in litres.
// Without a current dive, dive getters answer 0 / empty text (GetO2Frac 21, GetppO2Limit 0,
// GetProfile nullptr); without a profile, profile getters answer 0.
//
// Method order is the fixed slot order of the interface; do not reorder.

#include <cstdint>

class IOldPelagrin {
public:
    // Reads the logbook file (*.log, *.pgl) into this object. -1 when the file cannot be opened
    // (the previous logbook stays) or is not a well-formed logbook (the dives read before the
    // fault are kept; a wrong header keeps none). The current dive is cleared when the logbook
    // is replaced. Filename is in the local 8-bit encoding.
    virtual int32_t OpenLogbook(const char* Filename) = 0;
    virtual uint16_t GetNumberOfDives() = 0;
    // Builds the current profile from the values and ProfileDataLength bytes at ProfileData
    // (copied) and calculates every point; the new record becomes the current dive. On failure
    // the object has no profile and no current dive.
    virtual int32_t SetProfile(int8_t Range, uint16_t TypeOf, uint16_t Flags, double TankSize,
                               double Used, uint16_t ProfileDataLength,
                               const uint8_t* ProfileData) = 0;
    virtual uint16_t GetProfileLength() = 0; // index of the last point
    // Copies point Index into the current point; -1 (and a cleared point) without a profile or
    // when Index is above 660.
    virtual int32_t SetProfilePoint(uint16_t Index) = 0;
    virtual double GetPW() = 0;
    virtual uint8_t GetTFakt() = 0;
    virtual uint8_t GetLFakt() = 0;
    virtual uint8_t GetBFakt() = 0;
    virtual uint8_t GetTissue(uint8_t Tiss) = 0;      // Tiss 0-7; 0-100
    virtual int32_t GetTissueColor(uint8_t Tiss) = 0; // 0x00BBGGRR
    // Makes dive Idx (from 0, sorted order) of the open logbook current. Opens the table files
    // first; on any failure no dive is current.
    virtual int32_t SetDiveIndex(uint16_t Idx) = 0;
    virtual uint16_t GetDiveNumber() = 0;
    virtual double GetDate() = 0;
    virtual double GetImmersion() = 0;
    // Text getters: zero-terminated text in code page 1252 as the logbook holds it (see
    // old/PelagrinText.h), valid until the next text getter of this object.
    virtual const char* GetLocation() = 0;
    virtual const char* GetSite() = 0;
    virtual uint8_t GetRange() = 0;
    virtual double GetInterval() = 0;
    virtual double GetAirTemp() = 0;
    virtual uint8_t GetSuit() = 0;
    virtual double GetTankSize() = 0;
    virtual double GetMaxDepth() = 0; // metres
    virtual double GetDiveTime() = 0;
    virtual double GetMinTemp() = 0;
    virtual double GetUsedAir() = 0;
    virtual uint16_t GetTypeOfDive() = 0;
    virtual uint16_t GetActivities() = 0;
    virtual const char* GetBuddy() = 0;
    virtual const char* GetRemarks() = 0;
    virtual int32_t GetDiveId() = 0;
    virtual uint16_t GetFlags() = 0;
    virtual int16_t GetNZDec() = 0;
    virtual uint16_t GetAlarms() = 0;
    virtual uint16_t GetProfileSize() = 0;
    // GetProfileSize() bytes, owned by the object, valid until the current dive changes.
    virtual const uint8_t* GetProfile() = 0;
    virtual int32_t GetDiveComputerNumber() = 0;
    virtual uint8_t GetO2Frac() = 0; // percent
    virtual uint8_t GetWeather() = 0;
    virtual const char* GetOtherActivity() = 0;
    virtual uint8_t GetDecoLevel() = 0;
    virtual int16_t GetNoStopDecoTime() = 0;
    virtual uint8_t GetProfileWarning(uint8_t Typ) = 0;
    virtual uint8_t GetAscentTime() = 0;
    virtual uint8_t GetDecoDepth() = 0; // metres
    virtual int8_t GetBFaktPerc() = 0;
    virtual int8_t GetTFaktPerc() = 0;
    virtual int8_t GetLFaktPerc() = 0;
    virtual int8_t GetAirCons() = 0; // litres per minute, low byte
    virtual int8_t GetCNSO2() = 0;
    virtual double GetAverageAir() = 0;
    virtual double GetMaxAir() = 0;
    virtual double GetppO2Limit() = 0;
    virtual int16_t GetNZDecFresh() = 0;
    virtual double GetPN(uint8_t Tissue) = 0; // Tissue 1-8
    virtual double GetBintart() = 0;
    virtual double GetShunt() = 0;
    virtual double GetSkinT() = 0;

    // Not one of the 58 interface methods: names the folder that holds the table files (UTF-8).
    // Takes effect at the next table opening; call before SetProfile/SetDiveIndex.
    virtual void SetProgramPath(const char* Folder) = 0;

    virtual ~IOldPelagrin() = default;
};
