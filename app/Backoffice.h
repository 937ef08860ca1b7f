#pragma once

#include "backoffice/CsvRazmena.h"
#include "backoffice/KatalogArtikala.h"
#include "backoffice/TFrmCene.h"
#include "backoffice/TfrmSastavnica.h"
#include "backoffice/TfrmSifarnici.h"

namespace kasomir {

class ArticleMirror;
class Dialogs;
class MouseCursor;
class TForm1;
class TfrmArtMain;
struct FrontofficeState;

// The back office's windows: the article catalogue with its bill-of-materials and price-change
// windows, and the code lists.
class Backoffice {
public:
    Backoffice(TfrmArtMain& data, Dialogs& dialogs, TForm1& link, CsvRazmena& csv, const ArticleMirror& setArtikli,
               FrontofficeState& front, MouseCursor* const& cursor);

    TfrmSastavnica frmSastavnica;
    TFrmCene FrmCene;
    KatalogArtikala frmArtMain;
    TfrmSifarnici frmSifarnici;

    // The catalogue's grid and the six code-list grids: editing on, or read-only whole rows.
    void rezimUredjivanja(bool artikli, bool sifrarnici);
    // After every database connection.
    void Podesavanja(int modelKase);
};

} // namespace kasomir
