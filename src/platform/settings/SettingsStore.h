#pragma once
// The user's settings: one INI file per user, read and written through QSettings.
//
// A section is a path such as "\Main" or "\DiveTable\Columns" below the file's root; the empty
// section is the root itself. Sections and value names are used exactly as the program spells them
// (case-sensitive, one canonical spelling). Values are always texts.
//
// The file is created with mode 0600 in a 0700 folder. Every call opens the file afresh through
// QSettings (which shares parsed files process-wide), so separate SettingsStore objects on the
// same file always agree. Each write outside a Batch rewrites the whole file; a Batch groups the
// writes of one change set into a single rewrite. Thread: any thread; objects are cheap values.
// Nothing throws.

#include <QString>
#include <QStringList>
#include <optional>

class QSettings;

namespace platform::settings {

class SettingsStore {
public:
    // While a Batch on a file lives, every write to that file (from any SettingsStore object and
    // any thread) is held in memory and reads see it; the file is rewritten once when the last
    // open Batch on it ends. Batches nest. A crash loses at most the open change set.
    class Batch {
    public:
        explicit Batch(const SettingsStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        QString m_filePath;
    };

    explicit SettingsStore(QString filePath);

    // From this call on no settings file of the process is created or changed: writes report
    // failure, reads still see the files. For programs (the command-line tools) that run beside
    // the user's own use of the program and must leave his settings alone.
    static void makeProcessReadOnly();

    // $XDG_CONFIG_HOME/<applicationName>/<applicationName>.ini (~/.config when unset).
    static QString userFilePath(const QString& applicationName);

    const QString& filePath() const { return m_filePath; }

    // The value's text, or nullopt when the value is missing or the file cannot be read.
    std::optional<QString> value(const QString& section, const QString& name) const;
    bool contains(const QString& section, const QString& name) const;
    // False when the file cannot be written.
    bool setValue(const QString& section, const QString& name, const QString& text);
    bool removeValue(const QString& section, const QString& name);
    // Removes every value and every subsection of the section (the empty section: everything).
    bool removeSection(const QString& section);
    // Direct subsections and value names of a section, in the file's order.
    QStringList childSections(const QString& section) const;
    QStringList valueNames(const QString& section) const;
    // True when the section holds at least one value or subsection.
    bool sectionExists(const QString& section) const;

    // "\Main\Sub" -> "Main/Sub"; leading, trailing and doubled backslashes are ignored.
    static QString groupPath(const QString& section);

private:
    bool finishWrite(QSettings& s, bool batched) const;

    QString m_filePath;
};

} // namespace platform::settings
