#pragma once

#include "frontoffice/restoran/TfrmRestoran.h"

#include <QDialog>

#include <optional>

class QKeyEvent;

namespace kasomir {

// The restaurant screen "Restoran". It renders its model and hands the keys of the entry's
// key table to it before any control sees them; it closes only when the model lets it.
class RestoranWindow : public QDialog {
    Q_OBJECT
public:
    explicit RestoranWindow(TfrmRestoran& model, QWidget* owner = nullptr);
    void done(int result) override;

    // The screen's key for a key event; none for a key the screen leaves to the controls.
    static std::optional<RestoranKey> restoranKey(const QKeyEvent& event);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TfrmRestoran& model_;
};

} // namespace kasomir
