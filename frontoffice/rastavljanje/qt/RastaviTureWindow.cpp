#include "frontoffice/rastavljanje/qt/RastaviTureWindow.h"

#include "core/bind/BindChoices.h"
#include "core/bind/Placed.h"

#include <QListWidget>

namespace kasomir {

RastaviTureWindow::RastaviTureWindow(TfrmRastaviTure& m, QWidget* owner)
    : DelimicniWindow(m, TfrmRastaviTure::caption(), owner)
{
    auto* ture = placed<QListWidget>(this, m.ListTure, "ListTure", {8, 8, 80, 400});
    ture->setFocusPolicy(Qt::NoFocus);
    setPointSize(ture, 12);
    connect(ture, &QListWidget::itemDoubleClicked, &m, [&m, ture](QListWidgetItem* item) {
        m.ListTureDblClick(ture->row(item));
    });
    lista(m.ListTuraStampa, "ListTuraStampa", {96, 8, 586, 400});
    keysToModel();
}

} // namespace kasomir
