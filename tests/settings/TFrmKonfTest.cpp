/*
 * Exercises the configuration window's model without widgets, mainly the path of its OK button. OK
 * first calls ponistiPocetnuProveru, then checks the entries, writes the owner file, saves the
 * settings, copies them to the link, opens the database and the device connection, then the
 * scanner and terminal ports if they are used, and ends with the initial check. The first failure
 * shows its message and stops the rest, and the environment's log shows how far the OK came. The
 * remaining tests cover how the controls affect one another and how a stored record is loaded into
 * them.
 */
#include "KonfFixture.h"

#include "settings/KonfiguracijaFile.h"

using namespace kasomir;

namespace {

using Konf = KonfFixture;

// What a dialog is expected to have shown. The window is "TDialogMain" or "TDialog" for the
// program's own windows and "error" for a plain message, which has an empty title.
struct Shown {
    const char* window;
    const char* title;
    const char* text;
};

void expectShown(const ScriptedDialogService::Shown& s, const Shown& e)
{
    EXPECT_EQ(s.window, QLatin1String(e.window));
    EXPECT_EQ(s.title, QLatin1String(e.title));
    EXPECT_EQ(s.text, QLatin1String(e.text));
}

} // namespace

TEST_F(Konf, OkRefusesBadEntriesInOrderAndWritesNothing)
{
    struct Case {
        const char* what;
        void (*enter)(TFrmKonf&);
        Shown shown;
    };
    // The first two cases also empty a field that a later rule would refuse, which proves the
    // order: the number is checked before the address, and the address before the empty fields.
    const Case cases[] = {
        {"letter in the device number", [](TFrmKonf& f) { f.EdtBroj.setText("12a4"); f.edtDuzina.clear(); },
         {"TDialogMain", "GRESKA!", "Broj kase mora biti numericki!"}},
        {"TCP/IP without an address",
         [](TFrmKonf& f) { f.CBModel.pick(2); f.rbIP.click(); f.edtIP.setText("   "); f.EdtBaza.clear(); },
         {"TDialogMain", "Greska", "Morate uneti IP adresu!"}},
        {"empty device number", [](TFrmKonf& f) { f.EdtBroj.clear(); },
         {"TDialog", "GRESKA!", "Svi parametri moraju biti definisani!"}},
        {"empty database folder", [](TFrmKonf& f) { f.EdtBaza.clear(); },
         {"TDialog", "GRESKA!", "Svi parametri moraju biti definisani!"}},
        {"name length not a number", [](TFrmKonf& f) { f.edtDuzina.setText("3x"); },
         {"TDialogMain", "GRESKA!", "Duzina za naziv mora biti ceo broj!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one window, so the entries are set again before each one. Loading the
        // default record then resets the model, link and name length a previous case changed, and
        // because it also fills in the default database folder, that entry is replaced afterwards.
        SetUp();
        frm.prikaziPodesavanja(SetKonfiguracija{});
        frm.EdtBaza.setText(dir.path());
        c.enter(frm);
        // The answer has to be scripted before the click, because the dialog is answered while the
        // click is still running.
        if (QLatin1String(c.shown.window) == QLatin1String("TDialog"))
            expectDialog();
        else
            expectDialogMain();
        env.log.clear();
        frm.BitBtn1.click();
        service.verify();
        expectShown(service.last(), c.shown);
        // The pending initial check is cancelled even when the entries are refused, and nothing
        // else outside the window is touched.
        EXPECT_EQ(env.log, QStringList{"ponisti"});
        EXPECT_FALSE(exists("vlasnik.ini"));
        EXPECT_FALSE(exists("Konfiguracija.dat"));
        EXPECT_EQ(record, SetKonfiguracija{});
    }
}

TEST_F(Konf, OkSavesEveryKeyFromItsControlAndReconnects)
{
    // Put straight into the record and not through a control. OK has to carry it over, so it
    // cannot build the new record from the controls alone.
    record.ComPutanje.insert(2, QStringLiteral("/dev/ttyUSB0"));
    // pick takes a row counted from 0, and the stored number depends on the list. Row 1 of CBPort
    // is port 2, and row 2 of CBModel is model 4, because there is no model 3. In cbBCPort and
    // cbPos row 0 means unused, so rows 3 and 4 are stored as 3 and 4.
    frm.CBPort.pick(1);
    frm.CBModel.pick(2);
    frm.rbIP.click();
    // The spaces around the address are dropped before it is saved and used to connect.
    frm.edtIP.setText(QStringLiteral(" 192.168.1.20 "));
    frm.cbFioka.pick(1);
    frm.cbTipBaze.pick(1);
    frm.cbBCPort.pick(3);
    frm.cbPos.pick(4);
    frm.cbPDV.pick(0);
    frm.edtDuzina.setText(QStringLiteral("20"));
    frm.cb1red.pick(1);
    frm.edt1red.setText(QStringLiteral("Dobro dosli"));
    frm.cb2red.pick(2);
    // Row 2 shows the date and time, so this text is not saved: DrugiRedTekst is expected to be
    // empty below. Row 1 keeps its text, as the first line shows.
    frm.edt2red.setText(QStringLiteral("ostaje u polju"));
    frm.cbMem.setChecked(true);

    frm.BitBtn1.click();

    SetKonfiguracija expected;
    expected.ComPutanje.insert(2, QStringLiteral("/dev/ttyUSB0"));
    expected.Duzina = 20;
    expected.Port = 2;
    expected.Model = 4;
    expected.IBFM = QStringLiteral("000123");
    expected.Fioka = 2;
    expected.putanjaBaza = dir.path() + QStringLiteral("/baza/");
    expected.TipBaze = 2;
    expected.BarKodPort = 3;
    expected.pdv = 1;
    expected.konekcija = 1;
    expected.IP = QStringLiteral("192.168.1.20");
    expected.EFTPos = 4;
    expected.PrviRed = 1;
    expected.PrviRedTekst = QStringLiteral("Dobro dosli");
    expected.DrugiRed = 2;
    expected.DrugiRedTekst = QString();
    expected.Zaokruzi = 0;
    expected.Memo = 1;
    EXPECT_EQ(record, expected);
    // The same record must reach three places: the program's own record, the copy for the link,
    // and the file.
    EXPECT_EQ(env.kopija, expected);
    EXPECT_EQ(KonfiguracijaFile(dir.path()).load().record, expected);
    // Each owner line ends with a newline, and one empty line closes the block.
    EXPECT_EQ(read("vlasnik.ini"), QByteArray("Prodavnica\nMesto\n\n"));
    // With TCP/IP chosen, "tcp" takes the place of "port". "citac" and "terminal" appear because
    // both ports are in use, and "provera" comes last, after all connections have succeeded.
    EXPECT_EQ(env.log, (QStringList{"ponisti", "link", "baza 2 " + expected.putanjaBaza, "tcp 192.168.1.20", "citac",
                                    "terminal", "provera"}));
    EXPECT_TRUE(service.shown().isEmpty());
}

TEST_F(Konf, OkOverSerialOpensTheDevicePortAndSkipsUnusedPorts)
{
    frm.cb2red.pick(1);
    frm.edt2red.setText(QStringLiteral("Hvala"));
    frm.BitBtn1.click();
    // The scanner and terminal were left unused, so their ports are not opened, and the serial
    // link logs "port" where TCP/IP would log "tcp".
    EXPECT_EQ(env.log, (QStringList{"ponisti", "link", "baza 1 " + frm.EdtBaza.text(), "port", "provera"}));
    EXPECT_EQ(record.konekcija, 0);
    EXPECT_EQ(record.DrugiRed, 1);
    EXPECT_EQ(record.DrugiRedTekst, QStringLiteral("Hvala"));
    // The first line is unused, so its text is saved empty and not as the single space a default
    // record holds.
    EXPECT_EQ(record.PrviRedTekst, QString());
}

TEST_F(Konf, OwnerBlockIsWrittenUpToItsFirstEmptyLine)
{
    // In the first case "Mesto" and "PIB" follow an empty line and are left out. A block that
    // starts with an empty line gives a file with no bytes at all, without even the closing empty
    // line.
    const struct {
        const char* block;
        QByteArray file;
    } cases[] = {
        {"Firma\n\nMesto\nPIB", "Firma\n\n"},
        {"Firma\nMesto", "Firma\nMesto\n\n"},
        {"\nFirma", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        frm.reVlasnik.setText(QString::fromUtf8(c.block));
        frm.BitBtn1.click();
        // Checked apart from the contents, since the last case expects an empty file and not a
        // missing one.
        EXPECT_TRUE(exists("vlasnik.ini"));
        EXPECT_EQ(read("vlasnik.ini"), c.file);
    }
}

TEST_F(Konf, FailuresAfterSavingEndTheOkWithTheirMessage)
{
    using Veza = KonfEnvironment::Veza;
    struct Case {
        const char* what;
        void (*setUp)(FakeKonfEnvironment&, TFrmKonf&);
        Shown shown;
        QStringList calls;   // after "ponisti", "link" and the database
    };
    // An empty Veza text means the port did not open, and the window uses its own message. A text
    // in Veza is shown as it is for the device and scanner ports, while the TCP link and the card
    // terminal show their own message whatever the text says. The calls show that a failed step
    // keeps the later ones from running.
    const Case cases[] = {
        {"database", [](FakeKonfEnvironment& e, TFrmKonf&) { e.baza = false; },
         {"TDialogMain", "GRESKA", "Problem u otvaranju baze.Proverite konfiguraciju putanje"}, {}},
        {"device port", [](FakeKonfEnvironment& e, TFrmKonf&) { e.portKase = Veza{false, {}}; },
         {"TDialog", "Greska", "Port nije otvoren! Proverite kablove."}, {"port"}},
        {"device port component error",
         [](FakeKonfEnvironment& e, TFrmKonf&) { e.portKase = Veza{false, "Problem u otvaranju porta (win error code: 2)"}; },
         {"error", "", "Problem u otvaranju porta (win error code: 2)"}, {"port"}},
        {"TCP link",
         [](FakeKonfEnvironment& e, TFrmKonf& f) {
             e.tcp = Veza{false, "refused"};
             f.CBModel.pick(2);
             f.rbIP.click();
             f.edtIP.setText("10.0.0.9");
         },
         {"TDialog", "GRESKA", "Problem u uspostavljanju konekcije! Proverite kablove"}, {"tcp 10.0.0.9"}},
        {"scanner port",
         [](FakeKonfEnvironment& e, TFrmKonf& f) { e.citac = Veza{false, {}}; f.cbBCPort.pick(2); },
         {"TDialog", "Greska", "Port za Bar-kod citac nije otvoren! Proverite kablove."}, {"port", "citac"}},
        {"scanner port component error",
         [](FakeKonfEnvironment& e, TFrmKonf& f) { e.citac = Veza{false, "Problem u otvaranju porta (win error code: 5)"}; f.cbBCPort.pick(2); },
         {"error", "", "Problem u otvaranju porta (win error code: 5)"}, {"port", "citac"}},
        {"card terminal port",
         [](FakeKonfEnvironment& e, TFrmKonf& f) { e.terminal = Veza{false, "Problem u otvaranju porta (win error code: 2)"}; f.cbPos.pick(1); },
         {"TDialog", "Greska", "Port za EFT Pos terminal nije otvoren! Proverite kablove."}, {"port", "terminal"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigned in place, because the window works with this very object. The assignment also
        // clears the log and restores the successful answers.
        env = FakeKonfEnvironment();
        frm.prikaziPodesavanja(SetKonfiguracija{});
        c.setUp(env, frm);
        // Three kinds of window need three kinds of scripted answer; the plain message has no
        // button to press.
        const QString window = QLatin1String(c.shown.window);
        if (window == "TDialog")
            expectDialog();
        else if (window == "TDialogMain")
            expectDialogMain();
        else
            service.expectMessage();
        // The service counts beeps across all cases, so only the difference belongs to this one.
        // The database failure is the only one that beeps.
        const int beeps = service.beeps();
        frm.BitBtn1.click();
        service.verify();
        expectShown(service.last(), c.shown);
        EXPECT_EQ(service.beeps() - beeps, c.what == QLatin1String("database") ? 1 : 0);
        // The folder is read from the control, because loading the default record replaced the
        // fixture's path.
        EXPECT_EQ(env.log, QStringList({"ponisti", "link", "baza 1 " + frm.EdtBaza.text()}) + c.calls);
        // A failed connection does not undo the save: the file and the record in memory hold the
        // new settings.
        EXPECT_EQ(KonfiguracijaFile(dir.path()).load().record, record) << "saved before the failure";
    }
}

TEST_F(Konf, UnwritableOwnerFileEndsTheOkBeforeTheSettingsAreSaved)
{
    // A folder under the owner file's name makes writing that file fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("vlasnik.ini")));
    service.expectMessage();
    frm.BitBtn1.click();
    service.verify();
    EXPECT_EQ(service.last().window, QStringLiteral("error"));
    EXPECT_TRUE(service.last().text.contains(QStringLiteral("vlasnik.ini")));
    // The owner file is written before the settings, so its failure leaves no settings file, and
    // the log stops before the link, database and ports.
    EXPECT_FALSE(exists("Konfiguracija.dat"));
    EXPECT_EQ(env.log, QStringList{"ponisti"});
}

TEST_F(Konf, TcpIpIsOfferedOnlyForDovran)
{
    frm.CBModel.pick(2);
    frm.rbIP.click();
    ASSERT_TRUE(frm.rbIP.checked());
    EXPECT_FALSE(frm.rbCom.checked());

    frm.CBModel.pick(2);   // Dovran again: the link stays TCP/IP
    EXPECT_TRUE(frm.rbIP.checked());

    // Leaving Dovran while TCP/IP is chosen moves the link back to the serial port without a
    // message. The message comes only when the user asks for TCP/IP, as below.
    frm.CBModel.pick(1);   // Mirast
    EXPECT_TRUE(frm.rbCom.checked());
    EXPECT_FALSE(frm.rbIP.checked());

    expectDialogMain();
    frm.rbIP.click();
    service.verify();
    expectShown(service.last(),
                {"TDialogMain", "Greska", "Izabrani model fiskalnog uredjaja ne podrzava ovu funkcionalnost!"});
    EXPECT_TRUE(frm.rbCom.checked());
    EXPECT_FALSE(frm.rbIP.checked());
}

TEST_F(Konf, RoundingIsOfferedOnlyForLumar)
{
    // The window starts on Lumar, row 0, so the box can be ticked.
    frm.cbZaokruzi.setChecked(true);
    EXPECT_TRUE(frm.cbZaokruzi.enabled());

    frm.CBModel.pick(3);   // Zenro
    EXPECT_FALSE(frm.cbZaokruzi.checked());
    EXPECT_FALSE(frm.cbZaokruzi.enabled());

    expectDialogMain();
    // Ticking from code gets past the disabled control, so the model has to refuse the change
    // itself, with a message, and take the tick out again.
    frm.cbZaokruzi.setChecked(true);
    service.verify();
    EXPECT_EQ(service.last().text, QStringLiteral("Izabrani model fiskalnog uredjaja ne podrzava ovu funkcionalnost!"));
    EXPECT_FALSE(frm.cbZaokruzi.checked());

    // Going back to Lumar makes the box available again but does not restore the earlier tick.
    frm.CBModel.pick(0);
    EXPECT_TRUE(frm.cbZaokruzi.enabled());
    EXPECT_FALSE(frm.cbZaokruzi.checked());
}

TEST_F(Konf, DisplayLineSetToUnusedEmptiesItsText)
{
    frm.edt1red.setText(QStringLiteral("prvi"));
    frm.edt2red.setText(QStringLiteral("drugi"));
    frm.cb1red.pick(1);
    frm.cb2red.pick(2);
    // Only row 0 empties the field. The date and time row leaves the text in place, even though OK
    // does not save it.
    EXPECT_EQ(frm.edt1red.text(), QStringLiteral("prvi"));
    EXPECT_EQ(frm.edt2red.text(), QStringLiteral("drugi"));
    frm.cb1red.pick(0);
    frm.cb2red.pick(0);
    EXPECT_EQ(frm.edt1red.text(), QString());
    EXPECT_EQ(frm.edt2red.text(), QString());
}

TEST_F(Konf, LoadingFillsTheControlsAndKeepsThemForValuesOutsideTheLists)
{
    SetKonfiguracija r;
    r.Duzina = 24;
    r.Port = 3;
    r.Model = 5;
    r.IBFM = QStringLiteral("445566");
    r.BarKodPort = 8;
    r.DrugiRed = 2;
    // Stored together with model 5, which does not offer rounding. Picking such a model by hand
    // clears the tick, but loading must keep the stored value and only disable the box.
    r.Zaokruzi = 1;
    frm.prikaziPodesavanja(r);
    EXPECT_EQ(frm.edtDuzina.text(), QStringLiteral("24"));
    EXPECT_EQ(frm.CBPort.text(), QStringLiteral("COM3"));
    EXPECT_EQ(frm.CBModel.text(), QStringLiteral("Zenro"));
    EXPECT_EQ(frm.EdtBroj.text(), QStringLiteral("445566"));
    EXPECT_EQ(frm.cbBCPort.text(), QStringLiteral("COM8"));
    EXPECT_EQ(frm.cb2red.text(), QStringLiteral("DATUM I VREME"));
    // Loading and every reconnection only disable the stored rounding for another model.
    EXPECT_TRUE(frm.cbZaokruzi.checked());
    EXPECT_FALSE(frm.cbZaokruzi.enabled());
    frm.omoguciZaokruzi();
    EXPECT_TRUE(frm.cbZaokruzi.checked());

    // Each of the four values misses its list: ports end at 8, there is no model 3, the drawer
    // setting starts at 1, and the display choices end at 2. The controls must keep what the
    // previous load put there, so "COM3" and "Zenro" below come from r.
    SetKonfiguracija outside = r;
    outside.Port = 9;
    outside.Model = 3;
    outside.Fioka = 0;
    outside.DrugiRed = 7;
    frm.prikaziPodesavanja(outside);
    EXPECT_EQ(frm.CBPort.text(), QStringLiteral("COM3"));
    EXPECT_EQ(frm.CBModel.text(), QStringLiteral("Zenro"));
    // From the default drawer value 1 in r, which is the row "NE"; 0 does not change it.
    EXPECT_EQ(frm.cbFioka.text(), QStringLiteral("NE"));
    EXPECT_EQ(frm.cb2red.text(), QStringLiteral("DATUM I VREME"));
    EXPECT_TRUE(service.shown().isEmpty()) << "loading shows no message";

    frm.prikaziVlasnika({QStringLiteral("Firma"), QStringLiteral("Mesto"), QString()});
    // The lines are joined with newlines, so the empty last line shows up as a newline at the end.
    EXPECT_EQ(frm.reVlasnik.text(), QStringLiteral("Firma\nMesto\n"));
}

TEST_F(Konf, OtkazClosesAndMemorandumShowsTheLogoWindow)
{
    bool closed = false;
    // With no real window here, a close is seen only through the model's closeRequested signal.
    QObject::connect(&frm, &ModalModel::closeRequested, [&closed] { closed = true; });
    service.expect(QStringLiteral("TfrmMemorandum"), ScriptedDialogService::press(&TfrmMemorandum::BitBtn2));
    // Opens the logo window, where the script presses its BitBtn2. Closing that window must not
    // close the configuration window as well.
    frm.BitBtn3.click();
    service.verify();
    EXPECT_FALSE(closed);
    frm.BitBtn2.click();
    EXPECT_TRUE(closed);
    // Neither button reaches the environment; even the cancelling of the initial check belongs to
    // OK alone.
    EXPECT_TRUE(env.log.isEmpty());
}
