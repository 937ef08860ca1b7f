#pragma once

#include "backoffice/KatalogArtikala.h"

#include <QDialog>

class QLineEdit;

namespace kasomir {

class DBGridView;

// The article catalogue "Artikli": three search boxes over the articles' grid, its navigator
// and the edit-mode buttons. Up and Down in a search box move through the articles, Enter
// picks in picker mode.
class KatalogWindow : public QDialog {
    Q_OBJECT
public:
    KatalogWindow(KatalogArtikala& model, QWidget* owner = nullptr);
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KatalogArtikala& model_;
    QLineEdit* barkod_ = nullptr;
};

} // namespace kasomir
