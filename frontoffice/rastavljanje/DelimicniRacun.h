#pragma once

#include "core/Controls.h"
#include "device/books/BillScreens.h"
#include "device/eft/CardScreens.h"
#include "device/link/LinkWindows.h"
#include "dialogs/ModalModel.h"
#include "frontoffice/rastavljanje/RastavljanjeKeys.h"
#include "frontoffice/restoran/PlatniPanel.h"

#include <QVector>

#include <functional>

namespace kasomir {

class BillBooks;
class CardTerminal;
class TForm1;
class TfrmArtMain;
class TfrmRestoran;
struct FrontofficeState;
struct SetKonfiguracija;

// What a partial-bill window works with: the restaurant screen whose selected table it bills
// and through which the bill goes to the device, and the engine behind it.
struct RastavljanjeContext {
    TfrmRestoran& restoran;
    TForm1& link;
    BillBooks& books;
    TfrmArtMain& dm;
    FrontofficeState& front;
    const SetKonfiguracija& settings;
    StartWindowState& start;
    CardTerminal& terminal;
};

// A window that bills part of a table: the payment panel shared with the restaurant screen
// and its keys. Its ZBIR bills the order lines the window chose, through the restaurant
// screen's hand-over to the device link; from then until the device link has finished,
// refused or given up the bill, its lists and entry are disabled, it takes no command and it
// cannot be closed. While it is open the start window's flag of its kind is set, so the
// device link and the card terminal work on it.
class DelimicniRacun : public ModalModel, public PartialBillLink {
    Q_OBJECT
public:
    // The window's flag among the start window's: RastavljanjePoArtiklima or RastavljanjePoTurama.
    DelimicniRacun(const RastavljanjeContext& context, quint8 StartWindowState::*flag);

    // The titles of the lists of lines.
    static inline const QString KeyTitle = QStringLiteral("Key");
    static inline const QString ValueTitle = QStringLiteral(" KOL  ARTIKAL");

    // Opening: every amount and the total at zero.
    void onShow() override { FormShow(); }
    void FormShow();
    // Closing is refused while the bill is with the device. Otherwise the flag is cleared and
    // the restaurant screen shows its table's total again.
    bool FormCloseQuery() const { return panel.edtUnosRest.enabled(); }
    void FormClose();
    // Closes the window as the user does: refused while the bill is with the device.
    void close();

    void keyDown(RastavljanjeKey key);
    void keyUp(RastavljanjeKey key);
    // ZBIR (ENTER): the chosen lines as a bill to the device.
    void ZBIR();

    // PartialBillLink: the lists and the entry given back.
    void enableListsAndEntries() override;

    PlatniPanel panel;
    TextField& edtUnosRest = panel.edtUnosRest;
    TextField& edtStatusRest = panel.edtStatusRest;
    Label& lblUkupno = panel.lblUkupno;
    Label lblCek{QStringLiteral("CEK")};
    Label lblKartica{QStringLiteral("KARTICA")};
    Label lblGotovina{QStringLiteral("GOTOVINA")};
    Label lblPovracaj{QStringLiteral("POVRACAJ")};
    Button BtnRacun{QStringLiteral("RACUN (F9)")};

protected:
    // The lists of the window, disabled while its bill is with the device.
    virtual QVector<Control*> liste() = 0;
    // The RBR of the order lines chosen for the bill.
    virtual QVector<qint32> izabrane() const = 0;
    // The chosen lines went to the device (they may not all be billed).
    virtual void poslato(const QVector<StavkaStola>&) {}

    // Runs a key's or button's work as one event; nothing while the bill is with the device.
    void run(const std::function<void()>& work);
    // The chosen lines changed: once there are some, the status line no longer says that none
    // is chosen.
    void izborPromenjen();
    qint32 brojStola() const;

    RastavljanjeContext ctx_;

private:
    class CardView : public CardScreen {
    public:
        explicit CardView(DelimicniRacun& f) : f_(f) {}
        QString edtKartica() const override { return f_.panel.edtKartica.text(); }
        void setEdtKartica(const QString& text) override { f_.panel.edtKartica.setText(text); }
        void showStatus(const QString& text) override { f_.edtStatusRest.setText(text); }

    private:
        DelimicniRacun& f_;
    };

    void command(RastavljanjeKey key);
    void zauzmi(bool busy);
    void prikaziRacune();

    quint8 StartWindowState::*flag_;

protected:
    CardView cardView_{*this};
};

} // namespace kasomir
