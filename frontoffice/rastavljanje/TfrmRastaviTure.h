#pragma once

#include "core/ChoiceControls.h"
#include "frontoffice/rastavljanje/DelimicniRacun.h"

namespace kasomir {

// The partial bill by rounds "Rastavljanje racuna po turama": a double click on a round of
// the table loads all its lines into ListTuraStampa, and ZBIR bills them. After the bill the
// device link numbers the later rounds down when the round is gone and lists the rounds again.
class TfrmRastaviTure : public DelimicniRacun {
    Q_OBJECT
public:
    explicit TfrmRastaviTure(const RastavljanjeContext& context);
    ~TfrmRastaviTure() override;

    QString windowName() const override { return QStringLiteral("TfrmRastaviTure"); }
    static QString caption() { return QStringLiteral("Rastavljanje racuna po turama"); }

    // "&RASTAVLJANJE" by rounds: ListTure := 1..poslednjaTura, nothing loaded; then the
    // window is shown modally.
    void otvori(qint32 poslednjaTura);
    // A double click on a round (its index in ListTure): its lines and their total.
    void ListTureDblClick(int index);
    // The round whose lines ListTuraStampa holds; 0 when none is loaded.
    qint32 ucitanaTura() const { return tura_; }

    ItemList ListTure;
    KeyValueList ListTuraStampa;

protected:
    QVector<Control*> liste() override { return {&ListTure, &ListTuraStampa}; }
    QVector<qint32> izabrane() const override;

private:
    class BooksView : public PartialByRoundsScreen {
    public:
        explicit BooksView(TfrmRastaviTure& f) : f_(f) {}
        TextField& edtCek() override { return f_.panel.edtCek; }
        TextField& edtKartica() override { return f_.panel.edtKartica; }
        TextField& edtGotovina() override { return f_.panel.edtGotovina; }
        TextField& edtPovracaj() override { return f_.panel.edtPovracaj; }
        Label& lblUkupno() override { return f_.panel.lblUkupno; }
        Control& ListTure() override { return f_.ListTure; }
        // The round billed is the round loaded, whichever the list highlights since.
        int ListTureItemIndex() const override { return f_.tura_ - 1; }
        void setListTureItems(const QStringList& items) override;
        KeyValueList& ListTuraStampa() override { return f_.ListTuraStampa; }
        TextField& edtUnosRest() override { return f_.panel.edtUnosRest; }

    private:
        TfrmRastaviTure& f_;
    };

    void postaviTure(qint32 poslednjaTura);

    BooksView booksView_{*this};
    qint32 tura_ = 0;
};

} // namespace kasomir
