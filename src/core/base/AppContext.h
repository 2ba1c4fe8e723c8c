#pragma once
// The one application context: the services, records and global forms of one run of the program.
// The program block owns the program's context; a test or a command-line tool builds its own. A
// context is the current one from its construction until its destruction, when the one before it
// is current again, so contexts nest. There is no default context: AppContext() without one
// stops the process, naming its caller, in every build.
// Thread: the user-interface thread is the thread that built the outermost current context (the
// QCoreApplication's thread when one exists); nested contexts are built there too. Only that
// thread reads the current context (AppContext() stops the process on any other); a worker gets
// what it needs by value when it starts.

#include "core/base/LocaleFormats.h"
#include "core/base/ProgramOptions.h"
#include "platform/com/ServerRegistry.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/dialogs/Prompts.h"
#include "platform/progress/ReadProgressSink.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <source_location>
#include <typeindex>
#include <typeinfo>
#include <vector>

class ICalc;
class TLinkSession;
class TDiveData;

// The start-up switches and paths, set by the start checks before any window exists.
struct TStartupSwitches {
    QString RegistryBaseKey;    // "Software\" + program file name without extension
    QString LogbookFileName;    // full path of the open logbook; empty at start
    QString CommandLineLogbook; // logbook named on the command line, else empty
    bool ShowSplash = true;
    bool NonBlockingIrDA = false;
    bool ShowComponentVersions = false;
    bool NoErrorLog = false;
    bool ShowSelectionInfo = false;
    std::int32_t LastRecallNoticeNumber = -1;
    bool SplashPictureFound = false;
};

// The user's unit choices: 0 metric, 1 imperial (CoordinateFormat: 0 degrees and decimal
// minutes, 1 degrees, minutes and seconds). Set at start-up and by the Set Units window.
struct TUnitChoices {
    std::uint8_t LengthUnit = 0;      // metres (cm for fish) / feet (inches)
    std::uint8_t TemperatureUnit = 0; // degrees Celsius / degrees Fahrenheit
    std::uint8_t PressureUnit = 0;    // bar / psi
    std::uint8_t VolumeUnit = 0;      // litres / cubic feet (cubic inches for water volumes)
    std::uint8_t WeightUnit = 0;      // kg / lbs
    std::uint8_t CoordinateFormat = 0;
    // Set by the dive editor: tank volumes shown and entered as free-gas volume at the tank's
    // nominal pressure, and computed with the real-gas equation instead of water volume times
    // pressure.
    bool ShowFullVolume = false;
    bool UseVanDerWaals = false;
};

// Creates the calculator object of one profile; returns nullptr (and sets the text) on failure.
using TCalcFactory = std::function<std::unique_ptr<ICalc>(QString* errorText)>;
// Makes the progress window of long reads and copies; unset: no window.
using ReadProgressFactory = std::function<std::unique_ptr<IReadProgress>()>;

// Closes the open logbook's connection when an unhandled exception ends the program.
class ILogbookCloser {
public:
    virtual ~ILogbookCloser() = default;
    virtual void CloseLogbook() = 0;
};

// An owned global form or module of a type this library cannot see; its deleter is supplied
// where the type is complete (see the Own() helpers beside each type).
template <class T> using TOwned = std::unique_ptr<T, void (*)(T*)>;

// Objects of the layers above (the global windows) owned without naming their types: found by
// type, freed in the reverse order of their adding.
class TKeptObjects {
public:
    TKeptObjects() = default;
    TKeptObjects(const TKeptObjects&) = delete;
    TKeptObjects& operator=(const TKeptObjects&) = delete;
    ~TKeptObjects() {
        while (!m_kept.empty()) {
            const Kept last = m_kept.back();
            m_kept.pop_back();
            last.destroy(last.object);
        }
    }
    template <class T> T* Add(std::unique_ptr<T> object) {
        T* p = object.release();
        m_kept.push_back({p, typeid(T), [](void* q) { delete static_cast<T*>(q); }});
        return p;
    }
    template <class T> T* Find() const {
        for (const Kept& k : m_kept)
            if (k.type == typeid(T))
                return static_cast<T*>(k.object);
        return nullptr;
    }

private:
    struct Kept {
        void* object;
        std::type_index type;
        void (*destroy)(void*);
    };
    std::vector<Kept> m_kept;
};

class TAppContext {
    // Declared first: the previous context becomes current again only after every member
    // below, the forms included, is gone; and the services outlive the forms that use them.
    struct TRestorePrevious {
        TAppContext* Previous;
        ~TRestorePrevious();
    } m_previous;
    std::unique_ptr<platform::ScriptedPrompts> m_ownPrompts;
    std::unique_ptr<platform::ScriptedFileDialogs> m_ownFileDialogs;
    platform::Prompts* m_prompts;
    platform::FileDialogs* m_fileDialogs;
    QString m_programFolder;
    platform::com::ServerRegistry m_servers;

public:
    // Prompts and dialogs not given: scripted ones owned by the context (default answers,
    // cancelled dialogs).
    TAppContext();
    explicit TAppContext(platform::Prompts& prompts);
    TAppContext(platform::Prompts& prompts, platform::FileDialogs& fileDialogs);
    ~TAppContext();
    TAppContext(const TAppContext&) = delete;
    TAppContext& operator=(const TAppContext&) = delete;

