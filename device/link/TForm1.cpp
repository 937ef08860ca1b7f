#include "device/link/TForm1.h"

#include "core/SilentAbort.h"
#include "device/link/SystemClock.h"

#include <cerrno>

namespace kasomir {

TForm1::TForm1(Scheduler& s, Dialogs& d)
    : scheduler(s), dialogs(d), TimerKasa(s, ReplyTimeoutMs), clockSetter(setComputerClock)
{
    // A tick that falls while another link event runs is skipped; the timer, still
    // enabled, ticks again one period later. While the answers to a resent request's other
    // copies are awaited no request is out, so there is nothing to watch; the period starts
    // anew when the frames kept back go out.
    TimerKasa.setHandler([this] {
        if (!guard_.busy() && !resentAnswers_.awaiting())
            guard_.run([this] { TimerKasaTimer(); });
    });
    guard_.setErrorHandler([this](const std::exception& e) { dialogs.service.error(QString::fromUtf8(e.what())); });
}

TForm1::~TForm1()
{
    if (quietTimer_ != 0)
        scheduler.cancel(quietTimer_);
}

void TForm1::attachComPort(Transport* port)
{
    comPort_ = port;
    if (port)
        port->setReceiver([this](const QByteArray& bytes) { guard_.run([this, bytes] { ComPortRxChar(bytes); }); });
}

void TForm1::attachClient(Transport* client)
{
    client_ = client;
    if (client)
        client->setReceiver([this](const QByteArray& bytes) {
            for (const char byte : bytes)
                guard_.run([this, byte] { ClientRxByte(quint8(byte)); });
        });
}

namespace {

// A failed write is shown in the error box and ends the event.
void writeOrAbort(Transport* link, QByteArrayView bytes, DialogService& service)
{
    try {
        if (!link)
            throw TransportError(writeErrorText(EBADF));
        link->write(bytes);
    } catch (const TransportError& e) {
        service.error(e.text());
        silentAbort();
    }
}

} // namespace

void TForm1::Write_(const quint8* frame, int count)
{
    const QByteArrayView bytes(frame, qMax(count, 0));
    if (resentAnswers_.awaiting()) {
        keptFrames_.push_back({true, bytes.toByteArray()});
        return;
    }
    if (konekcija == 1) {
        if (client_)
            client_->ensureReader();
        writeOrAbort(client_, bytes, dialogs.service);
    } else {
        writeOrAbort(comPort_, bytes, dialogs.service);
    }
}

void TForm1::writeComPort(QByteArrayView bytes)
{
    if (resentAnswers_.awaiting()) {
        keptFrames_.push_back({false, bytes.toByteArray()});
        return;
    }
    writeOrAbort(comPort_, bytes, dialogs.service);
}

void TForm1::PrikaziDialog() { guard_.hold([this] { dialogs.PrikaziDialog(); }); }

void TForm1::PrikaziDialogMain() { guard_.hold([this] { dialogs.PrikaziDialogMain(); }); }

void TForm1::PrikaziUputstvo() { guard_.hold([this] { dialogs.PrikaziUputstvo(); }); }

void TForm1::FokusUnos() { windows.retail->focusEntry(); }

void TForm1::showDialog(const QString& naslov, const QString& tekst, quint8 errorMode)
{
    dialogs.Dialog.Naslov.setCaption(naslov);
    dialogs.Dialog.tekst.setText(tekst);
    dialogs.Dialog.errorMode = errorMode;
    dialogs.Dialog.infoMode = 0;
    PrikaziDialog();
}

} // namespace kasomir
