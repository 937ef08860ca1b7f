/*
 * Helpers for splitting a table's order lines between two bills. Lines become list text keyed by
 * RBR, the keys are read back from the list, and the database sums the lines they name. A separate
 * check on quantities per article tells whether a split is possible.
 */
#include "frontoffice/rastavljanje/StavkeStola.h"

#include "core/Controls.h"
#include "core/Numbers.h"
#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "device/books/AmountText.h"

#include <QHash>

namespace kasomir {

QString linijaStavke(const StavkaStola& s)
{
    // Padding never shortens: a longer name or quantity widens its column and shifts what follows.
    return fixedText(s.kolicina, 2).rightJustified(5) + QStringLiteral("  ") + s.sifra.leftJustified(7)
           + QStringLiteral("  ") + s.naziv.leftJustified(36) + u' ';
}

void dodajStavke(KeyValueList& list, const QVector<StavkaStola>& stavke)
{
    for (const StavkaStola& s : stavke)
        list.append(QString::number(s.rbr), linijaStavke(s));
}

QVector<qint32> kljuceviListe(const KeyValueList& list)
{
    QVector<qint32> rbr;
    for (int i = 0; i < list.count(); ++i)
        rbr.append(list.key(i).toInt());
    return rbr;
}

bool storniSaStavkama(const QVector<StavkaStola>& izabrane, const QVector<StavkaStola>& ostale)
{
    // Tolerance for rounding left over when doubles are added, as in 0.1 + 0.2 - 0.3.
    constexpr double Epsilon = 0.0005;
    QHash<QString, double> izabrano;
    for (const StavkaStola& s : izabrane)
        izabrano[s.sifra.trimmed()] += s.kolicina;
    // Only the final sum per article counts here, so -1 before +1 passes. Among the lines left,
    // the same order fails, since the running sum drops to -1.
    for (double kolicina : std::as_const(izabrano))
        if (kolicina < -Epsilon)
            return false;
    QHash<QString, double> ostalo;
    for (const StavkaStola& s : ostale)
        if ((ostalo[s.sifra.trimmed()] += s.kolicina) < -Epsilon)
            return false;
    return true;
}

double ukupnoStavki(TfrmArtMain& dm, qint32 broj, const QVector<qint32>& rbr)
{
    // An empty "in ()" list would not be valid SQL.
    if (rbr.isEmpty())
        return 0;
    QStringList marks;
    QVariantMap params{{QStringLiteral("broj"), broj}};
    // Two keys give "rbr in (:r0,:r1)", with each value bound by name.
    for (int i = 0; i < rbr.size(); ++i) {
        const QString name = QStringLiteral("r%1").arg(i);
        marks << u':' + name;
        params.insert(name, rbr[i]);
    }
    kasomir::Query& q = dm.QSumaStavke;
    q.close();
    q.setSql(QStringLiteral("select sum(iznos) AS SUMA from stost where brstola=:broj and rbr in (%1)").arg(marks.join(u',')));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    const double suma = MyRound(-2, q.field("SUMA").asFloat());
    q.close();
    return suma;
}

} // namespace kasomir
