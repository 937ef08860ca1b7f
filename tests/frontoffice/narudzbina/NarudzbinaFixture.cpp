/*
 * Prepares a database and an order window for the tests, and gives them short calls to drive the
 * window and read back what it stored. SetUp creates the database, opens it through dm and
 * attaches the recorders, so it has to succeed before the rest is used. Orders and cancellations
 * go through the form as key presses, while rows, stored and execute reach the database past the
 * form.
 */
#include "tests/frontoffice/narudzbina/NarudzbinaFixture.h"
#include "tests/support/StoredRows.h"

#include "data/Statement.h"
#include "tools/InitDb.h"

namespace kasomir::test {

void NarudzbinaTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    createDatabase(kind_, dir.path(), true);
    // At a price of 0.75 a quantity of 0,875 comes to 0.65625, which tells truncation (0.65) from
    // rounding (0.66).
    execute(QStringLiteral("INSERT INTO artikli (sifra, barkod, naziv, cena, stopa, lager, VRSTA) "
                           "VALUES ('30', '654321', 'PIVO', 0.75, 0, 100, 'P')"));
    execute(QStringLiteral("INSERT INTO artikli (sifra, naziv, cena, stopa, lager) "
                           "VALUES ('123456', 'KOLAC', 95, 0, 100)"));
    dm.OtvoriBazu(int(kind_), dir.path());
    link.ModelKase = 1;
    settings.Model = 1;
    settings.Zaokruzi = 1;
    front.TekuciKonobar = Konobar{2, QStringLiteral("Konobar"), QStringLiteral("2"), false};
    form.restoran = &restoran;
    form.viewer = &viewer;
    form.attachScanner(scanner);
}

void NarudzbinaTest::inWindow(qint32 sto, qint32 tura, const std::function<void()>& body)
{
    // Registered before narudzbina is called, because the body runs inside that call while the
    // window is shown.
    service.expect(QStringLiteral("TfrmNarudzbina"), [&body](ModalModel& m) {
        body();
        m.close();
    });
    form.narudzbina(sto, tura);
}

qint32 NarudzbinaTest::poslednjaTura(qint32 sto) const
{
    // MAX over no rows is null, which becomes 0 for a table without orders.
    const QVariant v = stored(QStringLiteral("SELECT MAX(TURA) FROM STOST WHERE BRSTOLA=:b"), {{"b", sto}});
    return v.isNull() ? 0 : v.toInt();
}

void NarudzbinaTest::order(const QString& q, const QString& code)
{
    form.edtUnosRest.setText(q);
    press(NarudzbinaKey::KeypadMultiply);
    enter(code);
}

void NarudzbinaTest::cancel(int position)
{
    press(NarudzbinaKey::KeypadMinus);
    enter(QString::number(position));
}

QStringList NarudzbinaTest::rows(qint32 sto) const
{
    QStringList out;
    for (const QString& r : stored::rows(int(kind_), dir.path(),
                                         QStringLiteral("SELECT RBR, SIFRA, KOLICINA, IZNOS, STORNO, TURA FROM STOST "
                                                        "WHERE BRSTOLA=") + QString::number(sto)
                                             + QStringLiteral(" ORDER BY RBR")))
        out << r;
    return out;
}

QVariant NarudzbinaTest::stored(const QString& sql, const QVariantMap& params) const
{
    return stored::value(int(kind_), dir.path(), sql, params);
}

void NarudzbinaTest::execute(const QString& sql) const
{
    // A Database of its own per call lets SetUp insert articles before dm is open, and lets tests
    // change the schema while the window is shown.
    Database db;
    db.open(int(kind_), dir.path());
    db.execute(sql, {});
}

} // namespace kasomir::test
