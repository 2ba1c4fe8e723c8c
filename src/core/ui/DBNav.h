#pragma once
// TDBNavigatorU: the record navigator bound to the dive list. With OrderDir set (a list shown in
// descending order) First/Last and Prior/Next act on the opposite ends of the dataset, so the
// buttons keep their meaning towards the oldest and the newest dive.
// The dataset is not owned. Thread: UI thread. Dataset errors propagate from BtnClick.

#include "core/shell/DBNavRules.h"

#include <QWidget>
#include <array>
#include <initializer_list>
#include <memory>

class QToolButton;

class TDBNavigatorU : public QWidget {
    Q_OBJECT
public:
    explicit TDBNavigatorU(QWidget* parent = nullptr,
                           std::initializer_list<TNavigateBtn> visible = {nbFirst, nbPrior, nbNext,
                                                                          nbLast});

    void SetDataSource(TNavigatorDataset* ds);
    // Binds a dataset of the database layer; the buttons follow its moves and reopenings.
    // nullptr unbinds. The dataset must outlive the binding.
    void SetDataSource(platform::db::Dataset* ds, bool canModify = true);
    TNavigatorDataset* DataSource() const { return FDataSource; }

    bool OrderDir = false;     // the bound list is shown in descending order
    bool ConfirmDelete = true; // ask "Delete record?" before Delete

    void SetHint(TNavigateBtn btn, const QString& hint);
    QToolButton* Button(TNavigateBtn btn) const { return FButtons[btn]; }

    void BtnClick(TNavigateBtn btn);
    void RefreshButtons();

signals:
    void BeforeAction(TNavigateBtn btn);
    void Click(TNavigateBtn btn);

protected:
    void changeEvent(QEvent* e) override;

private:
    std::array<QToolButton*, nbCount> FButtons{};
    TNavigatorDataset* FDataSource = nullptr;
    std::unique_ptr<TDatasetNavigatorSource> FDatasetSource;
    QMetaObject::Connection FWatch[3];
};
