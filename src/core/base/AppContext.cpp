#include "core/base/AppContext.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

TAppContext* g_current = nullptr;

} // namespace

TAppContext::TAppContext()
    : m_previous{g_current}, m_ownPrompts(std::make_unique<platform::ScriptedPrompts>()),
      m_ownFileDialogs(std::make_unique<platform::ScriptedFileDialogs>()),
      m_prompts(m_ownPrompts.get()), m_fileDialogs(m_ownFileDialogs.get()), m_servers(QString()),
      Locale(LocaleFormats::fromLocale(QLocale::system())) {
    g_current = this;
}

TAppContext::TAppContext(platform::Prompts& prompts) : TAppContext() {
    m_prompts = &prompts;
}

TAppContext::TAppContext(platform::Prompts& prompts, platform::FileDialogs& fileDialogs)
    : TAppContext() {
    m_prompts = &prompts;
    m_fileDialogs = &fileDialogs;
}

TAppContext::~TAppContext() = default;

TAppContext::TRestorePrevious::~TRestorePrevious() {
    g_current = Previous;
}

platform::com::ServerRegistry& TAppContext::Servers() {
    m_servers.setProgramFolder(ProgramFolder());
    return m_servers;
}

QString TAppContext::ProgramFolder() const {
    if (m_programFolder.isEmpty() && QCoreApplication::instance())
        return QCoreApplication::applicationDirPath() + QLatin1Char('/');
    return m_programFolder;
}

void TAppContext::CloseLogbook() {
    if (LogbookCloser)
        LogbookCloser->CloseLogbook();
}

TAppContext& AppContext() {
    if (!g_current) {
        // Outside any context: a default one for the rest of the process.
        static TAppContext fallback;
        return fallback;
    }
    return *g_current;
}

platform::Prompts& prompts() {
    return AppContext().Prompts();
}

platform::FileDialogs& fileDialogs() {
    return AppContext().FileDialogs();
}

std::unique_ptr<IReadProgress> CreateReadProgress() {
    const ReadProgressFactory& factory = AppContext().ReadProgress;
    return factory ? factory() : nullptr;
}
