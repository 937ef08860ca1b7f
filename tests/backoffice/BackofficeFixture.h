/*
 * Builds the back office windows directly on the test database, without the whole program around
 * them. The windows share one data module and one dialog service, so a test scripts the dialogs
 * first, acts on a window and then reads the tables. CSV requests end in a recorder that notes the
 * call and touches no file.
 */
#pragma once

#include "backoffice/CsvRazmena.h"
#include "backoffice/KatalogArtikala.h"
#include "backoffice/TFrmCene.h"
#include "backoffice/TfrmSastavnica.h"
#include "backoffice/TfrmSifarnici.h"
#include "core/VirtualScheduler.h"
#include "data/mirror/ArticleMirror.h"
#include "device/link/TForm1.h"
#include "frontoffice/FrontofficeState.h"
#include "tests/data/ArtMainFixture.h"

namespace kasomir::test {

// Which CSV operation each button asked for.
struct CsvCalls : CsvRazmena {
    QStringList calls;
    void izvozArtikala() override { calls << QStringLiteral("izvozArtikala"); }
    void uvozArtikala() override { calls << QStringLiteral("uvozArtikala"); }
    void prijemRobe() override { calls << QStringLiteral("prijemRobe"); }
    void uvozSastavnice() override { calls << QStringLiteral("uvozSastavnice"); }
    // The code list's enum value goes into the text, so the entry for value 2 reads
    // "uvozSifrarnika 2".
    void uvozSifrarnika(Sifrarnik s) override { calls << QStringLiteral("uvozSifrarnika %1").arg(int(s)); }
};

// The back office's windows on the demo database of the test's kind.
class BackofficeTest : public ArtMainTest {
protected:
    // DialogMain answered "U redu" or "Otkaz".
    void answerDialogMain(bool ok)
    {
        service.expect(QStringLiteral("TDialogMain"), ok ? ScriptedDialogService::press(&TDialogMain::Button1)
                                                         : ScriptedDialogService::press(&TDialogMain::Button2));
    }
    // The codes of the rows a table shows, in its order.
    static QStringList codes(DataSet& ds, const QString& field)
    {
        QStringList out;
        // The column is looked up once by name; the loop then reads by row number and has no need
        // to move the data set's current record.
        const int column = ds.field(field).index();
        for (int row = 0; row < ds.recordCount(); ++row)
            out << ds.viewValue(row, column).toString();
        return out;
    }

    // Members are constructed in the order they are declared, so the clock has to precede the
    // link, and sastavnica and cene the catalogue that takes them.
    VirtualScheduler clock{QDateTime(QDate(2025, 3, 5), QTime(14, 7))};
    TForm1 link{clock, dialogs};
    CsvCalls csv;
    ArticleMirror mirror;
    FrontofficeState front;
    MouseCursor* cursor = nullptr;
    TfrmSastavnica sastavnica{dm, csv};
    TFrmCene cene{dm, dialogs, cursor};
    KatalogArtikala katalog{dm, dialogs, csv, mirror, sastavnica, cene};
    TfrmSifarnici sifarnici{dm, dialogs, link, csv, front};
};

} // namespace kasomir::test
