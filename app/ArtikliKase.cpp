/*
 * Joins the article transfer window and the table-job reply handlers to the device link, and opens
 * that window from the main menu. The constructor gives the three article job handlers the same
 * link and mirror, and each its own ArticleMirrorFile on the one folder; connect then registers
 * them. KonfigurisanjeKase shows the window only once the device's port or TCP link is open.
 */
#include "app/ArtikliKase.h"

#include "app/KasomirProgram.h"
#include "device/replies/ReplyDispatcher.h"

namespace kasomir {

ArtikliKase::ArtikliKase(TForm1& link, TfrmArtMain& data, ArticleMirror& mirror, const QString& folder)
    : FrmArt(link, mirror, folder),
      tables(link, data),
      cashRegisterJobs(link, mirror, ArticleMirrorFile(folder)),
      mirastJobs(link, mirror, ArticleMirrorFile(folder)),
      printerJobs(link, mirror, ArticleMirrorFile(folder))
{
}

void ArtikliKase::connect(ReplyDispatcher& replies, LinkWindows& windows)
{
    replies.connectJobs(tables, cashRegisterJobs);
    replies.connectJobs(mirastJobs);
    replies.connectPrinterJobs(printerJobs);
    windows.articles = &FrmArt;
    windows.articleJobs = &FrmArt;
    windows.mirror = &FrmArt;
    windows.linkLabel = &FrmArt;
}

void KasomirProgram::KonfigurisanjeKase()
{
    const auto greska = [this](const QString& tekst) {
        dialogs.Dialog.errorMode = 0;
        dialogs.Dialog.infoMode = 0;
        dialogs.Dialog.Naslov.setCaption(QStringLiteral("GRESKA"));
        dialogs.Dialog.tekst.setText(tekst);
        dialogs.PrikaziDialog();
    };
    // konekcija 0 means the serial port, any other value TCP. A live TCP connection is tested for
    // first because poveziTcp would drop it and wait a second before connecting again.
    if (settings.konekcija == 0) {
        if (!otvoriPortKase().otvoren) {
            greska(QStringLiteral("Problem u otvaranju porta."));
            return;
        }
    } else if (!ports.tcpConnected() && !poveziTcp(settings.IP).otvoren) {
        greska(QStringLiteral("Problem u uspostavljanju konekcije! Proverite kablove"));
        return;
    }
    link.saleInProgress = 0;
    dialogs.service.showModal(artikli.FrmArt);
}

} // namespace kasomir
