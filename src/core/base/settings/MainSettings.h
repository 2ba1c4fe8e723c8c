#pragma once
// The "\Main" values the program reads and writes one at a time, and the reopen list. The main
// window's view choices live beside its rules (core/shell/MainViewSettings) and its placement in
// its form storage, in the same section. Thread: UI thread. Nothing throws.

#include <QString>
#include <array>

struct TMainSettings {
    // "FileName_Caption": the logbook to open next; empty when missing.
    static QString LogbookFileName();
    static void WriteLogbookFileName(const QString& file);
    static void RemoveLogbookFileName();

    // "MyDocuments": the user's documents folder with a trailing separator; empty when missing.
    static QString MyDocumentsFolder();
    static void WriteMyDocumentsFolder(const QString& folder);

    // "DatabasePassword" as stored; empty when missing.
    static QString DatabasePassword();
};

// "OldFileName1".."OldFileName9": the logbooks of the Reopen menu, 1 the one left last.
struct TReopenSettings {
    std::array<QString, 10> Files; // 1..9 used

    static TReopenSettings Read();
    void Write() const;
};
