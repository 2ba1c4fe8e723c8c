/*
 * Implements the INI-backed store on QSettings. Each call builds an Access, which holds one
 * process-wide mutex and uses either the QSettings object of an open Batch on that file or a fresh
 * object; finishWrite syncs the fresh object and makes the file owner-only after each write. Batch
 * construction and destruction count nesting per file path in openBatches, and the outermost end
 * syncs once and drops the entry. Section paths and names pass through groupPath and keyOf before
 * reaching QSettings, and nameOf undoes keyOf on names read back. makeProcessReadOnly sets a flag
 * that every write method and new Batches check.
 */
#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace platform::settings {
namespace {

// QSettings reads "/" in a key as a group separator; keep value names opaque by escaping it (and
// the escape character itself) before QSettings applies its own key escaping.
QString keyOf(const QString& name) {
    // '%' must be escaped first, or the "%2F" made for '/' would itself become "%252F"; for
    // example "a/b%" becomes "a%2Fb%25".
    QString k = name;
    k.replace(QLatin1Char('%'), QLatin1String("%25"));
    k.replace(QLatin1Char('/'), QLatin1String("%2F"));
    k.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return k;
}

// "%25" is decoded last so that an escaped name such as "%252F" (from the name "%2F") comes back
// as "%2F" and not as "/".
QString nameOf(const QString& key) {
    QString n = key;
    n.replace(QLatin1String("%2F"), QLatin1String("/"));
    n.replace(QLatin1String("%5C"), QLatin1String("\\"));
    n.replace(QLatin1String("%25"), QLatin1String("%"));
    return n;
}

QString textOf(const QVariant& v) {
    // A hand-edited line with commas reads back as a list; keep its text.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1String(", "));
    return v.toString();
}

void makePrivate(const QString& filePath) {
    // QSettings creates the file with the process umask; settings stay private to the user.
    if (QFileInfo::exists(filePath))
        QFile::setPermissions(filePath, QFile::ReadOwner | QFile::WriteOwner);
}

// Atomic because stores are used from any thread; nothing here ever clears it once set.
std::atomic<bool> processReadOnly{false};

// depth counts the live Batch objects on one file; settings exists only while depth is above zero
// and holds the writes made meanwhile.
struct OpenBatch {
    int depth = 0;
    std::unique_ptr<QSettings> settings;
};

// Guards the open batches and every use of their QSettings objects.
std::mutex& batchMutex() {
    static std::mutex m;
    return m;
}

// Keyed by the path text as given, so two spellings of the same file get separate batches.
std::map<QString, OpenBatch>& openBatches() {
    static std::map<QString, OpenBatch> batches;
    return batches;
}

// The file's settings for one call: the open batch's object, or a fresh one synced per write.
class Access {
public:
    // m_lock is declared first, so the mutex is taken before the batch table is read and stays
    // held for the whole call that owns this Access.
    explicit Access(const QString& filePath) : m_lock(batchMutex()) {
        auto& batches = openBatches();
        const auto it = batches.find(filePath);
        if (it != batches.end()) {
            m_settings = it->second.settings.get();
        } else {
            // No batch: this object lives only for the one call and is destroyed with the Access.
            m_own.emplace(filePath, QSettings::IniFormat);
            m_settings = &*m_own;
        }
    }
    QSettings& operator*() const { return *m_settings; }
    QSettings* operator->() const { return m_settings; }
    bool batched() const { return !m_own; }

private:
    std::lock_guard<std::mutex> m_lock;
    std::optional<QSettings> m_own;
    QSettings* m_settings = nullptr;
};

} // namespace

// In read-only mode no entry is made, so the destructor finds none and returns. With nested
// batches, depth goes 0 to 1 and creates the QSettings, then 1 to 2 and reuses it.
SettingsStore::Batch::Batch(const SettingsStore& store) : m_filePath(store.filePath()) {
    if (processReadOnly)
        return;
    const std::lock_guard<std::mutex> lock(batchMutex());
    OpenBatch& batch = openBatches()[m_filePath];
    if (batch.depth++ == 0)
        batch.settings = std::make_unique<QSettings>(m_filePath, QSettings::IniFormat);
}

// Depth 2 to 1 only returns; 1 to 0 syncs the held writes once, restores owner-only mode and
// erases the entry.
SettingsStore::Batch::~Batch() {
    const std::lock_guard<std::mutex> lock(batchMutex());
    auto& batches = openBatches();
    const auto it = batches.find(m_filePath);
    if (it == batches.end() || --it->second.depth > 0)
        return;
    it->second.settings->sync();
    makePrivate(m_filePath);
    batches.erase(it);
}

