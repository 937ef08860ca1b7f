#pragma once

#include "core/Controls.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ModalModel.h"
#include "core/ChoiceControls.h"
#include "settings/KonfEnvironment.h"
#include "settings/SetKonfiguracija.h"
#include "settings/TfrmMemorandum.h"

#include <QStringList>

namespace kasomir {

// The configuration window: the editor of the settings record and the owner block. Its OK
// checks the entries, saves both files, reconnects the database and the device link and
// runs the start-up check again. The controls live for the whole run and are loaded only
// by prikaziPodesavanja / prikaziVlasnika.
class TFrmKonf : public ModalModel {
    Q_OBJECT
public:
    // record is the program's one settings record, which only OK changes; folder holds
    // "Konfiguracija.dat" and "vlasnik.ini".
    TFrmKonf(SetKonfiguracija& record, const QString& folder, Dialogs& dialogs, KonfEnvironment& environment);
    QString windowName() const override { return QStringLiteral("TFrmKonf"); }
    static QString caption() { return QStringLiteral("Podesavanje parametara"); }

    // "Parametri veze"
    Label gbVeza{QStringLiteral("Parametri veze")};
    Label lblPort{QStringLiteral("Komunikacioni port")};
    ItemList CBPort;
    RadioButton rbCom{QStringLiteral("COM PORT")};
    RadioButton rbIP{QStringLiteral("TCP/IP")};
    Label lblIP{QStringLiteral("IP adresa")};
    TextField edtIP;
    Label lblFioka{QStringLiteral("Povezana fioka")};
    ItemList cbFioka;
    Label lblPos{QStringLiteral("Kovrin Sistem")};
    ItemList cbPos;
    Label lblBCPort{QStringLiteral("Port bar-kod citaca")};
    ItemList cbBCPort;

    // "Parametri programa"
    Label gbProgram{QStringLiteral("Parametri programa")};
    Label lblDuzina{QStringLiteral("Duzina za naziv")};
    TextField edtDuzina;
    Label lblBaza{QStringLiteral("Putanja za bazu")};
    TextField EdtBaza;
    Label lblTipBaze{QStringLiteral("Tip baze")};
    ItemList cbTipBaze;
    Label lbl1red{QStringLiteral("Prvi red displeja")};
    ItemList cb1red;
    TextField edt1red;
    Label lbl2red{QStringLiteral("Drugi red displeja")};
    ItemList cb2red;
    TextField edt2red;

    // "Podaci o firmi"
    Label gbFirma{QStringLiteral("Podaci o firmi")};
    TextField reVlasnik;   // the owner block, one line per line
    Label lblPDV{QStringLiteral("U sistemu PDV")};
    ItemList cbPDV;
    CheckBox cbMem{QStringLiteral("Memorandum")};
    Button BitBtn3{QStringLiteral("Memorandum")};

    // The device group
    Label lblModel{QStringLiteral("Model kase")};
    ItemList CBModel;
    Label lblBroj{QStringLiteral("Broj kase ")};
    TextField EdtBroj;
    CheckBox cbZaokruzi{QStringLiteral("Zaokruzi")};

    Button BitBtn1{QStringLiteral("OK")};
    Button BitBtn2{QStringLiteral("OTKAZ")};

    // The logo window, shown modally by "Memorandum".
    TfrmMemorandum frmMemorandum;

    // Copies every key of the record into its control; a stored value outside a control's
    // list leaves that control as it was. "Zaokruzi" keeps the stored value and is enabled
    // for Lumar only.
    void prikaziPodesavanja(const SetKonfiguracija& record);
    // Empties the owner block and fills it with these lines.
    void prikaziVlasnika(const QStringList& lines);
    // "Zaokruzi" is enabled exactly while the model list shows "Lumar"; its tick stays.
    void omoguciZaokruzi();

    void BitBtn1Click();
    void BitBtn2Click() { close(); }
    void BitBtn3Click();

private:
    void rbIPClick();
    void CBModelChange();
    void cbZaokruziClick(bool checked);
    bool jeModel(qint32 kod) const;
    void nePodrzava();
    void prikaziDialog(const QString& naslov, const QString& tekst);
    // True when the port is open; otherwise shows why not: the component's own message when
    // it gave one and componentMessage allows it, else Dialog "Greska" / tekst.
    bool proveriPort(const KonfEnvironment::Veza& veza, const QString& tekst, bool componentMessage);
    SetKonfiguracija izKontrola(qint32 duzina) const;

    SetKonfiguracija& record_;
    QString folder_;
    Dialogs& dialogs_;
    KonfEnvironment& environment_;
    bool loading_ = false;
};

} // namespace kasomir
