/*
 * Sets up the grid of an article's components, connects the CSV import button and lets the window
 * close once a pending line is posted.
 */
#include "backoffice/TfrmSastavnica.h"

#include "backoffice/KorakTabele.h"
#include "data/TfrmArtMain.h"

namespace kasomir {

TfrmSastavnica::TfrmSastavnica(TfrmArtMain& data, CsvRazmena& csv)
    : DBGridSastavnica(data.sastavnica, {{"SIFRA", "SIFRA"}, {"SIFSAS", "SIFRA"}, {"NAZIV", "NAZIV"}, {"KOLICINA", "KOLICINA"}}),
      data_(data)
{
    DBGridSastavnica.setColumnReadOnly(QStringLiteral("NAZIV"), true);
    DBGridSastavnica.setColumnWidth(QStringLiteral("SIFSAS"), 100);
    DBGridSastavnica.setColumnWidth(QStringLiteral("NAZIV"), 290);
    DBGridSastavnica.setColumnWidth(QStringLiteral("KOLICINA"), 100);
    // The import object is captured by reference and must outlive this window.
    connect(&BtnUvoz, &Button::clicked, this, [&csv] { csv.uvozSastavnice(); });
}

void TfrmSastavnica::Podesavanja() { DBGridSastavnica.setColumnVisible(QStringLiteral("SIFRA"), false); }

void TfrmSastavnica::zatvori()
{
    Table& sastavnica = data_.sastavnica;
    // With no line in editing the post is skipped; a DataError from it makes korakTabele return
    // false, so close() is not reached.
    if (!sastavnica.editing() || korakTabele([&] { sastavnica.post(); }))
        close();
}

} // namespace kasomir
