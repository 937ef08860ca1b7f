/*
 * Moves order lines between the table's list and the bill's list and keeps the total and the two
 * arrow buttons in step. The base class reads the chosen keys through izabrane() and reports what
 * it sends through poslato(). When the chosen list later becomes empty, the sent lines still on
 * the table return to ListArt. The bill books and the card terminal reach the window through views
 * registered for its lifetime.
 */
#include "frontoffice/rastavljanje/TFrmRastaviArt.h"

#include "data/DataError.h"
#include "device/books/AmountText.h"
#include "device/books/BillBooks.h"
#include "device/eft/CardTerminal.h"
#include "device/link/TForm1.h"
#include "frontoffice/rastavljanje/StavkeStola.h"

namespace kasomir {

TFrmRastaviArt::TFrmRastaviArt(const RastavljanjeContext& context)
    : DelimicniRacun(context, &StartWindowState::RastavljanjePoArtiklima)
{
    connect(&BtnNapred, &Button::clicked, this, [this] { run([this] { napred(); }); });
    connect(&BtnNazad, &Button::clicked, this, [this] { run([this] { nazad(); }); });
    // A non-empty poslato_ marks that a bill was sent; without one, an emptied list needs no work.
    connect(&ListArtStampa, &KeyValueList::itemsChanged, this, [this] {
        if (ListArtStampa.count() == 0 && !poslato_.isEmpty())
            vratiNeobracunate();
    });
    ctx_.books.screens.poArtiklima = &booksView_;
    ctx_.terminal.screens.poArtiklima = &cardView_;
}

TFrmRastaviArt::~TFrmRastaviArt()
{
    // Cleared only while it still points to this window's view, so another window's registration
    // survives.
    if (ctx_.books.screens.poArtiklima == &booksView_)
        ctx_.books.screens.poArtiklima = nullptr;
    if (ctx_.terminal.screens.poArtiklima == &cardView_)
        ctx_.terminal.screens.poArtiklima = nullptr;
}

void TFrmRastaviArt::otvori(const QVector<StavkaStola>& stavke)
{
    // ListArt is cleared second: emptying the chosen list while poslato_ is filled can put old
    // lines back into it.
    ListArtStampa.clear();
    ListArt.clear();
    poslato_.clear();
    dodajStavke(ListArt, stavke);
    BtnNazad.setEnabled(false);
    BtnNapred.setEnabled(true);
    ctx_.link.dialogs.service.showModal(*this);
}

QVector<qint32> TFrmRastaviArt::izabrane() const { return kljuceviListe(ListArtStampa); }

void TFrmRastaviArt::premesti(KeyValueList& from, KeyValueList& to)
{
    const int i = from.row();
    if (i >= 0) {
        // Append before remove: if a send failed, poslato_ is still filled, and taking back the
        // last line runs vratiNeobracunate(), which must find it in ListArt to avoid a duplicate.
        to.append(from.key(i), from.value(i));
        from.remove(i);
        double ukupno = 0;
        try {
            ukupno = ukupnoStavki(ctx_.dm, brojStola(), izabrane());
        } catch (const DataError&) {
            // The move stands even when the sum cannot be read; the total then shows zero.
            ukupno = 0;
        }
        lblUkupno.setCaption(fixedText(ukupno, 2));
        BtnNazad.setEnabled(ListArtStampa.count() > 0);
        BtnNapred.setEnabled(ListArt.count() > 0);
        izborPromenjen();
    }
    edtUnosRest.setFocus();
}

void TFrmRastaviArt::napred() { premesti(ListArt, ListArtStampa); }

void TFrmRastaviArt::nazad() { premesti(ListArtStampa, ListArt); }

void TFrmRastaviArt::vratiNeobracunate()
{
    // A bill given up part of the way leaves some chosen lines on the table: they are shown
    // among the table's lines again instead of vanishing from both lists.
    const QVector<StavkaStola> sent = std::exchange(poslato_, {});
    QVector<qint32> naStolu;
    try {
        for (const StavkaStola& s : stavkeStola(ctx_.dm, brojStola()))
            naStolu.append(s.rbr);
    } catch (const DataError&) {
        return;
    }
    // If 3, 5 and 8 were sent, 5 and 8 are still on the table and ListArt already shows 8, only 5
    // is added.
    const QVector<qint32> shown = kljuceviListe(ListArt);
    for (const StavkaStola& s : sent)
        if (naStolu.contains(s.rbr) && !shown.contains(s.rbr))
            ListArt.append(QString::number(s.rbr), linijaStavke(s));
    BtnNazad.setEnabled(false);
    BtnNapred.setEnabled(ListArt.count() > 0);
}

} // namespace kasomir
