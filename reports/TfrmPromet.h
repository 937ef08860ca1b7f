#pragma once

#include "core/Controls.h"
#include "dialogs/ModalModel.h"
#include "reports/ReportQueries.h"
#include "reports/layouts/TQRArtPoGrupama.h"
#include "reports/layouts/TQRKnjigaKuhinje.h"
#include "reports/layouts/TQRPresekStanja.h"
#include "reports/layouts/TqrIzvestajKasiri.h"
#include "reports/layouts/TqrIzvestajStope.h"
#include "reports/layouts/TqrPromet.h"

#include <functional>

namespace kasomir {

class Dialogs;
class TfrmArtMain;

namespace report {
class ReportViewer;
}

// The date dialog "Izvestaj": the day or the period of the database report kind that the
// reports window (or the catalogue, for the sales export) chose, then the report in the
// preview or the sales export Promet.CSV.
class TfrmPromet : public ModalModel {
    Q_OBJECT
public:
    static constexpr int OdLeft = 72;
    static constexpr int PeriodLeft = 136;

    TfrmPromet(TfrmArtMain& dm, Dialogs& dialogs, report::ReportViewer& viewer, std::function<qint32()> tipIzvestaja);
    QString windowName() const override { return QStringLiteral("TfrmPromet"); }
    // FormShow: both boxes emptied, the focus on the first box shown.
    void onShow() override;

    Label Label1{QStringLiteral("Datum")};
    TextField edtDatumOD;
    TextField edtDatumPrometa;
    Button BtnStampajPromet{QStringLiteral("&Stampaj")};

    // For one date the from-box is hidden and the to-box stands at left 72; for a period both
    // are shown, the to-box at left 136.
    void pripremi(bool period);
    void BtnStampajPrometClick();

    // The day or the period typed in the boxes: the to-box alone for the one-date kinds.
    ReportPeriod period() const;

    // The reports this dialog starts.
    TqrPromet qrPromet;
    TQRPresekStanja QRPresekStanja;
    TqrIzvestajStope qrIzvestajStope;
    TqrIzvestajKasiri qrIzvestajKasiri;
    TQRKnjigaKuhinje QRKnjigaKuhinje;
    TQRArtPoGrupama QRArtPoGrupama;

private:
    void pokreni(qint32 kind, const ReportPeriod& period);
    void izvozPrometa();
    void prikazi(report::Report& r, const QString& naslov);
    void greska(const QString& tekst);

    TfrmArtMain& dm_;
    Dialogs& dialogs_;
    report::ReportViewer& viewer_;
    std::function<qint32()> tipIzvestaja_;
};

} // namespace kasomir
