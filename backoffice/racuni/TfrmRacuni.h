#pragma once

#include "core/Controls.h"
#include "data/DBGrid.h"
#include "dialogs/ModalModel.h"
#include "frontoffice/retail/RetailWindows.h"

#include <QtCore/qnamespace.h>

#include <functional>

namespace kasomir {

class Dialogs;
class IzborPartnera;
class TfrmArtMain;
class TfrmRate;

// The bills list "Racuni": the stored bills, newest first as the sales screens sort them, with
// the lines of the current bill below. The user completes a bill's invoice data (document
// number, buyer, payment term, tax exemption), opens its payments as instalments and prints
// its A4 invoice. Bills, lines and payments are written by the device link; here only the
// invoice columns and the instalment rows are edited.
class TfrmRacuni : public ModalModel, public BillsList {
    Q_OBJECT
public:
    static constexpr int Width = 666;
    static constexpr int Height = 478;

    TfrmRacuni(TfrmArtMain& dm, Dialogs& dialogs, IzborPartnera& partneri, TfrmRate& rate);

    QString windowName() const override { return QStringLiteral("TfrmRacuni"); }
    static QString caption() { return QStringLiteral("Racuni"); }
    void onShow() override { FormShow(); }
    // Reads RACUNI again.
    void FormShow();
    // Posts a pending edit of the bill; a refused one is dropped.
    void FormClose();
    // A key in the bills grid: F5 the partner picker, F8 the instalments.
    void DBGrid2KeyDown(Qt::Key key);

    // BillsList: shows the list modally.
    void PrikaziRacune() override;

    // Shows the invoice of the current bill in the report preview; the invoice queries are
    // open on that bill.
    std::function<void()> prikaziFakturu;

    Label Label1{QStringLiteral("RACUNI")};
    DBGrid DBGrid2;
    Label Label2{QStringLiteral("STAVKE RACUNA")};
    DBGrid DBGrid1;
    // The print button shows a picture only.
    Button BitBtn1;
    Button btnSifPartner{QStringLiteral("PARTNERI (F5)")};
    Button BitBtn2{QStringLiteral("DOSPECE(F8)")};

private:
    void BitBtn1Click();
    void btnSifPartnerClick();
    void BitBtn2Click();
    void izaberiPartnera();
    void objaviIzmenu();
    void greska(const QString& tekst);

    TfrmArtMain& dm_;
    Dialogs& dialogs_;
    IzborPartnera& partneri_;
    TfrmRate& rate_;
};

} // namespace kasomir
