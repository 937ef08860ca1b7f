#pragma once

#include "dialogs/DialogService.h"
#include "dialogs/TDialog.h"
#include "dialogs/TDialogMain.h"
#include "dialogs/TUputstvo.h"

#include <functional>

namespace kasomir {

// The three message windows, created once and reused, and the service that shows them.
class Dialogs {
public:
    Dialogs(DialogService& service, std::function<int()> modelKase);

    DialogService& service;
    TDialogMain DialogMain;
    TDialog Dialog;
    TUputstvo Uputstvo;

    void PrikaziDialog() { service.showModal(Dialog); }
    void PrikaziDialogMain() { service.showModal(DialogMain); }
    void PrikaziUputstvo() { service.showModal(Uputstvo); }

    // DialogMain as a plain message: title, text, "U redu" only.
    void showMessage(const QString& naslov, const QString& tekst);
    // DialogMain as a question: true when answered "U redu".
    bool ask(const QString& naslov, const QString& tekst);
};

} // namespace kasomir
