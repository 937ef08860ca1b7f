/*
 * Turns a table's order rows into the fixed-length record queue the device link sends. Rows come
 * in through stavkeStola, and either NapuniRacunStola or NapuniIsprazniSto lays them out between
 * an opening and an end record in a growing list, which queueOf then copies into the array.
 * Building touches neither the database nor the link, so a caller can try whether a bill fits
 * before changing anything. Only predajRacunStola alters the link, and it starts the article check
 * as its last step.
 */
#include "frontoffice/restoran/RacunStola.h"

#include "core/Numbers.h"
#include "data/TfrmArtMain.h"
#include "device/check/ArticleCheck.h"
#include "device/link/TForm1.h"

namespace kasomir {

namespace {

constexpr int QueueSize = int(std::tuple_size_v<RedRacuna>);

bool cashRecord(int model) { return model == 1 || model == 4 || model == 5; }

racun saleLine(const StavkaStola& s)
{
    racun r;
    r.vrsta = 200;
    r.rbr = s.rbr;
    r.sifra = s.sifra.trimmed();
    const QString barkod = s.barkod.trimmed();
    // A barcode that is empty or fails Is_Number is replaced by the article code, so the record
    // carries one of the two.
    r.barkod = !barkod.isEmpty() && Is_Number(barkod) ? barkod : r.sifra;
    r.kolicina = s.kolicina;
    r.cena = s.cena;
    r.naziv = s.naziv.trimmed();
    r.poreskaGrupa = s.stopa;
    r.iznos = s.iznos;
    r.storno = s.storno ? 1 : 0;
    return r;
}

racun payment(qint32 nacin, double iznos)
{
    racun r;
    r.vrsta = 300;
    r.nacinPlacanja = nacin;
    r.iznosPlacanja = iznos;
    return r;
}

std::optional<RedRacuna> queueOf(const QVector<racun>& records)
{
    // The opening, payment and end records take places too: with 256 places, a bill paid by cash
    // alone has room for 253 order lines.
    if (records.size() > QueueSize)
        return std::nullopt;
    // The braces give the places after the last copied record their default values.
    RedRacuna queue{};
    std::copy(records.cbegin(), records.cend(), queue.begin());
    return queue;
}

} // namespace

QVector<StavkaStola> stavkeStola(TfrmArtMain& dm, qint32 brojStola)
{
    kasomir::Query& q = dm.QRacunSto;
    q.close();
    q.setParam(QStringLiteral("broj"), brojStola);
    q.open();
    QVector<StavkaStola> out;
    out.reserve(q.recordCount());
    const Field& rbr = q.field("RBR");
    const Field& sifra = q.field("SIFRA");
    const Field& barkod = q.field("BARKOD");
    const Field& naziv = q.field("NAZIV");
    const Field& stopa = q.field("STOPA");
    const Field& cena = q.field("CENA");
    const Field& kolicina = q.field("KOLICINA");
    const Field& iznos = q.field("IZNOS");
    const Field& storno = q.field("STORNO");
    for (q.first(); !q.eof(); q.next())
        out.append({rbr.asInteger(), sifra.asString(), barkod.asString(), naziv.asString(), stopa.asInteger(),
                    cena.asFloat(), kolicina.asFloat(), iznos.asFloat(), storno.asInteger() == 1});
    q.close();
    return out;
}

racun otvaranjeRacuna(qint32 konobar, const QDateTime& now)
{
    racun r;
    r.vrsta = 100;
    r.operater = quint8(konobar & 0xFF);
    r.datum = QDateTime(now.date(), QTime(0, 0));
    r.vreme = now;
    return r;
}

std::optional<RedRacuna> NapuniRacunStola(int model, const racun& otvaranje, const QVector<StavkaStola>& stavke,
                                          const PlacanjeRacuna& p)
{
    QVector<racun> records{otvaranje};
    for (const StavkaStola& s : stavke)
        records.append(saleLine(s));
    if (p.cek != 0)
        records.append(payment(1, p.cek));
    if (p.kartica != 0) {
        racun card = payment(2, p.kartica);
        card.tipKartice = p.tipKartice;
        card.brojKartice = p.brojKartice;
        card.brojTransakcije = p.brojTransakcije;
        records.append(card);
    }
    // What cheque and card leave of the total: 1000 with a cheque of 300 and a card of 200 gives
    // 500. The 0.005 below absorbs floating-point remainders smaller than half a hundredth.
    const double gotovina = p.ukupno - p.cek - p.kartica;
    // A fiscal printer paid whole by cheque and card takes no further payment: its end follows.
    const bool paidWithoutCash = model == 4 && (p.cek != 0 || p.kartica != 0) && gotovina < 0.005;
    if (cashRecord(model) && !paidWithoutCash) {
        // The cash record holds two amounts: the panel's cash and the part of the total it has to
        // cover. With 600 on the panel for a rest of 500, iznosPlacanja is 600 and gotovina 500.
        racun cash = payment(0, p.gotovina);
        cash.gotovina = gotovina;
        records.append(cash);
    }
    racun end;
    end.vrsta = -1;
    // Models without a cash record get the cash part on the end record instead.
    if (!cashRecord(model))
        end.gotovina = gotovina;
    records.append(end);
    return queueOf(records);
}

std::optional<RedRacuna> NapuniIsprazniSto(int model, const racun& otvaranje, const QVector<StavkaStola>& stavke,
                                           double gotovina)
{
    QVector<racun> records{otvaranje};
    QVector<int> cancelling;
    for (const StavkaStola& s : stavke) {
        records.append(saleLine(s));
        if (records.last().storno == 1)
            cancelling.append(records.size() - 1);
    }
    // A cancelling line pairs with one sale line at most. With two sales of quantity 2 and one
    // cancellation of -2 for the same article, the first sale is paired and the second stays open.
    QVector<bool> used(cancelling.size(), false);
    // Holds copies, because appending to records further down may move its elements.
    QVector<racun> open;
    for (int i = 1; i < records.size(); ++i) {
        const racun& b = records[i];
        if (b.storno == 1)
            continue;
        bool paired = false;
        for (int c = 0; c < cancelling.size() && !paired; ++c) {
            const racun& v = records[cancelling[c]];
            if (!used[c] && v.sifra == b.sifra && v.kolicina == -b.kolicina)
                used[c] = paired = true;
        }
        if (!paired)
            open.append(b);
    }
    for (const racun& b : open) {
        // A sale of 2 at 150 gets a line of quantity -2 and amount -300, computed anew from price
        // and quantity. It stands for no order row, hence rbr 0.
        racun v = b;
        v.kolicina = -b.kolicina;
        v.iznos = MyRound(-2, -(b.cena * b.kolicina));
        v.storno = 1;
        v.rbr = 0;
        records.append(v);
    }
    if (cashRecord(model))
        records.append(payment(0, gotovina));
    racun end;
    end.vrsta = -1;
    records.append(end);
    return queueOf(records);
}

void predajRacunStola(TForm1& link, ArticleCheck& check, const RedRacuna& queue, qint32 checkIndex, qint32 stepIndex,
                      bool billSending)
{
    // Queue and indexes must be in place before Provera runs, since it is handed the link's own
    // record. With billSending false the link's flag stays as it was.
    link.StavkeRacuna = queue;
    link.stepIndex = stepIndex;
    link.checkIndex = checkIndex;
    if (billSending)
        link.billSending = 1;
    check.Provera(link.StavkeRacuna[std::size_t(checkIndex)]);
}

} // namespace kasomir
