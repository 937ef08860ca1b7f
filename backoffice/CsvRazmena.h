#pragma once

namespace kasomir {

// The CSV buttons of the article catalogue, its bill-of-materials window and the code lists.
// Each runs to its end: the file dialog, the import or export, its messages.
class CsvRazmena {
public:
    enum class Sifrarnik { Partneri, Mesta, Operateri, Stolovi, Grupe };

    virtual ~CsvRazmena() = default;
    // "Izvoz u CSV": the catalogue's current view of artikli to Artikli.CSV.
    virtual void izvozArtikala() = 0;
    // "Uvoz iz CSV" of the catalogue: Artikli.CSV replaces the catalogue's current view.
    virtual void uvozArtikala() = 0;
    // "Prijem robe": Prijem.CSV booked into artikli.
    virtual void prijemRobe() = 0;
    // "Uvoz iz CSV" of the bill-of-materials window: Sastavnica.CSV for the current article.
    virtual void uvozSastavnice() = 0;
    // The code lists' five "Uvoz ... iz CSV" buttons.
    virtual void uvozSifrarnika(Sifrarnik sifrarnik) = 0;
};

} // namespace kasomir
