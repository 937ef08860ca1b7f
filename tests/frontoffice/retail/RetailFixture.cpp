/*
 * Builds the world the retail tests run in and gives them short steps to drive it. SetUp() fills a
 * database in a temporary directory, opens it in dm, joins link, replies and form, and ends with
 * use(), which connects a fresh simulated device. The steps then type into the form and advance
 * virtual time, and the readers look at the frames, the device, the grid or the database. Each
 * use() starts a new device and a new list of frames.
 */
#include "tests/frontoffice/retail/RetailFixture.h"
#include "tests/support/StoredRows.h"

#include "data/Statement.h"
#include "tools/InitDb.h"

namespace kasomir::test {

// Set only here because dialogs is built before link; until then its model callback falls back to
// 1.
RetailTest::RetailTest() { linkPtr = &link; }

// The transports are declared after link and so are destroyed before it; detaching first keeps
// link from holding a dead port.
RetailTest::~RetailTest() { link.attachComPort(nullptr); }

void RetailTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    createDatabase(DatabaseKind::Mdb, dir.path(), true);
    {
        // The block ends this connection's life before dm opens the same database, and seed() has
        // to add its rows inside it.
        Database db;
        db.open(int(DatabaseKind::Mdb), dir.path());
        const QString sql = QStringLiteral(
            "INSERT INTO artikli (sifra, barkod, naziv, cena, stopa, lager) VALUES (:s, :b, :n, :c, :t, 100)");
        // barkod is a QVariant so that a row can go without one, as KOLAC does.
        const struct {
            const char* sifra;
            QVariant barkod;
            const char* naziv;
            double cena;
            int stopa;
        } rows[] = {{"123456", QVariant(), "KOLAC", 0.75, 0},
                    {"11", QStringLiteral("2345678000000"), "SIR NA MERU", 1000, 1},
                    {"K1", QStringLiteral("8600000000017"), "KAFA ZRNO", 300, 0}};
        for (const auto& r : rows)
            db.execute(sql, {{"s", r.sifra}, {"b", r.barkod}, {"n", r.naziv}, {"c", r.cena}, {"t", r.stopa}});
        seed(db);
    }
    dm.ModelKase = [this] { return link.ModelKase; };
    dm.OtvoriBazu(int(DatabaseKind::Mdb), dir.path());

    // Fails a test that would otherwise change the time of the machine it runs on.
    link.clockSetter = [](const QDateTime&) { ADD_FAILURE() << "the computer clock must not be set in tests"; };
    link.FabrickiBroj = QStringLiteral("123456");
    link.replies = &replies;
    link.windows.start = &start;
    link.windows.bookkeeping = &books;
    replies.connectBills(dm, books, check);
    form.attachPeripherals(terminal, scanner);
    sales.BrojOperatera = 1;
    // Comes last because use() reads the articles through dm, which must be open by now.
    use(1);
}

void RetailTest::use(int model)
{
    // Whatever the previous device left in flight is forgotten.
    link.TimerKasa.setEnabled(false);
    // The old wire refers to the old device, so the port is detached and the wire dropped before
    // the device is replaced.
    link.emptyRx();
    link.ModelKase = model;
    settings.Model = model;
    link.attachComPort(nullptr);
    wire.reset();
    device = makeSimulator(model, clock, SimOptions{});
    wire = std::make_unique<SimTransport>(*device);
    link.attachComPort(wire.get());

    std::vector<MirrorRow> rows;
    Table& artikli = dm.artikli;
    int number = 0;
    for (artikli.first(); !artikli.eof(); artikli.next()) {
        // Numbers run from 1 in table order and go to the mirror and the device alike; if they
        // differed, a sale would name the wrong article.
        ++number;
        const QString naziv = artikli.field("naziv").asString();
        const double cena = artikli.field("cena").asFloat();
        const int stopa = artikli.field("stopa").asInteger();
        rows.push_back({artikli.field("sifra").asString(), number, artikli.field("barkod").asString(), naziv, cena,
                        qint16(stopa)});
        // Prices are kept in hundredths and rounded, as 0.29 * 100 falls just short of 29 and
        // would be cut to 28.
        device->state().articles[number] = SimArticle{naziv.toLatin1(), qint64(qRound64(cena * 100)), stopa};
    }
    ASSERT_EQ(mirror.replaceAll(rows), QString());
}

void RetailTest::useRecorder(int model)
{
    use(model);
    link.attachComPort(&recorder);
}

QList<QByteArray> RetailTest::sent() const
{
    // The frames of wire begin anew with each use(), so a count taken before reopen() says nothing
    // afterwards.
    if (link.ComPort() == &recorder) {
        QList<QByteArray> out;
        for (const auto& w : recorder.written)
            out << w.bytes;
        return out;
    }
    return wire->writes;
}

int RetailTest::lastCommand() const
{
    const QList<QByteArray> frames = sent();
    // The cast keeps a command of 0x80 or more from turning negative, where 0xFF would look like
    // the -1 for none.
    return frames.isEmpty() || frames.last().size() < 8 ? -1 : quint8(frames.last().at(7));
}

void RetailTest::open()
{
    form.setShowing(true);
    form.FormShow();
    settle();
}

void RetailTest::reopen(int model)
{
    use(model);
    // The question appears only for a bill with STATUS 0, so it is expected only then, and before
    // open() raises it.
    const QVariant status =
        stored("SELECT STATUS FROM RACUNI WHERE GODINA=2025 AND BROJ=(SELECT MAX(BROJ) FROM RACUNI WHERE GODINA=2025)");
    if (status.isValid() && status.toInt() == 0)
        service.expect("TForm5", ScriptedDialogService::press(&TForm5::BitBtn1));
    open();
}

void RetailTest::press(RetailKey key)
{
    form.keyDown(key);
    form.keyUp(key);
    settle();
}

void RetailTest::enter(const QString& text)
{
    type(text);
    press(RetailKey::Enter);
}

QVariant RetailTest::stored(const QString& sql, const QVariantMap& params) const
{
    // Reads the database by its path and not through dm. Before the :: only the namespace can be
    // meant, not this method of the same name.
    return stored::value(int(DatabaseKind::Mdb), dir.path(), sql, params);
}

QString RetailTest::line(int row) const
{
    QStringList cells;
    for (int col = TForm2::Sifra; col <= TForm2::Stopa; ++col)
        cells << form.sgArtikli.cell(col, row);
    return cells.join(u'|');
}

QStringList RetailTest::receipt() const
{
    QStringList out;
    if (device->state().receipt)
        for (const SimReceiptLine& l : device->state().receipt->lines)
            out << QStringLiteral("%1:%2:%3").arg(l.article).arg(l.quantity).arg(l.amount);
    return out;
}

int RetailTest::deviceNumber(const QString& sifra) const
{
    for (int i = 0; i < mirror.count(); ++i)
        if (mirror.at(i).KSIFRA == sifra)
            return mirror.at(i).SIFRA;
    // Numbers start at 1, so 0 means the mirror lacks the article.
    return 0;
}

QStringList RetailTest::payments() const
{
    // Stays empty when no receipt is open; a cheque of 30 reads "1:3000".
    QStringList out;
    if (device->state().receipt)
        for (const SimPayment& p : device->state().receipt->payments)
            out << QStringLiteral("%1:%2").arg(p.type).arg(p.amount);
    return out;
}

} // namespace kasomir::test
