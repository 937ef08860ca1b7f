#include "frontoffice/rastavljanje/qt/RastaviArtWindow.h"

#include "core/bind/Placed.h"

#include <QPushButton>
#include <QTableWidget>

namespace kasomir {

RastaviArtWindow::RastaviArtWindow(TFrmRastaviArt& m, QWidget* owner)
    : DelimicniWindow(m, TFrmRastaviArt::caption(), owner)
{
    QTableWidget* art = lista(m.ListArt, "ListArt", {8, 8, 310, 400});
    QTableWidget* stampa = lista(m.ListArtStampa, "ListArtStampa", {372, 8, 310, 400});
    connect(art, &QTableWidget::cellDoubleClicked, &m, [&m](int row) {
        m.ListArt.setRow(row);
        m.BtnNapred.click();
    });
    connect(stampa, &QTableWidget::cellDoubleClicked, &m, [&m](int row) {
        m.ListArtStampa.setRow(row);
        m.BtnNazad.click();
    });
    for (const auto& [button, name, y] : {std::tuple{&m.BtnNapred, "BtnNapred", 150}, std::tuple{&m.BtnNazad, "BtnNazad", 210}}) {
        auto* w = placed<QPushButton>(this, *button, name, {324, y, 42, 40});
        w->setFocusPolicy(Qt::NoFocus);
        w->setAutoDefault(false);
    }
    keysToModel();
}

} // namespace kasomir
