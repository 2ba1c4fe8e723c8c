/*
 * Maps ProgIDs to the program's run-time libraries, loads each library once by absolute path from
 * the program folder, and calls the version and factory functions it exports. find searches the
 * built-in table before the extra registrations. libraryPath, versionText and createRaw all
 * resolve the ProgID through find, then share openLibrary, which keeps every loaded handle in a
 * process-wide map guarded by one mutex.
 */
#include "platform/com/ServerRegistry.h"

#include "platform/com/PluginAbi.h"

#include <QDir>
#include <QFileInfo>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <vector>

namespace platform::com {
namespace {

const std::vector<ServerInfo>& table() {
    static const std::vector<ServerInfo> servers{
        {"Calculate.Calc", "libCalculate.so", "ICalc"},
        {"Old.OldPelagrin", "libOld.so", "IOldPelagrin"},
    };
    return servers;
}

// The search ignores case and the first match wins; the returned pointer stays valid only while
// the vector is not changed.
const ServerInfo* findIn(const std::vector<ServerInfo>& servers, const QString& progId) {
    for (const auto& s : servers)
        if (s.progId.compare(progId, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

std::mutex& loadMutex() {
    static std::mutex m;
    return m;
}

// Handles stay open for the life of the process: objects may outlive any owner we could name.
void* openLibrary(const QString& path, QString* error) {
    std::lock_guard lock(loadMutex());
    static std::map<QString, void*> handles;
    // Failed opens are not stored, so a later call tries the file again.
    if (auto it = handles.find(path); it != handles.end())
        return it->second;
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than at
    // the first call. RTLD_LOCAL keeps each library's exports, which use the same names in every
    // library, out of the global lookup.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error)
            *error = QString::fromLocal8Bit(dlerror());
        return nullptr;
    }
    handles.emplace(path, handle);
    return handle;
}

} // namespace

ServerRegistry::ServerRegistry(QString programFolder) : m_folder(std::move(programFolder)) {}

const ServerInfo* ServerRegistry::find(const QString& progId) const {
    // A registration that reuses the ProgID of a fixed entry is never found, because the fixed
    // table is searched first.
    if (const ServerInfo* fixed = findIn(table(), progId))
        return fixed;
    return findIn(m_extra, progId);
}

void ServerRegistry::registerServer(const ServerInfo& info) {
    m_extra.push_back(info);
}

QString ServerRegistry::libraryPath(const QString& progId) const {
    const ServerInfo* info = find(progId);
    if (!info)
        return {};
    return QDir(m_folder).absoluteFilePath(info->fileName);
}

QString ServerRegistry::versionText(const QString& progId) const {
    if (!find(progId))
        return QStringLiteral("No %1 found.").arg(progId);
    const QString path = libraryPath(progId);
    if (!QFileInfo(path).isFile())
        return QStringLiteral("No Inproc/LocalServer found.");
    void* handle = openLibrary(path, nullptr);
    if (!handle)
        return QStringLiteral("No version info found.");
    auto version = reinterpret_cast<VersionFunction>(dlsym(handle, kVersionSymbol));
    // An absent symbol, a null result and an empty string all give the same message.
    if (!version || !version() || !*version())
        return QStringLiteral("No version info found.");
    return QString::fromUtf8(version());
}

void* ServerRegistry::createRaw(const QString& progId, QString* errorText) const {
    const ServerInfo* info = find(progId);
    if (!info) {
        if (errorText)
            *errorText = QStringLiteral("No %1 found.").arg(progId);
        return nullptr;
    }
    const QString path = libraryPath(progId);
    QString error;
    void* handle = openLibrary(path, &error);
    if (!handle) {
        if (errorText)
            *errorText = QStringLiteral("Cannot load %1: %2").arg(path, error);
        return nullptr;
    }
    auto create = reinterpret_cast<CreateFunction>(dlsym(handle, kCreateSymbol));
    if (!create) {
        if (errorText)
            *errorText = QStringLiteral("%1 has no object factory.").arg(path);
        return nullptr;
    }
    // The temporary UTF-8 array lives until the end of this statement, so the pointer stays valid
    // for the whole factory call.
    void* object = create(info->interfaceName.toUtf8().constData());
    if (!object && errorText)
        *errorText = QStringLiteral("%1 does not implement %2.").arg(path, info->interfaceName);
    return object;
}

} // namespace platform::com
