#pragma once

#include "frontoffice/narudzbina/TfrmNarudzbina.h"
#include "reports/qt/ReportPreview.h"

#include <QDialog>

#include <optional>

class QKeyEvent;

namespace kasomir {

class QtDialogService;

// The order window "Narudzbine". It renders its model, hands the keys of the entry to it
// before the entry sees them (a keypad sign is never typed) and previews the tickets in the
// report engine's print preview over this window.
class NarudzbinaWindow : public QDialog {
    Q_OBJECT
public:
    explicit NarudzbinaWindow(TfrmNarudzbina& model, QWidget* owner = nullptr);
    ~NarudzbinaWindow() override;

    // The window's key for a key event; none for a key it leaves to the controls.
    static std::optional<NarudzbinaKey> narudzbinaKey(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TfrmNarudzbina& model_;
    report::ReportPreview preview_{this};
};

// Registers the order window with the dialog service.
void registerNarudzbinaWindows(QtDialogService& service);

} // namespace kasomir
