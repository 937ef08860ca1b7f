/*
 * Converts the article mirror to fixed-width text lines and back. Columns have no separators, so
 * each field is found by its position, and writer and reader must agree on the device model and
 * the name width n. writeRefusal belongs before text, because line pads short values but does not
 * shorten long numbers. rows checks the raw bytes, decodes them, then cuts and checks each line,
 * and gives either the rows or one error.
 */
#include "backoffice/artikli/ArtbonFile.h"

#include "core/Cp1251.h"
#include "core/Quoted.h"
#include "settings/SetKonfiguracija.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace kasomir {

namespace {

constexpr int BarkodWidth = 13;
constexpr int CenaWidth = 9;
constexpr int KsifraWidth = 13;
constexpr int GroupWidth = 2;
const QChar zero(u'0');

// Models 4 and 5 use five digits for the article number, the others four, which shifts the columns
// after it.
int sifraWidth(int model) { return model == 4 || model == 5 ? 5 : 4; }

QLocale numberLocale()
{
    QLocale locale;
    // Group separators would take up places in the nine-character price; the decimal separator
    // still follows the default locale, for writing and reading alike.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QString padded(const QString& text, int width) { return text.trimmed().rightJustified(width, zero); }

// The price is written in hundredths: 125.50 becomes 000012550. Fifteen significant digits hide
// binary noise, so 19.99 * 100 gives 1999 and not 1998.9999999999998.
QString cenaField(double cena) { return numberLocale().toString(cena * 100, 'g', 15).rightJustified(CenaWidth, zero); }

// Why a price cannot stand in the file; empty when it can.
QString cenaRefusal(double cena)
{
    // Must come first: NaN passes both comparisons below, and "inf" padded with zeros would fit
    // the width.
    if (!std::isfinite(cena))
        return QStringLiteral("cena nije broj");
    if (cena < 0)
        return QStringLiteral("cena ne sme da bude negativna");
    // 9999999.99 gives the nine digits 999999999, while 10000000 needs ten.
    if (cenaField(cena).size() > CenaWidth)
        return QStringLiteral("cena je veca od 9999999,99");
    return {};
}

// A line break inside a text would split the article over two lines and ruin the positions.
bool hasControl(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// Why the bytes of a file cannot be lines of articles: a NUL byte, or a line end that is a
// carriage return without its line feed. Empty when they can.
QString bytesRefusal(const QByteArray& content)
{
    int line = 1;
    for (qsizetype i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '\0')
            return QStringLiteral("Red %1 fajla: sadrzi znak NUL").arg(line);
        // The size is tested before the next byte is read, so a carriage return at the very end is
        // refused without reading past the content.
        if (c == '\r' && (i + 1 == content.size() || content[i + 1] != '\n'))
            return QStringLiteral("Red %1 fajla: red se zavrsava znakom CR bez LF").arg(line);
        if (c == '\n')
            ++line;
    }
    return {};
}

} // namespace

QString ArtbonFile::defaultName(const QString& fabrickiBroj)
{
    return QStringLiteral("ARTBON_") + fabrickiBroj + QStringLiteral(".TXT");
}

QString ArtbonFile::line(const MirrorRow& row, int model, int n)
{
    const QString barkod = row.BARKOD.trimmed().isEmpty() ? QString(BarkodWidth, zero) : padded(row.BARKOD, BarkodWidth);
    QString out;
    out.reserve(sifraWidth(model) + BarkodWidth + n + CenaWidth + KsifraWidth + GroupWidth);
    out += QString::number(row.SIFRA).rightJustified(sifraWidth(model), zero);
    out += barkod;
    // Cut or filled to exactly n characters, so the price starts at the same position in each
    // line.
    out += row.NAZIV.trimmed().left(n).leftJustified(n, u' ');
    out += cenaField(row.CENA);
    out += padded(row.KSIFRA, KsifraWidth);
    out += QString::number(row.PORESKA_GRUPA).rightJustified(GroupWidth, zero);
    return out;
}

QByteArray ArtbonFile::text(const ArticleMirror& mirror, int model, int n)
{
    QString out;
    for (int i = 0; i < mirror.count(); ++i) {
        out += line(mirror.at(i), model, n);
        out += QLatin1String("\r\n");
    }
    return out.toUtf8();
}

QString ArtbonFile::nameWidthRefusal(int n)
{
    // Both limits are allowed values. Writing and reading share this check, since n fixes where
    // the columns after the name begin.
    if (n < SetKonfiguracija::kMinDuzina || n > SetKonfiguracija::kMaxDuzina)
        return QStringLiteral("Duzina za naziv (podesavanje Duzina) je %1, a mora biti izmedju %2 i %3.")
            .arg(n)
            .arg(SetKonfiguracija::kMinDuzina)
            .arg(SetKonfiguracija::kMaxDuzina);
    return {};
}

QString ArtbonFile::writeRefusal(const ArticleMirror& mirror, int model, int n)
{
    if (const QString refused = nameWidthRefusal(n); !refused.isEmpty())
        return refused;
    for (int i = 0; i < mirror.count(); ++i) {
        const MirrorRow& row = mirror.at(i);
        const auto refuse = [&](const QString& why) {
            return QStringLiteral("Artikal %1 ne moze da se upise u fajl: %2").arg(row.SIFRA).arg(why);
        };
        // The minus sign of a negative number would take a digit's place. For model 4, 99999 fits
        // and 100000 does not.
        if (row.SIFRA < 0 || QString::number(row.SIFRA).size() > sifraWidth(model))
            return refuse(QStringLiteral("broj artikla nema mesta u %1 znaka").arg(sifraWidth(model)));
        if (const QString why = cenaRefusal(row.CENA); !why.isEmpty())
            return refuse(why);
        if (hasControl(row.KSIFRA) || hasControl(row.BARKOD) || hasControl(row.NAZIV))
            return refuse(QStringLiteral("tekst sadrzi kontrolni znak"));
    }
    return {};
}

ArtbonFile::Read ArtbonFile::rows(const QByteArray& content, int model, int n)
{
    if (QString refused = nameWidthRefusal(n); !refused.isEmpty())
        return {{}, refused};
    if (QString refused = bytesRefusal(content); !refused.isEmpty())
        return {{}, refused};
    const int w = sifraWidth(model);
    // For model 1 and n = 20 this is 4 + 13 + 20 + 9 + 13 + 2 = 61 characters.
    const int length = w + BarkodWidth + n + CenaWidth + KsifraWidth + GroupWidth;
    const QLocale locale = numberLocale();
    Read read;
    const QString text = fromUtf8OrCp1251(content);
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString l = lines[i];
        if (l.endsWith(u'\r'))
            l.chop(1);
        // A final line feed leaves one empty piece after the split, which ends the loop; an empty
        // line elsewhere is refused as too short.
        if (l.isEmpty() && i == lines.size() - 1)
            break;
        const auto refuse = [&](const QString& why) {
            // Rows already read are dropped, so an error does not come with a partial list.
            read.rows.clear();
            read.error = QStringLiteral("Red %1 fajla: %2").arg(i + 1).arg(why);
            return read;
        };
        // A longer line is accepted and the characters past the last column are ignored.
        if (l.size() < length)
            return refuse(QStringLiteral("red je kraci od %1 znakova").arg(length));
        const QString sifraText = l.mid(0, w);
        // For model 1 a line with this number is skipped before its other columns are looked at.
        if (model == 1 && sifraText == QLatin1String("0704"))
            continue;
        bool ok = false;
        const int sifra = sifraText.trimmed().toInt(&ok);
        if (!ok)
            return refuse(QStringLiteral("'%1' nije broj artikla").arg(quoted(sifraText)));
        int at = w;
        MirrorRow row;
        row.SIFRA = sifra;
        row.BARKOD = l.mid(at, BarkodWidth).trimmed();
        at += BarkodWidth;
        row.NAZIV = l.mid(at, n).trimmed();
        at += n;
        const QString cena = l.mid(at, CenaWidth);
        // Reverses cenaField: 000012550 is read as 12550 and stored as 125.50.
        row.CENA = locale.toDouble(cena.trimmed(), &ok) / 100;
        if (!ok)
            return refuse(QStringLiteral("'%1' nije cena").arg(quoted(cena)));
        // Text can parse as a number and still be no valid price, such as a negative one, so the
        // writer's limits apply here too.
        if (const QString why = cenaRefusal(row.CENA); !why.isEmpty())
            return refuse(QStringLiteral("'%1': %2").arg(quoted(cena), why));
        at += CenaWidth;
        row.KSIFRA = l.mid(at, KsifraWidth).trimmed();
        at += KsifraWidth;
        const QString group = l.mid(at, GroupWidth);
        // Two characters give at most 99, so the narrowing to qint16 loses nothing.
        row.PORESKA_GRUPA = qint16(group.toInt(&ok));
        if (!ok)
            return refuse(QStringLiteral("'%1' nije poreska grupa").arg(quoted(group)));
        // The mirror's own rules are checked last, on the fully filled row, before it joins the
        // result.
        if (const QString refused = ArticleMirror::refusal(row); !refused.isEmpty())
            return refuse(refused);
        read.rows.push_back(std::move(row));
    }
    return read;
}

} // namespace kasomir
