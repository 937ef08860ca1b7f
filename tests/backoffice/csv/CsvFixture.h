#pragma once

#include "backoffice/csv/CsvExchange.h"
#include "data/TfrmArtMain.h"
#include "dialogs/Dialogs.h"
#include "tests/data/StoreFixture.h"
#include "tests/support/ScriptedDialogService.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>

namespace kasomir::test {

// The scripted service that also keeps what each file dialog proposed and offered.
class FileDialogs : public ScriptedDialogService {
public:
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override
    {
        proposed << folder;
        filters << filter;
        return ScriptedDialogService::openFileName(caption, folder, filter);
    }
    QString saveFileName(const QString& caption, const QString& path, const QString& filter) override
    {
        proposed << path;
        filters << filter;
        return ScriptedDialogService::saveFileName(caption, path, filter);
    }
    QStringList proposed;
    QStringList filters;
};

// The CSV exchange on the data module opened on a demo database of the test's kind; the
// files in a folder of their own.
class CsvTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        dm.ModelKase = [this] { return modelKase; };
        dm.OtvoriBazu(tipBaze(), folder());
    }

    // A file of those bytes in the files' folder; its path.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = files.filePath(name);
        testfiles::writeFile(path, bytes);
        return path;
    }
    // The rows as a restarted program finds them.
    QStringList stored(const QString& sql) { return stored::rows(tipBaze(), folder(), sql); }
    QStringList articles() { return stored(QStringLiteral("SELECT sifra,naziv,barkod,cena,stopa,JM,lager,VRSTA,SIFGRUPA,MINLAG "
                                                          "FROM artikli ORDER BY sifra")); }
    // The texts of the message and error boxes and DialogMain shown, in order.
    QStringList texts() const
    {
        QStringList out;
        for (const ScriptedDialogService::Shown& s : service.shown())
            if (!s.window.endsWith(QStringLiteral("FileName")))
                out << s.text;
        return out;
    }
    void expectDialogMain() { service.expect(QStringLiteral("TDialogMain"), ScriptedDialogService::press(&TDialogMain::Button1)); }

    QTemporaryDir files;
    FileDialogs service;
    Dialogs dialogs{service, [this] { return modelKase; }};
    TfrmArtMain dm{dialogs};
    CsvExchange csv{dm, dialogs};
    int modelKase = 1;
};

} // namespace kasomir::test
