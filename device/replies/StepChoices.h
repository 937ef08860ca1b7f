#pragma once

#include <QString>

namespace kasomir {

class TForm1;
struct racun;

// What the general dialog's errorChoice holds after a refused step.
enum StepChoice { Nastavi = 1, Zaustavi = 2, Ponovi = 3 };

// Closes the general dialog when it is showing (a reply answers what it was waiting for).
void closeDialogIfShowing(TForm1& link);

// Shows the general dialog in error mode ("Nastavi", "Ponovi" and, when visible, "Zaustavi")
// with the title "Greska!" and the given text.
void showStepError(TForm1& link, const QString& tekst);

// "Zaustavi" at a table: the bill stays as far as it got, "Zaustavi" is hidden again and the
// restaurant window and both partial-bill windows get their entries back.
void stopAtTable(TForm1& link);

// Sends a bill record by its kind: 100 the opening, 200 a sale or void line, 300 a payment.
// Returns false, sending nothing, for any other kind.
bool sendStepRecord(TForm1& link, racun& step);

} // namespace kasomir
