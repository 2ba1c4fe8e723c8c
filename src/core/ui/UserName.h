#pragma once
// TUserNameForm: the "Program Options" dialog (one instance, UserNameForm, alive for the whole
// run). Its check boxes and the marker maximum are the program options (ProgramOptions), changed
// as the user clicks and put back on Cancel; they are kept in the "UserName" settings section.
// The nickname field edits the logbook owner's name once a logbook binding is installed.
// Thread: UI thread.

#include "core/base/AppContext.h"
#include "core/base/ProgramOptions.h"

#include <QDialog>
#include <functional>
#include <map>
#include <memory>

namespace platform::db {
class Dataset;
} // namespace platform::db

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// A spinner of two arrow buttons that steps the number in an associated edit.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    TUpDown(QLineEdit* associate, int min, int max, QWidget* parent = nullptr);
    int Position() const { return FPosition; }
    void SetPosition(int position);
    int Min() const { return FMin; }

signals:
    void PositionChanged(int position);

private:
    QLineEdit* FAssociate;
    int FMin, FMax, FPosition;
    QToolButton *FUp, *FDown;
};

class TUserNameForm : public QDialog {
    Q_OBJECT
public:
    explicit TUserNameForm(QWidget* parent = nullptr);
    ~TUserNameForm() override;

    // Greys the maximum field and disables its spinner unless "Generate bookmarks" is on.
    void UpdateMaxEnabled();
    // Writes the options to the settings.
    void SaveOptions();
    // Binds the nickname to field "Text" of the logbook's UserName table (not owned; nullptr
    // unbinds). While the dialog is open the table is open: OK posts the nickname in a
    // transaction of its own and renews the main window's caption through the data module's
    // caption signal; Cancel drops it; closing closes the table. What the details dialog stored
    // stays either way.
    void SetUserNameTable(platform::db::Dataset* table);

    // The diver's details dialog, owned by the area that builds it; Details stays disabled until
    // set. The function shows it modally with the given parent.
    void SetDetailsHandler(std::function<void(QWidget*)> handler);

    std::map<QString, QCheckBox*> CheckBoxes; // by control name
    QCheckBox* Box(const char* name) const;
    QLineEdit* DBEdit1 = nullptr;
    QLineEdit* EditMax = nullptr;
    QLabel* LabelMax = nullptr;
    TUpDown* UpDownMax = nullptr;
    QLabel* LabelAutoPalm = nullptr;
    QLabel* LabelSaveUnused = nullptr;
    QPushButton* ButtonDetails = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

signals:
    // The dialog has closed either way: the dive window reloads its dive so that changed alarm
    // and marker options show at once.
    void OptionsClosed();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCheckBox* AddBox(QWidget* parent, const char* name, const QString& caption,
                      const QString& hint);
    void RestoreSnapshot();
    void OpenUserName();
    void CloseUserName(bool accepted);

    TProgramOptions FSnapshot;
    // A never-shown dialog has no placement of its own to store.
    bool FShown = false;
    std::function<void(QWidget*)> FDetailsHandler;
    platform::db::Dataset* FUserName = nullptr;
    bool FUserNameOpen = false; // opened by this showing, to be closed by its end
};

// The application context's instance; null until the program block creates it.
inline TUserNameForm* UserNameForm() {
    return AppContext().Window<TUserNameForm>();
}
