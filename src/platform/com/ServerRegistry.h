#pragma once
// Finds the program's run-time libraries by ProgID and creates objects from them.
// A library is loaded by absolute path from the program folder and never unloaded.
// Thread: call from any thread; loading is serialised internally. Registrations and the folder
// change on the user-interface thread before use.

#include <QString>
#include <memory>
#include <vector>

namespace platform::com {

struct ServerInfo {
    QString progId;        // "Calculate.Calc"
    QString fileName;      // "libCalculate.so"
    QString interfaceName; // "ICalc"
};

class ServerRegistry {
public:
    // programFolder: where the libraries lie (the program's own folder).
    explicit ServerRegistry(QString programFolder);

    // The fixed ProgID table of this program, then the extra registrations.
    const ServerInfo* find(const QString& progId) const;
    // Registers an extra ProgID (e.g. a small test library).
    void registerServer(const ServerInfo& info);

    // Absolute path of the library registered for progId, or empty when the ProgID is unknown.
    QString libraryPath(const QString& progId) const;

    // The library's version text (four numbers joined by points), or one of the message texts
    // "No <ProgID> found.", "No Inproc/LocalServer found.", "No version info found.". Never empty.
    QString versionText(const QString& progId) const;

    // A new object of the ProgID's interface; nullptr (and errorText set) when the library is
    // missing, lacks the factory or refuses the interface. The caller owns the object.
    void* createRaw(const QString& progId, QString* errorText = nullptr) const;

    template <class Interface>
    std::unique_ptr<Interface> create(const QString& progId, QString* errorText = nullptr) const {
        return std::unique_ptr<Interface>(static_cast<Interface*>(createRaw(progId, errorText)));
    }

    const QString& programFolder() const { return m_folder; }
    void setProgramFolder(QString folder) { m_folder = std::move(folder); }

private:
    QString m_folder;
    std::vector<ServerInfo> m_extra;
};

} // namespace platform::com
