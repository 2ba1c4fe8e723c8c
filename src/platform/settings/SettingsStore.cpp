#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace platform::settings {
namespace {

// QSettings reads "/" in a key as a group separator; keep value names opaque by escaping it (and
// the escape character itself) before QSettings applies its own key escaping.
QString keyOf(const QString& name) {
    QString k = name;
    k.replace(QLatin1Char('%'), QLatin1String("%25"));
    k.replace(QLatin1Char('/'), QLatin1String("%2F"));
    k.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return k;
}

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

} // namespace

SettingsStore::SettingsStore(QString filePath) : m_filePath(std::move(filePath)) {}

QString SettingsStore::userFilePath(const QString& applicationName) {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QLatin1String("/.config");
    return base + QLatin1Char('/') + applicationName + QLatin1Char('/') + applicationName +
           QLatin1String(".ini");
}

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
    QSettings s(m_filePath, QSettings::IniFormat);
    if (s.status() != QSettings::NoError)
        return std::nullopt;
    s.beginGroup(groupPath(section));
    const QString key = keyOf(name);
    if (!s.contains(key))
        return std::nullopt;
    return textOf(s.value(key));
}

bool SettingsStore::contains(const QString& section, const QString& name) const {
    return value(section, name).has_value();
}

bool SettingsStore::finishWrite(QSettings& s) const {
    s.sync();
    if (s.status() != QSettings::NoError)
        return false;
    // QSettings creates the file with the process umask; settings stay private to the user.
    if (QFileInfo::exists(m_filePath))
        QFile::setPermissions(m_filePath, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

bool SettingsStore::setValue(const QString& section, const QString& name, const QString& text) {
    if (name.isEmpty())
        return false;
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
    QSettings s(m_filePath, QSettings::IniFormat);
    s.beginGroup(groupPath(section));
    s.setValue(keyOf(name), text);
    s.endGroup();
    return finishWrite(s);
}

bool SettingsStore::removeValue(const QString& section, const QString& name) {
    if (name.isEmpty() || !QFileInfo::exists(m_filePath))
        return false;
    QSettings s(m_filePath, QSettings::IniFormat);
    s.beginGroup(groupPath(section));
    s.remove(keyOf(name));
    s.endGroup();
    return finishWrite(s);
}

bool SettingsStore::removeSection(const QString& section) {
    if (!QFileInfo::exists(m_filePath))
        return true;
    QSettings s(m_filePath, QSettings::IniFormat);
    const QString group = groupPath(section);
    if (group.isEmpty())
        s.clear();
    else
        s.remove(group);
    return finishWrite(s);
}

QStringList SettingsStore::childSections(const QString& section) const {
    QSettings s(m_filePath, QSettings::IniFormat);
    s.beginGroup(groupPath(section));
    QStringList out;
    for (const QString& g : s.childGroups())
        out << nameOf(g);
    return out;
}

QStringList SettingsStore::valueNames(const QString& section) const {
    QSettings s(m_filePath, QSettings::IniFormat);
    s.beginGroup(groupPath(section));
    QStringList out;
    for (const QString& k : s.childKeys())
        out << nameOf(k);
    return out;
}

bool SettingsStore::sectionExists(const QString& section) const {
    QSettings s(m_filePath, QSettings::IniFormat);
    s.beginGroup(groupPath(section));
    return !s.childKeys().isEmpty() || !s.childGroups().isEmpty();
}

} // namespace platform::settings
