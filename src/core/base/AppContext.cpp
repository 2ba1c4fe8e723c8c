/*
 * Tracks the current application context as a chain: g_current points at the newest context, and
 * each context remembers the one before it. Building a context records the user-interface thread.
 * AppContext(), and the prompts, file-dialog and progress helpers that go through it, abort the
 * process when no context exists or when called from another thread.
 */
#include "core/base/AppContext.h"

#include <QCoreApplication>
#include <QLocale>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// Written only on the user-interface thread; atomic so that a wrong read from a worker is caught
// by the check below instead of racing.
std::atomic<TAppContext*> g_current{nullptr};
std::atomic<std::thread::id> g_uiThread{};

[[noreturn]] void contextMisused(const char* what, const std::source_location& caller) {
    std::fprintf(stderr, "Application context misused: %s, by %s (%s line %u)\n", what,
                 caller.function_name(), caller.file_name(), unsigned(caller.line()));
    std::fflush(stderr);
    std::abort();
}

// A context is built on the thread of the contexts before it, and on the application's thread.
void checkBuildingThread(const std::source_location& caller) {
    const std::thread::id here = std::this_thread::get_id();
    // The thread check applies only when a context already exists. The first context is what fixes
    // the user-interface thread.
    if (g_current.load() && g_uiThread.load() != here)
        contextMisused("built off the thread of the current context", caller);
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && app->thread() != QThread::currentThread())
        contextMisused("built off the application's thread", caller);
    g_uiThread = here;
}

} // namespace

// m_previous captures the context being replaced. Its destructor runs last and makes that context
// current again.
TAppContext::TAppContext()
    : m_previous{g_current.load()}, m_ownPrompts(std::make_unique<platform::ScriptedPrompts>()),
      m_ownFileDialogs(std::make_unique<platform::ScriptedFileDialogs>()),
      m_prompts(m_ownPrompts.get()), m_fileDialogs(m_ownFileDialogs.get()), m_servers(QString()),
      Locale(LocaleFormats::fromLocale(QLocale::system())) {
    checkBuildingThread(std::source_location::current());
    g_current = this;
}

// The default constructor runs first, so the scripted prompts and dialogs are still built and
// owned, and then they are replaced.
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
    // The folder is passed on every call, so a folder set later through SetProgramFolder still
    // reaches the registry.
    m_servers.setProgramFolder(ProgramFolder());
    return m_servers;
}

QString TAppContext::ProgramFolder() const {
    // Falls back to the application folder with a trailing "/" without storing it. With no
    // application and no folder set, the result is empty.
    if (m_programFolder.isEmpty() && QCoreApplication::instance())
        return QCoreApplication::applicationDirPath() + QLatin1Char('/');
    return m_programFolder;
}

void TAppContext::CloseLogbook() {
    if (LogbookCloser)
        LogbookCloser->CloseLogbook();
}

TAppContext& AppContext(std::source_location caller) {
    TAppContext* current = g_current.load();
    if (!current)
        contextMisused("no application context exists", caller);
    if (g_uiThread.load() != std::this_thread::get_id())
        contextMisused("read off the user-interface thread", caller);
    return *current;
}

bool OnAppContextThread() {
    // Unlike AppContext(), this answers false instead of aborting.
    return g_current.load() && g_uiThread.load() == std::this_thread::get_id();
}

platform::Prompts& prompts(std::source_location caller) {
    return AppContext(caller).Prompts();
}

platform::FileDialogs& fileDialogs(std::source_location caller) {
    return AppContext(caller).FileDialogs();
}

std::unique_ptr<IReadProgress> CreateReadProgress(std::source_location caller) {
    const ReadProgressFactory& factory = AppContext(caller).ReadProgress;
    // With no factory, callers get null and show no progress window.
    return factory ? factory() : nullptr;
}

// This must run on the user-interface thread, because AppContext() checks the thread.
TWorkerValues TWorkerValues::OfContext() {
    const TAppContext& context = AppContext();
    return {context.Units, context.Options, context.Locale};
}
