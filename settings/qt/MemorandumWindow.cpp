/*
 * Shows the logo picker as a folder tree beside the list of matching files. The chosen folder
 * lives in the model's text field: selecting in the tree writes its path there, and a change of
 * the field moves the tree's selection through showFolder.
 */
#include "settings/qt/MemorandumWindow.h"

#include "core/bind/Bind.h"
#include "core/bind/BindChoices.h"

#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace kasomir {

MemorandumWindow::MemorandumWindow(TfrmMemorandum& m, QWidget* owner)
    : QDialog(owner), model_(m), folders_(new QFileSystemModel(this)), tree_(new QTreeView(this))
{
    setObjectName(m.windowName());
    setWindowTitle(TfrmMemorandum::caption());
    connect(&m, &ModalModel::closeRequested, this, [this] { done(Accepted); });

    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders_->setRootPath(QDir::rootPath());
    tree_->setObjectName(QStringLiteral("DirectoryListBox1"));
    tree_->setModel(folders_);
    // Leaves the name column alone; size, type and date are hidden.
    for (int column = 1; column < folders_->columnCount(); ++column)
        tree_->hideColumn(column);
    tree_->header()->hide();
    tree_->setMinimumSize(260, 280);
    // The cast picks the bind overload for the common Control base, because the tree is not a text
    // editor and its folder is synchronised by hand below.
    bind(static_cast<const Control&>(m.DirectoryListBox1), tree_);
    showFolder(m.DirectoryListBox1.text());
    connect(&m.DirectoryListBox1, &TextField::textChanged, this, &MemorandumWindow::showFolder);
    // Must follow setModel, which gives the view a new selection model.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        if (index.isValid())
            model_.DirectoryListBox1.setText(folders_->filePath(index));
    });

    auto* files = new QListWidget(this);
    files->setObjectName(QStringLiteral("FileListBox1"));
    files->setMinimumWidth(160);
    bind(m.FileListBox1, files);

    auto* lists = new QHBoxLayout;
    lists->addWidget(tree_);
    lists->addWidget(files);

    auto* ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    bind(m.BitBtn1, ok);
    auto* otkaz = new QPushButton(this);
    otkaz->setObjectName(QStringLiteral("BitBtn2"));
    bind(m.BitBtn2, otkaz);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(otkaz);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);
}

void MemorandumWindow::showFolder(const QString& path)
{
    const QModelIndex index = folders_->index(path);
    if (!index.isValid() || index == tree_->currentIndex())
        return;
    // Without the blocker, moving the selection would write the path back into the field that has
    // just changed.
    const QSignalBlocker blocker(tree_->selectionModel());
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index);
}

// Escape and the window's close button go through the model too; closeRequested then ends the
// dialog.
void MemorandumWindow::reject() { model_.BitBtn2Click(); }

} // namespace kasomir
