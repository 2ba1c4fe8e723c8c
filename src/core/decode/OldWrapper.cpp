/*
 * Creates the Old library object through the application's server registry on the first call to
 * Old(), gives it the cleaned program folder, and keeps it for every later call.
 */
#include "core/decode/OldWrapper.h"

#include "core/base/AppContext.h"
#include "core/base/ProgramIdentity.h"
#include "platform/com/ServerRegistry.h"

#include <QDir>

TOldPelagrin::~TOldPelagrin() = default;

IOldPelagrin& TOldPelagrin::Old() {
    if (!m_old) {
        TAppContext& context = AppContext();
        const QString folder = context.ProgramFolder();
        QString error;
        auto object =
            context.Servers().create<IOldPelagrin>(QString::fromLatin1(ProgIdOld), &error);
        // Nothing is stored on failure, so the next call tries again.
        if (!object)
            throw EOleError(error.toStdString());
        object->SetProgramPath(QDir::cleanPath(folder).toUtf8().constData());
        m_old = std::move(object);
    }
    return *m_old;
}
