#include "core/decode/OldWrapper.h"

#include "core/base/fGlobals.h"
#include "platform/com/ServerRegistry.h"

#include <QDir>

TOldPelagrin::~TOldPelagrin() = default;

IOldPelagrin& TOldPelagrin::Old() {
    if (!m_old) {
        const QString folder = ProgramFolder();
        QString error;
        auto object =
            AppContext().Servers().create<IOldPelagrin>(QString::fromLatin1(ProgIdOld), &error);
        if (!object)
            throw EOleError(error.toStdString());
        object->SetProgramPath(QDir::cleanPath(folder).toUtf8().constData());
        m_old = std::move(object);
    }
    return *m_old;
}
