#include "tests/e2e/rastavljanje/SplitFixture.h"

#include "frontoffice/rastavljanje/StavkeStola.h"

#include <QRandomGenerator>

namespace kasomir::test {

namespace {

using K = RastavljanjeKey;

// A waiter at work on the tables 3 to 6, chosen at random from a fixed seed: orders and
// cancellations in rounds, merges, partial bills by articles and by rounds and whole table
// bills, every bill answered by the device. After every step, for each article the quantity
// still on the tables and the quantity on the restaurant's bills add up to what was ordered
// less what was cancelled, and every order line written is either on a table or on exactly
// one bill line.
class NothingLostOrDoubled : public SplitTest {
protected:
    static constexpr int BillMs = 10000;
    // ZBIR of a partial-bill window: the bill goes unless the chosen lines and the lines left
    // cannot both be fiscalised.
    void bill(DelimicniRacun& window, const KeyValueList& chosen, RastavljanjeKey key)
    {
        QVector<StavkaStola> izabrane;
        QVector<StavkaStola> ostale;
        for (const StavkaStola& s : stavkeStola(e->dm, e->front.sales.BrojStola))
            (chosen.valueOf(QString::number(s.rbr)).isEmpty() ? ostale : izabrane).append(s);
        const bool goes = storniSaStavkama(izabrane, ostale);
        if (goes && informs())
            service.expectMessage();
        press(window, key);
        // A long bill on the printer takes its pauses.
        e->settle(BillMs);
        if (!goes) {
            EXPECT_EQ(window.edtStatusRest.text(), "STORNO MORA NA RACUN SA STAVKOM KOJU PONISTAVA");
        }
    }
    int pick(int n) { return int(random.bounded(quint32(n))); }
    QVector<int> heldTables() const
    {
        QVector<int> held;
        for (const QString& t : rows("SELECT BRSTOLA FROM STOLOVI WHERE SIFKONOB=2 ORDER BY BRSTOLA"))
            held << t.toInt();
        return held;
    }
    int lineCount(int table) const
    {
        return stored(QStringLiteral("SELECT COUNT(*) FROM STOST WHERE BRSTOLA=%1").arg(table)).toInt();
    }
    int highestRound(int table) const
    {
        return stored(QStringLiteral("SELECT MAX(TURA) FROM STOST WHERE BRSTOLA=%1").arg(table)).toInt();
    }
    // A click on the table in the tables grid.
    void select(int table)
    {
        e->screen.prikaziSto(table,
                             stored(QStringLiteral("SELECT COALESCE(SUM(IZNOS), 0) FROM STOST WHERE BRSTOLA=%1").arg(table)).toDouble());
    }

    void order(int table)
    {
        select(table);
        service.expect("TfrmNarudzbina", [this, table](ModalModel& m) {
            auto& n = static_cast<TfrmNarudzbina&>(m);
            for (int entries = 1 + pick(4); entries > 0; --entries) {
                const int before = lineCount(table);
                const bool cancel = pick(4) == 0 && before > 0;
                if (cancel) {
                    n.keyDown(NarudzbinaKey::KeypadMinus);
                    n.edtUnosRest.setText(QString::number(1 + pick(4)));
                } else {
                    const int quantity = 1 + pick(3);
                    n.edtUnosRest.setText(QString::number(quantity));
                    n.keyDown(NarudzbinaKey::KeypadMultiply);
                    n.keyUp(NarudzbinaKey::KeypadMultiply);
                    n.edtUnosRest.setText(pick(2) ? QStringLiteral("1") : QStringLiteral("7"));
                }
                n.keyDown(NarudzbinaKey::Enter);
                if (lineCount(table) == before + 1) {
                    const QStringList row = rows(QStringLiteral("SELECT SIFRA, KOLICINA FROM STOST WHERE BRSTOLA=%1 "
                                                                "ORDER BY RBR DESC").arg(table)).first().split(u'|');
                    ordered[row[0]] += row[1].toDouble();
                    ++written;
                }
            }
            n.close();
        });
        e->screen.BtnNarudzbina.click();
    }
    void merge(int from, int onto)
    {
        service.expect("TfrmSpajanje", [from, onto](ModalModel& m) {
            auto& s = static_cast<TfrmSpajanje&>(m);
            s.edtSto1.setText(QString::number(from));
            s.edtSto2.setText(QString::number(onto));
            s.BtnSpoji.click();
        });
        e->screen.BtnSpajanje.click();
    }
    void byArticles(int table)
    {
        select(table);
        e->screen.rba.click();
        service.expect("TFrmRastaviArt", [this](ModalModel&) {
            TFrmRastaviArt& a = w->art;
            for (int bills = 1 + pick(2); bills > 0 && a.ListArt.count() > 0; --bills) {
                for (int moves = 1 + pick(a.ListArt.count()); moves > 0 && a.ListArt.count() > 0; --moves) {
                    a.ListArt.setRow(pick(a.ListArt.count()));
                    a.BtnNapred.click();
                }
                if (pick(3) == 0 && a.ListArtStampa.count() > 1) {
                    a.ListArtStampa.setRow(pick(a.ListArtStampa.count()));
                    a.BtnNazad.click();
                }
                bill(a, a.ListArtStampa, K::Enter);
            }
            a.close();
        });
        e->screen.BtnRastavljanje.click();
    }
    void byRounds(int table)
    {
        select(table);
        e->screen.rbt.click();
        service.expect("TfrmRastaviTure", [this](ModalModel&) {
            TfrmRastaviTure& t = w->ture;
            for (int bills = 1 + pick(2); bills > 0 && !t.ListTure.items().isEmpty(); --bills) {
                t.ListTureDblClick(pick(int(t.ListTure.items().size())));
                if (t.ListTuraStampa.count() == 0)
                    continue;
                bill(t, t.ListTuraStampa, K::F12);
            }
            t.close();
        });
        e->screen.BtnRastavljanje.click();
    }
    void wholeTable(int table)
    {
        select(table);
        if (informs())
            service.expectMessage();
        key({}, Key::Enter);
        e->settle(BillMs);
    }
    void openTable()
    {
        for (int t = 3; t <= 6; ++t)
            if (stored(QStringLiteral("SELECT SIFKONOB FROM STOLOVI WHERE BRSTOLA=%1").arg(t)).toInt() == -1) {
                key(QString::number(t), Key::F8);
                return;
            }
    }

