/*
 * Takes the day or period typed in the dialog and either previews the matching database report or,
 * for kind 11, saves the sales as a CSV file. pripremi has to run before onShow, which picks the
 * focus by the box that pripremi left visible. A click on the button fetches the kind through
 * tipIzvestaja_, checks the boxes and passes the dates to pokreni, which loads that kind's data
 * through dm_ before prikazi titles the layout and hands it to the viewer.
 */
#include "reports/TfrmPromet.h"

#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "dialogs/Dialogs.h"
#include "reports/DocumentNumbers.h"
#include "reports/PrometCsv.h"
#include "reports/engine/RegionalDate.h"
#include "reports/engine/ReportViewer.h"

#include <QFileInfo>

namespace kasomir {

namespace {

// The kinds that need only the one date of the to-box.
bool oneDate(qint32 kind) { return kind == 1 || kind == 2 || kind == 4 || kind == 6 || kind == 8 || kind == 9; }

// A date that does not read as one: reported as every failure of preparing a report.
struct BadDate {};

// Leaves by exception on an unreadable date, so no query is opened with an invalid one.
QDate read(const TextField& box)
{
    const QDate d = report::readRegionalDate(box.text());
    if (!d.isValid())
        throw BadDate{};
    return d;
}

} // namespace

// The kind is asked for at each use instead of being stored, so one set after construction still
// counts. qrIzvestajKasiri likewise gets period() as a callback, which reads the boxes at the
// moment it is called.
TfrmPromet::TfrmPromet(TfrmArtMain& dm, Dialogs& dialogs, report::ReportViewer& viewer,
                       std::function<qint32()> tipIzvestaja)
    : qrPromet(dm, this), QRPresekStanja(dm, this), qrIzvestajStope(dm, this),
      qrIzvestajKasiri(dm, this, [this] { return period(); }), QRKnjigaKuhinje(dm, this), QRArtPoGrupama(dm, this),
      dm_(dm), dialogs_(dialogs), viewer_(viewer), tipIzvestaja_(std::move(tipIzvestaja))
{
    connect(&BtnStampajPromet, &Button::clicked, this, [this] { runEvent([this] { BtnStampajPrometClick(); }); });
}

void TfrmPromet::onShow()
{
    edtDatumOD.setText(report::emptyDateText());
    edtDatumPrometa.setText(report::emptyDateText());
    (edtDatumOD.visible() ? edtDatumOD : edtDatumPrometa).setFocus();
}

void TfrmPromet::pripremi(bool zaPeriod)
{
    edtDatumOD.setVisible(zaPeriod);
    edtDatumPrometa.setLeft(zaPeriod ? PeriodLeft : OdLeft);
}

// Unlike read(), this passes an unreadable date on as an invalid QDate instead of throwing.
ReportPeriod TfrmPromet::period() const
{
    const QDate doDana = report::readRegionalDate(edtDatumPrometa.text());
    if (oneDate(tipIzvestaja_()))
        return ReportPeriod::day(doDana);
    return {report::readRegionalDate(edtDatumOD.text()), doDana};
}

void TfrmPromet::greska(const QString& tekst) { dialogs_.showMessage(QStringLiteral("Greska"), tekst); }

void TfrmPromet::BtnStampajPrometClick()
{
    const qint32 kind = tipIzvestaja_();
    // Separators alone count as empty. Kind 3 with a blank from-box stops here, while kind 2 goes
    // on because it needs the to-box only.
    if (report::dateBoxEmpty(edtDatumPrometa.text()) || (!oneDate(kind) && report::dateBoxEmpty(edtDatumOD.text()))) {
        greska(QStringLiteral("Morate uneti datum!"));
        return;
    }
    if (kind == 11) {
        // The flag gives both exceptions one message after the try, and keeps the export itself
        // outside these catches.
        bool opened = false;
        try {
            otvoriZaPeriod(dm_.QProdato, {read(edtDatumOD), read(edtDatumPrometa)});
            opened = true;
        } catch (const BadDate&) {
        } catch (const DataError&) {
        }
        if (!opened) {
            dialogs_.service.beep();
            dialogs_.showMessage(QStringLiteral("GRESKA"),
                                 QStringLiteral("Problem u otvaranju baze.Proverite konfiguraciju putanje"));
            return;
        }
        izvozPrometa();
        return;
    }
    try {
        const QDate doDana = read(edtDatumPrometa);
        // The from-box is read for periods only: for a one-date kind it is blank, and reading it
        // would throw BadDate.
        pokreni(kind, oneDate(kind) ? ReportPeriod::day(doDana) : ReportPeriod{read(edtDatumOD), doDana});
    } catch (const BadDate&) {
        greska(QStringLiteral("Losa vrednost ili los format datuma!"));
    } catch (const DataError&) {
        greska(QStringLiteral("Losa vrednost ili los format datuma!"));
    }
}

void TfrmPromet::prikazi(report::Report& r, const QString& naslov)
{
    r.title = naslov;
    viewer_.preview(r);
}

void TfrmPromet::pokreni(qint32 kind, const ReportPeriod& p)
{
    // The titles quote the boxes as typed; the queries use the parsed dates in p.
    const QString D = edtDatumPrometa.text();
    const QString F = edtDatumOD.text();
    switch (kind) {
    case 1:
        otvoriZaPeriod(dm_.QProdato, p);
        prikazi(qrPromet, QStringLiteral("Promet na dan: ") + D);
        break;
    case 2:
    case 3:
        otvoriZaPeriod(dm_.QpresekStanja, p);
        prikazi(QRPresekStanja, kind == 2 ? QStringLiteral("Presek stanja na dan: ") + D
                                          : QStringLiteral("Periodicni izvestaj po artiklima od: ") + F
                                                + QStringLiteral(" do: ") + D);
        break;
    case 4:
    case 5:
        otvoriZaPeriod(dm_.QIzvestajStope, p);
        prikazi(qrIzvestajStope, kind == 4 ? QStringLiteral("Presek stanja na dan: ") + D
                                           : QStringLiteral("Periodicni izvestaj od: ") + F + QStringLiteral(" do: ") + D);
        break;
    case 6:
    case 7:
        otvoriZaPeriod(dm_.QKasiri1, p);
        // Kinds 6 and 7 alone stop on an empty result; the other kinds go to the preview even
        // without rows.
        if (dm_.QKasiri1.isEmpty()) {
            greska(QStringLiteral("Nije pronadjen nijedan podatak za ovaj datum!"));
            return;
        }
        prikazi(qrIzvestajKasiri, kind == 6 ? QStringLiteral("Izvestaj kasira na dan: ") + D
                                            : QStringLiteral("Izvestaj kasira od: ") + F + QStringLiteral(" do: ") + D);
        break;
    case 8:
    case 9:
        // Both books cover the single day p.doDana; the flag is true for the kitchen (8) and false
        // for the bar (9).
        napuniKnjigu(dm_, p.doDana, kind == 8);
        prikazi(QRKnjigaKuhinje, (kind == 8 ? QStringLiteral("Dnevni obracun prometa kuhinje na dan: ")
                                            : QStringLiteral("Dnevni obracun prometa sanka na dan: "))
                                     + D);
        break;
    case 10:
        otvoriZaPeriod(dm_.QGrupaArt, p);
        prikazi(QRArtPoGrupama, QStringLiteral("Prodati artikli po grupama od: ") + F + QStringLiteral(" do: ") + D);
        break;
    default:
        break;
    }
}

void TfrmPromet::izvozPrometa()
{
    QString path = dialogs_.service.saveFileName(QString(), QStringLiteral("Promet.CSV"),
                                                 QStringLiteral("CSV fajlovi (*.csv);;Svi fajlovi (*.*)"));
    if (path.isEmpty())
        return;
    // A name typed as "maj" becomes "maj.CSV", while "maj.txt" keeps its own ending.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".CSV");
    DocumentNumbers brojevi;
    brojevi.load(dm_, dm_.QProdato);
    // A non-empty result means the write failed; the dialog then stays open, and it closes only
    // after a finished export.
    if (!writePrometCsv(dm_.QProdato, brojevi, path).isEmpty()) {
        greska(QStringLiteral("Losa vrednost ili los format datuma!"));
        return;
    }
    dialogs_.service.message(QStringLiteral("Uspesan upis"));
    close();
}

} // namespace kasomir
