#pragma once
// The dive-computer models the logbook knows: per family its pre-dive block, sample-stream
// encoding and display name, and per reported model code what the link's settings and download
// ask of it. Every subsystem that reads dives or talks to a computer asks here instead of listing
// model codes of its own. Thread: any.

#include "models/FamilyLayout.h"

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <span>

// How a family's sample stream is written: one byte a record, or records whose type is the
// number of leading 1 bits.
enum class TStreamEncoding { ByteCoded, PrefixCoded };

// Whether a model measures tank pressure through a transmitter.
enum class TGasIntegration { None, Always, WhenDeviceIdNegative };

// What the dive computer settings ask of a model: its group, which values it holds and how a
// read and a write step the progress bar. A model without a record of its own has none of these
// and the default steps.
struct TModelSettings {
    bool KestoGroup = false;
    TGasIntegration GasIntegration = TGasIntegration::None;
    bool NewGeneration = false; // identifier command, the wide switch word, no exchange delays
    bool GasBlock = false;      // the gas values travel as one block
    bool Zenthra = false;
    bool KestoQ = false;
    bool KestoRul = false;
    bool SOSFlags = false;           // SOS mode in bit 0 of the flags byte, not the flag
    std::uint32_t FixedDeviceId = 0; // the identifier of a model without its command; 0: kept
    int ReadSteps = 15, ReadStepsWithGas = 18;
    int WriteSteps = 21, WriteStepsWithGas = 21;
};

struct TDiveComputerModel {
    int Family = 0;           // also the model code a computer of this family reports
    int BlockLength = 0;      // bytes of the pre-dive block
    int ShortBlockLength = 0; // an older firmware's shorter block, 0 when none
    TStreamEncoding Encoding = TStreamEncoding::ByteCoded;
    // A model code a dive computer reports for itself (families 0-2 arrive only as variants of
    // model 17); downloads look for the last dive of these codes.
    bool ReportedCode = false;
    // Downloads and imports decode its dives (model 17 counts through the family of its variant).
    bool Supported = false;
    const char* Name = ""; // shown after "Dive"; a word of the block may name it more exactly
    const TFamilyLayout* Layout = nullptr;
    // The software version whose computers get the recall notice after a download; 0 when none.
    int RecallSoftware = 0;
    const TModelSettings* Settings = nullptr; // nullptr: the default record
};

// Every known family, in ascending order.
std::span<const TDiveComputerModel> DiveComputerModels();

// The model of a family; nullptr for a family the logbook does not know.
const TDiveComputerModel* FindDiveComputerModel(int family);

// The layout of a family (or of a reported model code); an unknown one has no fields and follows
// no family's rules.
const TFamilyLayout& FamilyLayoutOf(int family);

// The settings record of a reported model code; the default one for a code without its own.
const TModelSettings& ModelSettingsOf(int modelCode);

// The model code of the Zenthra (the settings window keeps only this much of a model).
std::uint8_t ZenthraModelCode();

// Bytes of the pre-dive block that a computer of this reported model code writes with this
// software version (an older firmware's shorter block where the model has one: version 9 or
// lower); 0 for a code without a known layout.
int PreDiveBlockLengthOf(int modelCode, int softwareVersion);

// A download reads the model variant of this reported code (the variant names the family).
bool ReadsModelVariant(int modelCode);

// Computers of this model code running this software version get the recall notice.
bool IsRecalledSoftware(int modelCode, int softwareVersion);

// An older-format computer: the type byte its dives store in `DiveComputerType` and its name.
// Older dives keep their own numbering, apart from the families above.
struct TOlderDiveComputerModel {
    std::uint8_t Type = 0;
    const char* Name = "";
};

// Every known older type byte, in ascending order.
std::span<const TOlderDiveComputerModel> OlderDiveComputerModels();

// The name of an older-format type byte; nullptr for one the logbook does not know.
const char* OlderModelName(std::uint8_t type);

// The model that a family's display flags (the model word of a dive) name more exactly than the
// family's name; nullptr when the family's flags name none or these flags no model.
const char* ModelNameByDisplayFlags(int family, std::uint32_t flags);

// The family of an older type byte: the highest of the type bytes that share its name (the
// generations of one model), which exports write for every generation; nullopt for a type byte
// the logbook does not know.
std::optional<std::uint8_t> OlderModelFamily(std::uint8_t type);

// The gas an older type byte's generation breathes, from its high nibble (0xA oxygen, 0xF
// nitrox), for type bytes the table lists and for any other.
enum class TOlderGas { Air, Oxygen, Nitrox };
TOlderGas OlderModelGas(std::uint8_t type);

// The `DiveComputerType` a computer's dives are stored under: the model type with the variant above
// it (bits 12 and up), which `ModelFamily` reads back.
inline std::int64_t StoredDiveComputerType(std::int64_t modelType, std::int64_t variant) {
    return modelType + variant * 4096;
}

// The family of a stored `DiveComputerType`: its low byte, or bits 12-19 when the low byte is 17.
int ModelFamily(std::int32_t diveComputerType);

// A pre-dive block of `length` bytes fits the family (either length where it has two).
bool FitsPreDiveBlock(int family, qsizetype length);

// A short block of family 24 in the full layout: bytes 70-123 move to 78-131, the three
// transmitter words at 70, 72 and 74 read 1, bytes 76 and 77 keep what the short block held.
QByteArray WidenShortPreDiveBlock(const QByteArray& block);
