#pragma once

#include "reports/Izvestaji.h"
#include "tests/device/books/BooksFixture.h"
#include "tests/reports/RecordingViewer.h"

namespace kasomir::test {

// The reports on a demo database of the test's kind holding two days of sales booked by the
// bill bookkeeping as the device link books acknowledged steps (the clock then stands at
// 10 March 2025, 18:00):
//  9 March  bill 1, retail, operator 1: HLEB 10 x 50; cash 500.
// 10 March  bill 2, retail, operator 1: HLEB 2 x 50, MLEKO 1 x 120, SIR 0,5 x 900, MLEKO voided;
//                   cash 550.
//           bill 3, retail, operator 2: KESA 3 x 5; card 15.
//           bill 4, restaurant table 4, operator 2: PICA 3 x 800 (bill of materials: SIR 0,1,
//                   SUNKA 0,08, TESTO 0,2 (kitchen), LIMUN 0,5 (bar)), PLJESKAVICA 2 x 450,
//                   KAFA 2 x 150, TESTO 1 x 100; cheque 700, cash 3000.
// Besides, bill 2 of 2024 holds a voided line of -999 (another year, the same number).
class ReportsTest : public BooksTest {
protected:
    void SetUp() override;
    void seed(Database& db) override;

    static racun line(const QString& sifra, const QString& naziv, double kolicina, double cena, int grupa);
    static racun cash(double iznos) { return payment(0, iznos, iznos); }
    // Books one bill of the current day: its lines, then its payments.
    void bill(int operater, int table, const QVector<racun>& lines, const QVector<racun>& payments);

    // Runs a date-dialog report kind for the typed boxes.
    void stampaj(qint32 kind, const QString& od, const QString& doDana);
    // Expects the message box with that text and answers it.
    void expectMessage(const QString& title, const QString& text);

    RecordingViewer viewer;
    Izvestaji izvestaji{dm, dialogs, link, clock};
};

} // namespace kasomir::test