    platform::Prompts& Prompts() const { return *m_prompts; }
    platform::FileDialogs& FileDialogs() const { return *m_fileDialogs; }
    void UsePrompts(platform::Prompts& prompts) { m_prompts = &prompts; }
    void UseFileDialogs(platform::FileDialogs& fileDialogs) { m_fileDialogs = &fileDialogs; }

    // The program's run-time libraries; they lie in the program folder.
    platform::com::ServerRegistry& Servers();
    // The folder of the program file with a trailing "/", as the start checks set it; until then
    // the application's folder.
    QString ProgramFolder() const;
    void SetProgramFolder(const QString& folder) { m_programFolder = folder; }

    TStartupSwitches Switches;
    TUnitChoices Units;
    TProgramOptions Options;
    LocaleFormats Locale;             // the system locale's at construction
    TCalcFactory CalcFactory;         // empty: "Calculate.Calc" through Servers()
    ReadProgressFactory ReadProgress; // empty: long work shows no progress window

    // Full path of the picture the picture viewer shows: a double click on a linked picture sets
    // it, and so do the windows that show the viewer.
    QString LinkedImagePath;

    // Texts that never reach the error log or a message (the logbook password); set on the UI
    // thread before any worker starts. Empty texts are ignored.
    QStringList SecretTexts;
    // The application's hints (tool tips) shown; the main window sets them from the program
    // options, the options window when its box is switched.
    bool ShowHints = true;
    // The partner-profile dialog while it exists: its input/output errors are only reported, the
    // program goes on.
    QPointer<const QObject> PartnerProfileDialog;

    // Not owned; set by the program block while the data module is open.
    ILogbookCloser* LogbookCloser = nullptr;
    void CloseLogbook();

    // The global forms and modules in their creation order: main window, program options,
    // layout manager, transfer settings, transfer window, dive list window, dive window, marker
    // editor, data module, dive editor, report form, settings-sheet form, print options, units
    // dialog, statistics window, statistics module, selection dialog, dive template, picture
    // viewer, link monitor, dive computer settings. The windows are the window layer's: the
    // program block keeps them here with Own(context, window) in this order, and they go in the
    // reverse order of their creation, the data module among them (a window created before the
    // module goes after it). The link and its download come before the windows that show them,
    // and go after them.
    TOwned<TLinkSession> LinkSession{nullptr, nullptr};
    TKeptObjects WindowsBeforeData;
    TOwned<TDiveData> DiveData{nullptr, nullptr};
    TKeptObjects WindowsAfterData;
    // The kept window of type T, null when there is none.
    template <class T> T* Window() const {
        if (T* w = WindowsAfterData.Find<T>())
            return w;
        return WindowsBeforeData.Find<T>();
    }
};

// The current context. Stops the process with a message naming `caller` when no context exists or
// when called off the user-interface thread; never compiled out.
TAppContext& AppContext(std::source_location caller = std::source_location::current());

// A context is current and the calling thread is the user-interface thread: for the few places
// that run on any thread and choose between the context and what they were handed (the error
// log). Everything else calls AppContext() and lets it check.
bool OnAppContextThread();

// What work handed to a worker thread reads of the context, copied on the user-interface thread
// when the work is handed over. While a TWorkerContext is in scope on a thread, the unit choices,
// program options and locale formats are read from its copy there and the context is not touched,
// so the work converts and flags as it would have on the user-interface thread.
struct TWorkerValues {
    TUnitChoices Units;
    TProgramOptions Options;
    LocaleFormats Locale;
    // The current context's, on the user-interface thread.
    static TWorkerValues OfContext();
};

class TWorkerContext {
public:
    explicit TWorkerContext(const TWorkerValues& values) : m_previous(s_current) {
        s_current = &values;
    }
    ~TWorkerContext() { s_current = m_previous; }
    TWorkerContext(const TWorkerContext&) = delete;
    TWorkerContext& operator=(const TWorkerContext&) = delete;
    // This thread's copy, or null.
    static const TWorkerValues* Current() { return s_current; }

private:
    const TWorkerValues* m_previous;
    static inline thread_local const TWorkerValues* s_current = nullptr;
};

// Fills an owned slot; the deleter is made here, where T is complete.
template <class T> T* Own(TOwned<T>& slot, std::unique_ptr<T> object) {
    slot = TOwned<T>(object.release(), [](T* p) { delete p; });
    return slot.get();
}

// Keeps a global window in the context: one created before the data module goes after it, one
// created after it goes before it.
template <class T> T* Own(TAppContext& context, std::unique_ptr<T> window) {
    return (context.DiveData ? context.WindowsAfterData : context.WindowsBeforeData)
        .Add(std::move(window));
}

// The services of the current context (`caller` is named when there is none).
platform::Prompts& prompts(std::source_location caller = std::source_location::current());
platform::FileDialogs& fileDialogs(std::source_location caller = std::source_location::current());
// A new progress window of the current context, or null when it has none.
std::unique_ptr<IReadProgress>
CreateReadProgress(std::source_location caller = std::source_location::current());
