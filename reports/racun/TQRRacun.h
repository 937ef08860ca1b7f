#pragma once

#include "reports/engine/Report.h"
#include "reports/racun/RacunPodaci.h"

namespace kasomir {

class DialogService;
namespace report {
class ReportViewer;
}

// The A4 invoice of one bill: the seller's header on every page, the title and the bill
// block with the buyer, the line header on every page, one row per line of the bill, then the
// total, the VAT per rate, the payments, the notes and the signatures, and the fixed notes
// with the page number at the foot of every page. The bill's queries are opened by the bills
// list before the invoice is made; every generation builds its blocks afresh.
class TQRRacun {
public:
    TQRRacun(TfrmArtMain& dm, const SetKonfiguracija& settings, const QString& ownerFolder);
    TQRRacun(const TQRRacun&) = delete;
    TQRRacun& operator=(const TQRRacun&) = delete;

    report::Report& report() { return report_; }

    // Shows the invoice in the viewer. A missing or unreadable owner file is reported and
    // nothing is shown; a logo that cannot be decoded is reported and the invoice shows the
    // owner lines in its place.
    void prikazi(report::ReportViewer& viewer, DialogService& service);

private:
    void QuickRepBeforePrint();
    void zaglavlje(const RacunPodaci& r);
    void blokRacuna(const RacunPodaci& r);
    void podnozjeStavki(const RacunPodaci& r);
    bool QRBandStavkaBeforePrint();

    TfrmArtMain& dm_;
    PripremaRacuna priprema_;
    report::Report report_;
    report::Band& zaglavlje_;
    report::Band& naslov_;
    report::Band& stavka_;
    report::Band& zbir_;
    QString jm_;
    QString porez_;
};

} // namespace kasomir
