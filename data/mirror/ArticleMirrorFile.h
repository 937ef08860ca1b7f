#pragma once

#include "data/mirror/ArticleMirror.h"

#include <QString>

namespace kasomir {

// The article mirror's file "artikli.dat" in the program's folder. UTF-8 text, lines ended
// by a line feed:
//
//   KASOMIR ARTIKLI 1
//   KSIFRA<TAB>SIFRA<TAB>BARKOD<TAB>NAZIV<TAB>CENA<TAB>PORESKA_GRUPA
//   0000000000000<TAB>1<TAB> <TAB>TEST ARTIKAL 1<TAB>1<TAB>0
//   ...
//
// The first two lines name the format and its columns; then one line per row, in SIFRA
// order. SIFRA and PORESKA_GRUPA are decimal integers, CENA a decimal number with a point
// (the shortest text that reads back as the same value). In the three texts a backslash,
// tab, line feed and carriage return are written as \\, \t, \n and \r.
//
// A file that cannot be read or does not follow this format changes no row: the mirror
// stays as it was, and the file stays as it is until the mirror is saved.
class ArticleMirrorFile {
public:
    static constexpr auto kFileName = "artikli.dat";

    enum class Ishod { Ucitano, NemaFajla, Neispravan };
    struct Rezultat {
        Ishod ishod;
        QString error;   // for the user when the file is damaged or unreadable
    };

    explicit ArticleMirrorFile(QString folder);

    QString path() const;
    bool exists() const;

    // Replaces the mirror's rows by the file's, cursor on the first; any other outcome
    // leaves the mirror unchanged.
    Rezultat load(ArticleMirror& mirror) const;

    // The load at program start: without a file the mirror holds just the test row; after a
    // damaged file it is empty (so no article is written to the device before
    // its table is read again) and is reported.
    Rezultat loadAtStart(ArticleMirror& mirror) const;

    // Writes every row; returns the reason when the file cannot be written (the old file
    // then stays as it was), empty on success.
    QString save(const ArticleMirror& mirror) const;

private:
    QString folder_;
};

} // namespace kasomir
