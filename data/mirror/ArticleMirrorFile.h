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
// A save writes only what changed since the file was last in step with the mirror, so that
// saving after every article the device takes costs the same however large the table is:
// the changes are added at the end of the file, after the line "KASOMIR IZMENE 1", one line
// per save, and a load applies them to the rows in order:
//
//   A<TAB>the six fields of a row added
//   S<TAB>position<TAB>the six new fields of the row at that position
//   D<TAB>position of the row deleted
//
// several of them in one line, which ends with a tab and the line's check (16 hex digits of
// the SHA-1 of what comes before that tab). A line without its line feed or with a wrong check
// is what a save cut short leaves: it and what follows are not applied, so a save lands whole
// or not at all. The file is written whole (to a new file that then takes the old one's place)
// when the changes grow as large as the rows, and at the first save after a load that found
// changes.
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

    // Brings the file in step with the mirror: writes its changes since the last save, or
    // every row. Returns the reason when the file cannot be written (it then holds what it
    // held), empty on success.
    QString save(ArticleMirror& mirror) const;

private:
    Rezultat read(ArticleMirror& mirror) const;
    QString saveWhole(ArticleMirror& mirror) const;
    QString saveChanges(ArticleMirror& mirror) const;

    QString folder_;
};

} // namespace kasomir
