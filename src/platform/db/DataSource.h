#pragma once
// The link between a dataset and what shows it: forms bind to a source, and the source can be
// pointed at another dataset. Forwards the dataset's notifications while enabled.
// Does not own the dataset. UI thread only.

#include "platform/db/Dataset.h"

#include <QObject>
#include <QPointer>

namespace platform::db {

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(Dataset* dataset = nullptr, QObject* parent = nullptr) : QObject(parent) {
        setDataset(dataset);
    }

    Dataset* dataset() const { return m_dataset; }
    void setDataset(Dataset* dataset) {
        if (m_dataset)
            disconnect(m_dataset, nullptr, this, nullptr);
        m_dataset = dataset;
        if (dataset) {
            connect(dataset, &Dataset::dataChanged, this, [this](const Field* f) {
                if (m_enabled)
                    emit dataChange(f);
            });
            connect(dataset, &Dataset::datasetChanged, this, [this] {
                if (m_enabled)
                    emit datasetChange();
            });
        }
    }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

signals:
    void dataChange(const platform::db::Field* field); // current row moved (nullptr) or a field
    void datasetChange();

private:
    QPointer<Dataset> m_dataset;
    bool m_enabled = true;
};

} // namespace platform::db
