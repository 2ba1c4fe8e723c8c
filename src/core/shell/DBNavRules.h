#pragma once
// The dive-list navigator's rules: what each button does to the dataset and which buttons are
// enabled, for a list shown in the dataset's order or reversed (OrderDir). The navigator widget
// (core/ui/DBNav) and its tests drive a dataset through TNavigatorDataset.
// Thread: UI thread. Dataset operations may throw; the caller's error handling applies.

#include <array>

enum TNavigateBtn {
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh,
    nbCount
};

// What the navigator needs of the dataset it is bound to.
class TNavigatorDataset {
public:
    virtual ~TNavigatorDataset() = default;
    virtual bool Active() const = 0; // state is not inactive
    virtual int RecNo() const = 0;   // 1-based current record
    virtual int RecordCount() const = 0;
    virtual bool CanModify() const = 0;
    virtual bool IsEmpty() const = 0; // at its beginning and its end at once
    virtual void First() = 0;
    virtual void Prior() = 0;
    virtual void Next() = 0;
    virtual void Last() = 0;
    virtual void Insert() = 0;
    virtual void Delete() = 0;
    virtual void Edit() = 0;
    virtual void Post() = 0;
    virtual void Cancel() = 0;
    virtual void Refresh() = 0;
};

// Enabled state per button. Buttons other than the four movements and Delete keep what they have
// (reported as true here).
std::array<bool, nbCount> NavigatorButtonStates(bool navigatorEnabled, const TNavigatorDataset* ds,
                                                bool orderDir);

// Runs one button on the dataset. With orderDir, First/Last and Prior/Next swap ends. Delete asks
// confirmDelete() first when given; a false answer deletes nothing.
template <class Confirm>
void ExecuteNavigatorButton(TNavigatorDataset& ds, TNavigateBtn btn, bool orderDir,
                            bool askBeforeDelete, Confirm confirmDelete) {
    switch (btn) {
    case nbFirst:
        orderDir ? ds.Last() : ds.First();
        break;
    case nbPrior:
        orderDir ? ds.Next() : ds.Prior();
        break;
    case nbNext:
        orderDir ? ds.Prior() : ds.Next();
        break;
    case nbLast:
        orderDir ? ds.First() : ds.Last();
        break;
    case nbInsert:
        ds.Insert();
        break;
    case nbDelete:
        if (!askBeforeDelete || confirmDelete())
            ds.Delete();
        break;
    case nbEdit:
        ds.Edit();
        break;
    case nbPost:
        ds.Post();
        break;
    case nbCancel:
        ds.Cancel();
        break;
    case nbRefresh:
        ds.Refresh();
        break;
    case nbCount:
        break;
    }
}

namespace platform::db {
class Dataset;
}

// The navigator's view of a dataset of the database layer (not owned; must outlive this).
class TDatasetNavigatorSource : public TNavigatorDataset {
public:
    explicit TDatasetNavigatorSource(platform::db::Dataset& ds, bool canModify = true)
        : FDataset(ds), FCanModify(canModify) {}
    platform::db::Dataset& Dataset() const { return FDataset; }
    bool Active() const override;
    int RecNo() const override;
    int RecordCount() const override;
    bool CanModify() const override;
    bool IsEmpty() const override;
    void First() override;
    void Prior() override;
    void Next() override;
    void Last() override;
    void Insert() override;
    void Delete() override;
    void Edit() override;
    void Post() override;
    void Cancel() override;
    void Refresh() override;

private:
    platform::db::Dataset& FDataset;
    bool FCanModify;
};
