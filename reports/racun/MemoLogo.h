#pragma once

#include <QImage>
#include <QString>

namespace kasomir {

// The invoice logo, a JPEG file in the database folder, decoded with libjpeg.
struct MemoLogo {
    static constexpr auto kMemo = "memo.jpg";
    static constexpr auto kPrazno = "memo_prazno.jpg";

    enum class Stanje { Ucitan, NePostoji, Neispravan };

    Stanje stanje = Stanje::NePostoji;
    QImage slika;
    // Why a file that exists could not be used, for the user.
    QString greska;

    // The file called name in folder (letter case of the name ignored).
    static MemoLogo ucitaj(const QString& folder, const QString& name);
    // The JPEG bytes as an image; a null image and the reason when they are not a JPEG.
    static QImage dekodiraj(const QByteArray& jpeg, QString* greska);
};

} // namespace kasomir
