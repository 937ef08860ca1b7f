#include "settings/TfrmMemorandum.h"

#include "core/CaseInsensitiveFiles.h"
#include "core/DatabaseFolder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace kasomir {

TfrmMemorandum::TfrmMemorandum(std::function<QString()> databaseFolder, const QString& startFolder)
    : databaseFolder_(std::move(databaseFolder))
{
    connect(&DirectoryListBox1, &TextField::textChanged, this, &TfrmMemorandum::listFiles);
    connect(&BitBtn1, &Button::clicked, this, &TfrmMemorandum::BitBtn1Click);
    connect(&BitBtn2, &Button::clicked, this, &TfrmMemorandum::BitBtn2Click);
    DirectoryListBox1.setText(startFolder);
}

void TfrmMemorandum::listFiles()
{
    FileListBox1.setItems(filesNamedAlike(DirectoryListBox1.text(), QLatin1String(kLogo)));
}

QString TfrmMemorandum::odrediste() const
{
    return databaseFolder(databaseFolder_()) + QLatin1Char('/') + QLatin1String(kLogo);
}

void TfrmMemorandum::BitBtn1Click()
{
    // The copy is best effort: with nothing selected, an unreadable source or a folder that
    // cannot be written the window just closes, and an existing logo stays as it was.
    if (FileListBox1.itemIndex() >= 0) {
        QFile source(QDir(DirectoryListBox1.text()).filePath(FileListBox1.text()));
        if (source.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = source.readAll();
            QSaveFile target(odrediste());
            if (source.error() == QFileDevice::NoError && target.open(QIODevice::WriteOnly)
                && target.write(bytes) == bytes.size())
                target.commit();
        }
    }
    close();
}

} // namespace kasomir
