#pragma once

#include "core/Scheduler.h"
#include "device/link/EventGuard.h"
#include "device/link/LinkState.h"
#include "device/link/LinkWindows.h"
#include "device/link/ReplyHandler.h"
#include "device/link/ResentAnswers.h"
#include "device/link/Transport.h"
#include "dialogs/Dialogs.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace kasomir {

// The device link: the one conversation with the fiscal device. It builds and sends the
// requests and bill steps, receives the replies into rxFrame and hands them to the model's
// reply handler, and watches every request with the reply time-out TimerKasa. Everything
// runs on the GUI thread, one event at a time.
class TForm1 : public LinkState {
public:
    static constexpr int ReplyTimeoutMs = 3000;

    TForm1(Scheduler& scheduler, Dialogs& dialogs);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    Scheduler& scheduler;
    Dialogs& dialogs;
    Timer TimerKasa;
    LinkWindows windows;
    ReplyHandler* replies = nullptr;
    // Sets the computer's clock; the program's default needs the right to do so.
    std::function<void(const QDateTime&)> clockSetter;
    // A step that deals with the receipt an interrupted bill left open: while set, the next
    // bill-step answer is handed to it, true when the device accepted the step, with the fiscal
    // receipt number when the step closed the receipt and the device tells it (models 1 and 5).
    std::function<void(bool accepted, std::optional<quint32> brojFiskalnog)> interruptedStep;

    // The links. The serial port carries every model; the TCP link only the fiscal
    // printer when konekcija is 1. Attaching routes the link's arrivals to the receive path.
    void attachComPort(Transport* port);
    void attachClient(Transport* client);
    Transport* ComPort() const { return comPort_; }
    Transport* Client() const { return client_; }

    // Writes the first count bytes of a fiscal-printer frame on the configured link.
    void Write_(const quint8* frame, int count);
    // Writes bytes on the serial port.
    void writeComPort(QByteArrayView bytes);

    // The receive events: bytes from the serial port, one byte from the TCP link. Run
    // directly they do the work; the attached links run them through the event guard.
    void ComPortRxChar(const QByteArray& bytes);
    void ClientRxByte(quint8 byte);
    // Runs another receive event that shares rxFrame (the card terminal's) in turn with the
    // link's own events, through the same event guard.
    void runLinkEvent(std::function<void()> event) { guard_.run(std::move(event)); }
    // Today's year: the bill year of the database work of the reply being handled.
    int replyYear() const { return scheduler.currentDateTime().date().year(); }

    // The reply time-out's tick.
    void TimerKasaTimer();
    // A reply handler takes the reply in the buffer: the time-out stops. When the request it
    // answers went out more than once, the answers to its other copies are dropped as they
    // come, and the link's next frames wait until they have come (or stopped coming).
    void replyTaken();
    // Whether answers to the other copies of a request already answered are still awaited.
    bool awaitingRepeatedAnswers() const { return resentAnswers_.awaiting(); }

    // The link's modal steps; link events that arrive meanwhile wait for them.
    void PrikaziDialog();
    void PrikaziDialogMain();
    void PrikaziUputstvo();
    void FokusUnos();
    // TDialog with a title and a text, in error mode or in neither mode, shown as above.
    void showDialog(const QString& naslov, const QString& tekst, quint8 errorMode);

    // Device commands.
    void CitanjeFM();
    void CitanjeFMMirast();
    void Info();
    void PrijavaOperatera(quint8 operater);
    void CitanjeArtiklaMirast();
    // The binary Mirast device's log-on that the article window sends before each of its jobs:
    // operator 1 with today's date and time under sequence byte 1, watched as a single command
    // and sent without emptying the receive buffer.
    void PrijavaZaArtikle();
    void CitanjeArtikla(qint32 number);
    void CitajSledeci();
    void UpisArtikla(qint32 number, const QString& naziv, double cena, qint32 poreskaGrupa, const QString& barkod);
    void IsprazniStampac(qint32 from, qint32 to);
    void IsprazniTotal();
    void CitanjeOperatera(qint32 n);
    void CitanjeStopa(qint32 n);
    void GetStatus();
    void GetFMInfo();
    void DatumVreme();
    void Izvestaj(qint32 kind, const QString& from, const QString& to);
    void FreeTextBegin();
    void FreeTextPrint(const QString& text, quint8 style);
    void FreeTextEnd();
    void LcdShow(const QString& text, qint32 line);
    void OtvoriFioku();
    void IzlazPrinter();
    void PodesiVreme(quint16 year, quint16 month, quint16 day, quint16 hour, quint16 minute, quint16 second);
    static QString DekodirajGresku(quint8 b11, quint8 b12, quint8 b13, quint8 b14);

    // Bill steps.
    void Prijava(racun& line);
    void ProdajaArt(racun& line);
    void PonistiArt(racun& line);
    void Placanje(racun& line);
    void KrajRacuna();
    void StornirajRacun();
    void Send(const std::array<racun, 256>& lines);

private:
    // How a request is watched by the time-out.
    enum class Kind { SingleCommand, SingleCommandKeepingBuffer, BillStep, TimerOnly, NotTimed };
    // Where a frame goes: the printer's configured link, or the serial port (as a binary
    // frame, or as the Mirast device's text request kept in lastTextFrame).
    enum class Route { Printer, ComPort, MirastText };

    QByteArray modelFrame(quint8 command, const QByteArray& data) const;
    QByteArray printerFrame(quint8 command, const QByteArray& data) const;
    void sendRequest(const QByteArray& frame, Kind kind, Route route);
    void sendBillStep(const QByteArray& frame, Route route, bool emptyFirst, int pauseMs);
    void keepBillFrame(const QByteArray& frame);
    void writeFrame(const QByteArray& frame, Route route);
    void resend(const SavedFrame& frame, bool printer);
    void resendText(const QByteArray& frame);
    // While answers to a resent request's copies are awaited: a complete answer that repeats
    // the one taken is dropped (true), any other is handled and the quiet wait starts anew.
    bool dropRepeatedAnswer();
    void awaitQuiet();
    // Sends the frames kept back while repeated answers were awaited, in order.
    void releaseKeptFrames();
    void startupCheckFailed();
    void billStepTimedOut();
    void commandTimedOut();
    QByteArray mirastSignOn(quint8 operater, const QDate& date, const QTime& time, qint32 sequence) const;

    // A frame kept back: for Write_ (printer) or for the serial port.
    struct KeptFrame {
        bool printer = false;
        QByteArray bytes;
    };

    Transport* comPort_ = nullptr;
    Transport* client_ = nullptr;
    EventGuard guard_;
    ResentAnswers resentAnswers_;
    // The kind of the complete answer the receive event hands to the reply handler.
    std::optional<AnswerKind> arriving_;
    std::vector<KeptFrame> keptFrames_;
    TimerId quietTimer_ = 0;
};

} // namespace kasomir
