#pragma once
// The "User Information" dialog: the diver's personal details on five pages, each change written
// at once into the first UserName row inside the transaction TDiverDetails holds; OK commits,
// Cancel (or closing) rolls back. No value is ever logged or put into a message. Modal; UI thread.

#include <QDialog>
#include <QString>
#include <map>
#include <memory>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TDiverDetails;

namespace platform::db {
class Connection;
class Dataset;
} // namespace platform::db

// Fills a country list with the table's names and selects the stored text: its exact match,
// else a name cut to the field's size; a stored text that is neither is added and selected.
void FillCountryCombo(QComboBox& combo, const QString& stored, int fieldSize);

// Whether `text` typed or pasted into a country list fits the field's `fieldSize` characters. A
// longer one is refused naming the field and its length, as every too-long text is, and the list
// shows `stored` again; the caller keeps the stored value.
bool CountryTextFits(QComboBox& combo, const QString& text, int fieldSize, const QString& stored);

class TUserDetailsForm : public QDialog {
    Q_OBJECT
public:
    // `userName`: the data module's UserName table, reopened when the dialog ends so that it
    // shows what was committed or restored; may be null.
    TUserDetailsForm(platform::db::Connection& db, platform::db::Dataset* userName,
                     QWidget* parent);
    ~TUserDetailsForm() override;

    QLineEdit* Edit(const QString& field) const;
    QComboBox* ComboBox1 = nullptr;   // Sex
    QComboBox* ComboBox2 = nullptr;   // Citizenship
    QComboBox* DBComboBox1 = nullptr; // Country
    QComboBox* DBComboBox2 = nullptr; // Language
    QPlainTextEdit* Notes = nullptr;
    QTabWidget* Pages = nullptr;

    void ButtonOKClick();
    void ButtonCancelClick();

protected:
    void reject() override;

private:
    QLineEdit* addEdit(QWidget* page, const QString& label, const QString& field);
    // False when the logbook refused the value: the user was told, naming the field.
    bool write(const QString& field, const QVariant& value, const QString& label = {});
    void finish(bool commit);

    std::unique_ptr<TDiverDetails> m_details;
    platform::db::Dataset* m_userName;
    platform::db::Connection& m_db;
    std::map<QString, QLineEdit*> m_edits;
    bool m_done = false;
};

// Shows the dialog modally on the open logbook (the options window's Details button).
void ShowUserDetails(QWidget* parent);
