#pragma once

#include "backoffice/CsvRazmena.h"
#include "backoffice/DBNavigator.h"
#include "data/DBGrid.h"
#include "backoffice/IzborPartnera.h"
#include "backoffice/SnimakTabele.h"
#include "core/ChoiceControls.h"
#include "core/Controls.h"
#include "core/Scheduler.h"
#include "device/link/LinkWindows.h"
#include "dialogs/ModalModel.h"

#include <functional>
#include <optional>

namespace kasomir {

class Dialogs;
class TForm1;
class TfrmArtMain;
struct FrontofficeState;

// The code lists "Sifrarnici": partners, places, operators and waiters, restaurant tables,
// tax rates and article groups, each edited in its grid (edit mode), or the partners offered
// to choose a bill's buyer from (picker mode). Each page reads its mode from its grid's
// editing option. The operators and the tax rates can be read from the fiscal device.
class TfrmSifarnici : public ModalModel,
                      public CodeListsLink,
                      public CodeListsReadButtons,
                      public IzborPartnera {
    Q_OBJECT
public:
    enum Strana { Partneri, Mesta, Operateri, Stolovi, StopeIGrupe };

    TfrmSifarnici(TfrmArtMain& data, Dialogs& dialogs, TForm1& link, CsvRazmena& csv, FrontofficeState& front);
    QString windowName() const override { return QStringLiteral("TfrmSifarnici"); }
    // FormShow.
    void onShow() override;

    // The partner chosen in picker mode; the caller reads and empties it.
    QString IzabraniPartner;

    Label Caption{QStringLiteral("Sifrarnici")};
    ItemList pageSifarnici;

    DBGrid DBGridPartner;
    DBGrid DBGridMesto;
    DBGrid DBGridKonobari;
    DBGrid DBGridStolovi;
    DBGrid DBGridStope;
    DBGrid DBGridGrupa;

    DBNavigator NavigatorPartner;
    DBNavigator NavigatorMesto;
    DBNavigator NavigatorOperateri;
    DBNavigator NavigatorStolovi;
    DBNavigator NavigatorGrupe;

    TextField EdtTraziPartner;
    Button BtnUvozPartnera{QStringLiteral("Uvoz partnera iz CSV")};
    Button BtnUvozMesta{QStringLiteral("Uvoz mesta iz CSV")};
    Button BtnUvozOperatera{QStringLiteral("Uvoz operatera iz CSV")};
    Button BtnUvozStolova{QStringLiteral("Uvoz stolova iz CSV")};
    Button BtnUvozGrupa{QStringLiteral("Uvoz grupa iz CSV")};
    Button BtnOperaterRead{QStringLiteral("Citanje iz kase")};
    Button BtnSetPass{QStringLiteral("Podesavanje lozinke")};
    Button BtnPorezRead{QStringLiteral("Citanje iz kase")};
    Button BtnDefault{QStringLiteral("Podrazumevano")};

    // The code dialog in its code-setting role; set by the program.
    std::function<void()> podesavanjeLozinke;

    // After every database connection: the grids' hidden and read-only columns and widths,
    // and the read buttons shown for the device models that have device reads.
    void Podesavanja(int modelKase);

    // A close the user asks for: the close guard, then the window closes when it lets it.
    void zatvori();
    // The close guard: pending rows posted, at least one administrator; false keeps it open.
    bool FormCloseQuery();

    // Enter in the search box or the partner grid, or a double click on a partner.
    void izaberi();
    void EdtTraziPartnerKeyDown(bool down);
    // The Delete key in the place column of the partner grid.
    void obrisiMesto();
    // A click on a column title of one of the five sortable grids.
    void titleClick(DBGrid& grid, int column);

    void BtnOperaterReadClick();
    void BtnPorezReadClick();
    void BtnDefaultClick();

    // IzborPartnera
    QString izaberiPartnera() override;

    // CodeListsLink: a read the device link gave up.
    void enableDeviceReadButtons() override;
    // CodeListsReadButtons
    void setOperatorReadEnabled(bool enabled) override;
    void setTaxRateReadEnabled(bool enabled) override;
    void operatorReadComplete() override;
    void taxRateReadComplete() override;

private:
    // One device read in progress: the rows it replaces, kept until it has completed.
    struct Citanje {
        Button& button;
        Table& table;
        std::optional<SnimakTabele> snimak;
        bool potpuno = false;
        // Ends a read whose next answer never comes, where the device link does not give it
        // up itself (the fiscal printer's link counts any byte as an answer).
        TimerId nadzor = 0;
    };
    void nadziri(Citanje& citanje);
    bool citanjeDozvoljeno() const;
    bool zapocni(Citanje& citanje);
    // The read's answer has been handled: when its button stays enabled the read is over.
    void posleOdgovora(Citanje& citanje, bool enabled);
    void zavrsi(Citanje& citanje);
    void pretraga();

    TfrmArtMain& data_;
    Dialogs& dialogs_;
    TForm1& link_;
    FrontofficeState& front_;
    Citanje operatori_;
    Citanje stope_;
};

} // namespace kasomir
