#pragma once

#include "core/Controls.h"
#include "dialogs/ModalModel.h"
#include "reports/layouts/TQRLagerLista.h"

namespace kasomir {

class Dialogs;
class Query;
class Scheduler;
class TForm1;
class TForm6;
class TfrmArtMain;
class TfrmPromet;

namespace report {
class ReportViewer;
}

// The reports window "Izvestaji": the database reports in the left column and, for the fiscal
// printer, the reports the device prints itself.
class TfrmIzvestaji : public ModalModel {
    Q_OBJECT
public:
    static constexpr int Height = 500;
    static constexpr int PrinterWidth = 580;
    static constexpr int Width = 230;

    TfrmIzvestaji(TfrmArtMain& dm, Dialogs& dialogs, TForm1& link, report::ReportViewer& viewer, Scheduler& clock,
                  TfrmPromet& promet, TForm6& form6);
    QString windowName() const override { return QStringLiteral("TfrmIzvestaji"); }
    // FormShow: with the fiscal printer, operator 1 signs on to the device.
    void onShow() override;

    // The database report kind of the last button (1..11), read by the date dialog.
    qint32 TipIzvestaja = 0;

    // Left column, top to bottom.
    Button BtnDnevniArt{QStringLiteral("DNEVNI PO ARTIKLIMA")};
    Button BtnPeriodicniArt{QStringLiteral("PERIODICNI PO ARTIKLIMA")};
    Button BtnDnevniStope{QStringLiteral("DNEVNI PO STOPAMA")};
    Button BtnPeriodicniStope{QStringLiteral("PERIODICNI PO STOPAMA")};
    Button BtnPromet{QStringLiteral("UKUPAN DNEVNI PROMET")};
    Button BtnDnevniKasiri{QStringLiteral("DNEVNI PO OPERATERIMA")};
    Button BtnPeriodicniKasiri{QStringLiteral("PERIODICNI PO OPERATERIMA")};
    Button BtnKnjigaKuhinje{QStringLiteral("KNJIGA KUHINJE")};
    Button BtnKnjigaSanka{QStringLiteral("KNJIGA SANKA")};
    Button BtnLagerLista{QStringLiteral("LAGER LISTA")};
    Button BtnGrupe{QStringLiteral("PERIODICNI PO GRUPAMA")};
    Button BtnMinLager{QStringLiteral("MINIMALNI LAGER")};
    Button BtnBestSale{QStringLiteral("NAJPRODAVANIJI ARTIKLI")};

    // The fiscal printer's reports.
    Control Panel1;
    Label Panel1Caption{QStringLiteral("IZVESTAJI NA FISKALNOM STAMPACU")};
    Button BtnDnevni{QStringLiteral("DNEVNI")};
    Button BtnPresek{QStringLiteral("PRESEK STANJA")};
    Control Panel2;
    TextField EdtOd;
    TextField EdtDo;
    Button BtnPeriodicni{QStringLiteral("PERIODICNI")};
    Button BtnPoOperaterima{QStringLiteral("PO OPERATERIMA")};
    Button BtnPoOdeljenjima{QStringLiteral("PO ODELJENJIMA")};
    Button BtnPoArtiklima{QStringLiteral("PO ARTIKLIMA")};

    // The window's width: 580 with the device panels for the fiscal printer, else 230.
    int width() const { return width_; }
    // After every database connection: the width and the panels by the device model code.
    void podesi(int modelKase);

    // A database report of the date dialog: the kind, and one date or a period (the catalogue's
    // sales export is kind 11 over a period).
    void pokreniPromet(qint32 kind, bool period);
    void BtnLagerListaClick();
    void BtnMinLagerClick();
    void BtnBestSaleClick();
    // A device report of the fiscal printer (kinds 0..5).
    void izvestajStampaca(qint32 kind);

    TQRLagerLista QRLagerLista;
    TQRMinLager QRMinLager;

signals:
    void widthChanged(int width);

private:
    void greska(const QString& tekst);
    void posalji(qint32 kind, const QString& od, const QString& doBroja);
    void stanje(kasomir::Query& q, report::Report& r, const QString& naslov);

    TfrmArtMain& dm_;
    Dialogs& dialogs_;
    TForm1& link_;
    report::ReportViewer& viewer_;
    TfrmPromet& promet_;
    TForm6& form6_;
    int width_ = Width;
};

} // namespace kasomir
