#pragma once

#include "core/Controls.h"
#include "dialogs/ModalModel.h"
#include "core/ChoiceControls.h"

#include <functional>

namespace kasomir {

// The logo window: the user finds the logo "memo.jpg" in some folder and OK copies it into
// the database folder, where the invoice takes it from.
class TfrmMemorandum : public ModalModel {
    Q_OBJECT
public:
    static constexpr auto kLogo = "memo.jpg";

    // databaseFolder gives the database folder as typed in the configuration window;
    // startFolder is the folder the picker shows first.
    TfrmMemorandum(std::function<QString()> databaseFolder, const QString& startFolder);
    QString windowName() const override { return QStringLiteral("TfrmMemorandum"); }
    static QString caption() { return QStringLiteral("Memorandum"); }

    // The folder shown; setting it lists that folder's logo files.
    TextField DirectoryListBox1;
    // The files of the folder named "memo.jpg" (whatever the letter case), as spelt on disk.
    ItemList FileListBox1;
    Button BitBtn1{QStringLiteral("OK")};
    Button BitBtn2{QStringLiteral("OTKAZ")};

    // Where OK puts the logo: the database folder, read as the data module reads it, +
    // "/memo.jpg".
    QString odrediste() const;

    void BitBtn1Click();
    void BitBtn2Click() { close(); }

private:
    void listFiles();

    std::function<QString()> databaseFolder_;
};

} // namespace kasomir
