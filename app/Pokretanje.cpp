/*
 * Takes the program from its start window to a checked device, and opens the database and ports
 * for both start-up and the configuration window. pokretanje runs in a fixed order: reset state,
 * show load errors, read the owner file, open the database, book kept steps, open the ports, check
 * the device. A failing step ends the sequence there, except for the load errors, which are only
 * shown. Port functions report through Veza, which holds the open state and the error text, so
 * TransportError does not pass beyond them.
 */
#include "app/KasomirProgram.h"

#include "app/Naslov.h"
#include "data/DataError.h"
#include "device/books/KeptStepsAtStart.h"
#include "device/link/StartupCheck.h"
#include "device/link/TcpTransport.h"
#include "settings/VlasnikFile.h"

#include <QRandomGenerator>

namespace kasomir {

namespace {

constexpr int kPauzaPreTcpMs = 1000;

} // namespace

void KasomirProgram::pokretanje()
{
    // Shared state.
    Form2.TimerStatus.setEnabled(false);
    frmRestoran.TimerStatusRest.setEnabled(false);
    frmPocetna.state = StartWindowState{};
    frmPocetna.BtnKasomir.setEnabled(false);
    link.clearJobState();

    frmPocetna.Caption.setCaption(programTitle());
    Glavna.Caption.setCaption(programTitle());
    dialogs.Uputstvo.Caption.setCaption(programTitle());

    QRandomGenerator random(quint32(scheduler.currentDateTime().toMSecsSinceEpoch()));
    // The upper bound is exclusive, so the sequence starts somewhere from 1 to 49.
    link.frameSequence = int(random.bounded(1, 50));
    link.emptyRx();

    prikaziGreskeUcitavanja();

    const VlasnikFile::Ucitano vlasnik = VlasnikFile(folder).load();
    FrmKonf.reVlasnik.clear();
    if (!vlasnik.error.isEmpty()) {
        qWarning("%s", qUtf8Printable(vlasnik.error));
        dialogs.service.error(vlasnik.error);
        return;
    }
    FrmKonf.prikaziVlasnika(vlasnik.lines);

    FrmKonf.prikaziPodesavanja(settings);
    // Must precede opening the database: Podesavanja, run after the connection, takes the model
    // from link.ModelKase and not from settings.
    kopirajULink(settings);

    if (!otvoriBazuPodataka(settings.TipBaze, settings.putanjaBaza)) {
        link.PrikaziUputstvo();
        return;
    }
    // Needs the open database, and comes before the ports are opened, so kept steps are booked
    // ahead of anything the device sends in this run.
    if (!knjiziSacuvaneKorake())
        return;
    if (!OtvoriPortove())
        return;
    PocetnaProvera();
}

bool KasomirProgram::OtvoriPortove()
{
    const struct {
        qint32 com;
        LinkPorts::Serial port;
    } dodatni[] = {{settings.BarKodPort, LinkPorts::Serial::Citac}, {settings.EFTPos, LinkPorts::Serial::Terminal}};
    for (const auto& d : dodatni) {
        // COM number 0 means the device is not in use and is skipped. With BarKodPort 0 and EFTPos
        // 3, only the terminal's port is opened, on COM 3.
        if (d.com != 0 && !otvoriSerijski(d.port, d.com).otvoren) {
            link.PrikaziUputstvo();
            return false;
        }
    }

    if (settings.konekcija == 0) {
        const Veza veza = otvoriSerijski(LinkPorts::Serial::Kasa, settings.Port);
        // An error text and an open port can occur together. Then the menu's Kasa is disabled but
        // start-up goes on; only a port that is not open stops it.
        if (!veza.greska.isEmpty())
            Glavna.Kasa.setEnabled(false);
        if (!veza.otvoren) {
            link.PrikaziUputstvo();
            return false;
        }
        return true;
    }
    if (!poveziTcp(settings.IP).otvoren) {
        link.PrikaziUputstvo();
        return false;
    }
    return true;
}

// The qualified name reaches the free function; unqualified, the lookup would stop at this member.
void KasomirProgram::PocetnaProvera() { kasomir::PocetnaProvera(link, frmPocetna.state); }

void KasomirProgram::Podesavanja()
{
    FrmKonf.omoguciZaokruzi();
    Form2.podesiZaModel(link.ModelKase);
    artikli.FrmArt.BtnSync.setVisible(link.ModelKase == 4);
    izvestaji.frmIzvestaji.podesi(link.ModelKase);
    frmRestoran.podesiZaModel(link.ModelKase);
    backoffice.Podesavanja(link.ModelKase);
}

void KasomirProgram::ponistiPocetnuProveru()
{
    frmPocetna.state.startupCheck = 0;
    frmPocetna.state.deviceReady = 0;
}

void KasomirProgram::kopirajULink(const SetKonfiguracija& record)
{
    link.DuzinaNaziva = record.Duzina;
    link.BrojPorta = record.Port;
    link.ModelKase = record.Model;
    link.FabrickiBroj = record.IBFM;
    link.konekcija = record.konekcija;
}

bool KasomirProgram::OtvoriBazu(qint32 tipBaze, const QString& putanjaBaza)
{
    // The kept steps are tried only when the database has opened.
    return otvoriBazuPodataka(tipBaze, putanjaBaza) && knjiziSacuvaneKorake();
}

bool KasomirProgram::knjiziSacuvaneKorake()
{
    // An empty text means everything was booked; otherwise it is the message for the user.
    const QString greska = kasomir::knjiziSacuvaneKorake(books, data.putanjaBaze());
    if (greska.isEmpty())
        return true;
    dialogs.showMessage(QStringLiteral("GRESKA"), greska);
    return false;
}

bool KasomirProgram::otvoriBazuPodataka(qint32 tipBaze, const QString& putanjaBaza)
{
    try {
        data.OtvoriBazu(tipBaze, putanjaBaza);
        return true;
    } catch (const DataError& e) {
        qWarning("The database in \"%s\" cannot be opened: %s", qUtf8Printable(putanjaBaza), qUtf8Printable(e.message()));
        return false;
    }
}

LinkSettings KasomirProgram::linkSettings() const { return LinkSettings{settings.ComPutanje}; }

KasomirProgram::Veza KasomirProgram::otvoriSerijski(LinkPorts::Serial port, int com)
{
    Veza veza;
    try {
        ports.open(port, com, linkSettings());
    } catch (const TransportError& e) {
        veza.greska = e.text();
    }
    // Asked after the catch as well, so the result reflects the port's real state even when open
    // has thrown.
    veza.otvoren = ports.isOpen(port);
    return veza;
}

KasomirProgram::Veza KasomirProgram::otvoriPortKase()
{
    // An open port is kept as it is, unlike the scanner's and terminal's, which go through
    // otvoriSerijski on each call.
    if (ports.isOpen(LinkPorts::Serial::Kasa))
        return {true, {}};
    return otvoriSerijski(LinkPorts::Serial::Kasa, settings.Port);
}

KasomirProgram::Veza KasomirProgram::poveziTcp(const QString& adresa)
{
    // An existing connection is closed first, so each call makes a new one. The pause of 1000 ms
    // follows even when there was nothing to close.
    if (ports.tcpConnected())
        ports.disconnectTcp();
    scheduler.pause(kPauzaPreTcpMs);
    try {
        ports.connectTcp(adresa, quint16(settings.TcpPort), TcpTransport::ConnectTimeoutMs);
    } catch (const TransportError& e) {
        return {false, e.text()};
    }
    // No exception is not taken as proof of a connection; the port is asked.
    return {ports.tcpConnected(), {}};
}

KasomirProgram::Veza KasomirProgram::ponovoPoveziTcp(const QString& adresa) { return poveziTcp(adresa); }

KasomirProgram::Veza KasomirProgram::otvoriPortCitaca() { return otvoriSerijski(LinkPorts::Serial::Citac, settings.BarKodPort); }

KasomirProgram::Veza KasomirProgram::otvoriPortTerminala()
{
    return otvoriSerijski(LinkPorts::Serial::Terminal, settings.EFTPos);
}

} // namespace kasomir
