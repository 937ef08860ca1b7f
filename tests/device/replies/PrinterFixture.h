#pragma once

#include "device/replies/OpenBillDialog.h"
#include "frontoffice/TForm5.h"
#include "sim/PrinterSim.h"
#include "tests/device/replies/BillFixture.h"

namespace kasomir::test {

// A bill on the fiscal printer: the bill fixture with the printer's status answers connected
// to the sales state and to the open-bill dialog.
class PrinterTest : public BillTest {
protected:
    void SetUp() override;

    PrinterSim& printer() { return static_cast<PrinterSim&>(*device); }
    // Moves the link to the TCP client, the printer's other link.
    void useTcp();
    // The retail screen opens: it asks for the printer's status.
    void openScreen();
    // "Zbir": the rest is paid in cash and the receipt is ended.
    void zbir(double gotovina);
    // The commands written to the printer since the last call (byte 7, or byte 1 of a text request).
    QList<int> sent();
    // An answer of the printer as it arrives: class, result, state, error mask, command, receipt number.
    QByteArray answer(quint8 klass, quint8 result, quint8 state, quint32 mask, quint8 command, quint32 receipt = 0) const;
    // A sale or void line's answer: also the article number (bytes 16-17) and the article flags (byte 24).
    QByteArray lineAnswer(quint8 klass, quint8 result, quint8 state, quint8 command, quint16 article, quint8 flags) const;
    void receive(const QByteArray& bytes);
    // A bill of this year left unfinished: RACUNI (STATUS 0) and one line of article 1.
    void storeUnfinishedBill(int broj);
    // One line of article 1 (2 x 50,00) on a bill of this year.
    void storeLine(int broj);
    // A receipt open on the printer with one line.
    void printerReceiptOpen(PrinterSim::State state = PrinterSim::ReceiptOpen);
    // Answers the open-bill dialog with a button, checking its question and which buttons it shows.
    void expectOpenBill(const QString& tekst, bool third, Button TForm5::*button);
    // Answers the information box "Upozorenje!" / "Greska!" of the general dialog.
    void expectInformation(const QString& naslov, const QString& tekst);

    TForm5 form5;
    int sentSoFar = 0;
};

std::string printerCaseName(const testing::TestParamInfo<std::tuple<int, DatabaseKind>>& info);

} // namespace kasomir::test
