#pragma once
// The settings sections of the program's own windows and records, spelt once. A section is appended
// to RegistryBaseKey; the empty section is the base key itself.

#include <QString>

inline const QString BaseKeySection;
inline const QString MainSection = QStringLiteral("\\Main");
inline const QString UserNameSection = QStringLiteral("\\UserName");
inline const QString SetUnitsSection = QStringLiteral("\\SetUnits");
inline const QString EditSection = QStringLiteral("\\Edit");
inline const QString PalmSection = QStringLiteral("\\Palm");
inline const QString TransferSettingsSection = QStringLiteral("\\TransferSettings");
inline const QString IrDAMonitorSection = QStringLiteral("\\IrDAMonitor");
inline const QString DCSettingsSection = QStringLiteral("\\DCSettings");
inline const QString TransferSection = QStringLiteral("\\Transfer");
inline const QString DiveTemplateSection = QStringLiteral("\\DiveTemplate");
inline const QString AboutSection = QStringLiteral("\\About");
inline const QString TimeZoneSection = QStringLiteral("\\TimeZone");
inline const QString RenumberSection = QStringLiteral("\\Renumber");
inline const QString DiveTableSection = QStringLiteral("\\DiveTable");
inline const QString DiveSection = QStringLiteral("\\Dive");