    void expectNothingLost(int step)
    {
        for (const QString& sifra : {QStringLiteral("1"), QStringLiteral("7")}) {
            const double onTables =
                stored(QStringLiteral("SELECT COALESCE(SUM(KOLICINA), 0) FROM STOST WHERE SIFRA=:s"), {{"s", sifra}}).toDouble();
            const double billed = stored(QStringLiteral("SELECT COALESCE(SUM(p.prodato), 0) FROM prodato p, RACUNI r "
                                                        "WHERE p.brrac=r.BROJ AND p.godina=r.GODINA AND r.BRSTOLA<>0 "
                                                        "AND p.sifra=:s"),
                                         {{"s", sifra}})
                                      .toDouble();
            ASSERT_DOUBLE_EQ(onTables + billed, ordered.value(sifra)) << "article " << sifra.toStdString() << ", step " << step;
        }
        const int lines = stored("SELECT COUNT(*) FROM STOST").toInt() + stored("SELECT COUNT(*) FROM prodato").toInt();
        ASSERT_EQ(lines, written) << "step " << step;
        ASSERT_EQ(stored("SELECT COUNT(*) FROM RACUNI WHERE STATUS<>1").toInt(), 0) << "step " << step;
        ASSERT_TRUE(e->screen.edtUnosRest.enabled()) << "step " << step;
    }

    QRandomGenerator random;
    QMap<QString, double> ordered{{QStringLiteral("1"), 2}, {QStringLiteral("7"), 1}};
    int written = 4;
};

} // namespace

TEST_P(NothingLostOrDoubled, AWaitersShiftAtRandom)
{
    random.seed(20250305u + quint32(model()) * 7 + quint32(kind()));
    open();
    holdTable(4, 2);
    for (int step = 0; step < 250; ++step) {
        const QVector<int> held = heldTables();
        if (held.size() < 2 || pick(8) == 0) {
            openTable();
        } else {
            const int table = held[pick(int(held.size()))];
            const bool lines = lineCount(table) > 0;
            switch (pick(6)) {
            case 0:
            case 1: order(table); break;
            case 2: {
                int onto = held[pick(int(held.size()))];
                if (onto != table)
                    merge(table, onto);
                break;
            }
            case 3:
                if (lines)
                    byArticles(table);
                break;
            case 4:
                if (lines && highestRound(table) > 0)
                    byRounds(table);
                break;
            case 5:
                if (lines)
                    wholeTable(table);
                break;
            }
        }
        expectNothingLost(step);
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(stored("SELECT COUNT(*) FROM RACUNI").toInt(), 10);
}

KASOMIR_RESTORAN_CASES(NothingLostOrDoubled, 1, 4);

} // namespace kasomir::test
