#pragma once
// A data-aware line edit for the panels of a data-aware panel grid: the current record's field in
// the real panel, each other record's field in the copies the grid paints. Typing puts the
// dataset into edit state; the typed text goes into the field when the edit is left or the owner
// asks (UpdateRecord). Shows nothing while its dataset is closed or its controls are disabled.
// Does not own its data source. UI thread only.

#include "platform/db/DataSource.h"

#include <QLineEdit>
#include <QPointer>

class TDBPanelEdit : public QLineEdit {
    Q_OBJECT
public:
    TDBPanelEdit(platform::db::DataSource& source, QString fieldName, QWidget* parent = nullptr);

    // Writes a typed text into the field; nothing when nothing was typed.
    void UpdateRecord();
    // Shows the field's value again, unless the user is typing into it.
    void Reload();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::db::Dataset* ShownDataset() const;

    QPointer<platform::db::DataSource> m_source;
    QString m_field;
    bool m_typed = false;
};
