#pragma once

#include "settings/TfrmMemorandum.h"

#include <QDialog>

class QFileSystemModel;
class QTreeView;

namespace kasomir {

// The logo window "Memorandum": a folder tree and the list of the folder's logo files.
class MemorandumWindow : public QDialog {
    Q_OBJECT
public:
    MemorandumWindow(TfrmMemorandum& model, QWidget* owner = nullptr);
    // Escape is "OTKAZ".
    void reject() override;

private:
    void showFolder(const QString& path);

    TfrmMemorandum& model_;
    QFileSystemModel* folders_;
    QTreeView* tree_;
};

} // namespace kasomir
