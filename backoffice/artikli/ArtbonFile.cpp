#include "backoffice/artikli/ArtbonFile.h"

#include "core/Cp1251.h"

#include <QLocale>

namespace kasomir {

namespace {

constexpr int BarkodWidth = 13;
constexpr int CenaWidth = 9;
constexpr int KsifraWidth = 13;
constexpr int GroupWidth = 2;
const QChar zero(u'0');

int sifraWidth(int model) { return model == 4 || model == 5 ? 5 : 4; }

QLocale numberLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QString padded(const QString& text, int width) { return text.trimmed().rightJustified(width, zero); }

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
    out += row.NAZIV.trimmed().left(n).leftJustified(n, u' ');
    out += numberLocale().toString(row.CENA * 100, 'g', 15).rightJustified(CenaWidth, zero);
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

ArtbonFile::Read ArtbonFile::rows(const QByteArray& content, int model, int n)
{
    const int w = sifraWidth(model);
    const int length = w + BarkodWidth + n + CenaWidth + KsifraWidth + GroupWidth;
    const QLocale locale = numberLocale();
    Read read;
    const QString text = fromUtf8OrCp1251(content);
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString l = lines[i];
        if (l.endsWith(u'\r'))
            l.chop(1);
        if (l.isEmpty() && i == lines.size() - 1)
            break;
        const auto refuse = [&](const QString& why) {
            read.rows.clear();
            read.error = QStringLiteral("Red %1 fajla: %2").arg(i + 1).arg(why);
            return read;
        };
        if (l.size() < length)
            return refuse(QStringLiteral("red je kraci od %1 znakova").arg(length));
        const QString sifraText = l.mid(0, w);
        if (model == 1 && sifraText == QLatin1String("0704"))
            continue;
        bool ok = false;
        const int sifra = sifraText.trimmed().toInt(&ok);
        if (!ok)
            return refuse(QStringLiteral("'%1' nije broj artikla").arg(sifraText));
        int at = w;
        MirrorRow row;
        row.SIFRA = sifra;
        row.BARKOD = l.mid(at, BarkodWidth).trimmed();
        at += BarkodWidth;
        row.NAZIV = l.mid(at, n).trimmed();
        at += n;
        const QString cena = l.mid(at, CenaWidth);
        row.CENA = locale.toDouble(cena.trimmed(), &ok) / 100;
        if (!ok)
            return refuse(QStringLiteral("'%1' nije cena").arg(cena));
        at += CenaWidth;
        row.KSIFRA = l.mid(at, KsifraWidth).trimmed();
        at += KsifraWidth;
        const QString group = l.mid(at, GroupWidth);
        row.PORESKA_GRUPA = qint16(group.toInt(&ok));
        if (!ok)
            return refuse(QStringLiteral("'%1' nije poreska grupa").arg(group));
        if (const QString refused = ArticleMirror::refusal(row); !refused.isEmpty())
            return refuse(refused);
        read.rows.push_back(std::move(row));
    }
    return read;
}

} // namespace kasomir
