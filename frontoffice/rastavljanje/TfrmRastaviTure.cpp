/*
 * Lets the user bill a table round by round: it offers the rounds, loads the lines of the chosen
 * one and shows their total. Opening fills ListTure and leaves nothing loaded; a double click then
 * replaces ListTuraStampa, and the total is worked out from the keys of that list. The device
 * books and the card terminal reach this object through pointers registered for as long as it
 * lives.
 */
#include "frontoffice/rastavljanje/TfrmRastaviTure.h"

#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "device/books/AmountText.h"
#include "device/books/BillBooks.h"
#include "device/eft/CardTerminal.h"
#include "device/link/TForm1.h"
#include "frontoffice/rastavljanje/StavkeStola.h"

namespace kasomir {

namespace {

// The round's lines in the order of the round's query.
QVector<StavkaStola> stavkeTure(TfrmArtMain& dm, qint32 broj, qint32 tura)
{
    kasomir::Query& q = dm.QTure;
    q.close();
    q.setParam(QStringLiteral("broj"), broj);
    q.setParam(QStringLiteral("tura"), tura);
    q.open();
    QVector<qint32> rbr;
    for (q.first(); !q.eof(); q.next())
        rbr.append(q.field("RBR").asInteger());
    q.close();
    // The round's query yields only line numbers, so the lines themselves are picked from the
    // whole table by RBR. Looping over the numbers outside keeps the query's order; a number with
    // no matching line is dropped.
    QVector<StavkaStola> stola = stavkeStola(dm, broj);
    QVector<StavkaStola> out;
    for (qint32 r : rbr)
        for (const StavkaStola& s : stola)
            if (s.rbr == r)
                out.append(s);
    return out;
}

} // namespace

TfrmRastaviTure::TfrmRastaviTure(const RastavljanjeContext& context)
    : DelimicniRacun(context, &StartWindowState::RastavljanjePoTurama)
{
    ctx_.books.screens.poTurama = &booksView_;
    ctx_.terminal.screens.poTurama = &cardView_;
}

TfrmRastaviTure::~TfrmRastaviTure()
{
    // Cleared only while it still points here, so a screen registered later by another object
    // keeps its place.
    if (ctx_.books.screens.poTurama == &booksView_)
        ctx_.books.screens.poTurama = nullptr;
    if (ctx_.terminal.screens.poTurama == &cardView_)
        ctx_.terminal.screens.poTurama = nullptr;
}

void TfrmRastaviTure::postaviTure(qint32 poslednjaTura)
{
    QStringList items;
    for (qint32 t = 1; t <= poslednjaTura; ++t)
        items << QString::number(t);
    ListTure.setItems(items);
    tura_ = 0;
}

void TfrmRastaviTure::BooksView::setListTureItems(const QStringList& items)
{
    f_.ListTure.setItems(items);
    // With no round loaded, ListTureItemIndex gives -1 until the next double click.
    f_.tura_ = 0;
}

void TfrmRastaviTure::otvori(qint32 poslednjaTura)
{
    ListTuraStampa.clear();
    postaviTure(poslednjaTura);
    ctx_.link.dialogs.service.showModal(*this);
}

QVector<qint32> TfrmRastaviTure::izabrane() const { return kljuceviListe(ListTuraStampa); }

void TfrmRastaviTure::ListTureDblClick(int index)
{
    run([this, index] {
        if (index < 0 || index >= ListTure.items().size())
            return;
        ListTure.setItemIndex(index);
        // Rows count from 0 and rounds from 1: row 2 is round 3.
        tura_ = index + 1;
        ListTuraStampa.clear();
        double ukupno = 0;
        try {
            const QVector<StavkaStola> stavke = stavkeTure(ctx_.dm, brojStola(), tura_);
            dodajStavke(ListTuraStampa, stavke);
            ukupno = ukupnoStavki(ctx_.dm, brojStola(), izabrane());
        } catch (const DataError&) {
            // The failure may have come while QTure was open, so it is closed here and the total
            // shown is zero.
            ctx_.dm.QTure.close();
            ukupno = 0;
        }
        lblUkupno.setCaption(fixedText(ukupno, 2));
        izborPromenjen();
        edtUnosRest.setFocus();
    });
}

} // namespace kasomir
