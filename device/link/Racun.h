#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace kasomir {

// One line of a bill as the sales screens fill it and the bill steps send it.
struct racun {
    qint32 vrsta = 0;          // 100 opening, 200 sale or void line, 300 payment, -1 end
    quint8 operater = 0;       // KONOBARI.RBR of the opening
    quint8 storno = 0;         // 1 on a void line
    qint32 sifraKasa = 0;      // device article number
    QString sifra;             // article code
    QString barkod;
    double kolicina = 0;       // negative on a void line
    double cena = 0;
    qint32 nacinPlacanja = 0;  // 0 cash, 1 cheque, 2 card
    double iznosPlacanja = 0;  // payment amount as entered
    QDateTime datum;           // date of the opening
    QDateTime vreme;           // time of the opening
    QString naziv;
    qint32 poreskaGrupa = 0;   // tax group 0-8
    double iznos = 0;          // line amount
    qint32 rbr = 0;            // STOST.RBR of a restaurant line
    double gotovina = 0;       // the part of the bill paid in cash
    QString tipKartice;
    QString brojKartice;
    QString brojTransakcije;
};

// One line of a free-text document for the fiscal printer.
struct freetext {
    qint32 number = 0; // from 1; 0 ends the document
    QString text;
    quint8 sent = 0;
    qint32 bold = 0;   // 1 bold, 0 normal
};

// One line for the customer display.
struct display {
    qint32 row = 0;    // 1 first line, 2 second line, 3 date and time; 0 ends the queue
    QString text;
    quint8 sent = 0;
};

} // namespace kasomir
