#pragma once

#include <QString>
#include <QStringList>

namespace kasomir {

// The owner file "vlasnik.ini" beside the settings: plain UTF-8 text, one line per line of
// the owner block (the seller's name first, the place last), each line ended by a line feed
// (a carriage return before it is accepted when reading). The configuration window keeps the
// block up to its first empty line, so the file ends with an empty line, which the invoice
// expects.
class VlasnikFile {
public:
    static constexpr auto kFileName = "vlasnik.ini";

    struct Ucitano {
        QStringList lines;
        bool postoji = false;
        QString error;   // for the user, when the file is missing or unreadable; lines are then empty
    };

    explicit VlasnikFile(QString folder);

    QString path() const;

    Ucitano load() const;

    // The lines of block that the file keeps: in order up to and including the first empty
    // line; none when the first line is empty; a block without an empty line whole, followed
    // by one empty line.
    static QStringList linesToKeep(const QStringList& block);

    // Rewrites the file with linesToKeep(block). Returns the reason when it cannot be written
    // (the old file then stays as it was), empty on success.
    QString save(const QStringList& block) const;

private:
    QString folder_;
};

} // namespace kasomir
