#pragma once

#include "frontoffice/TFrmFreeText.h"

#include <QPointer>
#include <QWidget>

namespace kasomir {

// The free-text window "Unos teksta", shown without blocking the window that opened it.
// The sales screens are modal: the window opens as a child of the modal window that is
// active (so that it takes the keys and clicks the modal window would otherwise keep from
// it), centred over it, and goes back to its own owner when that window closes.
class FreeTextWindow : public QWidget {
    Q_OBJECT
public:
    FreeTextWindow(TFrmFreeText& model, QWidget* owner = nullptr);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void open();
    void returnHome();

    TFrmFreeText& model_;
    QPointer<QWidget> home_;
};

} // namespace kasomir
