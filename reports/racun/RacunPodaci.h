#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace kasomir {

class TfrmArtMain;
struct SetKonfiguracija;

// Everything the A4 invoice prints for one bill, as text in the regional number and date
// formats, made afresh at every generation of the report.
struct RacunPodaci {
    // The seller's header: the logo over the full width, or the owner lines (or both, on the
    // blank letterhead "memo_prazno.jpg").
    QImage logo;
    bool vlasnikVidljiv = true;
    QStringList vlasnik;
    // The owner lines' block height: 24 screen units per line held.
    int visinaVlasnika = 0;

    QString brojDokumenta;
    // The buyer: the name block, and with a partner the caption and value columns.
    QStringList kupac;
    QStringList natpisiKupca;
    QStringList podaciKupca;
    QString brojIsecka;
    QString mestoPrometa;
    QString datumPrometa;
    QString mestoIzdavanja;
    QString datumIzdavanja;

    // The VAT per rate: the left label's lines (bases, then amounts) and the right one's.
    QStringList pdvNatpisi;
    QStringList pdvIznosi;

    struct Uplata {
        QString nacin, iznos;
    };
    QVector<Uplata> uplate;

    QString napomenaOslobodjenja;
    QString valuta;
    QString statusPdv;
};

// The invoice's start handler: reads the bill from the invoice queries of the data module
// (opened by the bills list for the bill), the owner file and the logo, and builds what the
// invoice prints.
class PripremaRacuna {
public:
    // ownerFolder holds "vlasnik.ini"; the logo is in the settings' database folder.
    PripremaRacuna(TfrmArtMain& dm, const SetKonfiguracija& settings, QString ownerFolder);

    // Why the invoice cannot be made (the owner file is missing or unreadable); empty when
    // it can.
    struct Ishod {
        RacunPodaci podaci;
        QString greska;
        // The logo "memo.jpg" exists but could not be decoded: why, for the user.
        QString greskaLoga;
    };
    Ishod QuickRepBeforePrint() const;

    // The item row's look-ups: the unit of the article (empty when it is not in the catalogue)
    // and the rate of the tax group (empty when the group has none).
    QString jedinicaMere(const QString& sifra) const;
    QString porez(int stopa) const;

private:
    void zaglavlje(RacunPodaci& r, QString& greskaLoga) const;
    void kupac(RacunPodaci& r) const;
    void pdv(RacunPodaci& r) const;
    void uplate(RacunPodaci& r) const;
    // One value of a one-row look-up; an empty value when there is no row.
    QVariant pogledaj(const QString& sql, const QString& param, const QVariant& value) const;

    TfrmArtMain& dm_;
    const SetKonfiguracija& settings_;
    QString ownerFolder_;
};

} // namespace kasomir
