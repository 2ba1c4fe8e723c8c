#pragma once
// Language (*.bin) and firmware (*.enc) files chosen on the PC: what the window shows of them
// and whether they may be sent. A file is checked whole when it is chosen (its length, its size
// fields and the walk over its parts), so a bad file is refused before anything is sent.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

struct TImportedFile {
    std::string Bytes;
    QString Name;        // the file name without its folder
    QString Version;     // "V" + byte 11 + "." + byte 10
    QString Description; // bytes 12-27 up to the first NUL
    QString Size;        // length + " Bytes"
    QString Checksum;    // bytes 28-31, upper-case hexadecimal, at least four digits
    int Parts = 1;
};

// Why a chosen file was not read: it cannot be opened (`Unreadable`), or it is no file to load
// (a pipe, a device, a folder, or larger than a Zenthra keeps). `Reason` names the file.
struct TChosenFileRefusal {
    bool Unreadable = false;
    QString Reason;
};

// A language or firmware file chosen on the PC, read by the one rule for files from outside: a
// regular file (a pipe or a device is never waited on nor read) of at most the 4 MiB a Zenthra
// keeps, checked by its size before it is read. Nothing when it is read into `bytes`.
std::optional<TChosenFileRefusal> ReadChosenFile(const QString& path, std::string& bytes);

// Why the bytes are no language file (one part of type 3 whose size field is the file's
// length, with content after its entry); nothing when they are one.
std::optional<QString> LanguageFileFault(std::string_view bytes);
// Why the bytes are no firmware file (parts of type 5 back to back, as many as the first entry
// names, each with content after its entry, their sizes summing to the file's length); nothing
// when they are one.
std::optional<QString> FirmwareFileFault(std::string_view bytes);

// The shown fields of a checked file (`path` gives its name). Language names are UTF-8;
// firmware descriptions are single-byte text.
TImportedFile DescribeImportedFile(std::string bytes, const QString& path, bool language);
