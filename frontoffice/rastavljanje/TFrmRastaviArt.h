#pragma once

#include "frontoffice/rastavljanje/DelimicniRacun.h"

namespace kasomir {

// The partial bill by articles "Rastavljanje racuna po artiklima": the waiter moves single
// order lines of the table from ListArt (still on the table) into ListArtStampa (the bill)
// and back; the total is that of the chosen lines. Moving changes nothing in the database;
// only ZBIR does.
class TFrmRastaviArt : public DelimicniRacun {
    Q_OBJECT
public:
    explicit TFrmRastaviArt(const RastavljanjeContext& context);
    ~TFrmRastaviArt() override;

    QString windowName() const override { return QStringLiteral("TFrmRastaviArt"); }
    static QString caption() { return QStringLiteral("Rastavljanje racuna po artiklima"); }

    // "&RASTAVLJANJE" by articles: ListArt := the table's lines, nothing chosen; then the
    // window is shown modally.
    void otvori(const QVector<StavkaStola>& stavke);

    // ">>>" and a double click on ListArt: the current line into the bill; "<<<" and a double
    // click on ListArtStampa: back onto the table.
    void napred();
    void nazad();

    KeyValueList ListArt;
    KeyValueList ListArtStampa;
    Button BtnNapred{QStringLiteral(">>>")};
    Button BtnNazad{QStringLiteral("<<<")};

protected:
    QVector<Control*> liste() override { return {&ListArt, &ListArtStampa}; }
    QVector<qint32> izabrane() const override;
    void poslato(const QVector<StavkaStola>& stavke) override { poslato_ = stavke; }

private:
    class BooksView : public PartialByArticlesScreen {
    public:
        explicit BooksView(TFrmRastaviArt& f) : f_(f) {}
        TextField& edtCek() override { return f_.panel.edtCek; }
        TextField& edtKartica() override { return f_.panel.edtKartica; }
        TextField& edtGotovina() override { return f_.panel.edtGotovina; }
        TextField& edtPovracaj() override { return f_.panel.edtPovracaj; }
        Label& lblUkupno() override { return f_.panel.lblUkupno; }
        Control& ListArt() override { return f_.ListArt; }
        KeyValueList& ListArtStampa() override { return f_.ListArtStampa; }
        TextField& edtUnosRest() override { return f_.panel.edtUnosRest; }

    private:
        TFrmRastaviArt& f_;
    };

    void premesti(KeyValueList& from, KeyValueList& to);
    void vratiNeobracunate();

    BooksView booksView_{*this};
    // The lines of the last bill sent; those the device link did not bill go back onto the
    // table's list when it empties the chosen list.
    QVector<StavkaStola> poslato_;
};

} // namespace kasomir
