#pragma once
// A drop-down lookup combo bound to a record's key field: it lists the `Text` of a lookup table's
// rows, shows the row whose `Idx` the field holds, writes the chosen row's `Idx` into the field
// (leaving the record in edit state), and completes typed names incrementally. A typed name that
// a row bears by the one rule of names (LookupNames.h) chooses that row; one that no row bears is
// handed on (newLookupRec) rather than stored. The field it writes can be changed
// at run time (one tank combo serves three tank slots).

#include "platform/db/Dataset.h"

#include <QComboBox>
#include <QPointer>

class TDBLookupCombo : public QComboBox {
    Q_OBJECT
public:
    TDBLookupCombo(platform::db::Dataset& record, QString dataField, platform::db::Dataset& list,
                   QWidget* parent = nullptr);

    const QString& DataField() const { return m_field; }
    void SetDataField(const QString& field);
    platform::db::Dataset& Record() const { return *m_record; }
    platform::db::Dataset& List() const { return *m_list; }
    // The Idx the record's field holds; -1 when empty or there is no record.
    std::int32_t Value() const;
    // Reads the list and the record's value again.
    void Reload();

signals:
    void entered();
    void mouseDown();
    void doubleClicked();
    // The list closed after the user chose an entry (or typed one that the list holds).
    void closedUp();
    // The user typed a name that no row bears.
    void newLookupRec(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The hint is off while the list is down.
    void showPopup() override;
    void hidePopup() override;

private:
    void Choose(int item);
    void TypedNameDone();
    void ShowValue();

    QPointer<platform::db::Dataset> m_record;
    QPointer<platform::db::Dataset> m_list;
    QString m_field;
    bool m_filling = false;
    // A typed name is being taken: the focus a refusal's message box takes does not take it again.
    bool m_takingName = false;
    QString m_hint; // switched off while the list is down
};