SettingsStore::SettingsStore(QString filePath) : m_filePath(std::move(filePath)) {}

void SettingsStore::makeProcessReadOnly() {
    processReadOnly = true;
}

// For "app" this gives "<config>/app/app.ini", with "~/.config" as <config> when Qt reports no
// location.
QString SettingsStore::userFilePath(const QString& applicationName) {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QLatin1String("/.config");
    return base + QLatin1Char('/') + applicationName + QLatin1Char('/') + applicationName +
           QLatin1String(".ini");
}

// Each part is escaped on its own, so a '/' inside one section name stays inside one group;
// "\Main\\Sub" gives "Main/Sub" and "" gives the root "".
QString SettingsStore::groupPath(const QString& section) {
    const QStringList parts = section.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    QStringList keys;
    for (const QString& p : parts)
        keys << keyOf(p);
    return keys.join(QLatin1Char('/'));
}

std::optional<QString> SettingsStore::value(const QString& section, const QString& name) const {
    if (name.isEmpty())
        return std::nullopt;
    const Access s(m_filePath);
    // An unreadable or malformed file reports missing rather than an empty text.
    if (s->status() != QSettings::NoError)
        return std::nullopt;
    const QString key = groupPath(section) + QLatin1Char('/') + keyOf(name);
    if (!s->contains(key))
        return std::nullopt;
    return textOf(s->value(key));
}

bool SettingsStore::contains(const QString& section, const QString& name) const {
    return value(section, name).has_value();
}

// Inside a batch the write stays in memory, so only the status is checked; the sync happens when
// the batch ends.
bool SettingsStore::finishWrite(QSettings& s, bool batched) const {
    if (batched)
        return s.status() == QSettings::NoError;
    s.sync();
    if (s.status() != QSettings::NoError)
        return false;
    makePrivate(m_filePath);
    return true;
}

bool SettingsStore::setValue(const QString& section, const QString& name, const QString& text) {
    if (name.isEmpty() || processReadOnly)
        return false;
    // The folder and file are created here with owner-only modes, even inside a batch, so
    // QSettings never creates them with the umask's wider mode.
    const QFileInfo info(m_filePath);
    if (!info.dir().exists()) {
        if (!QDir().mkpath(info.absolutePath()))
            return false;
        QFile::setPermissions(info.absolutePath(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    if (!info.exists()) {
        // Create the file private before QSettings writes any value into it.
        QFile f(m_filePath);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    const Access s(m_filePath);
    s->setValue(groupPath(section) + QLatin1Char('/') + keyOf(name), text);
    return finishWrite(*s, s.batched());
}

bool SettingsStore::removeValue(const QString& section, const QString& name) {
    // A missing file means nothing to remove; returning early also avoids creating the file.
    if (name.isEmpty() || processReadOnly || !QFileInfo::exists(m_filePath))
        return false;
    const Access s(m_filePath);
    s->remove(groupPath(section) + QLatin1Char('/') + keyOf(name));
    return finishWrite(*s, s.batched());
}

bool SettingsStore::removeSection(const QString& section) {
    if (processReadOnly)
        return false;
    // With no file the section is already empty, so this counts as success.
    if (!QFileInfo::exists(m_filePath))
        return true;
    const Access s(m_filePath);
    const QString group = groupPath(section);
    // The root section gives an empty group, which clears the whole file.
    if (group.isEmpty())
        s->clear();
    else
        s->remove(group);
    return finishWrite(*s, s.batched());
}

// Group names come back escaped by keyOf and are decoded with nameOf; endGroup restores the shared
// object for a batch's later calls.
QStringList SettingsStore::childSections(const QString& section) const {
    const Access s(m_filePath);
    s->beginGroup(groupPath(section));
    QStringList out;
    for (const QString& g : s->childGroups())
        out << nameOf(g);
    s->endGroup();
    return out;
}

QStringList SettingsStore::valueNames(const QString& section) const {
    const Access s(m_filePath);
    s->beginGroup(groupPath(section));
    QStringList out;
    for (const QString& k : s->childKeys())
        out << nameOf(k);
    s->endGroup();
    return out;
}

bool SettingsStore::sectionExists(const QString& section) const {
    const Access s(m_filePath);
    s->beginGroup(groupPath(section));
    // A section with only subsections still counts as existing.
    const bool exists = !s->childKeys().isEmpty() || !s->childGroups().isEmpty();
    s->endGroup();
    return exists;
}

} // namespace platform::settings
