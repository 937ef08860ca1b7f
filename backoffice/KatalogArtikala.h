#pragma once

#include "backoffice/CsvRazmena.h"
#include "backoffice/DBNavigator.h"
#include "data/DBGrid.h"
#include "core/Controls.h"
#include "device/eft/ScannerTargets.h"
#include "dialogs/ModalModel.h"
#include "frontoffice/retail/RetailWindows.h"

#include <functional>

namespace kasomir {

class ArticleMirror;
class DataSet;
class Dialogs;
class TFrmCene;
class TfrmArtMain;
class TfrmSastavnica;

// The article catalogue "Artikli", the screen face of the data module's ARTIKLI: the
// administrator's catalogue (edit mode), or the look-up the sales screens choose an article
// from (picker mode). The mode is the grid's editing option, set by the main menu. Searching
// and sorting act on the data module's artikli itself, and the operations started here work
// on the rows its filter lets through.
class KatalogArtikala : public ModalModel, public ArticlePicker, public CatalogueScanTarget {
    Q_OBJECT
public:
    static constexpr int NazivMax = 36;

    KatalogArtikala(TfrmArtMain& data, Dialogs& dialogs, CsvRazmena& csv, const ArticleMirror& setArtikli,
                    TfrmSastavnica& sastavnica, TFrmCene& cene);
    QString windowName() const override { return QStringLiteral("TfrmArtMain"); }
    // FormShow.
    void onShow() override;

    // The article code chosen in picker mode; the opener reads and empties it.
    QString IzabranaSifra;

    Label Caption{QStringLiteral("Artikli")};
    DBGrid DBGrid1;
    TextField edtTraziSifra;
    TextField edtTraziBarkod;
    TextField EditTrazi;
    DBNavigator DBNavigator1;
    Button btnAFLoad{QStringLiteral("Uvoz iz CSV")};
    Button btnAFSave{QStringLiteral("Izvoz u CSV")};
    Button BtnPrometSave{QStringLiteral("Izvoz prometa u CSV")};
    Button BtnSastavnica{QStringLiteral("Sastavnica")};
    Button BtnPrenesi{QStringLiteral("Preuzmi artikle")};
    Button BtnPromenaCena{QStringLiteral("Promena cena")};
    Button BitBtn1{QStringLiteral("Prijem robe")};

    // "Izvoz prometa u CSV": the sales export's date dialog; set by the program.
    std::function<void()> izvozPrometa;

    // A close the user asks for: in edit mode the article being edited or inserted is posted
    // first; an article the rules refuse keeps the window open.
    void zatvori();
    // Enter in the grid or a search box: in picker mode the current article is chosen.
    void izaberi();
    // Up or Down in a search box: the previous or next article.
    void traziKeyDown(bool down);
    void DBGrid1TitleClick(int column);
    // The Delete key in the group column empties the article's group.
    void obrisiGrupu();
    // The take-over of the device's articles from the article mirror ("Preuzmi artikle").
    void BtnPrenesiClick();

    // The article groups the group column's drop-down lists.
    DataSet& grupe() const;

    // The barcode search box holds the keyboard focus; told by the window.
    void setEdtTraziBarkodFocused(bool on) { barkodFokus_ = on; }

    // ArticlePicker
    QString IzaberiSifru() override;
    // CatalogueScanTarget
    bool isShowing() const override { return showing(); }
    bool edtTraziBarkodFocused() const override { return barkodFokus_; }
    void setSearchBarcode(const QString& code) override { edtTraziBarkod.setText(code); }
    void setArticleBarcode(const QString& code) override;

private:
    enum class Polje { Naziv, Sifra, Barkod };
    void pretraga(Polje promenjeno);

    TfrmArtMain& data_;
    Dialogs& dialogs_;
    const ArticleMirror& setArtikli_;
    TfrmSastavnica& sastavnica_;
    TFrmCene& cene_;
    bool barkodFokus_ = false;
    bool prazniPretragu_ = false;
};

} // namespace kasomir
